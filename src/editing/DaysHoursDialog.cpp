/*
 * Takes the days and hours worked in an incomplete period as two typed texts and gives them back
 * unconverted. The setters fill the fields and also keep the texts in m_days and m_hours; accept()
 * reads the fields, checks them and replaces the kept texts once the checks pass. A window closed
 * without acceptance therefore still holds the texts it was given. The constructor attaches the
 * wrappers to their controls first, since the setters and accept() work through them.
 */
#include "DaysHoursDialog.h"

#include <QFontMetrics>

#include "SaveButtons.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"
#include "ui_DaysHoursDialog.h"

namespace velmora {

namespace {

constexpr int kTextLimit = 10;
constexpr long kMaxDays = 31;
// 744 is 31 times 24, so this bound agrees with kMaxDays.
constexpr long kMaxHours = 744;

constexpr char kTooManyDays[] = "Er zitten nooit meer dan 31 dagen in een periode!";
constexpr char kTooManyHours[] = "Zijn dit niet wat veel uren voor een periode!";
constexpr char kHelpCaption[] = "Help";
constexpr char kHelpText[] =
    "Deze dagen en/of uren zijn nodig voor het berekenen van het aantal 00gewerkte dagen/uren "
    "in een niet volledige periode.\nHet kan namelijk zijn dat de werknemer maar twee dagen in "
    "de week werkt, waardoor de loonadministratie in een halve gewerkte week niet weet of de "
    "twee dagen nu wel of niet geteld moeten worden.\n\nVul 0 dagen in indien dit niet van "
    "toepassing is.";

} // namespace

DaysHoursDialog::DaysHoursDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DaysHoursDialog>()) {
    m_ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    m_daysEdit.Attach(m_ui->dagenEdit);
    m_hoursEdit.Attach(m_ui->urenEdit);
    m_label.Attach(m_ui->periodeLabel);
    m_okButton.Attach(m_ui->bewarenButton);
    m_cancelButton.Attach(m_ui->annulerenButton);
    m_daysEdit.SetLimit(kTextLimit);
    m_hoursEdit.SetLimit(kTextLimit);
    // Qt calls the slot virtually, so this click runs the checks in accept() below. reject() is
    // not overridden here and closes the window unchecked.
    connect(m_ui->bewarenButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->annulerenButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->helpButton, &QPushButton::clicked, this, [this] { OnHelp(); });
    FitTitle();
}

void DaysHoursDialog::FitTitle() {
    // A window manager's title bar has the icon before the caption and three buttons after
    // it: the window is made wide enough that "Gewerkte dagen / uren deze periode" is whole.
    constexpr int kTitleBarControls = 140;
    QFont title = font();
    title.setBold(true);
    const int needed = QFontMetrics(title).horizontalAdvance(windowTitle()) + kTitleBarControls;
    // The window takes the size its layout asks for; the label, which spans it, asks for more.
    if (layout())
        layout()->activate();
    QWidget* label = m_ui->periodeLabel;
    // With 400 needed and a window 320 wide, extra is 80 and the label's minimum becomes its
    // present width plus 80. The layout was activated above so that both widths are the laid-out
    // ones.
    if (const int extra = needed - width(); extra > 0) {
        label->setMinimumWidth(label->width() + extra);
        if (layout())
            layout()->activate();
    }
}

// Defined here because the header only forward-declares Ui::DaysHoursDialog, and unique_ptr needs
// the complete type to delete it.
DaysHoursDialog::~DaysHoursDialog() = default;

void DaysHoursDialog::SetLabel(const CUnicodeString& text) {
    m_label.SetText(text);
}

void DaysHoursDialog::SetDays(const CUnicodeString& days) {
    m_days = days;
    m_daysEdit.SetText(days);
}

void DaysHoursDialog::SetHours(const CUnicodeString& hours) {
    m_hours = hours;
    m_hoursEdit.SetText(hours);
}

void DaysHoursDialog::SetEditable(bool editable) {
    m_daysEdit.SetReadOnly(!editable);
    m_hoursEdit.SetReadOnly(!editable);
    ShowSaveButtons(m_okButton, m_cancelButton, editable);
    // With "&Bewaren" gone, Enter closes the window as Escape does.
    m_ui->annulerenButton->setDefault(!editable);
    m_ui->bewarenButton->setDefault(editable);
}

// Stops at the first check that fails, with the focus on the field concerned and the window still
// open. Both bounds are inclusive: 31 days pass, 32 are refused.
void DaysHoursDialog::accept() {
    CUnicodeString days;
    CUnicodeString hours;
    m_daysEdit.GetText(&days);
    m_hoursEdit.GetText(&hours);
    if (days.ToLong() > kMaxDays) {
        m_daysEdit.SetFocus();
        ShowErrorBox(this, CUnicodeString(kTooManyDays));
        return;
    }
    if (hours.ToLong() > kMaxHours) {
        m_hoursEdit.SetFocus();
        ShowErrorBox(this, CUnicodeString(kTooManyHours));
        return;
    }
    // One filled field is enough, and a typed "0" counts as filled: days "0" with empty hours
    // pass.
    if (days.IsEmpty() && hours.IsEmpty()) {
        m_daysEdit.SetFocus();
        ShowErrorBox(this, CUnicodeString(kNoDaysOrHoursMessage));
        return;
    }
    m_days = days;
    m_hours = hours;
    QDialog::accept();
}

void DaysHoursDialog::OnHelp() {
    ShowMessageBox(this, CUnicodeString(kHelpText), CUnicodeString(kHelpCaption),
                   MsgIcon::Information, MsgButtons::Ok);
}

} // namespace velmora
