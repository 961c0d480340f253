// The main window's search field and how the list shows the current employees: the rows that
// contain the typed text, kept across every refresh, and brought up to date after a store
// without reading every employee again.
#include "MainWindow.h"

#include "data/EmployeeColumns.h"
#include "platform/qt/QtText.h"
#include "ui_MainWindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

namespace velmora {

namespace {

// The keys of the search field: Escape clears a text there (only in an empty field does it
// reach the window and ask whether to close it); the down arrow goes on to the list, to pick
// one of the employees found.
class SearchFieldKeys : public QObject {
public:
    SearchFieldKeys(QLineEdit* field, QWidget* list)
        : QObject(field), m_field(field), m_list(list) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape && !m_field->text().isEmpty()) {
                m_field->clear();
                return true;
            }
            if (key == Qt::Key_Down) {
                m_list->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_field;
    QWidget* m_list;
};

} // namespace

void MainWindow::BindSearch() {
    QLineEdit* field = m_ui->zoekenEdit;
    field->installEventFilter(new SearchFieldKeys(field, m_ui->employeeList));
    connect(field, &QLineEdit::textChanged, this, [this] { OnSearchTextChanged(); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [field] {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
}

void MainWindow::OnSearchTextChanged() {
    if (!WaitForEmployees()) // a search looks through every employee
        return;
    ShowEmployees(KeepInList::Employee, false);
}

void MainWindow::ShowEmployees(KeepInList keep, bool fitColumns) {
    // No paint comes between the steps below (they run no events), and the list repaints
    // the rows that changed by itself: turning its drawing off and on would repaint all of it.
    m_showingList = true;
    int remembered = m_employeeList.GetFocusedIndex();
    if (remembered < 0)
        remembered = 0;
    CUnicodeString selectedId;
    if (keep == KeepInList::Employee) {
        CRecordTable selected;
        if (m_employeeList.GetSelectedRows(&selected) && selected.GetRowCount() > 0)
            selected.GetValue(0, col::ID, &selectedId);
    }

    // Fill makes the columns (or keeps them, with their widths and kinds, when they are the
    // same as before); the column kinds follow once there are employees.
    CRecordTable table;
    table.SetColumns(m_employees.FieldNames());
    CUnicodeStringArray shown(m_employees.FieldNames());
    RemoveHiddenColumns(&shown);
    table.SetShownColumns(&shown);
    // Without a search text the list shows the employees as they are held, copying only the
    // rows that come in; the selection is set below, straight on the row it goes to.
    const CUnicodeString text = FromQString(m_ui->zoekenEdit->text());
    if (CEmployeeRows::FindsEvery(text.View()))
        m_employeeList.FillShared(table, m_employees.Rows(), false);
    else
        m_employeeList.FillShared(table, m_employees.Matching(text.View()), false);
    if (m_employees.Count() > 0)
        ApplyColumnKinds();
    // Fitted to every employee, not only to those found, so that the texts stay whole when
    // the search text is cleared.
    if (fitColumns)
        m_columnWidths.Fit(m_employeeList, m_employees.Rows());

    // The remembered row; the first one when the list has become shorter.
    const bool kept = keep == KeepInList::Employee && !selectedId.IsEmpty()
                          ? m_employeeList.SelectRowWhere(col::ID, selectedId)
                          : m_employeeList.SelectRow(remembered);
    if (!kept)
        m_employeeList.SelectRow(m_employeeList.GetRowCount() > 0 ? 0 : -1);
    m_showingList = false;
    UpdateButtons();
}

bool MainWindow::ReadStoredVersion(long long id, CUnicodeStringArray* stored, int* position) {
    if (!stored || !position)
        return false;
    const std::string criteria = std::string(col::ID) + " = " + std::to_string(id);
    if (!m_mainRecordset.Find(criteria.c_str()))
        return false;
    *position = m_mainRecordset.GetPosition();
    CRecordTable record;
    return m_mainRecordset.ReadCurrentRecord(&record) && record.TakeRow(0, stored);
}

void MainWindow::ReplaceEmployeeRows(const char* column, const CUnicodeString& value, int position,
                                     CUnicodeStringArray* stored) {
    // The column widths follow the rows that went and came; a column is measured over every
    // employee again only when its widest row went.
    if (column) {
        std::vector<CEmployeeRows::Row> removed;
        m_employees.RemoveWhere(column, value, &removed);
        for (const CEmployeeRows::Row& row : removed)
            m_columnWidths.Remove(m_employeeList, row);
    }
    if (stored)
        m_columnWidths.Add(m_employeeList, m_employees.Insert(position, std::move(*stored)));
    // Fitted as after a full refresh, so that a longer name than before is shown whole.
    ShowEmployees(KeepInList::Position, true);
}

} // namespace velmora
