/*
 * Draws the overview's rows as a table on a paged device, with a heading on every page and the
 * counts after the last row. PaintMutationReport opens the painter and hands it to a
 * ReportPainter, which fixes the column widths over all rows first, since every cell is placed by
 * them. It then works downwards: m_y is the top of the next row, and a row that does not fit moves
 * to a new page. Sizes are measured on the device itself, so the layout follows its resolution.
 */
#include "MutationReport.h"

#include "platform/qt/QtText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace velmora {

namespace {

constexpr char kReportTitle[] = "Mutatieoverzicht";
constexpr char kPeriodPrefix[] = "Periode ";
constexpr char kPeriodJoin[] = " t/m ";
constexpr char kPagePrefix[] = "Pagina ";

// The most of the page's width one of the columns before the changes takes, and the least the
// changes keep.
constexpr double kColumnShare = 0.2;
// This leaves the other columns together at most 60% of the page, even when each stays within its
// own share.
constexpr double kChangesShare = 0.4;

QString DateText(const CCalendarDate& date) {
    return QString::fromStdString(date.ToText());
}

// Serves for one report: the page number and the position on the page run on from row to row. The
// painter must already have begun on the device, as the constructor takes the page's size from it.
class ReportPainter {
public:
    ReportPainter(QPagedPaintDevice& device, QPainter& painter, const ReportHeading& heading)
        : m_device(device), m_painter(painter), m_heading(heading) {
        m_body = m_painter.viewport();
        // With its origin at 0,0 and the window set to the same size, one unit of drawing is one
        // pixel of the device, the unit in which the font metrics measure.
        m_body.moveTo(0, 0);
        m_painter.setWindow(m_body);
        m_text = QFont(QStringLiteral("DejaVu Sans"), 8);
        m_bold = m_text;
        m_bold.setBold(true);
        // A third of a line's height, so the spacing grows with the resolution as the text does.
        m_gap = QFontMetrics(m_text, &m_device).height() / 3;
    }

    void Paint(const std::vector<MutationRow>& rows) {
        LayOutColumns(rows);
        StartPage();
        for (const MutationRow& row : rows)
            PaintRow(row);
        m_painter.setFont(m_bold);
        const QString count = ToQString(CountText(rows));
        const int height = QFontMetrics(m_bold, &m_device).height();
        // The counts move to a page of their own when no line is left for them under the last row.
        if (m_y + m_gap + height > m_body.bottom())
            NextPage();
        m_painter.drawText(QRect(0, m_y + m_gap, m_body.width(), height), Qt::AlignLeft, count);
    }

private:
    struct Column {
        int left, width;
    };

    // Each column as wide as its heading or its widest text, within a share of the page; the
    // changes take the rest, at least kChangesShare of it.
    void LayOutColumns(const std::vector<MutationRow>& rows) {
        const QFontMetrics bold(m_bold, &m_device), text(m_text, &m_device);
        const CUnicodeStringArray& captions = MutationColumnCaptions();
        // All columns but the last, the changes, which is not measured.
        const int fixed = captions.GetCount() - 1;
        std::vector<int> widths(static_cast<std::size_t>(fixed));
        for (int c = 0; c < fixed; ++c)
            widths[static_cast<std::size_t>(c)] =
                bold.horizontalAdvance(ToQString(*captions.ElementAt(c)));
        for (const MutationRow& row : rows) {
            const std::vector<CUnicodeString> texts = RowTexts(row);
            for (int c = 0; c < fixed; ++c) {
                int& width = widths[static_cast<std::size_t>(c)];
                width = std::max(
                    width, text.horizontalAdvance(ToQString(texts[static_cast<std::size_t>(c)])));
            }
        }
        const int page = m_body.width();
        int total = 0;
        for (int& width : widths) {
            // Room on both sides is added before the limit applies. On a page 1000 wide with a gap
            // of 5, a text of 150 gives 160, and one of 300 is held to 200 and wraps.
            width = std::min(width + 2 * m_gap, static_cast<int>(kColumnShare * page));
            total += width;
        }
        const int most = static_cast<int>((1.0 - kChangesShare) * page);
        m_columns.clear();
        int left = 0;
        for (int width : widths) {
            // Shrinks all columns in proportion when together they are too wide: with 600 allowed
            // and a total of 800, a column of 200 becomes 150. The division rounds down, so the
            // sum cannot pass the limit.
            const int fitted = total > most ? width * most / total : width;
            m_columns.push_back({left, fitted});
            left += fitted;
        }
        m_columns.push_back({left, page - left});
    }

