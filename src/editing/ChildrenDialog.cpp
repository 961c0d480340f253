/*
 * Edits a list of children: the list control holds the working rows, and m_children takes them
 * over only when accept() succeeds. A row is an array of texts parallel to the array of column
 * names, so values are found by column name and not by a fixed position. Adding and changing both
 * go through a ChildDialog and StoreChild and then set m_changed, which reject() consults before
 * it lets the window close. SetEditable switches between viewing and editing, and the handlers
 * test that state themselves besides the buttons being disabled.
 */
#include "ChildrenDialog.h"

#include "EditorDialogs.h"

#include "ChildDialog.h"
#include "SaveButtons.h"
#include "data/EmployeeColumns.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"
#include "ui_ChildrenDialog.h"
#include "widgets/DateControl.h"

#include <QHeaderView>

namespace velmora {

namespace {

constexpr char kNoColumns[] = "Geen kolommen in lijst!";
constexpr char kRowNotRead[] = "Fout met ophalen regel";
constexpr char kDeleteQuestion[] = "Geselecteerde regel wissen?";
constexpr char kDeleteCaption[] = "Wissen";
constexpr char kCopyFailed[] =
    "Onbekende fout met kopieren van lijst.\nGeen wijzigingen doorgevoerd";
constexpr char kMan[] = "M";
constexpr char kWoman[] = "V";

// The value of `column` in a row laid out as `names`; null when there is no such column.
const CUnicodeString* ValueIn(const CUnicodeStringArray& names, const CUnicodeStringArray& values,
                              const char* column) {
    return values.ElementAt(names.FindNoCase(column));
}

// Does nothing when the column is absent, so a table without one of the columns still takes the
// other values.
void SetValueIn(const CUnicodeStringArray& names, CUnicodeStringArray& values, const char* column,
                const CUnicodeString& value) {
    const int index = names.FindNoCase(column);
    if (index >= 0)
        values.SetAt(index, value);
}

// Writes the form's values into a child row; its other columns keep theirs.
void StoreChild(const ChildDialog& form, const CUnicodeStringArray& names,
                CUnicodeStringArray& values) {
    SetValueIn(names, values, col::NaamKind, form.Name());
    SetValueIn(names, values, col::Geboortedatum, CUnicodeString(form.Date().ToText().c_str()));
    // The empty text is only a fallback: a ChildDialog closed with Accepted has at least one of
    // the two flags set. Man is tested first, so it decides if both are.
    SetValueIn(names, values, col::Geslacht,
               CUnicodeString(form.IsMan()     ? kMan
                              : form.IsWoman() ? kWoman
                                               : ""));
}

} // namespace

ChildrenDialog::ChildrenDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ChildrenDialog>()) {
    m_ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    m_list.Attach(m_ui->kinderenList);
    // The children keep the order they were entered in.
    m_list.GetControl()->header()->setSectionsClickable(false);
    m_addButton.Attach(m_ui->toevoegenButton);
    m_changeButton.Attach(m_ui->aanpassenButton);
    m_deleteButton.Attach(m_ui->wissenButton);
    m_okButton.Attach(m_ui->bewarenButton);
    m_cancelButton.Attach(m_ui->annulerenButton);
    m_list.OnSelectionChange([this] { UpdateButtons(); });
    m_list.OnDoubleClick([this] { OnAanpassen(); });
    connect(m_ui->toevoegenButton, &QPushButton::clicked, this, [this] { OnToevoegen(); });
    connect(m_ui->aanpassenButton, &QPushButton::clicked, this, [this] { OnAanpassen(); });
    connect(m_ui->wissenButton, &QPushButton::clicked, this, [this] { OnWissen(); });
    connect(m_ui->bewarenButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->annulerenButton, &QPushButton::clicked, this, &QDialog::reject);
    // The window starts in viewing mode. This has to come after the buttons are attached, because
    // SetEditable works on them.
    SetEditable(false);
}

ChildrenDialog::~ChildrenDialog() = default;

void ChildrenDialog::SetChildrenTable(const CRecordTable& children) {
    m_children = children;
    // The keys travel with the rows but are never shown, also when a table (one read from a
    // transfer file, say) names no shown columns of its own.
    if (m_children.ShownColumns().IsEmpty()) {
        CUnicodeStringArray shown;
        for (int i = 0; i < m_children.Columns().GetCount(); ++i) {
            const CUnicodeString& name = *m_children.Columns().ElementAt(i);
            if (name.StringCompareNoCaseA(col::ID) != 0 &&
                name.StringCompareNoCaseA(col::IdAangever) != 0)
                shown.Add(name);
        }
        m_children.SetShownColumns(&shown);
    }
    // Redrawing is off during the fill and the column sizing, so the half-built list is not
    // painted.
    m_list.SetRedraw(false);
    m_list.Fill(m_children);
    m_list.AutoSizeColumns(true);
    m_list.SetRedraw(true);
    // The selection can differ after a fill, so the buttons that depend on it are worked out
    // again.
    UpdateButtons();
}

void ChildrenDialog::SetEditable(bool editable) {
    m_editable = editable;
    m_addButton.EnableIf(editable);
    ShowSaveButtons(m_okButton, m_cancelButton, editable);
    // Enter ends the window keeping the children; it never starts a new child.
    m_ui->bewarenButton->setDefault(editable);
    m_ui->annulerenButton->setDefault(!editable);
    UpdateButtons();
}

