// The main window's employee commands: New, View (with storing a change as a new version),
// Delete and History. Each keeps the drop window busy while it runs and lets it accept drops
// again on every path; store work runs off the GUI thread under the progress window, which
// is hidden before any message and gone when the command ends.
#include "CZPH_ClientDlg.h"

#include "CHistorieDlg.h"
#include "EmployeeEditor.h"
#include "data/DatabaseMessages.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "platform/qt/MessageBox.h"
#include "support/SettingsFile.h"
#include "support/gui/ProgressDlg.h"
#include "support/gui/WaitCursor.h"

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
    const DbMessage message = StoreMessage(outcome);
    ShowErrorBox(owner, message.text ? CUnicodeString(message.text) : errorText,
                 CUnicodeString(message.caption ? message.caption : dbmsg::ErrorCaption));
}

CUnicodeString ValueOf(const CRecordTable& table, const char* column) {
    CUnicodeString value;
    if (table.GetColumnIndex(column) >= 0)
        table.GetValue(0, column, &value);
    return value;
}

CSettingsFile ProgramSettings() {
    CSettingsFile settings;
    settings.UseProgramFile();
    return settings;
}

} // namespace

void CZPH_ClientDlg::OnNew() {
    SetDropBusy();
    const CSettingsFile settings = ProgramSettings();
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

    if (RunEmployeeEditor(this, &editor)) {
        CProgressDlg progress(this, CUnicodeString(kSavingMessage), CUnicodeString(kNewCaption));
        progress.Show();
        StoreOutcome outcome = StoreOutcome::AppendFailed;
        long long newId = 0;
        EmployeeRecords records;
        progress.RunWork([&] {
            outcome = store.StoreNewEmployee(&editor.savedEmployee, &editor.savedChildren, &newId);
            if (outcome == StoreOutcome::Ok)
                records = ReadEmployeeRecords();
        });
        if (outcome == StoreOutcome::Ok) {
            FillEmployeeList(std::move(records));
            CUnicodeString id;
            id.SetString(std::to_string(newId).c_str());
            m_employeeList.SelectRowWhere(col::ID, id);
            UpdateButtons();
        } else {
            progress.Hide();
            ShowStoreFailure(this, outcome, store.GetErrorText());
        }
        progress.Hide();
    }
    SetDropReady();
}

void CZPH_ClientDlg::OnView() {
    SetDropBusy();
    CRecordTable selected;
    if (!m_employeeList.GetSelectedRows(&selected) || selected.GetRowCount() < 1) {
        SetDropReady();
        return;
    }
    const long versionId = ValueOf(selected, col::ID).ToLong();
    const CSettingsFile settings = ProgramSettings();
    CEmployeeStore store(m_database, m_mainRecordset);
    CProgressDlg progress(this, CUnicodeString(kSavingMessage), CUnicodeString(kViewCaption));

    EmployeeEditorSession editor;
    editor.mode = EditorMode::View;
    editor.settings = &settings;
    editor.employee = selected;
    editor.employeeNumber = ValueOf(selected, col::IdAangever).ToLong();
    editor.daysHours = LoonAdminOn(settings);
    store.LoadChildren(versionId, &editor.children);

    if (RunEmployeeEditor(this, &editor) && editor.hasMutation &&
        editor.mutationEmployee.GetRowCount() == 1) {
        WaitCursor wait;
        progress.Show();
        StoreOutcome outcome = StoreOutcome::AppendFailed;
        EmployeeRecords records;
        progress.RunWork([&] {
            outcome =
                store.StoreMutation(&selected, &editor.mutationEmployee, &editor.mutationChildren);
            if (outcome == StoreOutcome::Ok)
                records = ReadEmployeeRecords();
        });
        if (outcome == StoreOutcome::Ok) {
            FillEmployeeList(std::move(records)); // keeps the list position
        } else {
            progress.Hide();
            ShowStoreFailure(this, outcome, store.GetErrorText());
        }
    }
    progress.Hide();
    SetDropReady();
}

void CZPH_ClientDlg::OnDelete() {
    CProgressDlg progress(this, CUnicodeString(kDeletingMessage), CUnicodeString(kDeletingCaption));
    SetDropBusy();
    const auto ask = [this](const char* text, MsgIcon icon) {
        return ShowMessageBox(this, CUnicodeString(text), CUnicodeString(kDeleteCaption), icon,
                              MsgButtons::YesNo) == MsgAnswer::Yes;
    };
    if (m_employeeList.GetSelectedCount() >= 1 && ask(kDeleteQuestion, MsgIcon::Question) &&
        ask(kDeleteSure, MsgIcon::Exclamation)) {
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
            // The store asks for the refresh on the worker thread: the records are read there,
            // the list is filled here.
            EmployeeRecords records;
            bool refresh = false;
            store.SetRefreshCallback([&] {
                records = ReadEmployeeRecords();
                refresh = true;
            });
            StoreOutcome outcome = StoreOutcome::DeleteFailed;
            progress.RunWork([&] { outcome = store.DeleteEmployee(number); });
            if (refresh)
                FillEmployeeList(std::move(records));
            if (outcome != StoreOutcome::Ok) {
                progress.Hide();
                ShowStoreFailure(this, outcome, store.GetErrorText());
                SetDropReady();
                return;
            }
        }
    }
    progress.Hide();
    SetDropReady();
}

void CZPH_ClientDlg::OnHistory() {
    SetDropBusy();
    CRecordTable selected;
    if (!m_employeeList.GetSelectedRows(&selected) || selected.GetRowCount() < 1) {
        SetDropReady();
        return;
    }
    // The history works on the main connection; the list shows current versions only, so it
    // needs no refresh afterwards.
    CHistorieDlg history(m_database, this);
    history.SetEmployeeNumber(ValueOf(selected, col::IdAangever).ToLong());
    history.DoModal();
    SetDropReady();
}

} // namespace velmora
