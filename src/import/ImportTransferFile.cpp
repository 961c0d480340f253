#include "ImportTransferFile.h"

#include "DropTarget.h"
#include "ImportDialog.h"
#include "ImportMessages.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "exchange/ImportedValues.h"
#include "exchange/TransferFile.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "widgets/ProgressDialog.h"
#include "widgets/RecordListView.h"

#include <QStringList>
#include <QWidget>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velmora {
namespace {

void ShowError(QWidget* owner, const CUnicodeString& text, const char* caption) {
    ShowMessageBox(owner, text, CUnicodeString(caption), MsgIcon::Error, MsgButtons::Ok);
}

void ShowError(QWidget* owner, const char* text, const char* caption = importmsg::ErrorCaption) {
    ShowError(owner, CUnicodeString(text), caption);
}

// What became of one file.
enum class FileOutcome { New, Mutation, Skipped, Refused, StoreFailed };
constexpr int kFileOutcomes = static_cast<int>(FileOutcome::StoreFailed) + 1;

// Stores the choice of the import window and tells the user what went wrong; whether it was
// stored.
bool StoreDecision(const ImportContext& context, ImportDialog& window, ProgressDialog& progress,
                   CRecordTable* employee, CRecordTable* children) {
    const bool isNew = window.ResultNew();
    progress.SetMessage(CUnicodeString(isNew ? importmsg::StoringNew : importmsg::StoringMutation));
    progress.Show();
    long long newId = 0;
    ImportStoreOutcome outcome = ImportStoreOutcome::AppendFailed;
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
        if (context.employeeList) {
            CUnicodeString id;
            id.SetString(std::to_string(newId).c_str());
            context.employeeList->SelectRowWhere(col::ID, id);
        }
        return true;
    case ImportStoreOutcome::ValuesUnreadable:
        ShowError(owner, importmsg::ValuesUnreadable);
        break;
    case ImportStoreOutcome::NumberNotFound:
        ShowError(owner, importmsg::NumberNotFound);
        break;
    case ImportStoreOutcome::AppendFailed:
        ShowError(owner, errorText, importmsg::AppendCaption);
        break;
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
    return false;
}

// The files to read: every one dropped, else those the user picks. False when the file
// dialog was cancelled.
bool ChoosePaths(const ImportContext& context, std::vector<CUnicodeString>* paths) {
    const int pending = context.dropTarget ? context.dropTarget->GetPendingCount() : 0;
    for (int i = 0; i < pending; ++i) {
        CUnicodeString path;
        context.dropTarget->GetPending(i, &path, nullptr);
        paths->push_back(path);
    }
    if (pending > 0)
        return true;
    const std::vector<std::string> files =
        ShowOpenFilesDialog(context.mainWindow, CUnicodeString(importmsg::FileDialogCaption),
                            std::string(), CUnicodeString(importmsg::FileDialogFilter));
    for (const std::string& file : files)
        paths->push_back(CUnicodeString::FromUtf8(file));
    return !paths->empty();
}

// Why `path` is no file at all (a folder, a link to nothing, a link loop, nothing there), as
// the line that follows BadFormat; null when there is a file to read.
const char* NotAFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? importmsg::PathIsFolder : nullptr;
    if (errno == ELOOP)
        return importmsg::PathLinkLoop;
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return importmsg::PathDanglingLink;
    return importmsg::PathMissing;
}

void ShowBadFormat(QWidget* owner, const QString& reason) {
    ShowError(owner, FromQString(QString::fromUtf8(importmsg::BadFormat) + reason),
              importmsg::ErrorCaption);
}

// Reads `path` into tables with the main list's columns (`shown`: its shown columns); says
// what is wrong with a file that cannot be imported.
bool ReadReceived(const ImportContext& context, ProgressDialog& progress,
                  const CUnicodeString& path, CRecordTable* employee, CRecordTable* children,
                  CUnicodeStringArray* shown) {
    QWidget* owner = context.mainWindow;
    CUnicodeStringArray names;
    if (!context.employeeList || !context.employeeList->GetColumnNames(&names, shown)) {
        progress.Hide();
        ShowError(owner, importmsg::ListColumnsFailed);
        return false;
    }
    employee->SetColumns(names);
    if (context.store)
        context.store->LoadChildren(0, children); // the children's columns
    while (children->GetRowCount() > 0)
        children->RemoveRow(children->GetRowCount() - 1);

    if (const char* notAFile = NotAFile(path.ToUtf8())) {
        progress.Hide();
        ShowBadFormat(owner, QString::fromUtf8(notAFile).arg(ToQString(path)));
        return false;
    }
    bool read = false;
    progress.RunWork([&] { read = ReadTransferFile(&path, employee, children); });
    if (!read) {
        progress.Hide();
        ShowError(owner, importmsg::BadFormat);
        return false;
    }
    // The reader takes what keys a file has, as peers may leave some out; a file cut off or
    // damaged on the way reads as an employee without a name or Sofi-nummer.
    const std::vector<std::string> missing = MissingIdentity(*employee);
    if (!missing.empty()) {
        progress.Hide();
        QStringList fields;
        for (const std::string& field : missing)
            fields << QString::fromStdString(field);
        ShowBadFormat(owner, QString::fromUtf8(importmsg::MissingField)
                                 .arg(fields.join(QString::fromUtf8(importmsg::MissingFieldJoin))));
        return false;
    }
    CountReceivedChildren(employee, *children);
    CUnicodeString column;
    int limit = 0;
    if (!ImportedValuesFit(*employee, *children, &column, &limit)) {
        // The store would shorten such a value without a word: the file is refused whole.
        progress.Hide();
        ShowBadFormat(owner,
                      QString::fromUtf8(importmsg::TooLongField).arg(ToQString(column)).arg(limit));
        return false;
    }
    return true;
}

