#include "GeneralPage.h"

#include "ColumnFit.h"

#include "DaysHoursDialog.h"
#include "EditorDialogs.h"
#include "data/EmployeeColumns.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "ui_GeneralPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace velmora {

namespace {

namespace id = idc::algemeen;

// The page's bound controls. Kind, typing limit and items come from the column table.
constexpr PageField kFields[] = {
    {id::Naam, "Naam"},
    {id::Tussenvoegsel, "Tussenvoegsel"},
    {id::Voorletters, "Voorletters"},
    {id::Voornaam, "Voornaam"},
    {id::Adres, "Adres"},
    {id::Postcode, "Postcode"},
    {id::Woonplaats, "Woonplaats"},
    {id::SofiNummer, "Sofi-nummer"},
    {id::Telefoon, "Telefoon"},
    {id::Geboortedatum, "Geboortedatum"},
    {id::Man, "Geslacht", "M"},
    {id::Vrouw, "Geslacht", "V"},
    {id::Salaris, "Salaris", nullptr, 0}, // typed freely, normalised on leaving
    {id::UitDienst, "Uit dienst"},
    {id::DatumUitDienst, "Datum uit dienst"},
    {id::Nationaliteit, "Nationaliteit"},
    {id::Functie, "Functie"},
    {id::DatumInDienst, "Datum in dienst"},
    {id::Contract, "Contract"},
    {id::Parttime, "Parttime Percentage"},
    {id::Afdeling, "Afdeling"},
    {id::Personeelsnummer, "Personeelsnummer"},
    {id::BurgelijkeStaat, "Burgelijke staat"},
    {id::SamenwonendSinds, "Samenwonend sinds"},
    {id::NaamPartner, "Naam Partner"},
    {id::TussenvoegselPartner, "Tussenvoegsel Partner"},
    {id::VoorlettersPartner, "Voorletters Partner"},
    {id::VoornaamPartner, "Voornaam Partner"},
    {id::GeboortedatumPartner, "Geboortedatum partner"},
    {id::ManPartner, "Geslacht partner", "M"},
    {id::VrouwPartner, "Geslacht partner", "V"},
    {id::Pensioen, "Pensioen"},
    {id::AnwHiaat, "ANW-Hiaat"},
    {id::WaoGat, "WAO-Gat"},
    {id::WaoExcedent, "WAO-Excedent"},
    {id::Spaarloon, "Spaarloon"},
    {id::Premiespaarregeling, "Premiespaarregeling"},
    {id::Levensloop, "Levensloop"},
    {id::Ziektekosten, "Ziektekosten"},
    {id::Ongevallen, "Ongevallen"},
};

constexpr int kInsuranceBoxes[] = {id::Pensioen,    id::AnwHiaat,     id::WaoGat,
                                   id::WaoExcedent, id::Spaarloon,    id::Premiespaarregeling,
                                   id::Levensloop,  id::Ziektekosten, id::Ongevallen};

// The partner's controls, usable only with a partner.
constexpr int kPartnerControls[] = {
    id::NaamPartner,          id::TussenvoegselPartner, id::VoorlettersPartner, id::VoornaamPartner,
    id::GeboortedatumPartner, id::ManPartner,           id::VrouwPartner};

// Marital-status items that the page treats specially.
constexpr char kOngehuwd[] = "Ongehuwd";
constexpr char kSamenwonend[] = "Samenwonend";

constexpr char kSalaryHelp[] = "Fulltime bruto maandsalaris\nexclusief vakantietoeslag";
constexpr int kMaxParttime = 100;

} // namespace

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
    LoadTemplate(this, *m_ui, tmpl::WerknemerAlgemeen);
    m_allBound = m_binding.Bind(this, kFields);
    m_childCount.Attach(m_ui->IDC_AANTAL_KINDEREN);
    m_remarkDisplay.Attach(m_ui->IDC_OPMERKINGEN);
    m_remarkDisplay.SetLimit(100);
    m_childrenButton.Attach(m_ui->IDC_WIJZIG_KIND);
    m_lastPeriodButton.Attach(m_ui->IDC_LAATSTE_PERIODE);
    m_sindsLabel.Attach(m_ui->IDC_SINDS_LABEL);

    // Each pair of gender buttons is a group of its own (the partner's sits inside the page's
    // frame, and Qt's automatic groups would otherwise meet when tabbing).
    for (auto [man, vrouw] : {std::pair{m_ui->IDC_MAN, m_ui->IDC_VROUW},
                              std::pair{m_ui->IDC_MAN_PARTNER, m_ui->IDC_VROUW_PARTNER}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(man);
        group->addButton(vrouw);
        // One tab stop per pair: the checked button, or the first while neither is.
        auto tabStop = [group] {
            const QList<QAbstractButton*> buttons = group->buttons();
            QAbstractButton* stop = group->checkedButton() ? group->checkedButton() : buttons[0];
            for (QAbstractButton* button : buttons)
                button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
        };
        connect(group, &QButtonGroup::buttonToggled, this, tabStop);
        tabStop();
    }

    // Digits only where the column holds a number; the postal code in capitals.
    const auto digits = QRegularExpression(QStringLiteral("[0-9]*"));
    m_ui->IDC_SOFINUMMER->setValidator(new QRegularExpressionValidator(digits, this));
    m_ui->IDC_PARTTIME->setValidator(new QRegularExpressionValidator(digits, this));
    connect(m_ui->IDC_POSTCODE, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int position = m_ui->IDC_POSTCODE->cursorPosition();
            m_ui->IDC_POSTCODE->setText(upper);
            m_ui->IDC_POSTCODE->setCursorPosition(position);
        }
    });
    NormaliseAmountOnLeave(m_ui->IDC_SALARIS, this);

    connect(m_ui->IDC_UIT_DIENST, &QCheckBox::clicked, this, [this] { Refresh(); });
    connect(m_ui->IDC_BURGELIJKE_STAAT, &QComboBox::currentIndexChanged, this,
            [this] { Refresh(); });
    connect(m_ui->IDC_SALARIS_HELP, &QPushButton::clicked, this, [this] { OnSalarisHelp(); });
    connect(m_ui->IDC_WIJZIG_KIND, &QPushButton::clicked, this, [this] { OnWijzigKind(); });
    connect(m_ui->IDC_OPMERKINGEN_KNOP, &QPushButton::clicked, this, [this] { OnOpmerkingen(); });
    connect(m_ui->IDC_LAATSTE_PERIODE, &QPushButton::clicked, this, [this] { OnLaatstePeriode(); });
}

