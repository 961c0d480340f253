// The export command of the administrator's edition: the export window on a copy of the
// employee list.
#include "ExportDialog.h"
#include "ServerEditionCommands.h"
#include "data/EmployeeStore.h"
#include "data/RecordTable.h"
#include "platform/qt/MessageBox.h"
#include "widgets/RecordListView.h"

namespace velmora {

namespace {
constexpr char kListNotUsable[] = "Kan inhoud van lijst niet gebruiken!";
} // namespace

// The drop target stays disabled from here until SetDropReady, so each way out, the early return
// after the message included, has to call it.
void ServerEditionCommands::Export() {
    SetDropBusy();
    CRecordListView& employeeList = m_mainWindow.GetEmployeeList();
    CRecordTable employees;
    if (!employeeList.GetAllRows(&employees)) {
        ShowErrorBox(m_mainWindow.GetWindow(), CUnicodeString(kListNotUsable));
        SetDropReady();
        return;
    }
    CEmployeeStore store(m_mainWindow.GetDatabase(), m_mainWindow.GetMainRecordset());
    ExportDialog dialog(m_mainWindow.GetWindow());
    dialog.SetAllEmployees(employees);
    // A row can have the focus without being selected; -1 then says that there is no current
    // employee. The index counts the rows of the list, from which `employees` was read just
    // before.
    dialog.SetCurrentIndex(employeeList.GetSelectedCount() >= 1 ? employeeList.GetFocusedIndex()
                                                                : -1);
    dialog.SetEmployeeStore(&store);
    dialog.exec();
    SetDropReady();
}

} // namespace velmora