struct WindowResult {
    FileOutcome outcome = FileOutcome::Skipped;
    bool closedByCloseBox = false;
};

// Shows the import window (`index` of `count` files) and stores what the user chose there.
WindowResult DecideAndStore(const ImportContext& context, ProgressDialog& progress,
                            CRecordTable* employee, CRecordTable* children,
                            const CUnicodeStringArray& shown, int index, int count) {
    ImportDialog window(context.mainWindow);
    if (count > 1)
        window.SetPosition(index, count);
    CRecordTable stored;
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
    progress.Hide();
    window.FillLists();
    const int result = context.runImportWindow ? context.runImportWindow(window) : window.exec();
    WindowResult decided;
    if (result != QDialog::Accepted || !context.store) {
        decided.closedByCloseBox = window.ClosedByCloseBox();
        return decided;
    }
    if (!StoreDecision(context, window, progress, employee, children))
        decided.outcome = FileOutcome::StoreFailed;
    else
        decided.outcome = window.ResultNew() ? FileOutcome::New : FileOutcome::Mutation;
    return decided;
}

// How a file is named in the summary: the employee's name when it was read, the file's name
// when it is the user's own file, its number otherwise (our copy of an attachment).
QString FileLabel(const ImportContext& context, const CUnicodeString& path,
                  const CRecordTable& employee, int index) {
    CUnicodeString naam;
    if (employee.GetValue(0, col::Naam, &naam) && !naam.IsEmpty())
        return ToQString(naam);
    bool temporary = false;
    if (context.dropTarget && context.dropTarget->GetPending(index - 1, nullptr, &temporary) &&
        temporary)
        return QString::fromUtf8(importmsg::SummaryUnnamedFile).arg(index);
    const std::string file = path.ToUtf8();
    return QString::fromStdString(file.substr(file.rfind('/') + 1));
}

class ImportSummary {
public:
    void Add(FileOutcome outcome, const QString& label) {
        m_lines[static_cast<int>(outcome)] << label;
    }
    void Show(QWidget* owner, int count) const {
        QString text = QString::fromUtf8(importmsg::SummaryHeader).arg(count) + QLatin1Char('\n');
        const std::pair<FileOutcome, const char*> lines[] = {
            {FileOutcome::New, importmsg::SummaryNew},
            {FileOutcome::Mutation, importmsg::SummaryMutation},
            {FileOutcome::Skipped, importmsg::SummarySkipped},
            {FileOutcome::Refused, importmsg::SummaryRefused},
            {FileOutcome::StoreFailed, importmsg::SummaryStoreFailed}};
        for (const auto& [outcome, caption] : lines) {
            const QStringList& labels = m_lines[static_cast<int>(outcome)];
            // A store that failed is said only when it happened.
            if (outcome == FileOutcome::StoreFailed && labels.isEmpty())
                continue;
            text += QLatin1Char('\n') + QString::fromUtf8(caption) + QStringLiteral(": ") +
                    (labels.isEmpty() ? QString::fromUtf8(importmsg::SummaryNone)
                                      : labels.join(QString::fromUtf8(importmsg::ListJoin)));
        }
        ShowMessageBox(owner, FromQString(text), CUnicodeString(importmsg::MultiFileCaption),
                       MsgIcon::Information, MsgButtons::Ok);
    }

private:
    QStringList m_lines[kFileOutcomes];
};

// Imports the files one after another; with more than one, one summary at the end.
void ImportFiles(const ImportContext& context, ProgressDialog& progress,
                 const std::vector<CUnicodeString>& paths) {
    const int count = static_cast<int>(paths.size());
    ImportSummary summary;
    bool stopped = false;
    for (int i = 0; i < count; ++i) {
        CRecordTable employee, children;
        if (stopped) {
            summary.Add(FileOutcome::Skipped, FileLabel(context, paths[i], employee, i + 1));
            continue;
        }
        progress.SetMessage(CUnicodeString(importmsg::Reading));
        progress.Show();
        CUnicodeStringArray shown;
        WindowResult result;
        result.outcome = FileOutcome::Refused;
        if (!paths[i].IsEmpty() &&
            ReadReceived(context, progress, paths[i], &employee, &children, &shown))
            result = DecideAndStore(context, progress, &employee, &children, shown, i + 1, count);
        progress.Hide();
        summary.Add(result.outcome, FileLabel(context, paths[i], employee, i + 1));
        // The close box, unlike "&Annuleren", may end the whole run.
        if (result.closedByCloseBox && i + 1 < count &&
            ShowMessageBox(context.mainWindow, CUnicodeString(importmsg::StopRestQuestion),
                           CUnicodeString(importmsg::MultiFileCaption), MsgIcon::Question,
                           MsgButtons::YesNo) == MsgAnswer::Yes)
            stopped = true;
    }
    if (count > 1)
        summary.Show(context.mainWindow, count);
}

} // namespace

void ImportTransferFile(const ImportContext& context) {
    if (context.setDropBusy)
        context.setDropBusy();
    if (QWidget* owner = context.mainWindow) {
        owner->raise();
        owner->activateWindow();
    }
    {
        ProgressDialog progress(context.mainWindow, CUnicodeString(importmsg::Reading),
                                CUnicodeString(importmsg::ProgressCaption));
        std::vector<CUnicodeString> paths;
        const bool chosen = ChoosePaths(context, &paths);
        if (chosen)
            ImportFiles(context, progress, paths);
        // Every path but a cancelled file dialog forgets the dropped files and deletes our
        // copies of them.
        if (chosen && context.dropTarget)
            context.dropTarget->EmptyPendingList();
        progress.Hide();
    }
    if (context.setDropReady)
        context.setDropReady();
}

} // namespace velmora
