/*
 * Fills an EmployeeEditorDialog with a stored version and runs it locked against changes, unless a
 * hook is set, which then gets the data instead.
 */
#include "ReadOnlyEditor.h"

#include "EmployeeEditorDialog.h"

namespace velmora {

namespace {

// Built on first use; an empty function means that no hook is set.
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
    EmployeeEditorDialog editor(owner);
    editor.SetEmployeeTable(view.employee);
    editor.SetChildrenTable(view.children);
    editor.SetEmployeeNumber(view.employeeNumber);
    editor.SetEditable(false);
    editor.SetMutationAllowed(false);
    editor.SetNewEmployee(false);
    editor.SetDaysHoursFeature(view.daysHours);
    // Passed as a pointer, so `settings` must live until exec() returns.
    editor.SetSettingsFile(&settings);
    editor.exec(); // read-only: nothing comes back
}

} // namespace velmora
