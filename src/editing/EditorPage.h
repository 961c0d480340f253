// What the employee editor gives each of its pages, and what the pages have in common.
//
// The editor (EmployeeEditorDialog) owns the working copies of the employee table and the children
// table; a page reads row 0 when it opens and rewrites row 0 when it validates. Each page offers
// the editor the same operations, called by name on the concrete page class:
//   Open(inputs)        binds its controls, loads them from row 0 and refreshes;
//   ValidateAndStore()  checks its controls in order (the first failure puts the focus on the
//                       control at fault, shows its message and answers false, writing
//                       nothing); on success row 0 holds the page's values;
//   Refresh()           recomputes which of its controls are enabled, visible and writable;
//   ShowWithFocus()     shows the page and gives the focus back to the control that had it
//                       when the page was last hidden (HideKeepingFocus).
// The General tab also answers IsOutOfService() and takes SetNewEmployee(bool); the Payroll tab
// takes SetOutOfService(bool), which the editor copies from the General tab whenever a page is
// shown.
#pragma once

#include "data/RecordTable.h"
#include "support/SettingsFile.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <QPointer>
#include <QWidget>

namespace velmora {

struct EditorInputs {
    CRecordTable* employee = nullptr; // row 0 is the version being shown or edited
    CRecordTable* children = nullptr; // the version's children (General tab)
    long long employeeNumber = 0;     // "ID_Aangever", handed on to the children window
    bool editable = false;
    bool daysHoursFeature = true;            // "LoonAdmin" in section "Settings" not "0"
    bool newEmployee = false;                // General tab: a new employee cannot be out of service
    const CSettingsFile* settings = nullptr; // "Verzekeringen"; null: the program's own file
};

// A page of the editor: a plain child widget of the tab area (Enter and Escape belong to the
// editor window) that remembers its focus control between being hidden and shown.
class CEditorPage : public QWidget {
public:
    explicit CEditorPage(QWidget* parent = nullptr);
    ~CEditorPage() override;

    const EditorInputs& Inputs() const { return m_inputs; }
    bool IsEditable() const { return m_inputs.editable; }

    // The focus goes to the first field of the page the first time it is shown.
    void ShowWithFocus();
    void HideKeepingFocus();
    // Puts the focus on the control at fault in a check, also for when the page is shown
    // again (the editor brings a failing page to the front).
    void FocusAtFault(QWidget* control);

    // Row 0 of the employee table, as a working copy; false when there is no row 0.
    bool ReadRow(CUnicodeStringArray* names, CUnicodeStringArray* values) const;
    // Writes the working copy back as row 0.
    bool WriteRow(const CUnicodeStringArray& values);

protected:
    EditorInputs m_inputs;

private:
    QWidget* FirstField() const;

    QPointer<QWidget> m_focus;
};

// How a page shows a remark column: "Geen" when empty, else its length and " tekens".
CUnicodeString RemarkSummary(const CUnicodeString& remark);

// An amount as typed, normalised when its field loses the focus: digits are kept, a "." or ","
// becomes "," when exactly two characters follow it and is dropped otherwise, every other
// character is dropped; at most the first 200 characters are considered.
CUnicodeString NormaliseAmount(const CUnicodeString& typed);

// Normalises the amount in `edit` (NormaliseAmount) each time it loses the focus while `page`
// is editable.
void NormaliseAmountOnLeave(QWidget* edit, const CEditorPage* page);

// Sets a value of the working copy by column name; false when the column is not there.
bool SetRowValue(const CUnicodeStringArray& names, CUnicodeStringArray* values, const char* column,
                 const CUnicodeString& value);
bool SetRowValue(const CUnicodeStringArray& names, CUnicodeStringArray* values, const char* column,
                 const char* value);
// A value of the working copy by column name; the empty text when the column is not there.
CUnicodeString RowValue(const CUnicodeStringArray& names, const CUnicodeStringArray& values,
                        const char* column);

} // namespace velmora
