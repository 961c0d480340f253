// The Payroll tab: loading by column kind, the refresh rules (defaults, the "Geen" boxes, what
// can be used), amount normalisation, the remark, and validate-and-store in its order with the
// message and the field that gets the focus.
#include "PayrollPage.h"

#include "EditingTestSupport.h"
#include "EditorTables.h"
#include "data/EmployeeColumns.h"
#include "platform/qt/ControlIds.h"
#include "support/gui/ModalWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <string>

namespace velmora {
namespace {

namespace id = idc::loonadm;
using test::ErrorBoxes;
using test::TakeBoxes;
using test::U;
using Values = std::map<std::string, std::string>;

// The values a test sets on top of a new employee's (the column table's defaults).
const Values kNewEmployee = {};

std::string Stored(const CRecordTable& table, const char* column) {
    return test::TableValue(table, column);
}

class PayrollPageTest : public test::EditingTest {
protected:
    // Opens the page in a window of its own on a row with `values`.
    PayrollPage& Open(const Values& values, bool editable = true, bool outOfService = false) {
        m_table = test::EmployeeTable({});
        for (const auto& [column, value] : values)
            m_table.SetValue(0, column.c_str(), U(value));
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_page = new PayrollPage(m_window.get());
        layout->addWidget(m_page);
        EditorInputs inputs;
        inputs.employee = &m_table;
        inputs.editable = editable;
        m_page->SetOutOfService(outOfService);
        m_page->Open(inputs);
        m_window->show();
        return *m_page;
    }

    template <class T = QWidget> T* Control(int controlId) const {
        return FindControlAs<T>(m_page, controlId);
    }
    std::string ListText(int listId) const {
        auto* list = Control<QComboBox>(listId);
        return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
    }
    void Choose(int listId, const char* item) {
        auto* list = Control<QComboBox>(listId);
        list->setCurrentIndex(list->findText(item));
    }
    void Type(int editId, const char* text) { Control<QLineEdit>(editId)->setText(text); }
    bool Writable(int editId) const { return !Control<QLineEdit>(editId)->isReadOnly(); }
    bool Enabled(int controlId) const { return Control(controlId)->isEnabled(); }
    bool Checked(int boxId) const { return Control<QCheckBox>(boxId)->isChecked(); }
    void Click(int controlId) { Control<QAbstractButton>(controlId)->click(); }

