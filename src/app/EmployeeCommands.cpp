// The main window's employee commands: New, View (with storing a change as a new version),
// Delete and History. Each keeps the drop window busy while it runs and lets it accept drops
// again on every path; store work runs off the GUI thread under the progress window, which
// is hidden before any message and gone when the command ends.
#include "MainWindow.h"

#include "DatabaseMessageBox.h"
#include "Edition.h"
#include "EmployeeEditor.h"
#include "HistoryDialog.h"
#include "MutationOverviewDialog.h"
#include "data/DatabaseMessages.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "platform/qt/MessageBox.h"
#include "support/SettingsFile.h"
#include "ui_MainWindow.h"
#include "widgets/ProgressDialog.h"
#include "widgets/WaitCursor.h"

#include <QApplication>

namespace velmora {

namespace {

constexpr char kSavingMessage[] = "Bewaren gegevens...";
constexpr char kNewCaption[] = "Nieuwe medewerker";
constexpr char kViewCaption[] = "Medewerker";
constexpr char kDeletingMessage[] = "Wissen werknemer...";
constexpr char kDeletingCaption[] = "Wissen";
constexpr char kDeleteCaption[] = "Werknemer wissen";
constexpr char kDeleteQuestion[] = "Geselecteerde werknemer wissen?";
constexpr char kDeleteSure[] =
    "Weet u het zeker?\n\nAlle historie van deze werknemer wordt hiermee "
    "ook gewist.\n\nWissen?";

// The message a failed store operation calls for.
void ShowStoreFailure(QWidget* owner, StoreOutcome outcome, const CUnicodeString& errorText) {
    ShowDatabaseMessage(owner, StoreMessage(outcome), errorText);
}

CUnicodeString ValueOf(const CRecordTable& table, const char* column) {
    CUnicodeString value;
    if (table.GetColumnIndex(column) >= 0)
        table.GetValue(0, column, &value);
    return value;
}

// A version just stored, as read back on the worker thread for the list: the record and its
// place in the main recordset, or (should it not be found) every record.
struct StoredVersion {
    bool found = false;
    CUnicodeStringArray values;
    int position = -1;
    MainWindow::EmployeeRecords all;
};

StoredVersion ReadStored(MainWindow& window, long long id) {
    StoredVersion stored;
    stored.found = window.ReadStoredVersion(id, &stored.values, &stored.position);
    if (!stored.found)
        stored.all = window.ReadEmployeeRecords();
    return stored;
}

// Shows the stored version in place of the rows whose `column` equals `value`.
void ShowStored(MainWindow& window, StoredVersion& stored, const char* column,
                const CUnicodeString& value) {
    if (stored.found)
        window.ReplaceEmployeeRows(column, value, stored.position, &stored.values);
    else
        window.FillEmployeeList(std::move(stored.all));
}

// After a store the main window takes the keyboard focus back. While the store ran, the window
// manager offered the focus to the main window as the editor closed, and Qt handed it to the
// progress window, which takes none; without this no window of the program would have it and
// Enter would do nothing until the user clicks.
void TakeFocusBack(QWidget* window) {
    if (window->isVisible() && !QApplication::activeWindow())
        window->activateWindow();
}

// The name of a current employee other than `employeeNumber` with a Sofi-nummer, looked up
// among every current employee (also those a search hides).
SofiHolderLookup SofiHolders(const CEmployeeRows& employees, long long employeeNumber) {
    return [&employees, employeeNumber](const CUnicodeString& sofi) {
        const CUnicodeStringArray& names = employees.FieldNames();
        const int sofiAt = names.FindNoCase(col::SofiNummer);
        const int numberAt = names.FindNoCase(col::IdAangever);
        const int voornaamAt = names.FindNoCase(col::Voornaam);
        const int tussenvoegselAt = names.FindNoCase(col::Tussenvoegsel);
        const int naamAt = names.FindNoCase(col::Naam);
        for (const CEmployeeRows::Row& row : employees.Rows()) {
            if (!row.IsAt(sofiAt, sofi) || row.GetAt(numberAt).ToLong() == employeeNumber)
                continue;
            std::string name;
            for (int index : {voornaamAt, tussenvoegselAt, naamAt}) {
                const std::string part = row.GetAt(index).ToUtf8();
                if (!part.empty())
                    name += (name.empty() ? "" : " ") + part;
            }
            return CUnicodeString::FromUtf8(name);
        }
        return CUnicodeString();
    };
}

} // namespace

void MainWindow::OnNew() {
    SetDropBusy();
    const CSettingsFile settings = CSettingsFile::ProgramFile();
    CEmployeeStore store(m_database, m_mainRecordset);

    // The list's columns and no rows, then the new employee's row with its defaults.
    EmployeeEditorSession editor;
    editor.mode = EditorMode::New;
    editor.settings = &settings;
    m_employeeList.GetSelectedRows(&editor.employee);
    while (editor.employee.GetRowCount() > 0)
        editor.employee.RemoveRow(0);
    const StoreOutcome prepared = store.NewEmployeeRow(&editor.employee, settings);
    if (prepared != StoreOutcome::Ok) {
        ShowStoreFailure(this, prepared, store.GetErrorText());
        SetDropReady();
        return;
    }
    editor.daysHours = LoonAdminOn(settings);
    store.LoadChildren(0, &editor.children); // the children's columns
    while (editor.children.GetRowCount() > 0)
        editor.children.RemoveRow(0);
    editor.employeeNumber = ValueOf(editor.employee, col::IdAangever).ToLong();
    editor.sofiHolder = SofiHolders(m_employees, editor.employeeNumber);

    if (RunEmployeeEditor(this, &editor)) {
        ProgressDialog progress(this, CUnicodeString(kSavingMessage), CUnicodeString(kNewCaption));
        progress.Show();
        StoreOutcome outcome = StoreOutcome::AppendFailed;
        long long newId = 0;
        StoredVersion stored;
        progress.RunWork([&] {
            outcome = store.StoreNewEmployee(&editor.savedEmployee, &editor.savedChildren, &newId);
            if (outcome == StoreOutcome::Ok)
                stored = ReadStored(*this, newId);
        });
        if (outcome == StoreOutcome::Ok) {
            ShowStored(*this, stored, nullptr, CUnicodeString());
            CUnicodeString id;
            id.SetString(std::to_string(newId).c_str());
            // A search that does not find the new employee is cleared, so that it is shown.
            if (!m_employeeList.SelectRowWhere(col::ID, id)) {
                m_ui->zoekenEdit->clear();
                m_employeeList.SelectRowWhere(col::ID, id);
            }
            UpdateButtons();
        } else {
            progress.Hide();
            ShowStoreFailure(this, outcome, store.GetErrorText());
        }
        progress.Hide();
        TakeFocusBack(this);
        // The new employee is selected in the list, which has the focus: Enter opens it, and
        // never starts another new one from the "Nieuw..." button that was pressed.
        if (outcome == StoreOutcome::Ok)
            m_employeeList.GetControl()->setFocus(Qt::OtherFocusReason);
    }
    SetDropReady();
}

void MainWindow::OnView() {
    SetDropBusy();
    CRecordTable selected;
    if (!m_employeeList.GetSelectedRows(&selected) || selected.GetRowCount() < 1) {
        SetDropReady();
        return;
    }
    const long versionId = ValueOf(selected, col::ID).ToLong();
    const CSettingsFile settings = CSettingsFile::ProgramFile();
    CEmployeeStore store(m_database, m_mainRecordset);
    ProgressDialog progress(this, CUnicodeString(kSavingMessage), CUnicodeString(kViewCaption));

    EmployeeEditorSession editor;
    editor.mode = EditorMode::View;
    editor.settings = &settings;
    editor.employee = selected;
    editor.employeeNumber = ValueOf(selected, col::IdAangever).ToLong();
    editor.sofiHolder = SofiHolders(m_employees, editor.employeeNumber);
    editor.daysHours = LoonAdminOn(settings);
    store.LoadChildren(versionId, &editor.children);

    if (RunEmployeeEditor(this, &editor) && editor.hasMutation &&
        editor.mutationEmployee.GetRowCount() == 1) {
        WaitCursor wait;
        progress.ShowWhenSlow();
        StoreOutcome outcome = StoreOutcome::AppendFailed;
        StoredVersion stored;
        progress.RunWork([&] {
            outcome =
                store.StoreMutation(&selected, &editor.mutationEmployee, &editor.mutationChildren);
            if (outcome == StoreOutcome::Ok)
                stored = ReadStored(*this, ValueOf(editor.mutationEmployee, col::ID).ToLong());
        });
        if (outcome == StoreOutcome::Ok) {
            // The new version in place of the previous one; the list position stays.
            ShowStored(*this, stored, col::ID, ValueOf(selected, col::ID));
        } else {
            progress.Hide();
            ShowStoreFailure(this, outcome, store.GetErrorText());
        }
        progress.Hide();
        TakeFocusBack(this);
    }
    progress.Hide();
    SetDropReady();
}

void MainWindow::OnDelete() {
    ProgressDialog progress(this, CUnicodeString(kDeletingMessage),
                            CUnicodeString(kDeletingCaption));
    SetDropBusy();
    const auto ask = [this](const char* text, MsgIcon icon, MsgButtons buttons) {
        return ShowMessageBox(this, CUnicodeString(text), CUnicodeString(kDeleteCaption), icon,
                              buttons) == MsgAnswer::Yes;
    };
    // The second question defaults to No: two Enter presses never delete an employee.
    if (m_employeeList.GetSelectedCount() >= 1 &&
        ask(kDeleteQuestion, MsgIcon::Question, MsgButtons::YesNo) &&
        ask(kDeleteSure, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo)) {
        progress.Show();
        CRecordTable selected;
        if (!m_employeeList.GetSelectedRows(&selected)) {
            progress.Hide();
            ShowErrorBox(this, CUnicodeString(dbmsg::SelectedRowNotFound));
            SetDropReady();
            return;
        }
        if (selected.GetRowCount() > 0) {
            const CUnicodeString number = ValueOf(selected, col::IdAangever);
            CEmployeeStore store(m_database, m_mainRecordset);
            // The store asks for the refresh on the worker thread; the list changes here.
            bool refresh = false;
            store.SetRefreshCallback([&] { refresh = true; });
            StoreOutcome outcome = StoreOutcome::DeleteFailed;
            progress.RunWork([&] { outcome = store.DeleteEmployee(number); });
            // Every version of that number has gone, so its row leaves the list.
            if (refresh)
                ReplaceEmployeeRows(col::IdAangever, number, -1, nullptr);
            if (outcome != StoreOutcome::Ok) {
                progress.Hide();
                ShowStoreFailure(this, outcome, store.GetErrorText());
                SetDropReady();
                return;
            }
        }
    }
    progress.Hide();
    TakeFocusBack(this);
    SetDropReady();
}

void MainWindow::OnHistory() {
    SetDropBusy();
    CRecordTable selected;
    if (!m_employeeList.GetSelectedRows(&selected) || selected.GetRowCount() < 1) {
        SetDropReady();
        return;
    }
    // The history works on the main connection; the list shows current versions only, so it
    // needs no refresh afterwards.
    HistoryDialog history(m_database, this);
    history.SetEmployeeNumber(ValueOf(selected, col::IdAangever).ToLong());
    history.exec();
    SetDropReady();
}

void MainWindow::OnMutationOverview() {
    SetDropBusy();
    OpenMutationOverview(this, m_database, QString::fromLatin1(edition::kTitle));
    SetDropReady();
}

} // namespace velmora
