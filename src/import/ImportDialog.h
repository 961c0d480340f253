// The import window ("Import werknemer"): the received employee in a one-row
// list above the list of all stored employees, with the stored employee of the same number
// ("ID_Aangever", compared as exact text) already selected. "&Nieuw" chooses to store the
// import as a new employee, "&Mutatie" as the new current version of the selected stored
// employee; "&Annuleren" stores nothing. Either employee can be viewed read-only, and the
// import compared with the selected stored employee. The window never writes to the
// database: the caller stores the choice.
#pragma once

#include "data/RecordTable.h"
#include "editing/EmployeeListColumns.h"
#include "support/SettingsFile.h"
#include "widgets/RecordListView.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ImportDialog;
}

namespace velmora {

class CEmployeeStore;

// What "&Bekijken" shows in the read-only employee editor.
struct EmployeeView {
    CRecordTable employee; // row 0
    CRecordTable children;
    long long number = 0;  // "ID_Aangever"
    bool daysHours = true; // the worked days/hours feature ("LoonAdmin" not "0")
};
// Opens the read-only editor on a view (the default), or what a test puts in its place.
using EmployeeViewer = std::function<void(const EmployeeView& view)>;
void OpenEmployeeView(const EmployeeView& view);

class ImportDialog : public QDialog {
public:
    explicit ImportDialog(QWidget* parent = nullptr);
    ~ImportDialog() override;

    // Inputs, before exec(); the tables are copied in.
    void SetImportedEmployee(const CRecordTable& employee); // one row, the list's columns
    void SetImportedChildren(const CRecordTable& children);
    void SetStoredEmployees(const CRecordTable& employees); // the main list's rows and order
    void SetEmployeeStore(CEmployeeStore* store);           // for the stored children
    void SetSettingsFile(const CSettingsFile* settings);

    // One of several files imported one after another: "(index van count)" in the caption.
    void SetPosition(int index, int count);

    // Fills the lists and selects the matching stored employee, once; exec() does it first
    // when it has not been done.
    bool FillLists();
    int exec() override;

    // Valid after the window closed with Accepted ("&Nieuw" or "&Mutatie").
    bool ResultNew() const { return m_resultNew; }
    long long ResultStoredId() const { return m_resultId; }
    long long ResultStoredIdAangever() const { return m_resultIdAangever; }
    // Whether the window was closed by its close box rather than by "&Annuleren".
    bool ClosedByCloseBox() const { return m_closedByCloseBox; }
    // The red line above the stored employees (empty and hidden while the Sofi-nummers agree).
    QString SofiWarning() const;

    // Commands of the buttons.
    void OnNieuw();
    void OnMutatie();
    void OnBekijkenImport();
    void OnBekijkenStored();
    void OnVerschillen();
    void OnHeaderClick(int column);

    CRecordListView& GetImportList() { return m_importList; }
    CRecordListView& GetStoredList() { return m_storedList; }

    // The sort direction of the window's lists, one for all import windows of the run; the
    // first header click after start sorts ascending.
    static ListSortState& SortState();
    static int CompareRows(const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                           int dataIndex);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateButtons();
    void UpdateSofiWarning();
    bool ConfirmFieldsLeftEmpty(const CUnicodeStringArray& storedRow);
    int SelectedStoredRow() const;
    void View(const CUnicodeStringArray& row, const CRecordTable* importedChildren);

    std::unique_ptr<Ui::ImportDialog> m_ui;
    CRecordTable m_imported;
    CRecordTable m_importedChildren;
    CRecordTable m_stored;
    CEmployeeStore* m_store = nullptr;
    CSettingsFile m_settings;
    CRecordListView m_importList;
    CRecordListView m_storedList;
    bool m_initialised = false;
    bool m_closedByCloseBox = false;
    bool m_resultNew = false;
    long long m_resultId = -1;
    long long m_resultIdAangever = -1;
};

} // namespace velmora