void ChildrenDialog::UpdateButtons() {
    // Exactly one row: with none or several selected, both changing and deleting are disabled.
    const bool one = m_editable && m_list.GetSelectedCount() == 1;
    m_changeButton.EnableIf(one);
    m_deleteButton.EnableIf(one);
}

// Gives the lowest selected row, or -1 when nothing is selected. OnAanpassen calls it with exactly
// one row selected, so there it is that row; OnWissen uses it only to learn whether there is a
// selection.
int ChildrenDialog::SelectedIndex() const {
    for (int i = 0; i < m_list.GetRowCount(); ++i) {
        if (m_list.IsSelected(i))
            return i;
    }
    return -1;
}

void ChildrenDialog::OnToevoegen() {
    if (!m_editable)
        return;
    CUnicodeStringArray names;
    m_list.GetColumnNames(&names);
    if (names.GetCount() == 0) {
        ShowErrorBox(this, CUnicodeString(kNoColumns));
        QDialog::reject();
        return;
    }
    // One empty text per column keeps the positions in values equal to those in names; columns
    // that neither the form nor the key below fills stay empty in the new row.
    CUnicodeStringArray values;
    for (int i = 0; i < names.GetCount(); ++i)
        values.Add(CUnicodeString());
    CUnicodeString number;
    number.SetLong(static_cast<long>(m_employeeNumber));
    // The key is filled in here because StoreChild writes only the name, the date and the gender.
    SetValueIn(names, values, col::IdAangever, number);

    ChildDialog form(this);
    form.SetName(CUnicodeString());
    form.SetDate(CCalendarDate());
    form.SetGender(false, false);
    if (form.exec() != QDialog::Accepted)
        return;
    StoreChild(form, names, values);
    m_changed = true;
    m_list.AddRow(values);
    m_list.AutoSizeColumns(true);
    UpdateButtons();
}

void ChildrenDialog::OnAanpassen() {
    // A double-click on the list comes here directly, without passing the button, so the disabled
    // button alone would not stop it.
    if (!m_editable || m_list.GetSelectedCount() != 1)
        return;
    const int index = SelectedIndex();
    CUnicodeStringArray names;
    CUnicodeStringArray values;
    m_list.GetColumnNames(&names);
    if (!m_list.GetRow(index, &values)) {
        ShowErrorBox(this, CUnicodeString(kRowNotRead));
        return;
    }
    ChildDialog form(this);
    const CUnicodeString* name = ValueIn(names, values, col::NaamKind);
    form.SetName(name ? *name : CUnicodeString());
    // A stored text that is no date the date control would take shows today, as the control
    // itself keeps its date for such a text.
    CCalendarDate born;
    int day = 0, month = 0, year = 0;
    const CUnicodeString* date = ValueIn(names, values, col::Geboortedatum);
    // The order of the tests matters: IsDateText fills day, month and year before DaysInMonth uses
    // them. Day 31 with month 4 fails the last test, as April has 30 days, and born then keeps its
    // default value.
    if (date && IsDateText(*date, &day, &month, &year) &&
        day <= CCalendarDate::DaysInMonth(month, year))
        born.Set(day, month, year);
    form.SetDate(born);
    const CUnicodeString* gender = ValueIn(names, values, col::Geslacht);
    // Case is ignored, so "m" counts as "M". A missing or different text checks neither button,
    // and the form then refuses to close with Accepted until one is chosen.
    form.SetGender(gender && gender->StringCompareNoCaseA(kMan) == 0,
                   gender && gender->StringCompareNoCaseA(kWoman) == 0);
    if (form.exec() != QDialog::Accepted)
        return;
    StoreChild(form, names, values);
    // Counts as a change even when the form came back with the same values, so cancelling the
    // window afterwards still asks.
    m_changed = true;
    m_list.SetRow(index, values);
    m_list.AutoSizeColumns(true);
}

void ChildrenDialog::OnWissen() {
    if (!m_editable || SelectedIndex() < 0)
        return;
    if (ShowMessageBox(this, CUnicodeString(kDeleteQuestion), CUnicodeString(kDeleteCaption),
                       MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // From the bottom up, because deleting a row moves the ones below it. With rows 1 and 2
    // selected, deleting row 1 first would turn row 2 into row 1, and the loop would pass it by.
    for (int i = m_list.GetRowCount() - 1; i >= 0; --i) {
        if (m_list.IsSelected(i))
            m_list.DeleteRow(i);
    }
    m_changed = true;
    UpdateButtons();
}

// Cancel and Escape both arrive here. The question is asked only when there is something to lose:
// in viewing mode, or before the first change, the window closes at once.
void ChildrenDialog::reject() {
    if (m_editable && m_changed && !MayDiscardChanges(this))
        return;
    QDialog::reject();
}

void ChildrenDialog::accept() {
    // The rows are gathered in a local table first, so a failed copy leaves m_children as it was.
    CRecordTable rebuilt;
    if (!m_list.GetAllRows(&rebuilt)) {
        ShowErrorBox(this, CUnicodeString(kCopyFailed));
        // Calls the base class directly to close without the question in reject(), since the
        // message has already said that no changes were made.
        QDialog::reject();
        return;
    }
    m_children = std::move(rebuilt);
    QDialog::accept();
}

} // namespace velmora
