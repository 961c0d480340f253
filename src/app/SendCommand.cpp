// The send command of the main window ("&Versturen", button 1017 and menu item 32774): the
// selected employee, as stored, with the children of its version, goes to the payroll
// administrator by e-mail.
#include "MainWindow.h"

#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "exchange/SendByMail.h"
#include "platform/qt/MessageBox.h"
#include "widgets/WaitCursor.h"

namespace velmora {

namespace {

constexpr char kSendQuestion[] = "Geselecteerde regel versturen met E-Mail?";
constexpr char kSendCaption[] = "Versturen";
constexpr char kSelectedRowMissing[] = "Fout met vinden geselecteerde regel";

} // namespace

void MainWindow::OnSend() {
    SetDropBusy();
    const auto send = [this] {
        if (m_employeeList.GetSelectedCount() < 1)
            return;
        if (ShowMessageBox(this, CUnicodeString(kSendQuestion), CUnicodeString(kSendCaption),
                           MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
        WaitCursor waitCursor;

        CRecordTable selected;
        if (!m_employeeList.GetSelectedRows(&selected)) {
            ShowErrorBox(this, CUnicodeString(kSelectedRowMissing));
            return;
        }
        CUnicodeString idText;
        long long id = 0;
        if (!selected.GetValue(0, col::ID, &idText) || !ParseRecordNumber(idText, &id))
            return;

        // The stored version itself, not the list's copy of it.
        CUnicodeString criteria(col::ID);
        criteria.ConcatenateString(" = ");
        criteria.ConcatenateString(std::to_string(id).c_str());
        CRecordTable employee;
        if (!m_mainRecordset.Find(criteria) || !m_mainRecordset.ReadCurrentRecord(&employee) ||
            employee.GetRowCount() < 1)
            return;

        // Without its children the file would tell the administrator there are none.
        CRecordTable children;
        CEmployeeStore store(m_database, m_mainRecordset);
        if (!store.LoadChildren(id, &children)) {
            ShowErrorBox(this, store.GetErrorText());
            return;
        }

        // xdg-email returns once the mail program has the message: the main window stays as
        // it is, so that the mail program's window is not covered by it.
        SendEmployeeByMail(this, &employee, &children);
    };
    send();
    SetDropReady();
}

} // namespace velmora
