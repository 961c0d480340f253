/*
 * Runs the editor page that holds an employee's personal, partner and insurance data. Open loads
 * the row into the bound controls and into a few members that have none, after which Refresh
 * derives what is visible and usable from the mode, the "Uit dienst" box and the marital status.
 * Edits stay in the controls and members until ValidateAndStore gathers them in a working array,
 * checks them in turn and writes the row once the checks have passed. Open has to come before the
 * other calls, because they rely on the inputs it keeps.
 */
#include "GeneralPage.h"

#include "ColumnFit.h"

#include "DaysHoursDialog.h"
#include "EditorDialogs.h"
#include "data/EmployeeColumns.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "ui_GeneralPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <array>
#include <vector>

namespace velmora {

namespace {

// The page's bound controls. Kind, typing limit and items come from the column table.
std::vector<PageField> Fields(const Ui::GeneralPage& ui) {
    // Both buttons of a gender pair name the same column and differ in the value they stand for,
    // "M" or "V".
    return {
        {ui.naamEdit, "Naam"},
        {ui.tussenvoegselEdit, "Tussenvoegsel"},
        {ui.voorlettersEdit, "Voorletters"},
        {ui.voornaamEdit, "Voornaam"},
        {ui.adresEdit, "Adres"},
        {ui.postcodeEdit, "Postcode"},
        {ui.woonplaatsEdit, "Woonplaats"},
        {ui.sofinummerEdit, "Sofi-nummer"},
        {ui.telefoonEdit, "Telefoon"},
        {ui.geboortedatumDate, "Geboortedatum"},
        {ui.manRadio, "Geslacht", "M"},
        {ui.vrouwRadio, "Geslacht", "V"},
        {ui.salarisEdit, "Salaris", nullptr, 0}, // typed freely, normalised on leaving
        {ui.uitDienstCheck, "Uit dienst"},
        {ui.datumUitDienstDate, "Datum uit dienst"},
        {ui.nationaliteitEdit, "Nationaliteit"},
        {ui.functieEdit, "Functie"},
        {ui.datumInDienstDate, "Datum in dienst"},
        {ui.contractCombo, "Contract"},
        {ui.parttimeEdit, "Parttime Percentage"},
        {ui.afdelingEdit, "Afdeling"},
        {ui.personeelsnummerEdit, "Personeelsnummer"},
        {ui.burgelijkeStaatCombo, "Burgelijke staat"},
        {ui.samenwonendSindsDate, "Samenwonend sinds"},
        {ui.naamPartnerEdit, "Naam Partner"},
        {ui.tussenvoegselPartnerEdit, "Tussenvoegsel Partner"},
        {ui.voorlettersPartnerEdit, "Voorletters Partner"},
        {ui.voornaamPartnerEdit, "Voornaam Partner"},
        {ui.geboortedatumPartnerDate, "Geboortedatum partner"},
        {ui.manPartnerRadio, "Geslacht partner", "M"},
        {ui.vrouwPartnerRadio, "Geslacht partner", "V"},
        {ui.pensioenCheck, "Pensioen"},
        {ui.anwHiaatCheck, "ANW-Hiaat"},
        {ui.waoGatCheck, "WAO-Gat"},
        {ui.waoExcedentCheck, "WAO-Excedent"},
        {ui.spaarloonCheck, "Spaarloon"},
        {ui.premiespaarregelingCheck, "Premiespaarregeling"},
        {ui.levensloopCheck, "Levensloop"},
        {ui.ziektekostenCheck, "Ziektekosten"},
        {ui.ongevallenCheck, "Ongevallen"},
    };
}

// Open shows or hides these by the settings. A box added here must also be in Fields, because one
// without a bound column is hidden.
std::array<QCheckBox*, 9> InsuranceBoxes(const Ui::GeneralPage& ui) {
    return {ui.pensioenCheck,    ui.anwHiaatCheck,     ui.waoGatCheck,
            ui.waoExcedentCheck, ui.spaarloonCheck,    ui.premiespaarregelingCheck,
            ui.levensloopCheck,  ui.ziektekostenCheck, ui.ongevallenCheck};
}

// The partner's controls, usable only with a partner.
std::array<QWidget*, 7> PartnerControls(const Ui::GeneralPage& ui) {
    // "Samenwonend sinds" is left out on purpose: it depends on one status, while these apply to
    // every status with a partner.
    return {ui.naamPartnerEdit,     ui.tussenvoegselPartnerEdit, ui.voorlettersPartnerEdit,
            ui.voornaamPartnerEdit, ui.geboortedatumPartnerDate, ui.manPartnerRadio,
            ui.vrouwPartnerRadio};
}

// Marital-status items that the page treats specially.
constexpr char kOngehuwd[] = "Ongehuwd";
// Both words are compared with the combo's value without regard to case.
constexpr char kSamenwonend[] = "Samenwonend";

constexpr char kSalaryHelp[] = "Fulltime bruto maandsalaris\nexclusief vakantietoeslag";
constexpr int kMaxParttime = 100;

} // namespace

// Weights the first eight digits 9 down to 2 and the ninth -1, and accepts a sum divisible by 11.
// For 123456782 that is 9+16+21+24+25+24+21+16-2 = 154 = 14 x 11, so it passes; with a last digit
// of 3 the sum is 153 and it fails. Any length but nine, or any character that is not a digit, is
// refused.
bool PassesElevenTest(const CUnicodeString& sofinummer) {
    const std::u16string_view digits = sofinummer.View();
    if (digits.size() != 9)
        return false;
    long sum = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        const char16_t c = digits[i];
        if (c < u'0' || c > u'9')
            return false;
        const int weight = i < 8 ? static_cast<int>(9 - i) : -1;
        sum += weight * (c - u'0');
    }
    return sum % 11 == 0;
}