GeneralPage::~GeneralPage() = default;

void GeneralPage::Open(const EditorInputs& inputs) {
    m_inputs = inputs;
    const CSettingsFile ownSettings = CSettingsFile::ProgramFile(m_inputs.settings);
    const CSettingsFile* settings = &ownSettings;
    for (int box : kInsuranceBoxes) {
        const ColumnDef* column = m_binding.Column(box);
        if (QWidget* control = m_binding.Control(box))
            control->setVisible(column && InsuranceInUse(*settings, column->name));
    }

    CUnicodeStringArray names;
    CUnicodeStringArray values;
    if (ReadRow(&names, &values)) {
        m_binding.Load(names, values);
        m_lastPeriodDays = RowValue(names, values, col::PeriodeDagen);
        m_lastPeriodHours = RowValue(names, values, col::PeriodeUren);
        m_remark = RowValue(names, values, col::Opmerkingen);
    }
    m_remarkDisplay.SetText(RemarkSummary(m_remark));
    if (!m_inputs.editable)
        m_childrenButton.SetText(CUnicodeString("Kinderen"));
    Refresh();
}

void GeneralPage::SetNewEmployee(bool isNew) {
    m_inputs.newEmployee = isNew;
    Refresh();
}

CUnicodeString GeneralPage::MaritalStatus() const {
    return m_binding.Value(id::BurgelijkeStaat);
}

