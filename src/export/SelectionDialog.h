// The selection window: every employee with a check box in front, nearly all
// columns shown, in which the administrator ticks the employees that the selection mode of
// the export writes. It returns the ticked rows in the order the list shows them.
#pragma once

#include "data/RecordTable.h"
#include "support/SettingsFile.h"
#include "widgets/RecordListView.h"

#include <QDialog>
#include <memory>

namespace Ui {
class SelectionDialog;
}

namespace velmora {

// Removes from `names` the columns the selection window does not show: the keys, the two
// remark columns and each insurance column not switched on in `settings`.
void RemoveSelectionHiddenColumns(CUnicodeStringArray* names, const CSettingsFile& settings);

class SelectionDialog : public QDialog {
public:
    explicit SelectionDialog(QWidget* parent = nullptr);
    ~SelectionDialog() override;

    // Inputs, before FillList: copies of the export window's tables.
    void SetAllEmployees(const CRecordTable& employees);
    void SetSelection(const CRecordTable& selection);
    // Where the insurance columns in use are read (default: the program's own file).
    void SetSettingsFile(const CSettingsFile* settings);

    // Fills the list from the inputs, with the selection ticked, under the progress window;
    // then exec() runs the window, Accepted when "&Selecteren" ended it.
    bool FillList();
    // The ticked rows after Accepted.
    const CRecordTable& Selection() const { return m_selection; }

    void OnAlles();
    void OnNiets();
    // The space key in the list: every selected row takes the opposite of the focused row's
    // tick.
    void OnSpaceKey();
    void OnHeaderClick(int column);

    static int CompareRows(const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                           int dataIndex);
    static ListSortState& SortState();

    CRecordListView& GetList() { return m_list; }

    void accept() override; // "&Selecteren" and Enter: takes the ticked rows

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetAllChecks(bool mark);

    std::unique_ptr<Ui::SelectionDialog> m_ui;
    CRecordTable m_all;
    CRecordTable m_selection;
    CRecordListView m_list;
    CSettingsFile m_settings;
};

} // namespace velmora
