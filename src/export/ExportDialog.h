// The export window: fills the office's spreadsheet templates with the current
// employee (template 1, first worksheet) or with a selection of employees (template 2, one
// below the other on the first worksheet or one worksheet each), as the cell map beside each
// template directs, and leaves the filled workbook open in the spreadsheet program.
#pragma once

#include "data/EmployeeStore.h"
#include "data/RecordTable.h"
#include "support/SettingsFile.h"
#include "support/UnicodeString.h"
#include "widgets/ControlWrappers.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ExportDialog;
}

namespace velmora {

class ExportDialog : public QDialog {
public:
    explicit ExportDialog(QWidget* parent = nullptr);
    ~ExportDialog() override;

    // Inputs, before exec().
    // A copy of every row of the main list, in its order, with its columns.
    void SetAllEmployees(const CRecordTable& employees);
    // The row of the current employee in that table; -1 when there is none.
    void SetCurrentIndex(int index) { m_currentIndex = index; }
    // Where the children of the exported employees are read.
    void SetEmployeeStore(CEmployeeStore* store) { m_store = store; }
    // The settings file (default: the program's own).
    void SetSettingsFile(const CSettingsFile* settings);

    // Reads the templates, destinations and mode of the last export, then runs the window.
    int exec() override;
    // Sets the controls from the settings file and takes every employee as the selection.
    bool ReadExportSettings();

    // Writes the templates, the destinations and the mode into section "Defaults".
    void SaveExportSettings();
    // Writes the default cell map for the all-employees columns to `path`; false after its
    // message.
    bool WriteDefaultCellMap(const CUnicodeString& path);
    // Enables and disables the controls of the two modes.
    void UpdateMode();

    // The buttons.
    void OnChooseTemplate(bool selectionMode); // "..."
    void OnEditCellMap(bool selectionMode);    // "Wijzig cellen"
    void OnSelectEmployees();                  // "Selecteer..."
    void RunExport();                          // "&Exporteer naar Excel"

    // For tests.
    const CRecordTable& SelectedEmployees() const { return m_selected; }
    const CUnicodeString& Destination(bool selectionMode) const {
        return selectionMode ? m_destination2 : m_destination1;
    }
    // The spreadsheet writes one cell per call (for comparing with the block writes).
    void SetCellByCell(bool on) { m_cellByCell = on; }

private:
    bool SelectionMode() const;
    void ShowCount();

    std::unique_ptr<Ui::ExportDialog> m_ui;
    CRecordTable m_all;
    CRecordTable m_selected;
    int m_currentIndex = -1;
    CEmployeeStore* m_store = nullptr;
    CUnicodeString m_destination1;
    CUnicodeString m_destination2;
    CSettingsFile m_settings;
    // The two template fields: a read-only one takes the window's background.
    EditBox m_template1, m_template2;
    bool m_cellByCell = false;
};

} // namespace velmora
