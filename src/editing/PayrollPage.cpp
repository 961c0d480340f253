#include "PayrollPage.h"

#include "RemarkDialog.h"
#include "data/EmployeeColumns.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "ui_PayrollPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace velmora {

namespace {

namespace id = idc::loonadm;

constexpr char kYes[] = "Ja";
constexpr char kDeviating[] = "Afwijkend namelijk";
constexpr long kDaysPerWeek = 7;
constexpr long kHoursPerWeek = 168;

constexpr char kNoTravelAmount[] = "Geen afwijkende reiskosten gegeven";
constexpr char kNoCarAmount[] = "Geen afwijkende autobedrag gegeven";
constexpr char kTooManyDays[] = "Er zitten maar 7 dagen in de week!";
constexpr char kTooManyHours[] = "Er zitten maar 7*24=168 uren in de week!";

// The page's controls and their columns, in the order of the page.
constexpr PageField kFields[] = {
    {id::Banknummer, "Banknummer"},
    {id::Zw, "ZW"},
    {id::Ww, "WW"},
    {id::Wao, "WAO"},
    {id::Zfw, "ZFW"},
    {id::SalarisFrequentie, "Salaris frequentie"},
    {id::ReiskostenJN, "Reiskosten JN"},
    {id::ReiskostenSoort, "Reiskosten soort"},
    {id::ReiskostenBedrag, "Reiskosten bedrag"},
    {id::Auto, "Auto"},
    {id::AutoSoort, "Auto soort"},
    {id::AutoBedrag, "Auto bedrag"},
    {id::SoortWerknemer, "Soort werknemer"},
    {id::DagenPerWeek, "Dagen per week"},
    {id::UrenPerWeek, "Uren per week"},
    {id::Vergoeding1, "Vergoeding 1"},
    {id::Vergoeding1 + 1, "Vergoeding 1 Opm"},
    {id::Vergoeding2, "Vergoeding 2"},
    {id::Vergoeding2 + 1, "Vergoeding 2 Opm"},
    {id::Vergoeding3, "Vergoeding 3"},
    {id::Vergoeding3 + 1, "Vergoeding 3 Opm"},
    {id::Vergoeding4, "Vergoeding 4"},
    {id::Vergoeding4 + 1, "Vergoeding 4 Opm"},
    {id::Inhoudingen1, "Inhoudingen 1"},
    {id::Inhoudingen1 + 1, "Inhoudingen 1 Opm"},
    {id::Inhoudingen2, "Inhoudingen 2"},
    {id::Inhoudingen2 + 1, "Inhoudingen 2 Opm"},
    {id::Inhoudingen3, "Inhoudingen 3"},
    {id::Inhoudingen3 + 1, "Inhoudingen 3 Opm"},
    {id::Inhoudingen4, "Inhoudingen 4"},
    {id::Inhoudingen4 + 1, "Inhoudingen 4 Opm"},
    {id::Familie, "Werknemer familie"},
    {id::ExEigenaar, "Werknemer exeigenaar"},
    {id::Dga, "Werknemer dga"},
    {id::Oproepkracht, "Werknemer oproepkracht"},
    {id::TweeWerkgevers, "Heffingskorting 2 werkgevers"},
    {id::DeelUitkering, "Heffingskorting deel uitkering"},
};

// The amount fields, normalised when they lose the focus.
constexpr int kAmounts[] = {
    id::ReiskostenBedrag, id::AutoBedrag,   id::Vergoeding1,  id::Vergoeding2,  id::Vergoeding3,
    id::Vergoeding4,      id::Inhoudingen1, id::Inhoudingen2, id::Inhoudingen3, id::Inhoudingen4};

constexpr int kSituations[] = {id::Familie, id::ExEigenaar, id::Dga, id::Oproepkracht};
constexpr int kCorrections[] = {id::TweeWerkgevers, id::DeelUitkering};

// The lists whose choice decides what else can be used, each with the amount it empties when
// it is found without a selection (0: none).
struct DefaultedList {
    int list;
    int emptiedAmount;
};
constexpr DefaultedList kDefaultedLists[] = {
    {id::SoortWerknemer, 0},
    {id::SalarisFrequentie, 0},
    {id::ReiskostenJN, id::ReiskostenBedrag},
    {id::ReiskostenSoort, 0},
    {id::Auto, 0},
    {id::AutoSoort, id::AutoBedrag},
};

bool AnyChecked(const CPageBinding& binding, std::span<const int> ids) {
    for (int box : ids) {
        if (binding.Value(box).StringCompareNoCaseA(kYes) == 0)
            return true;
    }
    return false;
}

} // namespace

