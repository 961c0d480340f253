/*
 * Edits one version of an employee over two pages that share the working tables m_employee and
 * m_children. The setters store the inputs, and the first show event runs Prepare, which loads the
 * controls and opens the pages on those tables. Leaving a page while editing makes it validate and
 * store its part of row 0; Save has both pages do so, adds the window's own fields and accepts. A
 * read-only window can instead open a second editor on copies to make a new version, whose result
 * is kept apart from the version shown.
 */
#include "EmployeeEditorDialog.h"

#include "DaysHoursDialog.h"
#include "EditorDialogs.h"
#include "GeneralPage.h"
#include "PayrollPage.h"
#include "data/EmployeeColumns.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "ui_EmployeeEditorDialog.h"
#include "widgets/ControlWrappers.h"

#include <QTabWidget>

namespace velmora {

namespace {

constexpr char kNotLatestVersion[] = "Alleen laatste mutatie kan gewijzigd worden.";
constexpr char kCannotCopy[] = "Kan laatste gegevens niet ophalen.";
constexpr char kNoEffectiveDate[] = "Geen mutatiedatum gegeven";
constexpr char kCheckCaption[] = "Controle";
constexpr char kStillNewQuestion[] =
    "Dit is een mutatie van een nieuwe medewerker.\n\nIs dit nog steeds een nieuwe medewerker "
    "of zijn de gegevens van deze medewerker al verstuurd?\n\nJa is nog niet verstuurde nieuwe "
    "medewerker,\nNee is mutatie op reeds verstuurde medewerker";

// These must match the order of the tabs, as they are compared with the tab widget's index.
constexpr int kGeneralPage = 0;
constexpr int kPayrollPage = 1;

CUnicodeString Value(const CRecordTable& table, const char* column) {
    CUnicodeString value;
    table.GetValue(0, column, &value);
    return value;
}

} // namespace

EmployeeEditorDialog::EmployeeEditorDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::EmployeeEditorDialog>()) {
    m_ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    m_ingangsdatum.Attach(m_ui->ingangsdatumDate);
    // Both start hidden; SetUpNewEmployeeBox shows them for the versions that need them.
    m_ui->nieuweMedewerkerCheck->hide();
    m_ui->eerstePeriodeButton->hide();

    m_general = m_ui->generalPage;
    m_payroll = m_ui->payrollPage;

    // Needs the two page pointers set above.
    ChainTabOrder();

    // This signal also comes when the code changes the tab, which is why such changes are wrapped
    // in m_switching.
    connect(m_ui->werknemerTabs, &QTabWidget::currentChanged, this,
            [this](int i) { OnTabChanged(i); });
    connect(m_ui->bewarenButton, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_ui->annulerenButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->mutatieButton, &QPushButton::clicked, this, [this] { OnMutatie(); });
    // clicked, unlike toggled, is not sent by setChecked, so loading the box does not reach the
    // General page; code that needs to inform the page calls it directly.
    connect(m_ui->nieuweMedewerkerCheck, &QCheckBox::clicked, this,
            [this] { OnNieuweMedewerker(); });
    connect(m_ui->eerstePeriodeButton, &QPushButton::clicked, this, [this] { OnEerstePeriode(); });
}

EmployeeEditorDialog::~EmployeeEditorDialog() = default;

