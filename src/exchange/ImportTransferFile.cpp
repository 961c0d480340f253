/*
 * Takes one transfer file from the drop window or the file dialog to the store. ImportTransferFile
 * picks the path, ReadReceived fills an employee and a children table and checks them,
 * DecideAndStore shows both next to the stored employees, and StoreDecision writes what was
 * accepted. Each step runs only when the one before it succeeded, and the steps report their own
 * failures, so the caller gets no result. One progress window is shared by all steps and is hidden
 * before a message or the import window opens.
 */
#include "ImportTransferFile.h"

#include "CDropTarget.h"
#include "CImportDlg.h"
#include "ImportMessages.h"
#include "TransferFile.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "support/gui/ProgressDlg.h"
#include "support/gui/RecordListView.h"

#include <QWidget>

namespace velmora {
namespace {

void ShowError(QWidget* owner, const CUnicodeString& text, const char* caption) {
    ShowMessageBox(owner, text, CUnicodeString(caption), MsgIcon::Error, MsgButtons::Ok);
}

// For the fixed texts of importmsg, with "Fout" as the usual caption. Texts made at run time, such
// as the store's error text, go to the overload above.
void ShowError(QWidget* owner, const char* text, const char* caption = importmsg::ErrorCaption) {
    ShowError(owner, CUnicodeString(text), caption);
}

// Stores the choice of the import window and tells the user what went wrong.
void StoreDecision(const ImportContext& context, CImportDlg& window, CProgressDlg& progress,
                   CRecordTable* employee, CRecordTable* children) {
    // The choice is read from the window after it has closed, so the window object must outlive
    // this call. A new employee needs only the two tables; a mutation also needs the two ids of
    // the stored version it follows.
    const bool isNew = window.ResultNew();
    progress.SetMessage(CUnicodeString(isNew ? importmsg::StoringNew : importmsg::StoringMutation));
    progress.Show();
    long long newId = 0;
    ImportStoreOutcome outcome = ImportStoreOutcome::AppendFailed;
    // The lambda fills outcome and newId by reference, and the code below reads both, so this
    // relies on the work being finished when RunWork returns.
    progress.RunWork([&] {
        outcome = isNew ? context.store->StoreImportedEmployee(employee, children, &newId)
                        : context.store->StoreImportedMutation(window.ResultStoredId(),
                                                               window.ResultStoredIdAangever(),
                                                               employee, children, &newId);
    });
    progress.Hide();
    QWidget* owner = context.mainWindow;
    const CUnicodeString& errorText = context.store->GetErrorText();
    const auto refresh = [&] {
        if (context.refreshEmployeeList)
            context.refreshEmployeeList();
    };
    switch (outcome) {
    case ImportStoreOutcome::Ok:
        refresh();
        // The list is refreshed first, because the row with the new ID can only be selected once
        // the list contains it.
        if (context.employeeList) {
            CUnicodeString id;
            id.SetString(std::to_string(newId).c_str());
            context.employeeList->SelectRowWhere(col::ID, id);
        }
        break;
    case ImportStoreOutcome::ValuesUnreadable:
        ShowError(owner, importmsg::ValuesUnreadable);
        break;
    case ImportStoreOutcome::NumberNotFound:
        ShowError(owner, importmsg::NumberNotFound);
        break;
    case ImportStoreOutcome::AppendFailed:
        ShowError(owner, errorText, importmsg::AppendCaption);
        break;
    // This outcome and the two below refresh the list although they are errors, and do so before
    // the message box holds up the code. The earlier error cases leave the list as it was.
    case ImportStoreOutcome::PreviousNotFound:
        refresh();
        ShowError(owner, importmsg::SaveFailed);
        break;
    case ImportStoreOutcome::PreviousUnreadable:
    case ImportStoreOutcome::UpdateFailed:
        refresh();
        ShowError(owner, errorText, importmsg::SaveCaption);
        break;
    }
}

// Refused and Cancelled both end the import, but only Cancelled leaves the list of dropped files
// alone.
enum class PathChoice { Chosen, Refused, Cancelled };

// The file to read: the one dropped, else the one the user picks. Several dropped at once are
// refused.
PathChoice ChoosePath(const ImportContext& context, CUnicodeString* path) {
    QWidget* owner = context.mainWindow;
    // Without a drop target the count is 0, which leads to the file dialog just as an empty drop
    // list does.
    const int pending = context.dropTarget ? context.dropTarget->GetPendingCount() : 0;
    if (pending >= 2) {
        ShowMessageBox(owner, CUnicodeString(importmsg::OneFileAtATime),
                       CUnicodeString(importmsg::OneFileCaption), MsgIcon::Exclamation,
                       MsgButtons::Ok);
        return PathChoice::Refused;
    }
    if (pending == 1) {
        // The entry stays in the pending list while the file is being read; ImportTransferFile
        // empties that list at the very end, since doing so deletes the copy this path points to.
        context.dropTarget->GetPending(0, path, nullptr);
        return PathChoice::Chosen;
    }
    const std::string file =
        ShowFileDialog(owner, FileDialogMode::Open, CUnicodeString(importmsg::FileDialogCaption),
                       std::string(), CUnicodeString(importmsg::FileDialogFilter));
    if (file.empty())
        return PathChoice::Cancelled;
    *path = CUnicodeString::FromUtf8(file);
    return PathChoice::Chosen;
}

// Reads `path` into tables with the main list's columns (`shown`: its shown columns); says
// what is wrong with a file that cannot be imported.
bool ReadReceived(const ImportContext& context, CProgressDlg& progress, const CUnicodeString& path,
                  CRecordTable* employee, CRecordTable* children, CUnicodeStringArray* shown) {
    QWidget* owner = context.mainWindow;
    CUnicodeStringArray names;
    // The employee table takes its columns from the main list, so without that list nothing can be
    // read. DecideAndStore relies on this check when it uses employeeList without testing it
    // again.
    if (!context.employeeList || !context.employeeList->GetColumnNames(&names, shown)) {
        progress.Hide();
        ShowError(owner, importmsg::ListColumnsFailed);
        return false;
    }
    employee->SetColumns(names);
    if (context.store)
        context.store->LoadChildren(0, children); // the children's columns
    // Rows that came along with the columns are dropped, last one first, so that only children
    // from the file end up in the table.
    while (children->GetRowCount() > 0)
        children->RemoveRow(children->GetRowCount() - 1);

    bool read = false;
    progress.RunWork([&] { read = ReadTransferFile(&path, employee, children); });
    if (!read) {
        progress.Hide();
        ShowError(owner, importmsg::BadFormat);
        return false;
    }
    CUnicodeString column;
    int limit = 0;
    // This runs after a successful read, because it measures the values in the tables and not the
    // text of the file.
    if (!ImportedValuesFit(*employee, *children, &column, &limit)) {
        // The store would shorten such a value without a word: the file is refused whole.
        progress.Hide();
        const QString text =
            QString::fromUtf8(importmsg::BadFormat) +
            QString::fromUtf8(importmsg::TooLongField).arg(ToQString(column)).arg(limit);
        ShowError(owner, FromQString(text), importmsg::ErrorCaption);
        return false;
    }
    return true;
}

// Shows the import window and stores what the user chose there.
void DecideAndStore(const ImportContext& context, CProgressDlg& progress, CRecordTable* employee,
                    CRecordTable* children, const CUnicodeStringArray& shown) {
    CImportDlg window(context.mainWindow);
    CRecordTable stored;
    // The callback, when set, supplies the stored employees in place of the rows of the main list.
    if (context.storedEmployees)
        context.storedEmployees(&stored);
    else
        context.employeeList->GetAllRows(&stored);
    employee->SetShownColumns(&shown);
    window.SetImportedEmployee(*employee);
    window.SetImportedChildren(*children);
    window.SetStoredEmployees(stored);
    window.SetEmployeeStore(context.store);
    window.SetSettingsFile(context.settings);
    // The progress window goes away before the import window asks for a choice; StoreDecision
    // shows it again for the storing.
    progress.Hide();
    window.OnInitDialog();
    const int result = context.runImportWindow ? context.runImportWindow(window) : window.DoModal();
    // Without a store an accepted window changes nothing.
    if (result == QDialog::Accepted && context.store)
        StoreDecision(context, window, progress, employee, children);
}

} // namespace

void ImportTransferFile(const ImportContext& context) {
    // Paired with setDropReady at the end. No path returns in between, so a refused or cancelled
    // import also reaches it.
    if (context.setDropBusy)
        context.setDropBusy();
    if (QWidget* owner = context.mainWindow) {
        owner->raise();
        owner->activateWindow();
    }
    {
        CProgressDlg progress(context.mainWindow, CUnicodeString(importmsg::Reading),
                              CUnicodeString(importmsg::ProgressCaption));
        CUnicodeString path;
        const PathChoice choice = ChoosePath(context, &path);
        if (choice == PathChoice::Chosen) {
            progress.Show();
            CRecordTable employee, children;
            CUnicodeStringArray shown;
            // An empty path skips reading without a message, yet still counts as Chosen, so the
            // pending list is emptied below.
            if (!path.IsEmpty() &&
                ReadReceived(context, progress, path, &employee, &children, &shown))
                DecideAndStore(context, progress, &employee, &children, shown);
        }
        // Every path but a cancelled file dialog forgets the dropped files and deletes our
        // copies of them.
        if (choice != PathChoice::Cancelled && context.dropTarget)
            context.dropTarget->EmptyPendingList();
        progress.Hide();
    }
    // The block above has ended, so the progress window no longer exists when the next drop is
    // allowed.
    if (context.setDropReady)
        context.setDropReady();
}

} // namespace velmora
