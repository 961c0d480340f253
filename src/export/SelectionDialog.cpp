/*
 * Lets the user tick employees in a list and hands the ticked rows back as a table. The tables and
 * settings must be set first; FillList then builds the rows and ticks those whose ID occurs in the
 * given selection, and accept replaces that selection with the rows ticked at the end. Cancelling
 * leaves the selection as it was given. In between, the ticks live only in the list, so the
 * buttons and the space key change the list and not the tables.
 */
#include "SelectionDialog.h"

#include "data/EmployeeColumns.h"
#include "editing/EmployeeListColumns.h"
#include "platform/qt/Resources.h"
#include "ui_SelectionDialog.h"
#include "widgets/ProgressDialog.h"

#include <QKeyEvent>

namespace velmora {

namespace {

constexpr char kFillMessage[] = "Openen selectie met alle velden...";
constexpr char kFillCaption[] = "Selectie";

// White on green.
const QColor kSelectionBackground(0, 128, 64);

} // namespace

void RemoveSelectionHiddenColumns(CUnicodeStringArray* names, const CSettingsFile& settings) {
    if (!names)
        return;
    // Runs from the last name to the first, so that a removal does not move names still to be
    // checked: taking out index 3 of 5 shifts only index 4, which has had its turn.
    for (int i = names->GetCount() - 1; i >= 0; --i) {
        const CUnicodeString& name = *names->ElementAt(i);
        bool hidden = false;
        for (const char* always : {col::ID, col::IdAangever, "Opmerkingen", "Opmerkingen loonadm"})
            hidden = hidden || name.StringCompareNoCaseA(always) == 0;
        // A name that is not a known employee column stays in the list; only known insurance
        // columns depend on the settings.
        const ColumnDef* column = FindWerknemerColumn(name.GetStringA());
        if (column && column->insurance && !InsuranceInUse(settings, column->name))
            hidden = true;
        if (hidden)
            names->RemoveAt(i);
    }
}

SelectionDialog::SelectionDialog(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::SelectionDialog>()) {
    m_ui->setupUi(this);
    // The controls take their places at the start size now: the list is filled and sized
    // before the window shows.
    layout()->activate();
    setWindowIcon(ProgramIcon());
    // Holds until SetSettingsFile replaces it, which must happen before FillList reads the
    // insurance columns.
    m_settings.UseProgramFile();
    m_list.Attach(m_ui->employeeList);
    m_list.SetColors(ListTextColor(), kSelectionBackground);
    m_list.AddExtendedStyle(lvs::CheckBoxes | lvs::FullRowSelect);
    m_list.OnHeaderClick([this](int column) { OnHeaderClick(column); });
    m_list.GetControl()->installEventFilter(this);
    connect(m_ui->allesButton, &QPushButton::clicked, this, [this] { OnAlles(); });
    connect(m_ui->nietsButton, &QPushButton::clicked, this, [this] { OnNiets(); });
    connect(m_ui->selecterenButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_ui->annulerenButton, &QPushButton::clicked, this, [this] { reject(); });
}

SelectionDialog::~SelectionDialog() {
    // The list lets go of its rows before the tables they came from go.
    m_list.Clear();
}

void SelectionDialog::SetAllEmployees(const CRecordTable& employees) {
    m_all = employees;
}

void SelectionDialog::SetSelection(const CRecordTable& selection) {
    m_selection = selection;
}

void SelectionDialog::SetSettingsFile(const CSettingsFile* settings) {
    m_settings = CSettingsFile::ProgramFile(settings);
}

bool SelectionDialog::FillList() {
    ProgressDialog progress(this, CUnicodeString(kFillMessage), CUnicodeString(kFillCaption));
    progress.Show();
    m_list.SetRedraw(false);
    CUnicodeStringArray shown(m_all.Columns());
    RemoveSelectionHiddenColumns(&shown, m_settings);
    // Narrows only what is displayed: ID is hidden, yet the ticking below still finds rows by it.
    m_all.SetShownColumns(&shown);
    m_list.Fill(m_all);
    MarkEmployeeColumns(m_list);
    const int idColumn = m_selection.GetColumnIndex(col::ID);
    // A selection without an ID column gives a negative index, and then no row is ticked.
    for (int row = 0; idColumn >= 0 && row < m_selection.GetRowCount(); ++row) {
        const CUnicodeString* id = m_selection.RowAt(row)->ElementAt(idColumn);
        if (id)
            m_list.CheckRowWhere(col::ID, *id, true);
    }
    m_list.AutoSizeColumns(true);
    m_list.SetRedraw(true);
    progress.Hide();
    return true;
}

void SelectionDialog::SetAllChecks(bool mark) {
    for (int row = 0; row < m_list.GetRowCount(); ++row)
        m_list.SetChecked(row, mark);
}

void SelectionDialog::OnAlles() {
    SetAllChecks(true);
}

void SelectionDialog::OnNiets() {
    SetAllChecks(false);
}

void SelectionDialog::OnSpaceKey() {
    const int focused = m_list.GetFocusedIndex();
    // One value for all selected rows, fixed before the loop changes any tick. With the focused
    // row ticked and two other selected rows unticked, all three end unticked; without a focused
    // row they all become ticked.
    const bool mark = !(focused >= 0 && m_list.IsChecked(focused));
    for (int row = 0; row < m_list.GetRowCount(); ++row)
        if (m_list.IsSelected(row))
            m_list.SetChecked(row, mark);
}

void SelectionDialog::OnHeaderClick(int column) {
    m_list.SortByHeaderClick(column, SortState(), &SelectionDialog::CompareRows);
}

ListSortState& SelectionDialog::SortState() {
    // One state for every selection window of the run; set, so that the first sort is
    // descending.
    static ListSortState state{true, false, false};
    return state;
}

int SelectionDialog::CompareRows(const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                                 int dataIndex) {
    return CompareRowsBy(SortState(), a, b, dataIndex);
}

// With nothing ticked the window still ends as Accepted, with an empty selection.
void SelectionDialog::accept() {
    // The ticked rows in the order the list shows them, which is the order of the export.
    while (m_selection.GetRowCount() > 0)
        m_selection.RemoveRow(m_selection.GetRowCount() - 1);
    // Columns that came with the selection are kept. Rows are added as bare values, so those
    // columns must stand in the same order as the employee table's.
    if (m_selection.GetColumnCount() == 0)
        m_selection.SetColumns(m_all.Columns());
    CUnicodeStringArray values;
    for (int row = 0; row < m_list.GetRowCount(); ++row)
        if (m_list.IsChecked(row) && m_list.GetRow(row, &values))
            m_selection.AddRow(values);
    QDialog::accept();
}

bool SelectionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list.GetControl() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        OnSpaceKey();
        return true; // the focused row must not toggle a second time
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
