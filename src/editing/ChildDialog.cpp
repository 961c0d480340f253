/*
 * Runs the form for one child, holding each value twice: in a control and in a member. The setters
 * write both, so the getters already answer before the form is shown. On Save, accept() reads the
 * controls and stops at the first check that fails, with the focus on that field and a message;
 * the members follow the controls only when it reaches its end.
 */
#include "ChildDialog.h"

#include "ColumnFit.h"

#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"
#include "ui_ChildDialog.h"

namespace velmora {

namespace {

constexpr char kNoName[] = "Geen naam gegeven";
constexpr char kBornInFuture[] = "Geboortedatum ligt in de toekomst";
constexpr char kNoGender[] = "Geen geslacht geselecteerd";

} // namespace

ChildDialog::ChildDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ChildDialog>()) {
    m_ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    m_nameEdit.Attach(m_ui->naamEdit);
    m_manButton.Attach(m_ui->manRadio);
    m_womanButton.Attach(m_ui->vrouwRadio);
    m_dateControl.Attach(m_ui->geboortedatumDate);
    m_dateControl.SetBirthDate(true);
    connect(m_ui->bewarenButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->annulerenButton, &QPushButton::clicked, this, &QDialog::reject);
}

ChildDialog::~ChildDialog() = default;

void ChildDialog::SetName(const CUnicodeString& name) {
    m_name = name;
    m_nameEdit.SetText(name);
}

void ChildDialog::SetDate(const CCalendarDate& date) {
    m_date = date;
    m_dateControl.SetDayNumber(date.GetDayNumber());
}

void ChildDialog::SetGender(bool man, bool woman) {
    m_man = man;
    m_woman = woman;
    m_manButton.SetCheck(man);
    // Man wins when both flags are set: SetGender(true, true) checks only that button, while both
    // members stay true until accept() reads the buttons back.
    m_womanButton.SetCheck(woman && !man);
}

void ChildDialog::accept() {
    CUnicodeString name;
    m_nameEdit.GetText(&name);
    if (name.IsEmpty()) {
        m_nameEdit.SetFocus();
        ShowErrorBox(this, CUnicodeString(kNoName));
        return;
    }
    // The length is checked only when the column list has an entry for this name; without one
    // there is no limit to compare with.
    if (const ColumnDef* column = FindColumn(KinderenColumns(), "Naam kind");
        column && !FitsColumn(name, column)) {
        m_nameEdit.SetFocus();
        ShowErrorBox(this, TooLongMessage("Naam", *column));
        return;
    }
    const CCalendarDate date(m_dateControl.GetDayNumber());
    // Compared by day number, so a child born today passes and tomorrow is the first date refused.
    if (date.GetDayNumber() > DateControl::TodayNumber()) {
        m_dateControl.SetFocus();
        ShowErrorBox(this, CUnicodeString(kBornInFuture));
        return;
    }
    int man = 0;
    int woman = 0;
    m_manButton.GetCheck(&man);
    m_womanButton.GetCheck(&woman);
    if (!man && !woman) {
        m_manButton.SetFocus();
        ShowErrorBox(this, CUnicodeString(kNoGender));
        return;
    }
    // Nothing is taken over before every check has passed, so a refused form leaves the
    // caller's values as they were.
    m_name = name;
    m_date = date;
    m_man = man != 0;
    m_woman = woman != 0;
    QDialog::accept();
}

} // namespace velmora
