#include "CImportDlg.h"

#include "editing/CEditDlg.h"

namespace velmora {

void OpenEmployeeView(const EmployeeView& view) {
    // Read-only, with no parent window: nothing done in it reaches the database.
    CEditDlg editor(nullptr);
    editor.SetEmployeeTable(view.employee);
    editor.SetChildrenTable(view.children);
    editor.SetEmployeeNumber(view.number);
    editor.SetEditable(false);
    editor.SetMutationAllowed(false);
    editor.SetNewEmployee(false);
    editor.SetDaysHoursFeature(view.daysHours);
    editor.exec();
}

} // namespace velmora
