// The history window: every version of one employee, the current one and all
// superseded ones, read from the database on the main window's connection. The user looks at
// an old version read-only, compares two versions field by field and deletes superseded
// versions (the current one goes only with the whole employee, from the main window).
#pragma once

#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/EmployeeStore.h"
#include "support/SettingsFile.h"
#include "widgets/RecordListView.h"

#include <QDialog>
#include <memory>

namespace Ui {
class HistoryDialog;
}

namespace velmora {

class HistoryDialog : public QDialog {
public:
    explicit HistoryDialog(CDbConnection& database, QWidget* parent = nullptr);
    ~HistoryDialog() override;

    // Inputs, before exec().
    void SetEmployeeNumber(long idAangever);
    // Insurance columns in use and the days/hours feature (default: the program's own file).
    void SetSettingsFile(const CSettingsFile* settings);

    // Reads the versions and runs the window; Rejected at once, after the error box, when
    // the versions cannot be read. Deletions are in the database when it returns.
    int exec() override;
    // Reads the versions under the progress window and fills the list with the current
    // version selected; false (after the error box) when they cannot be read.
    bool ReadVersions();
    // Empties the list and closes the query result. Runs once.
    void CloseVersions();

    // The buttons, the header click and the double click.
    void OnBekijken();
    void OnVerschillen();
    void OnWissen();
    void OnHeaderClick(int column);

    // The compare function of every history window and its sort state, kept for the run.
    static int CompareRows(const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                           int dataIndex);
    static ListSortState& SortState();

    // For tests.
    CRecordListView& GetList() { return m_list; }
    CEmployeeStore& GetStore() { return m_store; }

private:
    void FillList();
    void WidenForVersionColumns();
    void UpdateButtons();

    std::unique_ptr<Ui::HistoryDialog> m_ui;
    CDbConnection& m_database;
    CDbRecordset m_versions; // the window's query result: every version of the employee
    CEmployeeStore m_store;  // children of a version and deleting one; never a new version
    CRecordListView m_list;
    CSettingsFile m_settings;
    long m_employeeNumber = 0;
    bool m_closed = false;
};

} // namespace velmora