GeneralPage::GeneralPage(QWidget* parent)
    : CEditorPage(parent), m_ui(std::make_unique<Ui::GeneralPage>()) {
    m_ui->setupUi(this);
    // Binding needs the controls that setupUi has just created.
    m_allBound = m_binding.Bind(Fields(*m_ui));
    m_childCount.Attach(m_ui->aantalKinderenEdit);
    m_remarkDisplay.Attach(m_ui->opmerkingenEdit);
    m_remarkDisplay.SetLimit(100);
    m_childrenButton.Attach(m_ui->wijzigKindButton);
    m_lastPeriodButton.Attach(m_ui->laatstePeriodeButton);
    m_sindsLabel.Attach(m_ui->sindsLabel);

    // Each pair of gender buttons is a group of its own (the partner's sits inside the page's
    // frame, and Qt's automatic groups would otherwise meet when tabbing).
    for (auto [man, vrouw] : {std::pair{m_ui->manRadio, m_ui->vrouwRadio},
                              std::pair{m_ui->manPartnerRadio, m_ui->vrouwPartnerRadio}}) {
        // The page is the parent and deletes the group.
        auto* group = new QButtonGroup(this);
        group->addButton(man);
        group->addButton(vrouw);
        // One tab stop per pair: the checked button, or the first while neither is.
        auto tabStop = [group] {
            const QList<QAbstractButton*> buttons = group->buttons();
            QAbstractButton* stop = group->checkedButton() ? group->checkedButton() : buttons[0];
            // ClickFocus keeps the other button within reach of the mouse while Tab skips it.
            for (QAbstractButton* button : buttons)
                button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
        };
        connect(group, &QButtonGroup::buttonToggled, this, tabStop);
        // No toggle has been reported yet, so the first tab stop is set by hand.
        tabStop();
    }

    // Digits only where the column holds a number; the postal code in capitals.
    const auto digits = QRegularExpression(QStringLiteral("[0-9]*"));
    // The pattern also matches empty text, so the field can be cleared while typing;
    // ValidateAndStore refuses it if it stays empty.
    m_ui->sofinummerEdit->setValidator(new QRegularExpressionValidator(digits, this));
    m_ui->parttimeEdit->setValidator(new QRegularExpressionValidator(digits, this));
    // textEdited reports typing only, so the setText below does not call this handler again.
    // setText moves the cursor to the end, hence the saved position: without it, a letter typed in
    // the middle would throw the user to the end.
    connect(m_ui->postcodeEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int position = m_ui->postcodeEdit->cursorPosition();
            m_ui->postcodeEdit->setText(upper);
            m_ui->postcodeEdit->setCursorPosition(position);
        }
    });
    NormaliseAmountOnLeave(m_ui->salarisEdit, this);

    connect(m_ui->uitDienstCheck, &QCheckBox::clicked, this, [this] { Refresh(); });
    // This signal is silent when a loaded row leaves the index as it was, so Open still calls
    // Refresh itself.
    connect(m_ui->burgelijkeStaatCombo, &QComboBox::currentIndexChanged, this,
            [this] { Refresh(); });
    connect(m_ui->salarisHelpButton, &QPushButton::clicked, this, [this] { OnSalarisHelp(); });
    connect(m_ui->wijzigKindButton, &QPushButton::clicked, this, [this] { OnWijzigKind(); });
    connect(m_ui->opmerkingenButton, &QPushButton::clicked, this, [this] { OnOpmerkingen(); });
    connect(m_ui->laatstePeriodeButton, &QPushButton::clicked, this,
            [this] { OnLaatstePeriode(); });
}