void GeneralPage::Refresh() {
    const bool editable = m_inputs.editable;
    const bool isNew = m_inputs.newEmployee;
    Button* uitDienst = m_binding.Check(id::UitDienst);
    if (!uitDienst)
        return;
    if (isNew)
        uitDienst->SetCheck(false); // a new employee cannot have left
    m_outOfService = !isNew && uitDienst->GetCheck();

    const bool usable = editable && !m_outOfService;
    m_binding.SetAllUsable(usable);
    uitDienst->EnableIf(editable && !isNew);
    m_binding.SetUsable(id::DatumUitDienst, editable && m_outOfService);
    m_lastPeriodButton.EnableIf(true);
    if (m_inputs.daysHoursFeature && m_outOfService)
        m_lastPeriodButton.Show();
    else
        m_lastPeriodButton.Hide();

    const CUnicodeString status = MaritalStatus();
    const bool samenwonend = status.StringCompareNoCaseA(kSamenwonend) == 0;
    const bool partner = !status.IsEmpty() && status.StringCompareNoCaseA(kOngehuwd) != 0;
    if (DateControl* sinds = m_binding.Date(id::SamenwonendSinds)) {
        samenwonend ? sinds->Show() : sinds->Hide();
        samenwonend ? m_sindsLabel.Show() : m_sindsLabel.Hide();
        sinds->EnableIf(samenwonend && usable);
    }
    for (int control : kPartnerControls)
        m_binding.SetUsable(control, partner && usable);

    CUnicodeString count;
    count.SetInt(m_inputs.children ? m_inputs.children->GetRowCount() : 0);
    m_childCount.SetText(count);
    m_childrenButton.EnableIf(!m_outOfService);
}

bool GeneralPage::Refuse(int controlId, const char* message) {
    FocusAtFault(m_binding.Control(controlId));
    ShowErrorBox(this, CUnicodeString(message));
    return false;
}

