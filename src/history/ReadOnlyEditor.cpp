#include "ReadOnlyEditor.h"

namespace velmora {

namespace {

std::function<void(const ReadOnlyEmployee&)>& Hook() {
    static std::function<void(const ReadOnlyEmployee&)> hook;
    return hook;
}

} // namespace

void SetReadOnlyEditorHook(std::function<void(const ReadOnlyEmployee&)> hook) {
    Hook() = std::move(hook);
}

void OpenReadOnlyEditor(QWidget* owner, const ReadOnlyEmployee& view,
                        const CSettingsFile& settings) {
    if (Hook()) {
        Hook()(view);
        return;
    }
    // The employee editor is not part of this build yet: nothing to open.
    (void)owner;
    (void)settings;
}

} // namespace velmora