GeneralPage::~GeneralPage() = default;

void GeneralPage::Open(const EditorInputs& inputs) {
    m_inputs = inputs;
    const CSettingsFile ownSettings = CSettingsFile::ProgramFile(m_inputs.settings);
    const CSettingsFile* settings = &ownSettings;
    for (QCheckBox* box : InsuranceBoxes(*m_ui)) {
        const ColumnDef* column = m_binding.Column(box);
        // Hiding a box does not unbind it.
        box->setVisible(column && InsuranceInUse(*settings, column->name));
    }

    CUnicodeStringArray names;
    CUnicodeStringArray values;
    // If no row can be read, the controls and the three members below keep what they had.
    if (ReadRow(&names, &values)) {
        m_binding.Load(names, values);
        // These values are edited in dialogs of their own, so they are kept here until
        // ValidateAndStore puts them back in the row. The remark's box shows a summary; the full
        // text lives in m_remark.
        m_lastPeriodDays = RowValue(names, values, col::PeriodeDagen);
        m_lastPeriodHours = RowValue(names, values, col::PeriodeUren);
        m_remark = RowValue(names, values, col::Opmerkingen);
    }
    m_remarkDisplay.SetText(RemarkSummary(m_remark));
    if (!m_inputs.editable)
        m_childrenButton.SetText(CUnicodeString("Kinderen"));
    Refresh();
}

// Turning this on unticks "Uit dienst" through Refresh; turning it off again does not bring the
// tick back.
void GeneralPage::SetNewEmployee(bool isNew) {
    m_inputs.newEmployee = isNew;
    Refresh();
}

CUnicodeString GeneralPage::MaritalStatus() const {
    return m_binding.Value(m_ui->burgelijkeStaatCombo);
}

// Works out the page's state afresh, so it can be called after any change. The order counts: the
// new-employee rule may untick the box, m_outOfService is then read from it, and the blanket
// SetAllUsable comes before the exceptions that override it for single controls.
void GeneralPage::Refresh() {
    const bool editable = m_inputs.editable;
    const bool isNew = m_inputs.newEmployee;
    Button* uitDienst = m_binding.Check(m_ui->uitDienstCheck);
    if (!uitDienst)
        return;
    if (isNew)
        uitDienst->SetCheck(false); // a new employee cannot have left
    m_outOfService = !isNew && uitDienst->GetCheck();

    // In change mode with "Uit dienst" ticked, editable is true but usable false: the bound fields
    // lock, except the box itself, so that it can be unticked, and "Datum uit dienst".
    const bool usable = editable && !m_outOfService;
    m_binding.SetAllUsable(usable);
    uitDienst->EnableIf(editable && !isNew);
    m_binding.SetUsable(m_ui->datumUitDienstDate, editable && m_outOfService);
    // Enabled even when nothing may be changed, since OnLaatstePeriode passes the editable flag on
    // to the dialog.
    m_lastPeriodButton.EnableIf(true);
    if (m_inputs.daysHoursFeature && m_outOfService)
        m_lastPeriodButton.Show();
    else
        m_lastPeriodButton.Hide();

    const CUnicodeString status = MaritalStatus();
    const bool samenwonend = status.StringCompareNoCaseA(kSamenwonend) == 0;
    // A status not chosen yet counts as no partner here, unlike in ValidateAndStore, which has
    // refused an empty status before it looks at the partner.
    const bool partner = !status.IsEmpty() && status.StringCompareNoCaseA(kOngehuwd) != 0;
    if (DateControl* sinds = m_binding.Date(m_ui->samenwonendSindsDate)) {
        samenwonend ? sinds->Show() : sinds->Hide();
        samenwonend ? m_sindsLabel.Show() : m_sindsLabel.Hide();
        sinds->EnableIf(samenwonend && usable);
    }
    for (QWidget* control : PartnerControls(*m_ui))
        m_binding.SetUsable(control, partner && usable);

    CUnicodeString count;
    // The count comes from the children table, not from the row's own column, and a missing table
    // counts as 0. ValidateAndStore counts the same way, so the number shown is the number stored.
    count.SetInt(m_inputs.children ? m_inputs.children->GetRowCount() : 0);
    m_childCount.SetText(count);
    // Does not depend on editable: the children can still be opened, and OnWijzigKind passes the
    // flag on.
    m_childrenButton.EnableIf(!m_outOfService);
}

