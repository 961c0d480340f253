/*
 * Runs the choice between storing a received employee as new or as a mutation of a stored one, and
 * only records that choice. The setters copy the tables in, FillLists then loads both lists and
 * selects the stored row with the same number, and from there the selection drives the buttons and
 * the Sofi-nummer line. The commands ask the list for its selected row at the moment they run.
 * Nieuw and a completed Mutatie set the result fields and then accept; the caller reads them once
 * exec has returned.
 */
#include "ImportDialog.h"

#include "ImportMessages.h"
#include "ReadOnlyEditor.h"
#include "VersionDifferencesDialog.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "editing/EditorPage.h"
#include "exchange/ImportedValues.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "ui_ImportDialog.h"

#include <QCloseEvent>
#include <QColor>
#include <QLabel>

namespace velmora {
namespace {

// White on green for the received employee, white on blue for the stored ones.
QColor ImportBackground() {
    return QColor(0, 128, 64);
}
QColor StoredBackground() {
    return QColor(64, 64, 255);
}

// Gives 0 both when row 0 has no such column and when its text is not a record number, so callers
// cannot tell these apart from a real 0.
long long NumberIn(const CRecordTable& table, const char* column) {
    CUnicodeString text;
    long long number = 0;
    if (!table.GetValue(0, column, &text) || !ParseRecordNumber(text, &number))
        return 0;
    return number;
}

// The names must come from the same table or list as the row, since the value is looked up by
// column name in a row that has no names of its own.
QString ValueIn(const CUnicodeStringArray& names, const CUnicodeStringArray& row,
                const char* column) {
    return ToQString(RowValue(names, row, column));
}

// "A, B en C"; after the first ten "..., J en 5 andere".
QString FieldList(const std::vector<std::string>& fields) {
    QStringList shown;
    const int max = importmsg::ListedFieldsMax;
    for (std::size_t i = 0; i < fields.size() && static_cast<int>(i) < max; ++i)
        shown << QString::fromStdString(fields[i]);
    if (static_cast<int>(fields.size()) > max)
        shown << QString::fromUtf8(importmsg::ListOthers).arg(fields.size() - max);
    // The last entry is taken off because it is joined with " en " instead of a comma: A, B, C
    // leaves A, B and gives "A, B en C". With 12 fields the last entry is "2 andere"; with exactly
    // ten there is no such entry. takeLast needs at least one entry, so the caller must not pass
    // an empty list.
    QString last = shown.takeLast();
    if (shown.isEmpty())
        return last;
    return shown.join(QString::fromUtf8(importmsg::ListJoin)) +
           QString::fromUtf8(importmsg::ListLastJoin) + last;
}

} // namespace

ImportDialog::ImportDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ImportDialog>()) {
    m_ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    // The default settings; SetSettingsFile replaces them when the caller passes its own.
    m_settings.UseProgramFile();

    const auto bind = [this](QPushButton* button, void (ImportDialog::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    bind(m_ui->nieuwButton, &ImportDialog::OnNieuw);
    bind(m_ui->mutatieButton, &ImportDialog::OnMutatie);
    bind(m_ui->importBekijkenButton, &ImportDialog::OnBekijkenImport);
    bind(m_ui->bekijkenButton, &ImportDialog::OnBekijkenStored);
    bind(m_ui->verschillenButton, &ImportDialog::OnVerschillen);
    connect(m_ui->annulerenButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where ui_ImportDialog.h is included: the unique_ptr can only delete
// Ui::ImportDialog where that type is complete, and the header merely declares it.
ImportDialog::~ImportDialog() = default;

// Call this before FillLists, which loads the list only once. The Sofi-nummer check, the mutation
// question and the viewers read m_imported itself, so a later call would leave them out of step
// with the list on screen.
void ImportDialog::SetImportedEmployee(const CRecordTable& employee) {
    m_imported = employee;
}

void ImportDialog::SetImportedChildren(const CRecordTable& children) {
    m_importedChildren = children;
}

void ImportDialog::SetStoredEmployees(const CRecordTable& employees) {
    m_stored = employees;
}

// The pointer is kept, not owned, so the store must outlive its use here. Only View needs it, to
// load the children of a stored employee.
void ImportDialog::SetEmployeeStore(CEmployeeStore* store) {
    m_store = store;
}

// For index 2 and count 3 the caption becomes "Import werknemer (2 van 3)".
void ImportDialog::SetPosition(int index, int count) {
    setWindowTitle(QString::fromUtf8(importmsg::WindowCaption) +
                   QString::fromUtf8(importmsg::WindowPosition).arg(index).arg(count));
}

void ImportDialog::SetSettingsFile(const CSettingsFile* settings) {
    // A null pointer keeps the program's own settings file from the constructor.
    if (settings)
        m_settings = *settings;
}

bool ImportDialog::FillLists() {
    // The caller may fill the lists itself before exec, which calls this again. A second pass
    // would clear a selection made in between.
    if (m_initialised)
        return true;
    m_initialised = true;

    m_importList.Attach(m_ui->importList);
    m_storedList.Attach(m_ui->employeeList);
    m_importList.SetColors(Qt::white, ImportBackground());
    m_storedList.SetColors(Qt::white, StoredBackground());
    m_importList.Fill(m_imported);
    m_storedList.Fill(m_stored);
    m_storedList.AutoSizeColumns(true);
    m_importList.AutoSizeColumns(true);
    MarkEmployeeColumns(m_storedList);
    MarkEmployeeColumns(m_importList);
    m_storedList.SelectRow(-1);
    m_importList.SelectRow(-1);

    // The stored employee with the same number, by its exact text: neither the name nor the
    // Sofi-nummer is compared.
    CUnicodeString number;
    if (m_imported.GetValue(0, col::IdAangever, &number) &&
        m_storedList.SelectRowWhere(col::IdAangever, number))
        m_storedList.GetControl()->setFocus();
    // Without a match "&Mutatie" stays enabled (it does nothing until a row is chosen);
    // from here on every change of the selection sets all three buttons.
    const bool selected = SelectedStoredRow() >= 0;
    // Set by hand, because the selection callback is registered only below and so does not see the
    // selection made above.
    m_ui->bekijkenButton->setEnabled(selected);
    m_ui->verschillenButton->setEnabled(selected);
    UpdateSofiWarning();
    m_storedList.OnSelectionChange([this] {
        UpdateButtons();
        UpdateSofiWarning();
    });
    m_storedList.OnHeaderClick([this](int column) { OnHeaderClick(column); });
    m_storedList.OnDoubleClick([this] { OnBekijkenStored(); });
    m_importList.OnDoubleClick([this] { OnBekijkenImport(); });
    return true;
}

int ImportDialog::exec() {
    FillLists();
    return QDialog::exec();
}

void ImportDialog::UpdateButtons() {
    const bool selected = SelectedStoredRow() >= 0;
    m_ui->mutatieButton->setEnabled(selected);
    m_ui->bekijkenButton->setEnabled(selected);
    m_ui->verschillenButton->setEnabled(selected);
}

// Matching goes by the employee number alone; when the Sofi-nummers then disagree, or another
// stored employee has the file's Sofi-nummer, the user is told before choosing.
void ImportDialog::UpdateSofiWarning() {
    QLabel* line = m_ui->sofiWaarschuwingLabel;
    const QString text = SofiWarning();
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

// Returns an empty text when the file has no Sofi-nummer or the selected employee has the same
// one. Otherwise the text depends on whether a row is selected and whether another stored employee
// holds the number.
QString ImportDialog::SofiWarning() const {
    CUnicodeString fileSofiText;
    m_imported.GetValue(0, col::SofiNummer, &fileSofiText);
    // Trimmed on both sides of the comparison, so blanks around a number do not count as a
    // difference.
    const QString fileSofi = ToQString(fileSofiText).trimmed();
    if (fileSofi.isEmpty())
        return QString();
    CUnicodeStringArray names;
    m_storedList.GetColumnNames(&names);
    const int selected = SelectedStoredRow();
    QString selectedSofi;
    CUnicodeStringArray row;
    if (selected >= 0 && m_storedList.GetRow(selected, &row))
        selectedSofi = ValueIn(names, row, col::SofiNummer).trimmed();
    if (selected >= 0 && selectedSofi == fileSofi)
        return QString();

    // The first other stored employee, in list order, with the file's Sofi-nummer.
    QString holder, holderNumber;
    for (int i = 0; i < m_storedList.GetRowCount(); ++i) {
        CUnicodeStringArray other;
        if (i == selected || !m_storedList.GetRow(i, &other) ||
            ValueIn(names, other, col::SofiNummer).trimmed() != fileSofi)
            continue;
        holder = ValueIn(names, other, col::Naam);
        holderNumber = ValueIn(names, other, col::IdAangever);
        break;
    }
    // With nothing selected there is no number to contradict, so the line appears only when some
    // stored employee has the file's number.
    if (selected < 0) {
        // All values go into one arg call, which fills the places in a single pass; a name that
        // itself contains "%3" is left as it is.
        return holder.isEmpty() ? QString()
                                : QString::fromUtf8(importmsg::SofiOnlyHeldBy)
                                      .arg(fileSofi, holder, holderNumber);
    }
    const QString differs =
        QString::fromUtf8(importmsg::SofiDiffers)
            .arg(fileSofi,
                 selectedSofi.isEmpty() ? QString::fromUtf8(importmsg::SofiNone) : selectedSofi);
    // File 123, selected employee 456, and Jansen with number 7 holding 123 gives "... (123) is
    // niet dat van de geselecteerde werknemer (456); het hoort bij Jansen (nummer 7)."
    return differs + (holder.isEmpty()
                          ? QString::fromUtf8(importmsg::SofiHeldByNone)
                          : QString::fromUtf8(importmsg::SofiHeldBy).arg(holder, holderNumber));
}

// The index is a position in the list as it stands now, or -1 without a selection. Sorting can
// move the rows, so look it up again rather than keep it.
int ImportDialog::SelectedStoredRow() const {
    for (int i = 0; i < m_storedList.GetRowCount(); ++i) {
        if (m_storedList.IsSelected(i))
            return i;
    }
    return -1;
}

// The ids are set to -1 because a new employee replaces no stored version; they have a meaning
// only while ResultNew is false.
void ImportDialog::OnNieuw() {
    m_resultNew = true;
    m_resultId = -1;
    m_resultIdAangever = -1;
    accept();
}

void ImportDialog::OnMutatie() {
    const int index = SelectedStoredRow();
    CUnicodeStringArray values;
    // Reachable without a selection, because the button starts enabled even when no stored
    // employee matched.
    if (index < 0 || !m_storedList.GetRow(index, &values))
        return;
    // The list gives bare values, so they go into a one-row table from which the ids can be
    // fetched by column name.
    CRecordTable row;
    CUnicodeStringArray names;
    m_storedList.GetColumnNames(&names);
    row.SetColumns(names);
    row.AddRow(values);
    CUnicodeString id, number;
    long long idValue = 0, numberValue = 0;
    if (!row.GetValue(0, col::ID, &id) || !ParseRecordNumber(id, &idValue) ||
        !row.GetValue(0, col::IdAangever, &number) || !ParseRecordNumber(number, &numberValue))
        return; // not a stored version: nothing to choose
    // Asked only once both ids have parsed, and before any result is set: after a No the window
    // stays open with its results unchanged, and the user can choose again.
    if (!ConfirmFieldsLeftEmpty(values))
        return;
    m_resultNew = false;
    m_resultId = idValue;
    m_resultIdAangever = numberValue;
    accept();
}

// A damaged or partial file reads as empty fields; as a mutation they would blank what the
// stored version holds, so the user confirms that once, seeing which fields.
bool ImportDialog::ConfirmFieldsLeftEmpty(const CUnicodeStringArray& storedRow) {
    CUnicodeStringArray names;
    m_storedList.GetColumnNames(&names);
    const std::vector<std::string> fields = FieldsLeftEmpty(m_imported, names, storedRow);
    // Nothing would be blanked, so no question is needed; this also keeps an empty list away from
    // FieldList.
    if (fields.empty())
        return true;
    const QString text = QString::fromUtf8(importmsg::EmptiesFieldsQuestion).arg(FieldList(fields));
    // No is the default button and anything but Yes counts as a refusal, so a stray Enter does not
    // blank stored fields.
    return ShowMessageBox(this, FromQString(text), CUnicodeString(importmsg::WindowCaption),
                          MsgIcon::Question, MsgButtons::YesNoDefaultNo) == MsgAnswer::Yes;
}

// QDialog turns a close into a reject, the same result as "&Annuleren". The flag keeps the two
// apart, so that the caller can offer to stop the remaining files only after the close box.
void ImportDialog::closeEvent(QCloseEvent* event) {
    m_closedByCloseBox = true;
    QDialog::closeEvent(event);
}

// The children pointer also says where the row came from: non-null means the import, null the
// stored list. The column names must be taken from that same source to match the row's values.
void ImportDialog::View(const CUnicodeStringArray& row, const CRecordTable* importedChildren) {
    ReadOnlyEmployee view;
    CUnicodeStringArray names;
    if (importedChildren)
        m_imported.GetColumns(&names);
    else
        m_storedList.GetColumnNames(&names);
    view.employee.SetColumns(names);
    view.employee.AddRow(row);
    view.employeeNumber = NumberIn(view.employee, col::IdAangever);
    view.daysHours = LoonAdminOn(m_settings);
    // Imported children exist only in memory, while stored ones are loaded by the row's ID.
    // Without a store the stored employee is shown with no children.
    if (importedChildren)
        view.children = *importedChildren;
    else if (m_store)
        m_store->LoadChildren(NumberIn(view.employee, col::ID), &view.children);
    // With no parent window, as the editor is opened from the main window's lists.
    OpenReadOnlyEditor(nullptr, view, m_settings);
}

void ImportDialog::OnBekijkenImport() {
    CUnicodeStringArray row;
    if (m_imported.GetRow(0, &row))
        View(row, &m_importedChildren);
}

void ImportDialog::OnBekijkenStored() {
    const int index = SelectedStoredRow();
    CUnicodeStringArray row;
    if (index >= 0 && m_storedList.GetRow(index, &row))
        View(row, nullptr);
}

void ImportDialog::OnVerschillen() {
    CUnicodeStringArray names;
    if (!m_storedList.GetColumnNames(&names))
        return;
    const int index = SelectedStoredRow();
    CUnicodeStringArray stored, imported;
    if (index < 0 || !m_storedList.GetRow(index, &stored)) {
        ShowErrorBox(this, CUnicodeString(importmsg::SelectedRowMissing));
        return;
    }
    // The imported row is shown under the stored list's column names, so the imported table must
    // have the same columns in the same order.
    m_imported.GetRow(0, &imported);
    VersionDifferencesDialog differences(this);
    differences.SetSettingsFile(&m_settings);
    differences.SetColumnNames(names);
    differences.SetValues(imported, stored);
    differences.SetCaptions(CUnicodeString(importmsg::ImportCaption),
                            CUnicodeString(importmsg::StoredCaption));
    differences.exec();
}

void ImportDialog::OnHeaderClick(int column) {
    m_storedList.SortByHeaderClick(column, SortState(), &ImportDialog::CompareRows);
}

// Returned by reference to one static object, so the direction set by a header click is still
// there for the next import window.
ListSortState& ImportDialog::SortState() {
    // Descending at the start: the first click turns it to ascending.
    static ListSortState state{false, false, false};
    return state;
}

// Static, because it is handed over as a plain function pointer without a window; it therefore
// reads the direction from the shared SortState.
int ImportDialog::CompareRows(const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                              int dataIndex) {
    return CompareRowsBy(SortState(), a, b, dataIndex);
}

} // namespace velmora
