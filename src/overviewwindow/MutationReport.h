// The printed mutation overview: on every page the program's title, the period and the page
// number above the column headings, then the rows with one changed field a line, and the count
// line after the last row. Drawn on any paged device (a printer, a PDF file).
#pragma once

#include "overview/MutationOverview.h"

#include <QString>
#include <vector>

class QPagedPaintDevice;

namespace velmora {

struct ReportHeading {
    QString programTitle; // "Velmora Server"
    QString period;       // "01-11-2026 t/m 30-11-2026"
};

// The period as the report's heading shows it.
QString PeriodText(const CCalendarDate& first, const CCalendarDate& last);

// Draws the report; false when the device cannot be painted on (no printer, a file that
// cannot be written).
bool PaintMutationReport(QPagedPaintDevice& device, const ReportHeading& heading,
                         const std::vector<MutationRow>& rows);

} // namespace velmora
