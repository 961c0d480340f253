#include "FileDialog.h"

#include "QtText.h"

#include <QFileDialog>
#include <QString>
#include <deque>

namespace velmora {
namespace {

struct HookState {
    bool enabled = false;
    std::deque<std::string> answers;
    std::vector<FileDialogHook::Shown> shown;
};

HookState& Hook() {
    static HookState state;
    return state;
}

} // namespace

std::string ShowFileDialog(QWidget* owner, FileDialogMode mode, const CUnicodeString& caption,
                           const std::string& folder, const CUnicodeString& filter) {
    HookState& hook = Hook();
    if (hook.enabled) {
        std::string answer;
        if (!hook.answers.empty()) {
            answer = std::move(hook.answers.front());
            hook.answers.pop_front();
        }
        hook.shown.push_back(
            {mode, std::u16string(caption.View()), folder, std::u16string(filter.View()), answer});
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
    Hook().enabled = on;
}
void FileDialogHook::PrepareAnswer(std::string path) {
    Hook().answers.push_back(std::move(path));
}

std::vector<FileDialogHook::Shown> FileDialogHook::TakeShown() {
    std::vector<Shown> shown;
    shown.swap(Hook().shown);
    return shown;
}

void FileDialogHook::Reset() {
    Hook().answers.clear();
    Hook().shown.clear();
}

} // namespace velmora
