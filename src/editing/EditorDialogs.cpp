#include "EditorDialogs.h"

#include "CDagenUrenDlg.h"
#include "CKindDlg.h"
#include "COpmerkingDlg.h"

namespace velmora {

bool EditDaysHours(QWidget* owner, const CUnicodeString& label, CUnicodeString* days,
                   CUnicodeString* hours, bool editable) {
    if (!days || !hours)
        return false;
    CDagenUrenDlg dialog(owner);
    dialog.SetLabel(label);
    dialog.SetDays(*days);
    dialog.SetHours(*hours);
    dialog.SetEditable(editable);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *days = dialog.Days();
    *hours = dialog.Hours();
    return true;
}

bool EditRemark(QWidget* owner, CUnicodeString* remark, bool editable) {
    if (!remark)
        return false;
    COpmerkingDlg dialog(owner);
    dialog.SetRemark(*remark);
    dialog.SetEditable(editable);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *remark = dialog.Remark();
    return true;
}

bool EditChildren(QWidget* owner, CRecordTable* children, long long employeeNumber, bool editable) {
    if (!children)
        return false;
    CKindDlg dialog(owner);
    dialog.SetChildrenTable(*children);
    dialog.SetEmployeeNumber(employeeNumber);
    dialog.SetEditable(editable);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *children = dialog.ChildrenTable();
    return true;
}

} // namespace velmora
