// The export command of the administrator's edition: the export window on a copy of the
// employee list.
#include "CZPH_ClientDlg.h"

#include "CExportDlg.h"
#include "data/EmployeeStore.h"
#include "platform/qt/MessageBox.h"

namespace velmora {

namespace {
constexpr char kListNotUsable[] = "Kan inhoud van lijst niet gebruiken!";
} // namespace

void CZPH_ClientDlg::OnExport() {
    SetDropBusy();
    CRecordTable employees;
    if (!m_employeeList.GetAllRows(&employees)) {
        ShowErrorBox(this, CUnicodeString(kListNotUsable));
        SetDropReady();
        return;
    }
    CEmployeeStore store(m_database, m_mainRecordset);
    CExportDlg dialog(this);
    dialog.SetAllEmployees(employees);
    dialog.SetCurrentIndex(m_employeeList.GetSelectedCount() >= 1 ? m_employeeList.GetFocusedIndex()
                                                                  : -1);
    dialog.SetEmployeeStore(&store);
    dialog.DoModal();
    SetDropReady();
}

} // namespace velmora
