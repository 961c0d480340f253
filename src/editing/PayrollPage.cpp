/*
 * Runs the payroll tab: a table of controls and columns lets CPageBinding carry nearly all values,
 * while the remark is kept apart in m_remark and shown only as a summary. Open fills the page from
 * the row with refreshing held off, then refreshes once. After that, a change in the travel or car
 * lists or a click on a situation or correction box leads back to Refresh, which fills in defaults
 * and works out what can be used. ValidateAndStore reads the values back, stops at the first
 * failed check and writes the row last.
 */
#include "PayrollPage.h"

#include "RemarkDialog.h"
#include "data/EmployeeColumns.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "ui_PayrollPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <vector>

namespace velmora {

namespace {

// Serves both as the list item that opens the travel and car fields and as the text the binding
// gives for a checked box.
constexpr char kYes[] = "Ja";
// Has to equal the whole text of the list item, apart from case; if the item in the column table
// changes, the amounts stay locked until this follows.
constexpr char kDeviating[] = "Afwijkend namelijk";
constexpr long kDaysPerWeek = 7;
constexpr long kHoursPerWeek = 168;

constexpr char kNoTravelAmount[] = "Geen afwijkende reiskosten gegeven";
constexpr char kNoCarAmount[] = "Geen afwijkende autobedrag gegeven";
constexpr char kTooManyDays[] = "Er zitten maar 7 dagen in de week!";
constexpr char kTooManyHours[] = "Er zitten maar 7*24=168 uren in de week!";

// The page's controls and their columns, in the order of the page.
std::vector<PageField> Fields(const Ui::PayrollPage& ui) {
    // The two "Geen" boxes and the remark are left out on purpose of this table: the boxes are
    // derived in Refresh and the remark is stored separately by ValidateAndStore.
    return {
        {ui.banknummerEdit, "Banknummer"},
        {ui.zwCheck, "ZW"},
        {ui.wwCheck, "WW"},
        {ui.waoCheck, "WAO"},
        {ui.zfwCheck, "ZFW"},
        {ui.salarisFrequentieCombo, "Salaris frequentie"},
        {ui.reiskostenCombo, "Reiskosten JN"},
        {ui.reiskostenSoortCombo, "Reiskosten soort"},
        {ui.reiskostenBedragEdit, "Reiskosten bedrag"},
        {ui.autoCombo, "Auto"},
        {ui.autoSoortCombo, "Auto soort"},
        {ui.autoBedragEdit, "Auto bedrag"},
        {ui.soortWerknemerCombo, "Soort werknemer"},
        {ui.dagenPerWeekEdit, "Dagen per week"},
        {ui.urenPerWeekEdit, "Uren per week"},
        {ui.vergoeding1Edit, "Vergoeding 1"},
        {ui.vergoeding1OpmEdit, "Vergoeding 1 Opm"},
        {ui.vergoeding2Edit, "Vergoeding 2"},
        {ui.vergoeding2OpmEdit, "Vergoeding 2 Opm"},
        {ui.vergoeding3Edit, "Vergoeding 3"},
        {ui.vergoeding3OpmEdit, "Vergoeding 3 Opm"},
        {ui.vergoeding4Edit, "Vergoeding 4"},
        {ui.vergoeding4OpmEdit, "Vergoeding 4 Opm"},
        {ui.inhouding1Edit, "Inhoudingen 1"},
        {ui.inhouding1OpmEdit, "Inhoudingen 1 Opm"},
        {ui.inhouding2Edit, "Inhoudingen 2"},
        {ui.inhouding2OpmEdit, "Inhoudingen 2 Opm"},
        {ui.inhouding3Edit, "Inhoudingen 3"},
        {ui.inhouding3OpmEdit, "Inhoudingen 3 Opm"},
        {ui.inhouding4Edit, "Inhoudingen 4"},
        {ui.inhouding4OpmEdit, "Inhoudingen 4 Opm"},
        {ui.familieCheck, "Werknemer familie"},
        {ui.exEigenaarCheck, "Werknemer exeigenaar"},
        {ui.dgaCheck, "Werknemer dga"},
        {ui.oproepkrachtCheck, "Werknemer oproepkracht"},
        {ui.tweedeWerkgeverCheck, "Heffingskorting 2 werkgevers"},
        {ui.deelUitkeringCheck, "Heffingskorting deel uitkering"},
    };
}

// The amount fields, normalised when they lose the focus.
std::array<QLineEdit*, 10> Amounts(const Ui::PayrollPage& ui) {
    return {ui.reiskostenBedragEdit, ui.autoBedragEdit,  ui.vergoeding1Edit, ui.vergoeding2Edit,
            ui.vergoeding3Edit,      ui.vergoeding4Edit, ui.inhouding1Edit,  ui.inhouding2Edit,
            ui.inhouding3Edit,       ui.inhouding4Edit};
}

// The boxes that "Geen" stands against: it is checked exactly when none of these is.
std::array<QCheckBox*, 4> Situations(const Ui::PayrollPage& ui) {
    return {ui.familieCheck, ui.exEigenaarCheck, ui.dgaCheck, ui.oproepkrachtCheck};
}
std::array<QCheckBox*, 2> Corrections(const Ui::PayrollPage& ui) {
    return {ui.tweedeWerkgeverCheck, ui.deelUitkeringCheck};
}

// The lists whose choice decides what else can be used, each with the amount it empties when
// it is found without a selection (null: none).
struct DefaultedList {
    QComboBox* list;
    QLineEdit* emptiedAmount;
};
// Travel empties its amount when the yes/no list gets its default, the car when its kind list
// does.
std::array<DefaultedList, 6> DefaultedLists(const Ui::PayrollPage& ui) {
    return {{
        {ui.soortWerknemerCombo, nullptr},
        {ui.salarisFrequentieCombo, nullptr},
        {ui.reiskostenCombo, ui.reiskostenBedragEdit},
        {ui.reiskostenSoortCombo, nullptr},
        {ui.autoCombo, nullptr},
        {ui.autoSoortCombo, ui.autoBedragEdit},
    }};
}

// Asks the binding rather than the box, so a box that is not bound counts as unchecked.
bool AnyChecked(const CPageBinding& binding, std::span<QCheckBox* const> boxes) {
    for (const QCheckBox* box : boxes) {
        if (binding.Value(box).StringCompareNoCaseA(kYes) == 0)
            return true;
    }
    return false;
}

} // namespace

PayrollPage::PayrollPage(QWidget* parent)
    : CEditorPage(parent), m_ui(std::make_unique<Ui::PayrollPage>()) {
    // Creates the controls, so it must come before the binding, the summary and the signals, which
    // all take their addresses.
    m_ui->setupUi(this);
    m_binding.Bind(Fields(*m_ui));
    m_remarkSummary.Attach(m_ui->opmerkingenEdit);
    for (QLineEdit* amount : Amounts(*m_ui))
        NormaliseAmountOnLeave(amount, this);
    Connect();
}

PayrollPage::~PayrollPage() = default;

void PayrollPage::Connect() {
    // currentIndexChanged also fires when the program changes a list, which is why Refresh guards
    // against being entered again. The boxes use clicked, which setChecked does not fire, so
    // Refresh can set the "Geen" boxes without coming back here.
    for (QComboBox* list :
         {m_ui->reiskostenCombo, m_ui->reiskostenSoortCombo, m_ui->autoCombo, m_ui->autoSoortCombo})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    for (QCheckBox* box :
         {m_ui->familieCheck, m_ui->exEigenaarCheck, m_ui->dgaCheck, m_ui->oproepkrachtCheck,
          m_ui->tweedeWerkgeverCheck, m_ui->deelUitkeringCheck})
        connect(box, &QCheckBox::clicked, this, [this] { Refresh(); });
    // A "Geen" box clears its group; the refresh then checks it again, so it cannot be cleared
    // by clicking it.
    connect(m_ui->geenSituatieCheck, &QCheckBox::clicked, this, [this] {
        ClearBoxes(Situations(*m_ui));
        Refresh();
    });
    connect(m_ui->geenCorrectieCheck, &QCheckBox::clicked, this, [this] {
        ClearBoxes(Corrections(*m_ui));
        Refresh();
    });
    connect(m_ui->opmerkingenButton, &QPushButton::clicked, this, [this] { OnOpmerkingen(); });
}

void PayrollPage::Open(const EditorInputs& inputs) {
    m_inputs = inputs;
    CUnicodeStringArray names;
    CUnicodeStringArray values;
    m_opened = false; // no refresh while the lists are being loaded
    // When the row cannot be read, the controls and m_remark keep what they held, and the page is
    // refreshed all the same.
    if (ReadRow(&names, &values)) {
        m_binding.Load(names, values);
        m_remark = RowValue(names, values, col::OpmerkingenLoonadm);
    }
    ShowRemarkSummary();
    m_opened = true;
    Refresh();
}

void PayrollPage::ClearBoxes(std::span<QCheckBox* const> boxes) {
    for (const QCheckBox* box : boxes) {
        if (Button* check = m_binding.Check(box))
            check->SetCheck(false);
    }
}

// A list without a selection has the empty value and so matches neither "Ja" nor the deviating
// kind.
bool PayrollPage::SelectedIs(const QComboBox* list, const char* item) const {
    return m_binding.Value(list).StringCompareNoCaseA(item) == 0;
}

void PayrollPage::Refresh() {
    if (!m_opened || m_refreshing)
        return;
    // Selecting a default below signals a change and calls Refresh again; this flag makes that
    // inner call return at once, so the rest runs once, with all defaults in place.
    m_refreshing = true;

    // Defaults come first because the rules further down read the selected items. A list that
    // already has a selection keeps it, and a column without a default text is passed over.
    for (const DefaultedList& entry : DefaultedLists(*m_ui)) {
        ComboBox* list = m_binding.List(entry.list);
        const ColumnDef* column = m_binding.Column(entry.list);
        if (!list || list->GetSelection() >= 0 || !column || !column->shownAs)
            continue;
        list->SelectPrefix(CUnicodeString(column->shownAs));
        if (EditBox* amount = entry.emptiedAmount ? m_binding.Edit(entry.emptiedAmount) : nullptr)
            amount->SetText(CUnicodeString());
    }

    // Derived anew each time and not stored: checking "Werknemer dga" clears the situation box,
    // and unchecking the last of the four brings it back.
    m_ui->geenSituatieCheck->setChecked(!AnyChecked(m_binding, Situations(*m_ui)));
    m_ui->geenCorrectieCheck->setChecked(!AnyChecked(m_binding, Corrections(*m_ui)));

    const bool usable = IsEditable() && !m_outOfService;
    // The broad setting goes first and the four dependent controls are narrowed after it; the
    // other way round, this call would open them again.
    m_binding.SetAllUsable(usable);
    m_ui->geenSituatieCheck->setEnabled(usable);
    m_ui->geenCorrectieCheck->setEnabled(usable);
    // With travel on "Ja" and an ordinary kind, the kind list can be used and the amount is
    // read-only. The amount opens only with "Afwijkend namelijk", and on "Nee" both are closed
    // whatever the kind list still shows.
    const bool travel = SelectedIs(m_ui->reiskostenCombo, kYes);
    m_binding.SetUsable(m_ui->reiskostenSoortCombo, usable && travel);
    m_binding.SetUsable(m_ui->reiskostenBedragEdit,
                        usable && travel && SelectedIs(m_ui->reiskostenSoortCombo, kDeviating));
    const bool car = SelectedIs(m_ui->autoCombo, kYes);
    m_binding.SetUsable(m_ui->autoSoortCombo, usable && car);
    m_binding.SetUsable(m_ui->autoBedragEdit,
                        usable && car && SelectedIs(m_ui->autoSoortCombo, kDeviating));
    // The remark's summary only shows; its "&..." is always there to read the remark.
    m_remarkSummary.SetReadOnly(true);
    m_ui->opmerkingenButton->setEnabled(true);

    m_refreshing = false;
}

void PayrollPage::ShowRemarkSummary() {
    m_remarkSummary.SetText(RemarkSummary(m_remark));
}

void PayrollPage::OnOpmerkingen() {
    RemarkDialog dialog(this);
    dialog.SetRemark(m_remark);
    dialog.SetEditable(IsEditable());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new text lives only in m_remark until ValidateAndStore writes it to the row; cancelling
    // the window leaves both the remark and its summary as they were.
    m_remark = dialog.Remark();
    ShowRemarkSummary();
}

// Always answers false, so that a check can show its message and leave in one return statement.
bool PayrollPage::Refuse(QWidget* field, const char* message) {
    FocusAtFault(field); // also when the page is not the one shown
    ShowErrorBox(this, CUnicodeString(message));
    return false;
}

bool PayrollPage::ValidateAndStore() {
    // The amount field that still has the focus (the page left by Enter or a tab switch) has
    // not been normalised yet: it is, as it would have been on leaving it. Amounts the user
    // did not go through keep their text.
    if (IsEditable()) {
        // Asks the window, not the application, for its focus widget, so the field is found even
        // when the window is not the active one.
        QWidget* focus = window()->focusWidget();
        for (QLineEdit* edit : Amounts(*m_ui)) {
            if (edit == focus && !edit->isReadOnly())
                edit->setText(ToQString(NormaliseAmount(FromQString(edit->text()))));
        }
    }
    // The amount is required only when both lists call for it: "Ja" with "Afwijkend namelijk" and
    // an empty amount is refused, while with "Nee" an empty amount passes.
    if (SelectedIs(m_ui->reiskostenCombo, kYes) &&
        SelectedIs(m_ui->reiskostenSoortCombo, kDeviating) &&
        m_binding.Value(m_ui->reiskostenBedragEdit).IsEmpty())
        return Refuse(m_ui->reiskostenBedragEdit, kNoTravelAmount);
    if (SelectedIs(m_ui->autoCombo, kYes) && SelectedIs(m_ui->autoSoortCombo, kDeviating) &&
        m_binding.Value(m_ui->autoBedragEdit).IsEmpty())
        return Refuse(m_ui->autoBedragEdit, kNoCarAmount);
    // The limits themselves are allowed: 7 days and 168 hours pass, 8 days or 169 hours are
    // refused.
    if (m_binding.Value(m_ui->dagenPerWeekEdit).ToLong() > kDaysPerWeek)
        return Refuse(m_ui->dagenPerWeekEdit, kTooManyDays);
    if (m_binding.Value(m_ui->urenPerWeekEdit).ToLong() > kHoursPerWeek)
        return Refuse(m_ui->urenPerWeekEdit, kTooManyHours);

    CUnicodeStringArray names;
    CUnicodeStringArray values;
    // The row is read afresh and only this page's columns are replaced, so columns without a
    // control here keep their values. A failed read ends in false without a message from this
    // method.
    if (!ReadRow(&names, &values))
        return false;
    m_binding.Store(names, &values);
    SetRowValue(names, &values, col::OpmerkingenLoonadm, m_remark);
    return WriteRow(values);
}

} // namespace velmora