    CRecordTable m_table;
    std::unique_ptr<QWidget> m_window;
    PayrollPage* m_page = nullptr;
};

TEST_F(PayrollPageTest, ANewEmployeeShowsTheDefaultsAndSavesThem) {
    Open(kNewEmployee);
    EXPECT_TRUE(TemplateLoaded(m_page, tmpl::WerknemerLoonadm));
    EXPECT_EQ(ListText(id::SoortWerknemer), "Standaard");
    EXPECT_EQ(ListText(id::SalarisFrequentie), "Maand");
    EXPECT_EQ(ListText(id::ReiskostenJN), "Nee");
    EXPECT_EQ(ListText(id::ReiskostenSoort), "Standaard");
    EXPECT_FALSE(Enabled(id::ReiskostenSoort));
    EXPECT_FALSE(Writable(id::ReiskostenBedrag));
    EXPECT_EQ(ListText(id::Auto), "Nee");
    EXPECT_EQ(ListText(id::AutoSoort), "Standaard");
    EXPECT_FALSE(Enabled(id::AutoSoort));
    EXPECT_TRUE(Checked(id::GeenSituatie));
    EXPECT_TRUE(Checked(id::GeenCorrectie));
    EXPECT_EQ(Control<QLineEdit>(id::Opmerkingen)->text().toStdString(), "Geen");

    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_TRUE(TakeBoxes().empty());
    const Values expected = {{"Soort werknemer", "Standaard"},
                             {"Salaris frequentie", "Maand"},
                             {"Reiskosten JN", "Nee"},
                             {"Reiskosten soort", "Standaard"},
                             {"Auto", "Nee"},
                             {"Auto soort", "Standaard"},
                             {"ZW", "Ja"},
                             {"ZFW", "Ja"},
                             {"Werknemer familie", "Nee"},
                             {"Werknemer exeigenaar", "Nee"},
                             {"Werknemer dga", "Nee"},
                             {"Werknemer oproepkracht", "Nee"},
                             {"Heffingskorting 2 werkgevers", "Nee"},
                             {"Heffingskorting deel uitkering", "Nee"},
                             {"Dagen per week", "5"},
                             {"Uren per week", "40"},
                             {"Opmerkingen loonadm", ""}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(Stored(m_table, column.c_str()), value) << column;
}

TEST_F(PayrollPageTest, LoadsEachColumnByItsKindAndWritesYesNoBack) {
    Open({{"Banknummer", "NL91ABNA0417164300"},
          {"ZW", "TRUE"},
          {"WW", "jep"},
          {"WAO", "0"},
          {"ZFW", ""},
          {"Soort werknemer", "dg"},        // the first item beginning with it
          {"Salaris frequentie", "Maand "}, // no item begins with it: the default
          {"Reiskosten JN", "ja"},
          {"Reiskosten soort", "Afwijkend namelijk"},
          {"Reiskosten bedrag", "45,00"},
          {"Vergoeding 3 Opm", "lunch"},
          {"Werknemer dga", "1"},
          {"Heffingskorting deel uitkering", "Ja"},
          {"Opmerkingen loonadm", "abc"}});
    EXPECT_EQ(test::TextOf(m_page, id::Banknummer), "NL91ABNA0417164300");
    EXPECT_TRUE(Checked(id::Zw));
    EXPECT_TRUE(Checked(id::Ww));
    EXPECT_FALSE(Checked(id::Wao));
    EXPECT_FALSE(Checked(id::Zfw));
    EXPECT_EQ(ListText(id::SoortWerknemer), "DGA");
    EXPECT_EQ(ListText(id::SalarisFrequentie), "Maand");
    EXPECT_EQ(ListText(id::ReiskostenJN), "Ja");
    EXPECT_TRUE(Enabled(id::ReiskostenSoort));
    EXPECT_TRUE(Writable(id::ReiskostenBedrag));
    EXPECT_EQ(test::TextOf(m_page, id::ReiskostenBedrag), "45,00");
    EXPECT_EQ(test::TextOf(m_page, id::Vergoeding3 + 1), "lunch");
    EXPECT_TRUE(Checked(id::Dga));
    EXPECT_FALSE(Checked(id::GeenSituatie));
    EXPECT_FALSE(Checked(id::GeenCorrectie));
    EXPECT_EQ(Control<QLineEdit>(id::Opmerkingen)->text().toStdString(), "3 tekens");

    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored(m_table, "ZW"), "Ja");
    EXPECT_EQ(Stored(m_table, "WW"), "Ja");
    EXPECT_EQ(Stored(m_table, "WAO"), "Nee");
    EXPECT_EQ(Stored(m_table, "ZFW"), "Nee");
    EXPECT_EQ(Stored(m_table, "Werknemer dga"), "Ja");
    EXPECT_EQ(Stored(m_table, "Soort werknemer"), "DGA");
    EXPECT_EQ(Stored(m_table, "Reiskosten JN"), "Ja");
    EXPECT_EQ(Stored(m_table, "Opmerkingen loonadm"), "abc");
}

TEST_F(PayrollPageTest, TypingLimitsComeFromTheColumnTable) {
    Open(kNewEmployee);
    const std::pair<int, int> limits[] = {
        {id::Banknummer, 20},       {id::ReiskostenBedrag, 20}, {id::AutoBedrag, 20},
        {id::Vergoeding1, 20},      {id::Vergoeding4 + 1, 50},  {id::Inhoudingen2, 20},
        {id::Inhoudingen4 + 1, 50}, {id::DagenPerWeek, 10},     {id::UrenPerWeek, 10}};
    for (const auto& [control, limit] : limits)
        EXPECT_EQ(Control<QLineEdit>(control)->maxLength(), limit) << control;
    EXPECT_EQ(Control<QComboBox>(id::SoortWerknemer)->count(), 7);
    EXPECT_EQ(Control<QComboBox>(id::SalarisFrequentie)->itemText(1).toStdString(), "Vier weken");
}

// --- validate-and-store -------------------------------------------------------------------

struct StoreCase {
    const char* name;
    Values values;
    const char* message; // empty: stored
    int focus;
};

void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

class LoonadmStoreTest : public PayrollPageTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(LoonadmStoreTest, ChecksInOrderAndWritesNothingOnFailure) {
    const StoreCase& c = GetParam();
    Values values = kNewEmployee;
    for (const auto& [column, value] : c.values)
        values[column] = value;
    values["Banknummer"] = "oud";
    Open(values);
    Type(id::Banknummer, "nieuw");
    const bool stored = m_page->ValidateAndStore();
    EXPECT_EQ(TakeBoxes(), ErrorBoxes(c.message));
    if (*c.message) {
        EXPECT_FALSE(stored);
        EXPECT_EQ(test::FocusId(m_window.get()), c.focus);
        EXPECT_EQ(Stored(m_table, "Banknummer"), "oud") << "nothing is written";
    } else {
        EXPECT_TRUE(stored);
        EXPECT_EQ(Stored(m_table, "Banknummer"), "nieuw");
        for (const auto& [column, value] : c.values)
            EXPECT_EQ(Stored(m_table, column.c_str()), value) << column;
    }
}

constexpr char kNoTravel[] = "Geen afwijkende reiskosten gegeven";
constexpr char kNoCar[] = "Geen afwijkende autobedrag gegeven";
constexpr char kDays[] = "Er zitten maar 7 dagen in de week!";
constexpr char kHours[] = "Er zitten maar 7*24=168 uren in de week!";

INSTANTIATE_TEST_SUITE_P(
    Cases, LoonadmStoreTest,
    ::testing::Values(
        StoreCase{"DeviatingTravelWithoutAmount",
                  {{"Reiskosten JN", "Ja"}, {"Reiskosten soort", "Afwijkend namelijk"}},
                  kNoTravel,
                  id::ReiskostenBedrag},
        StoreCase{"DeviatingTravelWithAmount",
                  {{"Reiskosten JN", "Ja"},
                   {"Reiskosten soort", "Afwijkend namelijk"},
                   {"Reiskosten bedrag", "12,50"}},
                  "",
                  0},
        StoreCase{"StandardTravelNeedsNoAmount",
                  {{"Reiskosten JN", "Ja"}, {"Reiskosten soort", "Standaard"}},
                  "",
                  0},
        StoreCase{"NoTravelKeepsADeviatingKindWithoutAmount",
                  {{"Reiskosten JN", "Nee"}, {"Reiskosten soort", "Afwijkend namelijk"}},
                  "",
                  0},
        StoreCase{"DeviatingCarWithoutAmount",
                  {{"Auto", "Ja"}, {"Auto soort", "Afwijkend namelijk"}},
                  kNoCar,
                  id::AutoBedrag},
        StoreCase{"TravelBeforeCar",
                  {{"Reiskosten JN", "Ja"},
                   {"Reiskosten soort", "Afwijkend namelijk"},
                   {"Auto", "Ja"},
                   {"Auto soort", "Afwijkend namelijk"}},
                  kNoTravel,
                  id::ReiskostenBedrag},
        StoreCase{"CarBeforeDays",
                  {{"Auto", "Ja"}, {"Auto soort", "Afwijkend namelijk"}, {"Dagen per week", "8"}},
                  kNoCar,
                  id::AutoBedrag},
        StoreCase{"SevenDays", {{"Dagen per week", "7"}}, "", 0},
        StoreCase{"EightDays", {{"Dagen per week", "8"}}, kDays, id::DagenPerWeek},
        StoreCase{"DaysAsTextCountAsZero", {{"Dagen per week", "vijf"}}, "", 0},
        StoreCase{"Hours168", {{"Uren per week", "168"}}, "", 0},
        StoreCase{"Hours169", {{"Uren per week", "169"}}, kHours, id::UrenPerWeek},
        StoreCase{"DaysBeforeHours",
                  {{"Dagen per week", "8"}, {"Uren per week", "169"}},
                  kDays,
                  id::DagenPerWeek}),
    test::CaseName());

// --- refresh ------------------------------------------------------------------------------

TEST_F(PayrollPageTest, TravelListsDriveTheirKindAndAmount) {
    Open(kNewEmployee);
    Choose(id::ReiskostenJN, "Ja");
    EXPECT_TRUE(Enabled(id::ReiskostenSoort));
    EXPECT_FALSE(Writable(id::ReiskostenBedrag)) << "a standard allowance has no amount";
    Choose(id::ReiskostenSoort, "Afwijkend namelijk");
    EXPECT_TRUE(Writable(id::ReiskostenBedrag));
    Type(id::ReiskostenBedrag, "30,00");
    Choose(id::ReiskostenJN, "Nee");
    EXPECT_FALSE(Enabled(id::ReiskostenSoort));
    EXPECT_FALSE(Writable(id::ReiskostenBedrag));
    EXPECT_EQ(test::TextOf(m_page, id::ReiskostenBedrag), "30,00");
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored(m_table, "Reiskosten JN"), "Nee");
    EXPECT_EQ(Stored(m_table, "Reiskosten bedrag"), "30,00") << "kept as it stands";
}

TEST_F(PayrollPageTest, CarListsDriveTheirKindAndAmount) {
    Open(kNewEmployee);
    Choose(id::Auto, "Ja");
    EXPECT_TRUE(Enabled(id::AutoSoort));
    EXPECT_FALSE(Writable(id::AutoBedrag));
    Choose(id::AutoSoort, "Afwijkend namelijk");
    EXPECT_TRUE(Writable(id::AutoBedrag));
    EXPECT_FALSE(m_page->ValidateAndStore());
    EXPECT_EQ(TakeBoxes(), ErrorBoxes(kNoCar));
}

TEST_F(PayrollPageTest, AListLoadedWithoutSelectionEmptiesTheAmountItGoesWith) {
    // Travel: an empty "Reiskosten JN" empties the travel amount; car: an empty car kind empties
    // the car amount.
    Open({{"Reiskosten bedrag", "10,00"}, {"Auto", "Ja"}, {"Auto bedrag", "99,00"}});
    EXPECT_EQ(ListText(id::ReiskostenJN), "Nee");
    EXPECT_EQ(test::TextOf(m_page, id::ReiskostenBedrag), "");
    EXPECT_EQ(ListText(id::AutoSoort), "Standaard");
    EXPECT_EQ(test::TextOf(m_page, id::AutoBedrag), "");
}

TEST_F(PayrollPageTest, TheGeenBoxesFollowTheirGroups) {
    Open(kNewEmployee);
    Click(id::Dga);
    EXPECT_FALSE(Checked(id::GeenSituatie));
    Click(id::Familie);
    Click(id::Dga);
    EXPECT_FALSE(Checked(id::GeenSituatie)) << "one situation is still checked";
    Click(id::Familie);
    EXPECT_TRUE(Checked(id::GeenSituatie));

    Click(id::GeenSituatie); // checked: clicking cannot clear it
    EXPECT_TRUE(Checked(id::GeenSituatie));
    Click(id::ExEigenaar);
    Click(id::Oproepkracht);
    Click(id::GeenSituatie); // clears the situations
    for (int box : {id::Familie, id::ExEigenaar, id::Dga, id::Oproepkracht})
        EXPECT_FALSE(Checked(box)) << box;
    EXPECT_TRUE(Checked(id::GeenSituatie));

    Click(id::TweeWerkgevers);
    EXPECT_FALSE(Checked(id::GeenCorrectie));
    EXPECT_TRUE(Checked(id::GeenSituatie)) << "the groups are apart";
    Click(id::DeelUitkering);
    Click(id::GeenCorrectie);
    EXPECT_FALSE(Checked(id::TweeWerkgevers));
    EXPECT_FALSE(Checked(id::DeelUitkering));
    EXPECT_TRUE(Checked(id::GeenCorrectie));
}

// Read-only and out of service freeze the page alike; only "&..." stays.
struct FrozenCase {
    const char* name;
    bool editable;
    bool outOfService;
};

void PrintTo(const FrozenCase& c, std::ostream* out) {
    *out << c.name;
}

class LoonadmFrozenTest : public PayrollPageTest,
                          public ::testing::WithParamInterface<FrozenCase> {};

TEST_P(LoonadmFrozenTest, EveryControlButTheRemarkButtonIsFrozen) {
    Open({{"Reiskosten JN", "Ja"},
          {"Reiskosten soort", "Afwijkend namelijk"},
          {"Auto", "Ja"},
          {"Auto soort", "Afwijkend namelijk"}},
         GetParam().editable, GetParam().outOfService);
    int frozen = 0;
    for (QWidget* control : m_page->findChildren<QWidget*>()) {
        const int controlId = ControlId(control);
        if (controlId <= 0 || controlId == id::OpmerkingenKnop)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            EXPECT_TRUE(edit->isReadOnly()) << controlId;
        else
            EXPECT_FALSE(control->isEnabled()) << controlId;
        ++frozen;
    }
    EXPECT_GE(frozen, 38);
    EXPECT_TRUE(Enabled(id::OpmerkingenKnop));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoonadmFrozenTest,
                         ::testing::Values(FrozenCase{"ReadOnly", false, false},
                                           FrozenCase{"OutOfService", true, true}),
                         test::CaseName());

TEST_F(PayrollPageTest, LeavingServiceFreezesThePageAtTheNextRefresh) {
    Open(kNewEmployee);
    EXPECT_TRUE(Writable(id::Banknummer));
    m_page->SetOutOfService(true);
    m_page->Refresh();
    EXPECT_FALSE(Writable(id::Banknummer));
    EXPECT_FALSE(Enabled(id::Zw));
    m_page->SetOutOfService(false);
    m_page->Refresh();
    EXPECT_TRUE(Writable(id::Banknummer));
}

// --- amounts ------------------------------------------------------------------------------

struct AmountCase {
    const char* name;
    const char* typed;
    const char* normal;
};

void PrintTo(const AmountCase& c, std::ostream* out) {
    *out << c.name;
}

class LoonadmAmountTest : public PayrollPageTest,
                          public ::testing::WithParamInterface<AmountCase> {};

TEST_P(LoonadmAmountTest, AnAmountIsNormalisedWhenItLosesTheFocus) {
    Open(kNewEmployee);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    for (int amount : {id::Vergoeding1, id::Inhoudingen4}) {
        auto* edit = Control<QLineEdit>(amount);
        edit->setFocus();
        edit->setText(GetParam().typed);
        Control(id::Banknummer)->setFocus();
        EXPECT_EQ(edit->text().toStdString(), GetParam().normal) << amount;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoonadmAmountTest,
                         ::testing::Values(AmountCase{"ThousandsPoint", "3.000", "3000"},
                                           AmountCase{"ThousandsAndCents", "3.000,50", "3000,50"},
                                           AmountCase{"OneDigitAfterComma", "3,5", "35"},
                                           AmountCase{"OneDigitAfterPoint", "12.5", "125"},
                                           AmountCase{"PointBeforeCents", "12.50", "12,50"},
                                           AmountCase{"EuroSignAndBlanks", "€ 1 234,56",
                                                      "1234,56"}),
                         test::CaseName());

TEST_F(PayrollPageTest, TheAmountStillInFocusIsNormalisedWhenThePageIsStored) {
    Open(kNewEmployee);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // An amount the user did not go through keeps its text.
    Type(id::Inhoudingen1, "1.5");
    auto* edit = Control<QLineEdit>(id::Vergoeding2);
    edit->setFocus();
    edit->setText("2.500,00");
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored(m_table, "Vergoeding 2"), "2500,00");
    EXPECT_EQ(Stored(m_table, "Inhoudingen 1"), "1.5");
}

TEST_F(PayrollPageTest, AReadOnlyPageDoesNotNormalise) {
    Open({{"Vergoeding 1", "1.000"}}, false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    Control(id::Vergoeding1)->setFocus();
    Control(id::Banknummer)->setFocus();
    EXPECT_EQ(test::TextOf(m_page, id::Vergoeding1), "1.000");
}

// --- remark -------------------------------------------------------------------------------

TEST_F(PayrollPageTest, TheRemarkWindowEditsTheRemarkAndTheSummaryFollows) {
    Open(kNewEmployee);
    test::ModalWindows modal;
    bool editable = false;
    modal.When(tmpl::Opmerking, [&](QDialog* dialog) {
        auto* edit = FindControlAs<QPlainTextEdit>(dialog, idc::opmerking::Text);
        editable = !edit->isReadOnly();
        edit->setPlainText("regel 1\nregel 2");
        FindControlAs<QPushButton>(dialog, idc::Ok)->click();
    });
    Click(id::OpmerkingenKnop);
    EXPECT_TRUE(editable);
    EXPECT_EQ(Control<QLineEdit>(id::Opmerkingen)->text().toStdString(), "15 tekens");
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored(m_table, "Opmerkingen loonadm"), "regel 1\nregel 2");

    modal.When(tmpl::Opmerking, [&](QDialog* dialog) {
        FindControlAs<QPlainTextEdit>(dialog, idc::opmerking::Text)->setPlainText("");
        FindControlAs<QPushButton>(dialog, idc::Ok)->click();
    });
    Click(id::OpmerkingenKnop);
    EXPECT_EQ(Control<QLineEdit>(id::Opmerkingen)->text().toStdString(), "Geen");
}

TEST_F(PayrollPageTest, OutOfServiceTheRemarkCanStillBeReadAndACancelChangesNothing) {
    Open({{"Opmerkingen loonadm", "geheim"}}, false);
    test::ModalWindows modal;
    bool readOnly = false;
    modal.When(tmpl::Opmerking, [&](QDialog* dialog) {
        auto* edit = FindControlAs<QPlainTextEdit>(dialog, idc::opmerking::Text);
        readOnly = edit->isReadOnly() && edit->toPlainText() == "geheim";
        FindControlAs<QPushButton>(dialog, idc::Cancel)->click();
    });
    Click(id::OpmerkingenKnop);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(m_page->Remark().ToUtf8(), "geheim");
    EXPECT_EQ(Control<QLineEdit>(id::Opmerkingen)->text().toStdString(), "6 tekens");
}

TEST_F(PayrollPageTest, TheTabOrderFollowsThePageTopToBottomLeftColumnFirst) {
    Open({{"Reiskosten JN", "Ja"},
          {"Reiskosten soort", "Afwijkend namelijk"},
          {"Auto", "Ja"},
          {"Auto soort", "Afwijkend namelijk"}});
    std::vector<int> order;
    QWidget* widget = Control(id::Banknummer);
    do {
        if (ControlId(widget) > 0 && (widget->focusPolicy() & Qt::TabFocus))
            order.push_back(ControlId(widget));
        widget = widget->nextInFocusChain();
    } while (widget != Control(id::Banknummer) && m_page->isAncestorOf(widget));
    const std::vector<int> expected = {id::Banknummer,
                                       id::Zw,
                                       id::Ww,
                                       id::Wao,
                                       id::Zfw,
                                       id::SalarisFrequentie,
                                       id::ReiskostenJN,
                                       id::ReiskostenSoort,
                                       id::ReiskostenBedrag,
                                       id::Auto,
                                       id::AutoSoort,
                                       id::AutoBedrag,
                                       id::SoortWerknemer,
                                       id::DagenPerWeek,
                                       id::UrenPerWeek,
                                       id::Vergoeding1,
                                       id::Vergoeding1 + 1,
                                       id::Vergoeding2,
                                       id::Vergoeding2 + 1,
                                       id::Vergoeding3,
                                       id::Vergoeding3 + 1,
                                       id::Vergoeding4,
                                       id::Vergoeding4 + 1,
                                       id::Inhoudingen1,
                                       id::Inhoudingen1 + 1,
                                       id::Inhoudingen2,
                                       id::Inhoudingen2 + 1,
                                       id::Inhoudingen3,
                                       id::Inhoudingen3 + 1,
                                       id::Inhoudingen4,
                                       id::Inhoudingen4 + 1,
                                       id::Familie,
                                       id::ExEigenaar,
                                       id::Dga,
                                       id::Oproepkracht,
                                       id::GeenSituatie,
                                       id::TweeWerkgevers,
                                       id::DeelUitkering,
                                       id::GeenCorrectie,
                                       id::Opmerkingen,
                                       id::OpmerkingenKnop};
    EXPECT_EQ(order, expected);
}

} // namespace
} // namespace velmora
