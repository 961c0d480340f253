/*
 * Gets file paths from the user through Qt's file dialogs, or from a queue of answers that a test
 * prepared. Both dialog functions ask HookAnswer first and go on to Qt only when it returns false,
 * so one process-wide queue decides for each call which way it goes. The hook methods work on that
 * same queue. A cancel is no error: it comes back as an empty string or an empty list.
 */
#include "FileDialog.h"

#include "QtText.h"
#include "posix/AnswerQueue.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace velmora {
namespace {

// Built on first use, so the hook works however early in start-up it is called.
AnswerQueue<std::string, FileDialogHook::Shown>& Hook() {
    static AnswerQueue<std::string, FileDialogHook::Shown> hook;
    return hook;
}

} // namespace

namespace {

// The hook's answer, when it is on; false when the real dialog is to be shown.
bool HookAnswer(FileDialogMode mode, const CUnicodeString& caption, const std::string& folder,
                const CUnicodeString& filter, std::string* answer) {
    if (!Hook().IsEnabled())
        return false;
    answer->clear(); // none prepared: a cancel
    // The record takes its own copies of caption and filter, because it outlives the caller's
    // strings.
    Hook().Next(answer, [&](const std::string& given, bool) {
        return FileDialogHook::Shown{mode, std::u16string(caption.View()), folder,
                                     std::u16string(filter.View()), given};
    });
    return true;
}

} // namespace

std::vector<std::string> ShowOpenFilesDialog(QWidget* owner, const CUnicodeString& caption,
                                             const std::string& folder,
                                             const CUnicodeString& filter) {
    std::vector<std::string> paths;
    std::string answer;
    if (HookAnswer(FileDialogMode::OpenMany, caption, folder, filter, &answer)) {
        std::size_t start = 0;
        // Splits at line feeds: for "a\nb" end is 1, then find gives npos, which min turns into
        // the size 3, so "a" and "b" come out.
        while (start < answer.size()) {
            const std::size_t end = std::min(answer.find('\n', start), answer.size());
            // An empty line, such as two line feeds in a row leave, adds no path.
            if (end > start)
                paths.push_back(answer.substr(start, end - start));
            start = end + 1;
        }
        return paths;
    }
    const QStringList chosen = QFileDialog::getOpenFileNames(
        owner, ToQString(caption), QString::fromStdString(folder), ToQString(filter));
    for (const QString& path : chosen)
        paths.push_back(path.toStdString());
    return paths;
}

std::string ShowFileDialog(QWidget* owner, FileDialogMode mode, const CUnicodeString& caption,
                           const std::string& folder, const CUnicodeString& filter) {
    std::string answer;
    if (HookAnswer(mode, caption, folder, filter, &answer))
        return answer;
    const QString qFolder = QString::fromStdString(folder);
    const QString path =
        mode == FileDialogMode::Open
            ? QFileDialog::getOpenFileName(owner, ToQString(caption), qFolder, ToQString(filter))
            : QFileDialog::getSaveFileName(owner, ToQString(caption), qFolder, ToQString(filter));
    // A cancelled dialog gives a null QString, which becomes the empty string.
    return path.toStdString();
}

void FileDialogHook::Enable(bool on) {
    Hook().Enable(on);
}
void FileDialogHook::PrepareAnswer(std::string path) {
    Hook().Prepare(std::move(path));
}
std::vector<FileDialogHook::Shown> FileDialogHook::TakeShown() {
    return Hook().TakeRecords();
}
void FileDialogHook::Reset() {
    Hook().Reset();
}

} // namespace velmora
