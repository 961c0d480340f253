#include "FileDialog.h"

#include "QtText.h"
#include "platform/posix/AnswerQueue.h"

#include <QFileDialog>
#include <QString>

namespace velmora {
namespace {

AnswerQueue<std::string, FileDialogHook::Shown>& Hook() {
    static AnswerQueue<std::string, FileDialogHook::Shown> hook;
    return hook;
}

} // namespace

std::string ShowFileDialog(QWidget* owner, FileDialogMode mode, const CUnicodeString& caption,
                           const std::string& folder, const CUnicodeString& filter) {
    if (Hook().IsEnabled()) {
        std::string answer; // none prepared: a cancel
        Hook().Next(&answer, [&](const std::string& given, bool) {
            return FileDialogHook::Shown{mode, std::u16string(caption.View()), folder,
                                         std::u16string(filter.View()), given};
        });
        return answer;
    }
    const QString qFolder = QString::fromStdString(folder);
    const QString path =
        mode == FileDialogMode::Open
            ? QFileDialog::getOpenFileName(owner, ToQString(caption), qFolder, ToQString(filter))
            : QFileDialog::getSaveFileName(owner, ToQString(caption), qFolder, ToQString(filter));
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