    // Draws the headings and sets m_y below them. It does not ask the device for a page: the first
    // one is there once the painter has begun, and for later ones NextPage does so.
    void StartPage() {
        ++m_page;
        m_painter.setFont(m_bold);
        const QFontMetrics bold(m_bold, &m_device);
        const QRect line(0, 0, m_body.width(), bold.height());
        // Three texts share one line, told apart by their alignment only: title left, period in
        // the middle, page number right.
        m_painter.drawText(line, Qt::AlignLeft,
                           m_heading.programTitle + QStringLiteral(" - ") + kReportTitle);
        m_painter.drawText(line, Qt::AlignHCenter,
                           QString::fromLatin1(kPeriodPrefix) + m_heading.period);
        m_painter.drawText(line, Qt::AlignRight,
                           QString::fromLatin1(kPagePrefix) + QString::number(m_page));
        m_y = line.bottom() + 2 * m_gap;
        const CUnicodeStringArray& captions = MutationColumnCaptions();
        for (int c = 0; c < captions.GetCount(); ++c)
            m_painter.drawText(Cell(c, m_y, bold.height()), Qt::AlignLeft,
                               ToQString(*captions.ElementAt(c)));
        m_y += bold.height() + m_gap / 2;
        m_painter.drawLine(0, m_y, m_body.width(), m_y);
        m_y += m_gap / 2;
        m_painter.setFont(m_text);
        // While m_y still equals this, the page holds no row; PaintRow relies on it.
        m_pageTop = m_y;
    }

    void NextPage() {
        // The new page must come first, or the headings would be drawn over the page just filled.
        m_device.newPage();
        StartPage();
    }

    QRect Cell(int column, int top, int height) const {
        const Column& c = m_columns[static_cast<std::size_t>(column)];
        // A little room between the columns.
        return QRect(c.left, top, std::max(1, c.width - m_gap), height);
    }

    // The texts of a row's cells; the changes one a line.
    static std::vector<QString> CellTexts(const MutationRow& row) {
        std::vector<QString> texts;
        const std::vector<CUnicodeString> shown = RowTexts(row);
        // The last text holds all changes in one line, so it is left out and built anew below.
        for (std::size_t i = 0; i + 1 < shown.size(); ++i)
            texts.push_back(ToQString(shown[i]));
        QStringList changes;
        for (const FieldChange& change : row.changes) {
            // A row with a single change makes ChangesText word it as the list does, without a
            // separator. A new employee has no changes and gets an empty cell.
            MutationRow one;
            one.changes = {change};
            changes.push_back(ToQString(ChangesText(one)));
        }
        texts.push_back(changes.join(QLatin1Char('\n')));
        return texts;
    }

    // Measures the row before drawing any of it, because the height of its tallest cell decides
    // whether it still fits on this page.
    void PaintRow(const MutationRow& row) {
        m_painter.setFont(m_text);
        const std::vector<QString> texts = CellTexts(row);
        const QFontMetrics metrics(m_text, &m_device);
        int height = metrics.height();
        for (std::size_t c = 0; c < texts.size(); ++c) {
            // Only the width matters here, as it decides where the text wraps; the height found
            // may be more than that of the rectangle.
            const QRect room = Cell(static_cast<int>(c), 0, m_body.height());
            height =
                std::max(height, metrics.boundingRect(room, Qt::TextWordWrap, texts[c]).height());
        }
        // A row taller than what is left of the page starts a new one; one taller than a whole
        // page is cut off at its end.
        if (m_y + height > m_body.bottom() && m_y > m_pageTop)
            NextPage();
        // A fine line between the rows of a page, so that a row's lines of changes stay its own.
        if (m_y > m_pageTop) {
            // Rows lie half a gap apart, so a quarter above this one is the middle: with a gap of
            // 12, the row before ended 6 higher and the line is drawn 3 higher.
            const int line = m_y - m_gap / 4;
            const QPen pen = m_painter.pen();
            // A width of 0 gives a line one pixel thick at any resolution. The old pen is put back
            // after it, since text is drawn in the pen's colour too.
            m_painter.setPen(QPen(QColor(190, 190, 190), 0));
            m_painter.drawLine(0, line, m_body.width(), line);
            m_painter.setPen(pen);
        }
        // The cells need the same word wrap and widths as in the measuring above, or a text could
        // need more lines than the height allows.
        for (std::size_t c = 0; c < texts.size(); ++c)
            m_painter.drawText(Cell(static_cast<int>(c), m_y, height),
                               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texts[c]);
        m_y += height + m_gap / 2;
    }

    QPagedPaintDevice& m_device;
    QPainter& m_painter;
    const ReportHeading& m_heading;
    QRect m_body;
    QFont m_text, m_bold;
    std::vector<Column> m_columns;
    int m_gap = 0;
    int m_y = 0;
    int m_pageTop = 0; // where the first row of the page starts
    int m_page = 0;
};

} // namespace

// For March 2026: "01-03-2026 t/m 31-03-2026".
QString PeriodText(const CCalendarDate& first, const CCalendarDate& last) {
    return DateText(first) + QString::fromLatin1(kPeriodJoin) + DateText(last);
}

bool PaintMutationReport(QPagedPaintDevice& device, const ReportHeading& heading,
                         const std::vector<MutationRow>& rows) {
    QPainter painter;
    // Fails when the device cannot be drawn on; nothing has been painted then, and the caller
    // tells the user.
    if (!painter.begin(&device))
        return false;
    ReportPainter(device, painter, heading).Paint(rows);
    // Ends the painting explicitly, so that a failure at this point also reaches the caller.
    return painter.end();
}

} // namespace velmora
