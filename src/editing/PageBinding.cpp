/*
 * Turns a page's table of control and column pairs into typed wrappers, then moves text between
 * those wrappers and a row held as two parallel arrays, names and values. Bind comes first,
 * because loading, storing and the lookups work on the entries it made and treat other controls as
 * unknown. The class of the control settles its kind once, and the later operations branch on that
 * kind. Store takes its texts from Value, so a page that checks Value checks what will be written.
 */
#include "PageBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <string_view>

namespace velmora {

namespace {

enum class FieldKind { Edit, List, Check, Radio, Date };

} // namespace

// Bind attaches only the wrapper that belongs to `kind`, so test `kind` before using one. `column`
// and the strings in `entry` are borrowed pointers: the tables behind them must outlive the
// binding.
struct CPageBinding::Field {
    PageField entry; // its line of the page table
    const ColumnDef* column = nullptr;
    FieldKind kind = FieldKind::Edit;
    EditBox edit;
    ComboBox list;
    Button button;
    DateControl date;
};

CPageBinding::CPageBinding() = default;
// Defined here, where Field is complete, because destroying the vector of unique_ptr needs the
// full type.
CPageBinding::~CPageBinding() = default;

bool CPageBinding::Bind(std::span<const PageField> fields, std::span<const ColumnDef> columns) {
    bool all = true;
    for (const PageField& entry : fields) {
        QWidget* control = entry.control;
        const ColumnDef* column = FindColumn(columns, entry.column);
        if (!control || !column) {
            all = false;
            continue;
        }
        auto field = std::make_unique<Field>();
        field->entry = entry;
        field->column = column;
        // Only a negative limit falls back to the column: with a column limit of 9, an entry limit
        // of -1 gives 9, while 0 stays 0 and means no limit.
        const int limit = entry.limit >= 0 ? entry.limit : column->limit;
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            field->kind = FieldKind::List;
            field->list.Attach(list);
            field->list.SetColumn(column->name);
            field->list.Reset();
            // The choices end with a null pointer; a column without choices has a null array and
            // leaves the list without items.
            for (const char* const* item = column->choices; item && *item; ++item)
                field->list.AddItem(*item);
        } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
            field->kind = FieldKind::Date;
            field->date.Attach(date);
            field->date.SetColumn(column->name);
            // "Geboortedatum", "Geboortedatum partner": a two-digit year is never in the future
            field->date.SetBirthDate(
                std::string_view(column->name).starts_with(col::Geboortedatum));
        } else if (qobject_cast<QRadioButton*>(control)) {
            field->kind = FieldKind::Radio;
            field->button.Attach(control);
            field->button.SetColumn(column->name);
        } else if (qobject_cast<QCheckBox*>(control)) {
            field->kind = FieldKind::Check;
            field->button.Attach(control);
            field->button.SetColumn(column->name);
        } else if (field->edit.Attach(control)) {
            // The edit is tried last, since Attach itself tells whether it takes the control; one
            // it refuses is dropped and makes the result false.
            field->kind = FieldKind::Edit;
            field->edit.SetColumn(column->name);
            field->edit.SetLimit(limit);
        } else {
            all = false;
            continue;
        }
        m_fields.push_back(std::move(field));
    }
    return all;
}

void CPageBinding::Load(const CUnicodeStringArray& names, const CUnicodeStringArray& values) {
    for (const auto& field : m_fields) {
        switch (field->kind) {
        case FieldKind::Edit:
            field->edit.LoadFromRow(&names, &values);
            break;
        case FieldKind::List:
            field->list.LoadFromRow(&names, &values, false);
            break;
        case FieldKind::Check:
            field->button.LoadCheck(&names, &values);
            break;
        case FieldKind::Radio: {
            const CUnicodeString compare(field->entry.value ? field->entry.value : "");
            field->button.LoadCheck(&names, &values, &compare);
            break;
        }
        case FieldKind::Date:
            field->date.LoadFromRow(&names, &values);
            break;
        }
    }
}

