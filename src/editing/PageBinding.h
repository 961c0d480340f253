// A page's controls described once, as a table of {control, column}. The column table
// (data/EmployeeColumns) gives each column its kind, typing limit and choice items, and the
// control's class says how it shows the value:
//   QLineEdit, QPlainTextEdit  edit: the text as it stands, typing limited to the column's limit;
//   QComboBox                  drop-down list: the column's items; the selected item's text,
//                              empty while nothing is selected;
//   QCheckBox                  yes/no: checked by the yes words, stored "Ja" / "Nee";
//   QRadioButton               one value of a column (`value`, e.g. "M" or "V"): checked when
//                              the row holds it (case ignored); the checked button's value is
//                              stored, the empty text when none of the column's buttons is;
//   QDateEdit                  date: the date text; a value that is not one leaves the control.
// One loop binds, loads and stores them; the checks that differ per field stay with the page.
#pragma once

#include "data/EmployeeColumns.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"
#include "widgets/ControlWrappers.h"
#include "widgets/DateControl.h"

#include <memory>
#include <span>
#include <vector>

class QWidget;

namespace velmora {

struct PageField {
    QWidget* control;
    const char* column;
    const char* value = nullptr; // radio buttons: the value the button stands for
    int limit = -1;              // typing limit; -1 takes the column's, 0 is none
};

class CPageBinding {
public:
    CPageBinding();
    ~CPageBinding();
    CPageBinding(const CPageBinding&) = delete;
    CPageBinding& operator=(const CPageBinding&) = delete;

    // Binds each field's control to its column in `columns`, sets typing limits and fills the
    // lists with their items. False when a control or a column is missing, or a control is of
    // a class the binding does not know (the other fields are bound all the same).
    bool Bind(std::span<const PageField> fields,
              std::span<const ColumnDef> columns = WerknemerColumns());

    // Shows the row's values in every bound control (columns not in the row are left alone).
    void Load(const CUnicodeStringArray& names, const CUnicodeStringArray& values);
    // Writes every bound control's value into the row (columns not in the row are skipped).
    void Store(const CUnicodeStringArray& names, CUnicodeStringArray* values) const;
    // The value a control would store; the empty text for a control that is not bound.
    CUnicodeString Value(const QWidget* control) const;

    // Makes a bound control usable or not: an edit writable or read-only, any other control
    // enabled or disabled. SetAllUsable does so for every bound control.
    void SetUsable(const QWidget* control, bool usable);
    void SetAllUsable(bool usable);

    // The wrappers of bound controls, null for a control that is not bound as that kind.
    EditBox* Edit(const QWidget* control);
    ComboBox* List(const QWidget* control);
    Button* Check(const QWidget* control); // check boxes and radio buttons
    DateControl* Date(const QWidget* control);
    const ColumnDef* Column(const QWidget* control) const;
    // The bound control of a column (the first, for a column of radio buttons); null when none.
    QWidget* ControlOf(const char* column) const;
    bool IsBound(const QWidget* control) const { return Find(control) != nullptr; }

private:
    struct Field;
    Field* Find(const QWidget* control);
    const Field* Find(const QWidget* control) const;

    std::vector<std::unique_ptr<Field>> m_fields;
};

} // namespace velmora
