// The Payroll tab (page "Loonadm." of the employee editor): bank account, social
// insurances, salary period, travel and company-car arrangements, other allowances and
// deductions, special situations, tax-credit corrections, days and hours per week and the
// remark for the payroll administration. Loads from and stores into row 0 of the editor's
// employee table (EditorPage.h).
#pragma once

#include "EditorPage.h"
#include "PageBinding.h"

#include <memory>
#include <span>

class QCheckBox;
class QComboBox;

namespace Ui {
class PayrollPage;
}

namespace velmora {

class PayrollPage : public CEditorPage {
public:
    explicit PayrollPage(QWidget* parent = nullptr);
    ~PayrollPage() override;

    // Binds, loads from row 0 and refreshes.
    void Open(const EditorInputs& inputs);
    // Checks in order; the first failure puts the focus on the field at fault, shows its
    // message and answers false with row 0 untouched. On success row 0 holds the page's values.
    bool ValidateAndStore();
    // Defaults for lists without a selection, the two "Geen" boxes, and which controls can be
    // used: none while the page is read-only or the employee is out of service; the kind lists
    // and amounts of travel and car only as their lists allow.
    void Refresh();
    // Copied from the General tab by the editor each time a page is shown; an employee out of
    // service freezes this page.
    void SetOutOfService(bool outOfService) { m_outOfService = outOfService; }
    bool IsOutOfService() const { return m_outOfService; }

    // "&...": the remark for the payroll administration in the remark window.
    void OnOpmerkingen();

    // The remark as it will be stored (the page shows only its summary).
    const CUnicodeString& Remark() const { return m_remark; }
    CPageBinding& Binding() { return m_binding; }

private:
    void Connect();
    void ClearBoxes(std::span<QCheckBox* const> boxes);
    bool SelectedIs(const QComboBox* list, const char* item) const;
    void ShowRemarkSummary();
    // Gives the focus to a field and shows why it is refused.
    bool Refuse(QWidget* field, const char* message);

    std::unique_ptr<Ui::PayrollPage> m_ui;
    CPageBinding m_binding;
    EditBox m_remarkSummary;
    CUnicodeString m_remark;
    bool m_outOfService = false;
    bool m_refreshing = false;
    bool m_opened = false;
};

} // namespace velmora