// Returns false so that a check can return it directly and leave ValidateAndStore before WriteRow.
bool GeneralPage::Refuse(QWidget* field, const char* message) {
    FocusAtFault(field);
    ShowErrorBox(this, CUnicodeString(message));
    return false;
}

// Fills `values`, a copy of the row, and stops at the first fault, so the user gets one message at
// a time and the row stays as it was. The checks read the controls; the corrections go into
// `values` and leave the controls alone.
bool GeneralPage::ValidateAndStore() {
    CUnicodeStringArray names;
    CUnicodeStringArray values;
    if (!ReadRow(&names, &values))
        return false;
    // Every bound control into the working copy; the checks below decide whether it is kept.
    if (m_inputs.editable) {
        // Saving can start while the salary still has the focus, before the on-leave handler has
        // run. It must be normalised before Store reads the control.
        if (EditBox* salaris = m_binding.Edit(m_ui->salarisEdit)) {
            CUnicodeString typed;
            salaris->GetText(&typed);
            salaris->SetText(NormaliseAmount(typed));
        }
    }
    m_binding.Store(names, &values);
    auto empty = [this](const QWidget* field) { return m_binding.Value(field).IsEmpty(); };
    auto set = [&](const char* column, const CUnicodeString& value) {
        SetRowValue(names, &values, column, value);
    };

    const bool uitDienst = m_binding.Value(m_ui->uitDienstCheck).StringCompareNoCaseA("Ja") == 0;
    // Has to follow Store, which may have copied a date still standing in the locked control.
    if (!uitDienst)
        set(col::DatumUitDienst, CUnicodeString());

    if (empty(m_ui->naamEdit))
        return Refuse(m_ui->naamEdit, "Geen naam gegeven");
    if (empty(m_ui->voorlettersEdit))
        return Refuse(m_ui->voorlettersEdit, "Geen voorletters gegeven");
    if (empty(m_ui->adresEdit))
        return Refuse(m_ui->adresEdit, "Geen adres gegeven");
    if (empty(m_ui->postcodeEdit))
        return Refuse(m_ui->postcodeEdit, "Geen postcode gegeven");
    if (empty(m_ui->woonplaatsEdit))
        return Refuse(m_ui->woonplaatsEdit, "Geen woonplaats gegeven");
    if (empty(m_ui->sofinummerEdit))
        return Refuse(m_ui->sofinummerEdit, "Geen sofinummer gegeven");
    if (!PassesElevenTest(m_binding.Value(m_ui->sofinummerEdit)))
        return Refuse(m_ui->sofinummerEdit, "Ongeldig sofinummer gegeven");
    if (empty(m_ui->manRadio))
        return Refuse(m_ui->manRadio, "Geen geslacht gegeven");
    if (empty(m_ui->geboortedatumDate))
        return Refuse(m_ui->geboortedatumDate, "Geen geboortedatum gegeven");
    if (empty(m_ui->salarisEdit))
        return Refuse(m_ui->salarisEdit, "Geen salaris gegeven");
    // Typing is not held to the column's width here, so the length is checked on the normalised
    // amount.
    if (const ColumnDef* salaris = m_binding.Column(m_ui->salarisEdit);
        salaris && !FitsColumn(m_binding.Value(m_ui->salarisEdit), salaris)) {
        FocusAtFault(m_ui->salarisEdit);
        ShowErrorBox(this, TooLongMessage("Salaris", *salaris));
        return false;
    }
    if (empty(m_ui->contractCombo))
        return Refuse(m_ui->contractCombo, "Geen contract soort geselecteerd");
    if (empty(m_ui->parttimeEdit))
        return Refuse(m_ui->parttimeEdit, "Geen parttime percentage gegeven");
    // 100 passes, 101 is refused.
    if (LeadingLong(m_binding.Value(m_ui->parttimeEdit).View()) > kMaxParttime)
        return Refuse(m_ui->parttimeEdit, "Parttime percentage kan niet groter zijn dan 100");
    if (empty(m_ui->burgelijkeStaatCombo))
        return Refuse(m_ui->burgelijkeStaatCombo, "Geen burgelijke staat geselecteerd");

    const CUnicodeString status = MaritalStatus();
    if (status.StringCompareNoCaseA(kSamenwonend) == 0) {
        if (empty(m_ui->samenwonendSindsDate))
            return Refuse(m_ui->samenwonendSindsDate, "Geen datum gegeven");
    } else {
        set("Samenwonend sinds", CUnicodeString());
    }
    // The status cannot be empty at this point, so the else branch means a partner. "Samenwonend"
    // therefore needs both its date and the partner's details.
    if (status.StringCompareNoCaseA(kOngehuwd) == 0) {
        // Store has copied whatever the locked partner controls still hold, so their columns are
        // emptied. The gender column comes up twice, once per button, which makes no difference.
        for (QWidget* control : PartnerControls(*m_ui)) {
            if (const ColumnDef* column = m_binding.Column(control))
                set(column->name, CUnicodeString());
        }
    } else {
        if (empty(m_ui->naamPartnerEdit))
            return Refuse(m_ui->naamPartnerEdit, "Geen partnernaam gegeven");
        if (empty(m_ui->voorlettersPartnerEdit))
            return Refuse(m_ui->voorlettersPartnerEdit, "Geen partner voorletters gegeven");
        if (empty(m_ui->geboortedatumPartnerDate))
            return Refuse(m_ui->geboortedatumPartnerDate, "Geen geboortedatum partner gegeven");
        if (empty(m_ui->manPartnerRadio))
            return Refuse(m_ui->manPartnerRadio, "Geen geslacht gegeven van partner");
    }

    CUnicodeString count;
    count.SetInt(m_inputs.children ? m_inputs.children->GetRowCount() : 0);
    set(col::AantalKinderen, count);

    if (empty(m_ui->nationaliteitEdit))
        return Refuse(m_ui->nationaliteitEdit, "Geen nationaliteit gegeven");

    // Either days or hours will do. The dialog opens at once, but the save still fails even if it
    // is filled in, so the user has to save again.
    if (uitDienst && m_inputs.daysHoursFeature && m_lastPeriodDays.IsEmpty() &&
        m_lastPeriodHours.IsEmpty()) {
        ShowErrorBox(this, CUnicodeString(kNoDaysOrHoursMessage));
        OnLaatstePeriode();
        return false;
    }
    set(col::PeriodeDagen, m_lastPeriodDays);
    set(col::PeriodeUren, m_lastPeriodHours);
    set(col::Opmerkingen, m_remark);
    // The row changes only here, after every check.
    return WriteRow(values);
}

void GeneralPage::OnSalarisHelp() {
    ShowMessageBox(this, CUnicodeString(kSalaryHelp), CUnicodeString("Salaris"),
                   MsgIcon::Information, MsgButtons::Ok);
}

// The editor may add or remove children, so Refresh counts them again.
void GeneralPage::OnWijzigKind() {
    if (m_inputs.children)
        EditChildren(this, m_inputs.children, m_inputs.employeeNumber, m_inputs.editable);
    Refresh();
}

void GeneralPage::OnOpmerkingen() {
    if (EditRemark(this, &m_remark, m_inputs.editable))
        m_remarkDisplay.SetText(RemarkSummary(m_remark));
}

// The dialog gets the members themselves; what it leaves there reaches the row at the next
// ValidateAndStore.
void GeneralPage::OnLaatstePeriode() {
    EditDaysHours(this, CUnicodeString(kLastPeriodLabel), &m_lastPeriodDays, &m_lastPeriodHours,
                  m_inputs.editable);
}

} // namespace velmora