// An unbound control and an empty field both give the empty text; IsBound tells them apart.
CUnicodeString CPageBinding::Value(const QWidget* control) const {
    const Field* field = Find(control);
    CUnicodeString value;
    if (!field)
        return value;
    switch (field->kind) {
    case FieldKind::Edit:
        field->edit.GetText(&value);
        break;
    case FieldKind::List:
        if (field->list.GetSelection() >= 0)
            field->list.GetText(&value);
        break;
    case FieldKind::Check:
        value.SetString(field->button.GetCheck() ? "Ja" : "Nee");
        break;
    case FieldKind::Radio:
        // The column's value is that of whichever of its buttons is checked.
        for (const auto& other : m_fields) {
            // Any button of a group gives the same answer: with "V" checked, asking for the "M"
            // button also returns "V". Columns can be compared by address because they point into
            // the same column table.
            if (other->kind == FieldKind::Radio && other->column == field->column &&
                other->button.GetCheck() && other->entry.value) {
                value.SetString(other->entry.value);
                break;
            }
        }
        break;
    case FieldKind::Date:
        field->date.GetText(&value);
        break;
    }
    return value;
}

void CPageBinding::Store(const CUnicodeStringArray& names, CUnicodeStringArray* values) const {
    if (!values)
        return;
    for (const auto& field : m_fields) {
        // Each radio button of a group writes the group's value again, so the repeated writes
        // agree and their order does not matter.
        const int index = names.FindNoCase(field->column->name);
        if (index >= 0)
            values->SetAt(index, Value(field->entry.control));
    }
}

void CPageBinding::SetUsable(const QWidget* control, bool usable) {
    Field* field = Find(control);
    if (!field)
        return;
    // A read-only edit still lets its text be selected and copied, which a disabled one would not.
    if (field->kind == FieldKind::Edit)
        field->edit.SetReadOnly(!usable);
    else
        field->entry.control->setEnabled(usable);
}

// Overrides what SetUsable did before, so exceptions for single controls have to be set after this
// call.
void CPageBinding::SetAllUsable(bool usable) {
    for (const auto& field : m_fields)
        SetUsable(field->entry.control, usable);
}

// The pointer survives later additions to the list of fields, because each Field has its own
// allocation.
EditBox* CPageBinding::Edit(const QWidget* control) {
    Field* field = Find(control);
    return field && field->kind == FieldKind::Edit ? &field->edit : nullptr;
}

ComboBox* CPageBinding::List(const QWidget* control) {
    Field* field = Find(control);
    return field && field->kind == FieldKind::List ? &field->list : nullptr;
}

Button* CPageBinding::Check(const QWidget* control) {
    Field* field = Find(control);
    return field && (field->kind == FieldKind::Check || field->kind == FieldKind::Radio)
               ? &field->button
               : nullptr;
}

DateControl* CPageBinding::Date(const QWidget* control) {
    Field* field = Find(control);
    return field && field->kind == FieldKind::Date ? &field->date : nullptr;
}

const ColumnDef* CPageBinding::Column(const QWidget* control) const {
    const Field* field = Find(control);
    return field ? field->column : nullptr;
}

// The name must match exactly, upper and lower case included, unlike the lookup in Store.
QWidget* CPageBinding::ControlOf(const char* column) const {
    for (const auto& field : m_fields) {
        if (std::string_view(field->column->name) == column)
            return field->entry.control;
    }
    return nullptr;
}

CPageBinding::Field* CPageBinding::Find(const QWidget* control) {
    for (const auto& field : m_fields) {
        if (field->entry.control == control)
            return field.get();
    }
    return nullptr;
}

const CPageBinding::Field* CPageBinding::Find(const QWidget* control) const {
    for (const auto& field : m_fields) {
        if (field->entry.control == control)
            return field.get();
    }
    return nullptr;
}

} // namespace velmora
