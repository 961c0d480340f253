/*
 * Runs one editing session: the session's inputs are copied into the dialog, and after an accepted
 * close the edited tables are copied back. A hook, when set, takes the dialog's place and works on
 * the same session.
 */
#include "EmployeeEditor.h"

#include "EmployeeEditorDialog.h"

#include <QDialog>

namespace velmora {

namespace {

// A static inside the function is made at the first call, so the hook can be set at any time
// during startup.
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
    // Clears the flags of an earlier run, so a reused session cannot report an old result. The
    // output tables are not cleared.
    session->saved = false;
    session->hasMutation = false;
    if (Hook()) {
        Hook()(*session);
        return session->saved;
    }
    const bool isNew = session->mode == EditorMode::New;
    EmployeeEditorDialog editor(owner);
    editor.SetEmployeeTable(session->employee);
    editor.SetChildrenTable(session->children);
    editor.SetEmployeeNumber(session->employeeNumber);
    // New: editable at once; view: read-only until "&Mutatie" opens the change.
    editor.SetEditable(isNew);
    editor.SetMutationAllowed(true);
    editor.SetNewEmployee(isNew);
    editor.SetDaysHoursFeature(session->daysHours);
    editor.SetSettingsFile(session->settings);
    editor.SetSofiHolderLookup(session->sofiHolder);
    session->saved = editor.exec() == QDialog::Accepted;
    if (!session->saved)
        return false;
    if (isNew) {
        session->savedEmployee = editor.EmployeeTable();
        session->savedChildren = editor.ChildrenTable();
    } else {
        // An accepted view may still have no mutation, so the caller tests hasMutation before it
        // stores anything.
        session->hasMutation = editor.HasMutation();
        session->mutationEmployee = editor.MutationEmployeeTable();
        session->mutationChildren = editor.MutationChildrenTable();
    }
    return true;
}

} // namespace velmora
