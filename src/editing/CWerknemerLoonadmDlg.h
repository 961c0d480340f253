// The Payroll tab (template 135, page "Loonadm." of the employee editor): bank account, social
// insurances, salary period, travel and company-car arrangements, other allowances and
// deductions, special situations, tax-credit corrections, days and hours per week and the
// remark for the payroll administration. Loads from and stores into row 0 of the editor's
// employee table (EditorPage.h).
#pragma once

#include "EditorPage.h"
#include "PageBinding.h"

#include <memory>

namespace Ui {
class CWerknemerLoonadmDlg;
}

namespace velmora {

class CWerknemerLoonadmDlg : public CEditorPage {
public:
    explicit CWerknemerLoonadmDlg(QWidget* parent = nullptr);
    ~CWerknemerLoonadmDlg() override;

    // Binds, loads from row 0 and refreshes.
    void Open(const EditorInputs& inputs);
    // Checks in order; on success row 0 holds the page's values.
    bool ValidateAndStore();
    void Refresh();
    // Copied from the General tab by the editor each time a page is shown; an employee out of
    // service freezes this page.
    void SetOutOfService(bool outOfService) { m_outOfService = outOfService; }
    bool IsOutOfService() const { return m_outOfService; }

private:
    std::unique_ptr<Ui::CWerknemerLoonadmDlg> m_ui;
    CPageBinding m_binding;
    bool m_outOfService = false;
};

} // namespace velmora