PayrollPage::PayrollPage(QWidget* parent)
    : CEditorPage(parent), m_ui(std::make_unique<Ui::PayrollPage>()) {
    LoadTemplate(this, *m_ui, tmpl::WerknemerLoonadm);
    m_binding.Bind(this, kFields);
    m_remarkSummary.Attach(m_ui->IDC_OPMERKINGEN);
    for (int amount : kAmounts)
        NormaliseAmountOnLeave(m_binding.Control(amount), this);
    Connect();
}

PayrollPage::~PayrollPage() = default;

void PayrollPage::Connect() {
    for (int listId : {id::ReiskostenJN, id::ReiskostenSoort, id::Auto, id::AutoSoort}) {
        if (auto* list = qobject_cast<QComboBox*>(m_binding.Control(listId)))
            connect(list, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    }
    for (int box : {id::Familie, id::ExEigenaar, id::Dga, id::Oproepkracht, id::TweeWerkgevers,
                    id::DeelUitkering}) {
        if (auto* check = qobject_cast<QCheckBox*>(m_binding.Control(box)))
            connect(check, &QCheckBox::clicked, this, [this] { Refresh(); });
    }
    // A "Geen" box clears its group; the refresh then checks it again, so it cannot be cleared
    // by clicking it.
    connect(m_ui->IDC_GEEN_SITUATIE, &QCheckBox::clicked, this, [this] {
        ClearBoxes({id::Familie, id::ExEigenaar, id::Dga, id::Oproepkracht});
        Refresh();
    });
    connect(m_ui->IDC_GEEN_CORRECTIE, &QCheckBox::clicked, this, [this] {
        ClearBoxes({id::TweeWerkgevers, id::DeelUitkering});
        Refresh();
    });
    connect(m_ui->IDC_OPMERKINGEN_KNOP, &QPushButton::clicked, this, [this] { OnOpmerkingen(); });
}

void PayrollPage::Open(const EditorInputs& inputs) {
    m_inputs = inputs;
    CUnicodeStringArray names;
    CUnicodeStringArray values;
    m_opened = false; // no refresh while the lists are being loaded
    if (ReadRow(&names, &values)) {
        m_binding.Load(names, values);
        m_remark = RowValue(names, values, col::OpmerkingenLoonadm);
    }
    ShowRemarkSummary();
    m_opened = true;
    Refresh();
}

void PayrollPage::ClearBoxes(std::initializer_list<int> ids) {
    for (int box : ids) {
        if (Button* check = m_binding.Check(box))
            check->SetCheck(false);
    }
}

bool PayrollPage::SelectedIs(int listId, const char* item) const {
    return m_binding.Value(listId).StringCompareNoCaseA(item) == 0;
}

void PayrollPage::Refresh() {
    if (!m_opened || m_refreshing)
        return;
    m_refreshing = true;

    for (const DefaultedList& entry : kDefaultedLists) {
        ComboBox* list = m_binding.List(entry.list);
        const ColumnDef* column = m_binding.Column(entry.list);
        if (!list || list->GetSelection() >= 0 || !column || !column->shownAs)
            continue;
        list->SelectPrefix(CUnicodeString(column->shownAs));
        if (EditBox* amount = m_binding.Edit(entry.emptiedAmount))
            amount->SetText(CUnicodeString());
    }

    m_ui->IDC_GEEN_SITUATIE->setChecked(!AnyChecked(m_binding, kSituations));
    m_ui->IDC_GEEN_CORRECTIE->setChecked(!AnyChecked(m_binding, kCorrections));

    const bool usable = IsEditable() && !m_outOfService;
    m_binding.SetAllUsable(usable);
    m_ui->IDC_GEEN_SITUATIE->setEnabled(usable);
    m_ui->IDC_GEEN_CORRECTIE->setEnabled(usable);
    const bool travel = SelectedIs(id::ReiskostenJN, kYes);
    m_binding.SetUsable(id::ReiskostenSoort, usable && travel);
    m_binding.SetUsable(id::ReiskostenBedrag,
                        usable && travel && SelectedIs(id::ReiskostenSoort, kDeviating));
    const bool car = SelectedIs(id::Auto, kYes);
    m_binding.SetUsable(id::AutoSoort, usable && car);
    m_binding.SetUsable(id::AutoBedrag, usable && car && SelectedIs(id::AutoSoort, kDeviating));
    // The remark's summary only shows; its "&..." is always there to read the remark.
    m_remarkSummary.SetReadOnly(true);
    m_ui->IDC_OPMERKINGEN_KNOP->setEnabled(true);

    m_refreshing = false;
}

void PayrollPage::ShowRemarkSummary() {
    m_remarkSummary.SetText(RemarkSummary(m_remark));
}

void PayrollPage::OnOpmerkingen() {
    RemarkDialog dialog(this);
    dialog.SetRemark(m_remark);
    dialog.SetEditable(IsEditable());
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    m_remark = dialog.Remark();
    ShowRemarkSummary();
}

bool PayrollPage::Refuse(int controlId, const char* message) {
    FocusAtFault(m_binding.Control(controlId)); // also when the page is not the one shown
    ShowErrorBox(this, CUnicodeString(message));
    return false;
}

bool PayrollPage::ValidateAndStore() {
    // The amount field that still has the focus (the page left by Enter or a tab switch) has
    // not been normalised yet: it is, as it would have been on leaving it. Amounts the user
    // did not go through keep their text.
    if (IsEditable()) {
        QWidget* focus = window()->focusWidget();
        for (int amount : kAmounts) {
            auto* edit = qobject_cast<QLineEdit*>(m_binding.Control(amount));
            if (edit && edit == focus && !edit->isReadOnly())
                edit->setText(ToQString(NormaliseAmount(FromQString(edit->text()))));
        }
    }
    if (SelectedIs(id::ReiskostenJN, kYes) && SelectedIs(id::ReiskostenSoort, kDeviating) &&
        m_binding.Value(id::ReiskostenBedrag).IsEmpty())
        return Refuse(id::ReiskostenBedrag, kNoTravelAmount);
    if (SelectedIs(id::Auto, kYes) && SelectedIs(id::AutoSoort, kDeviating) &&
        m_binding.Value(id::AutoBedrag).IsEmpty())
        return Refuse(id::AutoBedrag, kNoCarAmount);
    if (m_binding.Value(id::DagenPerWeek).ToLong() > kDaysPerWeek)
        return Refuse(id::DagenPerWeek, kTooManyDays);
    if (m_binding.Value(id::UrenPerWeek).ToLong() > kHoursPerWeek)
        return Refuse(id::UrenPerWeek, kTooManyHours);

    CUnicodeStringArray names;
    CUnicodeStringArray values;
    if (!ReadRow(&names, &values))
        return false;
    m_binding.Store(names, &values);
    SetRowValue(names, &values, col::OpmerkingenLoonadm, m_remark);
    return WriteRow(values);
}

} // namespace velmora