void EmployeeEditorDialog::ChainTabOrder() {
    // Tab goes from the tab bar through the controls of the shown page, in the order of its
    // layout file, and then to the window's row of commands.
    QWidget* previous = m_ui->werknemerTabs;
    for (QWidget* page : {static_cast<QWidget*>(m_general), static_cast<QWidget*>(m_payroll)}) {
        // The controls are collected before any is relinked, because setTabOrder alters the very
        // chain this loop follows.
        QList<QWidget*> chain;
        for (QWidget* w = page->nextInFocusChain(); w != page && page->isAncestorOf(w);
             w = w->nextInFocusChain()) {
            if (w->focusPolicy() != Qt::NoFocus) // also tab stops that come and go
                chain.append(w);
        }
        for (QWidget* w : chain) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    QWidget::setTabOrder(previous, m_ui->mutatieButton);
}

void EmployeeEditorDialog::SetEmployeeTable(const CRecordTable& employee) {
    m_employee = employee;
}

void EmployeeEditorDialog::SetChildrenTable(const CRecordTable& children) {
    m_children = children;
}

void EmployeeEditorDialog::SetEmployeeNumber(long long number) {
    m_employeeNumber = number;
}

void EmployeeEditorDialog::SetEditable(bool editable) {
    m_editable = editable;
}

void EmployeeEditorDialog::SetMutationAllowed(bool allowed) {
    m_mutationAllowed = allowed;
}

void EmployeeEditorDialog::SetNewEmployee(bool isNew) {
    m_newEmployee = isNew;
}

void EmployeeEditorDialog::SetDaysHoursFeature(bool on) {
    m_daysHours = on;
}

// Only the pointer is kept, so the settings must live at least until the first show, when Prepare
// uses them.
void EmployeeEditorDialog::SetSettingsFile(const CSettingsFile* settings) {
    m_settingsInput = settings;
}

int EmployeeEditorDialog::CurrentPage() const {
    return m_page;
}

void EmployeeEditorDialog::showEvent(QShowEvent* event) {
    // Read before Prepare sets the flag. A later show event, after the window was hidden, must not
    // move the focus or replace the snapshot.
    const bool first = !m_prepared;
    Prepare();
    QDialog::showEvent(event);
    if (first) { // the first key typed lands in the first field of the page shown
        (m_page == kGeneralPage ? static_cast<CEditorPage*>(m_general) : m_payroll)
            ->ShowWithFocus();
        // Taken after Prepare, so that neither the loaded values nor the answer to the
        // new-employee question counts as a change by the user.
        m_fieldsAtOpen = FieldValues(this);
    }
}

// Typing a value and restoring it leaves no change. The small windows need their own mark:
// first-period days going from "3" to "4" are held in a member and appear in no field of this
// window.
bool EmployeeEditorDialog::HasChanges() const {
    return ChangedBySmallWindow(this) || FieldValues(this) != m_fieldsAtOpen;
}

// Before the first show there is no snapshot to compare with, hence the test of m_prepared. A
// read-only window closes without a question.
void EmployeeEditorDialog::reject() {
    if (m_editable && m_prepared && HasChanges() && !MayDiscardChanges(this))
        return;
    QDialog::reject();
}

void EmployeeEditorDialog::Prepare() {
    if (m_prepared)
        return;
    // Set before the work starts: the question asked at the end of this method can let events
    // through, and another show event must not prepare the window twice.
    m_prepared = true;
    m_settings = CSettingsFile::ProgramFile(m_settingsInput);

    // The version's own values.
    m_ingangsdatum.SetText(Value(m_employee, col::DatumMutatie));
    // Held in members until Save, and edited through OnEerstePeriode.
    m_firstPeriodDays = Value(m_employee, col::PeriodeDagen);
    m_firstPeriodHours = Value(m_employee, col::PeriodeUren);
    m_ui->nieuweMedewerkerCheck->setChecked(IsYesWord(Value(m_employee, col::NieuweMedewerker)));
    m_current = Value(m_employee, col::Historie).StringCompareNoCaseA("Nee") == 0;

    // Command states.
    m_ui->mutatieButton->setEnabled(!m_editable);
    m_ui->mutatieButton->setVisible(m_current);
    // Overrides SetEditable(true), and has to come before the control states and page inputs
    // below, which all take m_editable.
    if (!m_mutationAllowed) {
        m_ui->mutatieButton->hide();
        m_editable = false;
    }
    m_ui->ingangsdatumDate->setEnabled(m_editable);
    m_ui->bewarenButton->setVisible(m_editable);
    m_ui->annulerenButton->setText(m_editable ? QStringLiteral("&Annuleren")
                                              : QStringLiteral("&Sluiten"));
    m_ui->nieuweMedewerkerCheck->setEnabled(m_editable);
    if (!m_editable)
        m_ui->annulerenButton->setDefault(true);

    // The pages.
    EditorInputs inputs;
    // The pages get the addresses of the members, so what they store lands directly in the tables
    // that Save reads.
    inputs.employee = &m_employee;
    inputs.children = &m_children;
    inputs.employeeNumber = m_employeeNumber;
    inputs.editable = m_editable;
    inputs.daysHoursFeature = m_daysHours;
    inputs.newEmployee = m_newEmployee;
    inputs.settings = &m_settings;
    m_general->Open(inputs);
    inputs.newEmployee = false;
    // The order matters: the General page can answer after its Open, and the Payroll page should
    // know the answer before it loads.
    m_payroll->SetOutOfService(m_general->IsOutOfService());
    m_payroll->Open(inputs);
    m_switching = true;
    m_ui->werknemerTabs->setCurrentIndex(kGeneralPage);
    m_switching = false;
    m_page = kGeneralPage;
    m_payroll->HideKeepingFocus();
    m_general->ShowWithFocus();

    SetUpNewEmployeeBox();
}

void EmployeeEditorDialog::ShowFirstPeriodButton(bool show) {
    m_ui->eerstePeriodeButton->setVisible(show && m_daysHours);
}

// A new employee gets the box checked, a read-only version shows it if it was stored as checked,
// and an editable version stored as checked asks the user. In the remaining case the box stays
// hidden and unchecked, and Save writes "Nee".
void EmployeeEditorDialog::SetUpNewEmployeeBox() {
    QCheckBox* box = m_ui->nieuweMedewerkerCheck;
    if (m_newEmployee) {
        box->setChecked(true);
        box->show();
        ShowFirstPeriodButton(true);
    } else if (!m_editable) {
        if (box->isChecked()) {
            box->show();
            ShowFirstPeriodButton(true);
        }
    } else if (box->isChecked()) {
        // A change to an employee whose data may not have been sent yet.
        const MsgAnswer answer =
            ShowMessageBox(this, CUnicodeString(kStillNewQuestion), CUnicodeString("Vraag"),
                           MsgIcon::Question, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes) {
            box->show();
            ShowFirstPeriodButton(true);
            m_general->SetNewEmployee(true);
        } else {
            // Unchecking also settles what is stored, since Save reads the box even while it is
            // hidden.
            box->setChecked(false);
            box->hide();
            m_ui->eerstePeriodeButton->hide();
        }
    }
    if (!m_daysHours)
        m_ui->eerstePeriodeButton->hide();
}

// The tab widget has already switched when this runs. Going from page 0 to page 1 while editing,
// the index is put back to 0 and page 0 is checked; on failure m_page is still 0, on success the
// index becomes 1 again and SwitchPage(0, 1) follows.
void EmployeeEditorDialog::OnTabChanged(int index) {
    if (m_switching || index == m_page)
        return;
    const int from = m_page;
    if (m_editable) {
        // The page being left is checked first; while it fails, it stays.
        m_switching = true;
        m_ui->werknemerTabs->setCurrentIndex(from);
        m_switching = false;
        const bool stored =
            from == kGeneralPage ? m_general->ValidateAndStore() : m_payroll->ValidateAndStore();
        if (!stored)
            return;
        m_switching = true;
        m_ui->werknemerTabs->setCurrentIndex(index);
        m_switching = false;
    }
    SwitchPage(from, index);
}

// Expects the tab index to be set already and does not validate. The Payroll page is refreshed
// before it takes the focus, because ShowWithFocus passes over a disabled control.
void EmployeeEditorDialog::SwitchPage(int from, int to) {
    m_payroll->SetOutOfService(m_general->IsOutOfService());
    if (from == kGeneralPage)
        m_general->HideKeepingFocus();
    else
        m_payroll->HideKeepingFocus();
    m_page = to;
    if (to == kGeneralPage) {
        m_general->ShowWithFocus();
    } else {
        m_payroll->Refresh();
        m_payroll->ShowWithFocus();
    }
}

// Goes to a page without validating the one being left, for use after a refusal. If the page is
// already in front, the focus stays where the failing check put it.
void EmployeeEditorDialog::ShowPage(int page) {
    if (page == m_page)
        return;
    m_switching = true;
    m_ui->werknemerTabs->setCurrentIndex(page);
    m_switching = false;
    SwitchPage(m_page, page);
}

void EmployeeEditorDialog::OnNieuweMedewerker() {
    m_general->SetNewEmployee(m_ui->nieuweMedewerkerCheck->isChecked());
}

void EmployeeEditorDialog::OnEerstePeriode() {
    // The result can be ignored: a cancelled window leaves both texts as they were, and an
    // accepted change marks this window.
    EditDaysHours(this, CUnicodeString(kFirstPeriodLabel), &m_firstPeriodDays, &m_firstPeriodHours,
                  m_editable);
}

// Makes a new version from copies in a second editor. Cancelling that editor returns to this one,
// with its own tables untouched.
void EmployeeEditorDialog::OnMutatie() {
    if (!m_current) {
        ShowErrorBox(this, CUnicodeString(kNotLatestVersion));
        return;
    }
    CRecordTable employee;
    CRecordTable children;
    // A version without children copies as their columns only, which Copy answers with false:
    // that is no failure, or an employee without children could never be changed.
    const bool childrenCopied = children.Copy(&m_children) || m_children.GetRowCount() == 0;
    if (!employee.Copy(&m_employee) || !childrenCopied || employee.GetRowCount() < 1) {
        ShowErrorBox(this, CUnicodeString(kCannotCopy));
        // Calls the base class directly, which skips the question about discarding changes.
        QDialog::reject();
        return;
    }
    // The new version starts without an effective date: the second editor offers today's.
    employee.SetValue(0, col::DatumMutatie, u"");

    EmployeeEditorDialog change(this);
    change.SetEmployeeTable(employee);
    change.SetChildrenTable(children);
    change.SetEmployeeNumber(m_employeeNumber);
    change.SetEditable(true);
    change.SetMutationAllowed(true);
    // Not new as far as the caller knows; if the copied row still says "Ja", the second editor
    // asks the user itself.
    change.SetNewEmployee(false);
    change.SetDaysHoursFeature(m_daysHours);
    change.SetSettingsFile(&m_settings);
    change.SetSofiHolderLookup(m_sofiHolder);
    if (change.exec() != QDialog::Accepted)
        return;
    m_mutationEmployee = change.EmployeeTable();
    m_mutationChildren = change.ChildrenTable();
    // Tells this acceptance from the one in Save, which leaves the flag alone.
    m_hasMutation = true;
    accept();
}

bool EmployeeEditorDialog::Save() {
    if (!m_editable)
        return false;
    // A page that refuses is brought to the front, with the focus on the control at fault.
    if (!m_general->ValidateAndStore()) {
        ShowPage(kGeneralPage);
        return false;
    }
    if (!m_payroll->ValidateAndStore()) {
        ShowPage(kPayrollPage);
        return false;
    }

    // Read after both pages have stored their values. An earlier copy would put the old values
    // back when SetRow writes the whole row below.
    CUnicodeStringArray names;
    CUnicodeStringArray values;
    if (!m_employee.GetColumns(&names) || !m_employee.GetRow(0, &values))
        return false;

    CUnicodeString date;
    if (!m_ingangsdatum.GetText(&date) || date.IsEmpty()) {
        m_ingangsdatum.SetFocus();
        ShowErrorBox(this, CUnicodeString(kNoEffectiveDate));
        return false;
    }
    SetRowValue(names, &values, col::DatumMutatie, date);

    const bool isNew = m_ui->nieuweMedewerkerCheck->isChecked();
    if (isNew) {
        // Either text is enough: days "3" with no hours pass. With both empty the small window
        // opens at once, but the save still ends here and the user has to give the command again.
        if (m_daysHours && m_firstPeriodDays.IsEmpty() && m_firstPeriodHours.IsEmpty()) {
            ShowErrorBox(this, CUnicodeString(kNoDaysOrHoursMessage));
            OnEerstePeriode();
            return false;
        }
        SetRowValue(names, &values, col::PeriodeDagen, m_firstPeriodDays);
        SetRowValue(names, &values, col::PeriodeUren, m_firstPeriodHours);
    }
    SetRowValue(names, &values, col::NieuweMedewerker, isNew ? "Ja" : "Nee");
    // Partial-period figures belong only to a new employee or one leaving service.
    if (!isNew && RowValue(names, values, col::UitDienst).StringCompareNoCaseA("Nee") == 0) {
        // If the employee is leaving service, the figures already in the row are kept.
        SetRowValue(names, &values, col::PeriodeDagen, "");
        SetRowValue(names, &values, col::PeriodeUren, "");
    }
    // Asked before the row is written, so a refusal leaves out the date and new-employee values
    // set above; what the pages stored stays in the table.
    if (!StoreAnyway(names, &values))
        return false;
    if (!m_employee.SetRow(0, values))
        return false;
    accept();
    return true;
}

// Without findings it agrees silently; otherwise the user decides, and anything but Yes leads to
// the first finding.
bool EmployeeEditorDialog::StoreAnyway(const CUnicodeStringArray& names,
                                       CUnicodeStringArray* values) {
    const std::vector<SoftFinding> findings =
        FindSoftFindings(names, values, DateControl::TodayNumber(), m_sofiHolder);
    if (findings.empty())
        return true;
    if (ShowMessageBox(this, SoftFindingsQuestion(findings), CUnicodeString(kCheckCaption),
                       MsgIcon::Question, MsgButtons::YesNoDefaultNo) == MsgAnswer::Yes)
        return true;
    const SoftFinding& first = findings.front();
    // The page comes to the front first, so that the control is visible when it gets the focus. If
    // the column has no control, FocusAtFault does nothing.
    ShowPage(first.payrollPage ? kPayrollPage : kGeneralPage);
    if (first.payrollPage)
        m_payroll->FocusAtFault(m_payroll->Binding().ControlOf(first.column));
    else
        m_general->FocusAtFault(m_general->Binding().ControlOf(first.column));
    return false;
}

} // namespace velmora
