// The employee editor ("Werknemer"): one version of one employee shown, created
// or changed on two pages, "Algemeen" (GeneralPage) and "Loonadm."
// (PayrollPage), with the effective date "Ingangsdatum", "&Mutatie" (a change made in a
// second editor), "&Nieuwe medewerker" and "!" (worked days/hours of a new employee's first
// period). The editor never touches the database: it works on copies of the caller's tables
// and hands back edited tables, which the caller stores.
//
// Modes, by the inputs:        editable  mutation allowed  new employee
//   new       (main "Nieuw")      yes         yes              yes
//   view      (main "Bekijken")   no          yes              no
//   change    ("&Mutatie")        yes         yes              no
//   read-only (history, import)   no          no               no
#pragma once

#include "SoftChecks.h"
#include "data/RecordTable.h"
#include "support/SettingsFile.h"
#include "support/UnicodeString.h"
#include "widgets/DateControl.h"

#include <QDialog>
#include <memory>

namespace Ui {
class EmployeeEditorDialog;
}

namespace velmora {

class GeneralPage;
class PayrollPage;

class EmployeeEditorDialog : public QDialog {
public:
    explicit EmployeeEditorDialog(QWidget* parent = nullptr);
    ~EmployeeEditorDialog() override;

    // Inputs, before exec(). The tables are copied in: the caller's own stay as they are,
    // whatever happens in the window.
    void SetEmployeeTable(const CRecordTable& employee); // row 0 is the version shown
    void SetChildrenTable(const CRecordTable& children);
    void SetEmployeeNumber(long long number); // "ID_Aangever"
    void SetEditable(bool editable);
    void SetMutationAllowed(bool allowed);
    void SetNewEmployee(bool isNew);
    void SetDaysHoursFeature(bool on); // "Settings"/"LoonAdmin" not "0"
    // Where the pages read "Verzekeringen"; null (the default) reads the program's own file.
    void SetSettingsFile(const CSettingsFile* settings);
    // Who else has a Sofi-nummer, for the question before storing; none: not asked.
    void SetSofiHolderLookup(SofiHolderLookup lookup) { m_sofiHolder = std::move(lookup); }

    // exec() == QDialog::Accepted means saved. Outputs, meaningful only after saved:
    const CRecordTable& EmployeeTable() const { return m_employee; } // new and change mode
    const CRecordTable& ChildrenTable() const { return m_children; }
    bool HasMutation() const { return m_hasMutation; } // view mode: "&Mutatie" was saved
    const CRecordTable& MutationEmployeeTable() const { return m_mutationEmployee; }
    const CRecordTable& MutationChildrenTable() const { return m_mutationChildren; }

    // For tests and the benchmark.
    GeneralPage* General() const { return m_general; }
    PayrollPage* Payroll() const { return m_payroll; }
    int CurrentPage() const;
    // Opens the pages and sets the command states as showing the window does; exec() and
    // show() call it themselves, once.
    void Prepare();
    // "&Bewaren": validates and stores both pages and the editor's own columns; closes the
    // window as saved when all is well.
    bool Save();
    // Escape, "&Annuleren" and the close box: after a change, only when the user agrees.
    void reject() override;
    // Whether a field, the children, a remark or the worked days/hours were changed.
    bool HasChanges() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ChainTabOrder();
    void OnTabChanged(int index);
    void SwitchPage(int from, int to);
    // Shows a page without checking the one being left.
    void ShowPage(int page);
    void OnNieuweMedewerker();
    void OnEerstePeriode();
    void OnMutatie();
    void SetUpNewEmployeeBox();
    void ShowFirstPeriodButton(bool show);
    // The soft checks' question; false, with the focus on the first field named, on No.
    bool StoreAnyway(const CUnicodeStringArray& names, CUnicodeStringArray* values);

    std::unique_ptr<Ui::EmployeeEditorDialog> m_ui;
    GeneralPage* m_general = nullptr;
    PayrollPage* m_payroll = nullptr;
    DateControl m_ingangsdatum;

    CRecordTable m_employee;
    CRecordTable m_children;
    CRecordTable m_mutationEmployee;
    CRecordTable m_mutationChildren;
    bool m_hasMutation = false;
    CSettingsFile m_settings;
    const CSettingsFile* m_settingsInput = nullptr;
    SofiHolderLookup m_sofiHolder;

    long long m_employeeNumber = 0;
    bool m_editable = false;
    bool m_mutationAllowed = false;
    bool m_newEmployee = false;
    bool m_daysHours = true;
    bool m_current = false; // the version's "Historie" is "Nee"
    bool m_prepared = false;
    QStringList m_fieldsAtOpen; // every field's value once the window was shown
    int m_page = 0;             // the page shown
    bool m_switching = false;   // the tab index is being put back or set by the window itself

    // Worked days and hours of the first period.
    CUnicodeString m_firstPeriodDays;
    CUnicodeString m_firstPeriodHours;
};

} // namespace velmora
