// The mutation overview window ("Mutatieoverzicht"): every version of every employee whose
// "Datum mutatie" lies in a period, with the fields it changed, read from the database on the
// main window's connection. It only displays: the differences window and the read-only
// editor show one version, and the list can be printed and saved as CSV.
#pragma once

#include "data/CalendarDate.h"
#include "data/DbConnection.h"
#include "overview/MutationOverview.h"
#include "support/SettingsFile.h"

#include <QDialog>
#include <QString>
#include <memory>

class QPagedPaintDevice;

namespace Ui {
class MutationOverviewDialog;
}

namespace velmora {

class MutationOverviewDialog : public QDialog {
public:
    explicit MutationOverviewDialog(CDbConnection& database, QWidget* parent = nullptr);
    ~MutationOverviewDialog() override;

    // Inputs, before exec(). The settings file says which insurances are in use (default:
    // the program's own file); the title stands on every printed page; the period starts as
    // the month before today's.
    void SetSettingsFile(const CSettingsFile* settings);
    void SetProgramTitle(const QString& title) { m_programTitle = title; }
    void SetPeriod(const CCalendarDate& first, const CCalendarDate& last);

    // Reads the rows of the period and runs the window.
    int exec() override;

    // The buttons and the double click.
    bool OnVernieuwen();
    void OnVerschillen();
    void OnBekijken();
    void OnAfdrukken();
    void OnOpslaan();

    // The report of the rows shown, drawn on `device` (what "&Afdrukken..." prints).
    bool PrintTo(QPagedPaintDevice& device) const;

    const CMutationOverview& Overview() const { return m_overview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const MutationRow* SelectedRow() const;
    void FillList();
    void UpdateButtons();
    bool SaveCsv(const std::string& path);
    // "Mutatieoverzicht 01-03-2026 tot en met 31-03-2026" for the rows shown: the name of the
    // printed document and of the CSV file proposed.
    std::string ReportName() const;

    std::unique_ptr<Ui::MutationOverviewDialog> m_ui;
    CDbConnection& m_database;
    CSettingsFile m_settings;
    QString m_programTitle;
    CMutationOverview m_overview;
    // The period of the rows shown (the date controls may have changed since).
    CCalendarDate m_first, m_last;
};

// The window over `parent` on the program's connection, for the menu entry of the main window:
// modal, the period of last month, the program's title on the printed pages.
void OpenMutationOverview(QWidget* parent, CDbConnection& database, const QString& programTitle,
                          const CSettingsFile* settings = nullptr);

} // namespace velmora