bool GeneralPage::ValidateAndStore() {
    CUnicodeStringArray names;
    CUnicodeStringArray values;
    if (!ReadRow(&names, &values))
        return false;
    // Every bound control into the working copy; the checks below decide whether it is kept.
    if (m_inputs.editable) {
        if (EditBox* salaris = m_binding.Edit(id::Salaris)) {
            CUnicodeString typed;
            salaris->GetText(&typed);
            salaris->SetText(NormaliseAmount(typed));
        }
    }
    m_binding.Store(names, &values);
    auto empty = [this](int controlId) { return m_binding.Value(controlId).IsEmpty(); };
    auto set = [&](const char* column, const CUnicodeString& value) {
        SetRowValue(names, &values, column, value);
    };

    const bool uitDienst = m_binding.Value(id::UitDienst).StringCompareNoCaseA("Ja") == 0;
    if (!uitDienst)
        set(col::DatumUitDienst, CUnicodeString());

    if (empty(id::Naam))
        return Refuse(id::Naam, "Geen naam gegeven");
    if (empty(id::Voorletters))
        return Refuse(id::Voorletters, "Geen voorletters gegeven");
    if (empty(id::Adres))
        return Refuse(id::Adres, "Geen adres gegeven");
    if (empty(id::Postcode))
        return Refuse(id::Postcode, "Geen postcode gegeven");
    if (empty(id::Woonplaats))
        return Refuse(id::Woonplaats, "Geen woonplaats gegeven");
    if (empty(id::SofiNummer))
        return Refuse(id::SofiNummer, "Geen sofinummer gegeven");
    if (!PassesElevenTest(m_binding.Value(id::SofiNummer)))
        return Refuse(id::SofiNummer, "Ongeldig sofinummer gegeven");
    if (empty(id::Man))
        return Refuse(id::Man, "Geen geslacht gegeven");
    if (empty(id::Geboortedatum))
        return Refuse(id::Geboortedatum, "Geen geboortedatum gegeven");
    if (empty(id::Salaris))
        return Refuse(id::Salaris, "Geen salaris gegeven");
    if (const ColumnDef* salaris = m_binding.Column(id::Salaris);
        salaris && !FitsColumn(m_binding.Value(id::Salaris), salaris)) {
        FocusAtFault(m_binding.Control(id::Salaris));
        ShowErrorBox(this, TooLongMessage("Salaris", *salaris));
        return false;
    }
    if (empty(id::Contract))
        return Refuse(id::Contract, "Geen contract soort geselecteerd");
    if (empty(id::Parttime))
        return Refuse(id::Parttime, "Geen parttime percentage gegeven");
    if (LeadingLong(m_binding.Value(id::Parttime).View()) > kMaxParttime)
        return Refuse(id::Parttime, "Parttime percentage kan niet groter zijn dan 100");
    if (empty(id::BurgelijkeStaat))
        return Refuse(id::BurgelijkeStaat, "Geen burgelijke staat geselecteerd");

    const CUnicodeString status = MaritalStatus();
    if (status.StringCompareNoCaseA(kSamenwonend) == 0) {
        if (empty(id::SamenwonendSinds))
            return Refuse(id::SamenwonendSinds, "Geen datum gegeven");
    } else {
        set("Samenwonend sinds", CUnicodeString());
    }
    if (status.StringCompareNoCaseA(kOngehuwd) == 0) {
        for (int control : kPartnerControls) {
            if (const ColumnDef* column = m_binding.Column(control))
                set(column->name, CUnicodeString());
        }
    } else {
        if (empty(id::NaamPartner))
            return Refuse(id::NaamPartner, "Geen partnernaam gegeven");
        if (empty(id::VoorlettersPartner))
            return Refuse(id::VoorlettersPartner, "Geen partner voorletters gegeven");
        if (empty(id::GeboortedatumPartner))
            return Refuse(id::GeboortedatumPartner, "Geen geboortedatum partner gegeven");
        if (empty(id::ManPartner))
            return Refuse(id::ManPartner, "Geen geslacht gegeven van partner");
    }

    CUnicodeString count;
    count.SetInt(m_inputs.children ? m_inputs.children->GetRowCount() : 0);
    set(col::AantalKinderen, count);

    if (empty(id::Nationaliteit))
        return Refuse(id::Nationaliteit, "Geen nationaliteit gegeven");

    if (uitDienst && m_inputs.daysHoursFeature && m_lastPeriodDays.IsEmpty() &&
        m_lastPeriodHours.IsEmpty()) {
        ShowErrorBox(this, CUnicodeString(kNoDaysOrHoursMessage));
        OnLaatstePeriode();
        return false;
    }
    set(col::PeriodeDagen, m_lastPeriodDays);
    set(col::PeriodeUren, m_lastPeriodHours);
    set(col::Opmerkingen, m_remark);
    return WriteRow(values);
}

void GeneralPage::OnSalarisHelp() {
    ShowMessageBox(this, CUnicodeString(kSalaryHelp), CUnicodeString("Salaris"),
                   MsgIcon::Information, MsgButtons::Ok);
}

void GeneralPage::OnWijzigKind() {
    if (m_inputs.children)
        EditChildren(this, m_inputs.children, m_inputs.employeeNumber, m_inputs.editable);
    Refresh();
}

void GeneralPage::OnOpmerkingen() {
    if (EditRemark(this, &m_remark, m_inputs.editable))
        m_remarkDisplay.SetText(RemarkSummary(m_remark));
}

void GeneralPage::OnLaatstePeriode() {
    EditDaysHours(this, CUnicodeString(kLastPeriodLabel), &m_lastPeriodDays, &m_lastPeriodHours,
                  m_inputs.editable);
}

} // namespace velmora
