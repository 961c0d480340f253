#include "EmployeeEditor.h"

namespace velmora {

namespace {

std::function<void(EmployeeEditorSession&)>& Hook() {
    static std::function<void(EmployeeEditorSession&)> hook;
    return hook;
}

} // namespace

void SetEmployeeEditorHook(std::function<void(EmployeeEditorSession&)> hook) {
    Hook() = std::move(hook);
}

bool RunEmployeeEditor(QWidget* owner, EmployeeEditorSession* session) {
    if (!session)
        return false;
    session->saved = false;
    session->hasMutation = false;
    if (Hook()) {
        Hook()(*session);
        return session->saved;
    }
    // The employee editor is not part of this build yet: nothing is edited.
    (void)owner;
    return false;
}

} // namespace velmora
