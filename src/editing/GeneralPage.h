// The General tab (page "Algemeen" of the employee editor): personal data,
// partner, children count, insurances, the general remark and the end of employment. Loads
// from and stores into row 0 of the editor's employee table (EditorPage.h); opens the children
// window, the remark window and the worked days/hours of the last period.
#pragma once

#include "EditorPage.h"
#include "PageBinding.h"

#include <memory>

namespace Ui {
class GeneralPage;
}

namespace velmora {

// The eleven-test of a sofinummer: exactly 9 digits d1..d9 with
// 9*d1 + 8*d2 + ... + 2*d8 - d9 divisible by 11.
bool PassesElevenTest(const CUnicodeString& sofinummer);

class GeneralPage : public CEditorPage {
public:
    explicit GeneralPage(QWidget* parent = nullptr);
    ~GeneralPage() override;

    // Binds, loads from row 0 and refreshes.
    void Open(const EditorInputs& inputs);
    // Checks in order; the first failure puts the focus on the control at fault, shows its
    // message and answers false with row 0 untouched. On success row 0 holds the page's values.
    bool ValidateAndStore();
    void Refresh();
    // "Uit dienst" is checked and the employee is not new (as of the last refresh).
    bool IsOutOfService() const { return m_outOfService; }
    // From the editor's "&Nieuwe medewerker"; refreshes.
    void SetNewEmployee(bool isNew);

    // The page's own state, for the editor and tests.
    const CUnicodeString& RemarkText() const { return m_remark; }
    const CUnicodeString& LastPeriodDays() const { return m_lastPeriodDays; }
    const CUnicodeString& LastPeriodHours() const { return m_lastPeriodHours; }
    CPageBinding& Binding() { return m_binding; }
    // Whether every control of the page's table was bound to its column.
    bool AllControlsBound() const { return m_allBound; }

    // The buttons, also for tests.
    void OnSalarisHelp();
    void OnWijzigKind();
    void OnOpmerkingen();
    void OnLaatstePeriode();

private:
    // Focus on the control, the message as an error box; false.
    bool Refuse(QWidget* field, const char* message);
    CUnicodeString MaritalStatus() const;

    std::unique_ptr<Ui::GeneralPage> m_ui;
    CPageBinding m_binding;
    EditBox m_childCount;    // "Kinderen:", the number of children rows
    EditBox m_remarkDisplay; // "Opmerkingen:", "Geen" or the remark's length
    Button m_childrenButton; // "Wijzig kind", "Kinderen" when not editable
    Button m_lastPeriodButton;
    Button m_sindsLabel;
    CUnicodeString m_remark;
    CUnicodeString m_lastPeriodDays;
    CUnicodeString m_lastPeriodHours;
    bool m_outOfService = false;
    bool m_allBound = false;
};

} // namespace velmora
