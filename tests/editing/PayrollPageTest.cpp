// The Payroll tab: loading by column kind, the refresh rules (defaults, the "Geen" boxes, what
// can be used), amount normalisation, the remark, and validate-and-store in its order with the
// message and the field that gets the focus.
#include "PayrollPage.h"
#include "RemarkDialog.h"

#include "EditingTestSupport.h"
#include "EditorTables.h"
#include "data/EmployeeColumns.h"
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

using test::ErrorBoxes;
using test::TakeBoxes;
using test::U;
using Values = std::map<std::string, std::string>;

// The values a test sets on top of a new employee's (the column table's defaults).
const Values kNewEmployee = {};

// Reads the row and not the controls, so it shows what a store really wrote.
std::string Stored(const CRecordTable& table, const char* column) {
    return test::TableValue(table, column);
}

// Runs a real page in a window against a one-row table. Tests act on the controls by name, as a
// user would, and then look at the controls, at the message boxes or at the row.
class PayrollPageTest : public test::EditingTest {
protected:
    // Opens the page in a window of its own on a row with `values`.
    PayrollPage& Open(const Values& values, bool editable = true, bool outOfService = false) {
        // The row starts as a plain employee and the given values go on top, so a test names just
        // the columns it is about.
        m_table = test::EmployeeTable({});
        for (const auto& [column, value] : values)
            m_table.SetValue(0, column.c_str(), U(value));
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        // The window owns the page; m_page is a plain pointer that ends with m_window.
        m_page = new PayrollPage(m_window.get());
        layout->addWidget(m_page);
        EditorInputs inputs;
        // The page works on the fixture's own table through this pointer, which is why a test can
        // read the stored result from m_table afterwards.
        inputs.employee = &m_table;
        inputs.editable = editable;
        // Set before Open so that the first display already takes it into account; a change made
        // later shows after a Refresh.
        m_page->SetOutOfService(outOfService);
        m_page->Open(inputs);
        m_window->show();
        return *m_page;
    }

    template <class T = QWidget> T* Control(const char* name) const {
        return test::Child<T>(m_page, name);
    }
    // Gives empty text when nothing is selected, so a missing selection can be compared like any
    // other value.
    std::string ListText(const char* listId) const {
        auto* list = Control<QComboBox>(listId);
        return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
    }
    void Choose(const char* listId, const char* item) {
        auto* list = Control<QComboBox>(listId);
        // The item text must match exactly. findText gives -1 for an unknown text, which would
        // clear the selection instead of failing. Setting a different index sends the same change
        // signal as a choice by the user, and that is what drives the page's refresh.
        list->setCurrentIndex(list->findText(item));
    }
    // setText also works on a read-only edit, so a test that needs to know whether the user could
    // type here must ask Writable.
    void Type(const char* editId, const char* text) { Control<QLineEdit>(editId)->setText(text); }
    // A locked line edit is read-only but stays enabled, so Enabled would not notice the lock. Use
    // this for line edits and Enabled for the other controls.
    bool Writable(const char* editId) const { return !Control<QLineEdit>(editId)->isReadOnly(); }
    bool Enabled(const char* name) const { return Control(name)->isEnabled(); }
    bool Checked(const char* boxId) const { return Control<QCheckBox>(boxId)->isChecked(); }
    // click() acts as a user's click: it toggles the box, sends the clicked signal and does
    // nothing on a disabled button.
    void Click(const char* name) { Control<QAbstractButton>(name)->click(); }

    // Declared before m_window so that it is destroyed after it: the page holds a pointer to this
    // table.
    CRecordTable m_table;
    std::unique_ptr<QWidget> m_window;
    PayrollPage* m_page = nullptr;
};

TEST_F(PayrollPageTest, ANewEmployeeShowsTheDefaultsAndSavesThem) {
    Open(kNewEmployee);
    EXPECT_EQ(ListText("soortWerknemerCombo"), "Standaard");
    EXPECT_EQ(ListText("salarisFrequentieCombo"), "Maand");
    EXPECT_EQ(ListText("reiskostenCombo"), "Nee");
    EXPECT_EQ(ListText("reiskostenSoortCombo"), "Standaard");
    // With travel on "Nee" the kind is locked although it shows a default, and the amount is
    // locked with it.
    EXPECT_FALSE(Enabled("reiskostenSoortCombo"));
    EXPECT_FALSE(Writable("reiskostenBedragEdit"));
    EXPECT_EQ(ListText("autoCombo"), "Nee");
    EXPECT_EQ(ListText("autoSoortCombo"), "Standaard");
    EXPECT_FALSE(Enabled("autoSoortCombo"));
    // No situation and no correction is set on a new employee, so both "Geen" boxes are on.
    EXPECT_TRUE(Checked("geenSituatieCheck"));
    EXPECT_TRUE(Checked("geenCorrectieCheck"));
    EXPECT_EQ(Control<QLineEdit>("opmerkingenEdit")->text().toStdString(), "Geen");

    // Nothing was touched, so what is stored comes from the defaults the page shows.
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_TRUE(TakeBoxes().empty());
    // The remark stays empty in the row: the "Geen" shown on the page is a summary for display and
    // is not stored.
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
    // Mixes the spellings a yes/no column may hold: "TRUE", "jep", "ja" and "1" load as yes, "0"
    // and empty as no. For lists the value must be the start of an item, whatever its case: "dg"
    // finds "DGA", but "Maand " with its trailing blank is longer than "Maand" and so finds
    // nothing.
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
    EXPECT_EQ(test::TextOf(m_page, "banknummerEdit"), "NL91ABNA0417164300");
    EXPECT_TRUE(Checked("zwCheck"));
    EXPECT_TRUE(Checked("wwCheck"));
    EXPECT_FALSE(Checked("waoCheck"));
    EXPECT_FALSE(Checked("zfwCheck"));
    EXPECT_EQ(ListText("soortWerknemerCombo"), "DGA");
    EXPECT_EQ(ListText("salarisFrequentieCombo"), "Maand");
    EXPECT_EQ(ListText("reiskostenCombo"), "Ja");
    // "Ja" with "Afwijkend namelijk" is the combination that opens both the kind and the amount.
    EXPECT_TRUE(Enabled("reiskostenSoortCombo"));
    EXPECT_TRUE(Writable("reiskostenBedragEdit"));
    EXPECT_EQ(test::TextOf(m_page, "reiskostenBedragEdit"), "45,00");
    EXPECT_EQ(test::TextOf(m_page, "vergoeding3OpmEdit"), "lunch");
    EXPECT_TRUE(Checked("dgaCheck"));
    // One value in each group is enough to clear its "Geen" box: "Werknemer dga" for the
    // situations, "Heffingskorting deel uitkering" for the corrections.
    EXPECT_FALSE(Checked("geenSituatieCheck"));
    EXPECT_FALSE(Checked("geenCorrectieCheck"));
    EXPECT_EQ(Control<QLineEdit>("opmerkingenEdit")->text().toStdString(), "3 tekens");

    // Storing writes the page's own spelling back, so "TRUE" and "jep" become "Ja", "0" and empty
    // become "Nee", and the shortened "dg" becomes the full item "DGA".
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
    // Qt applies maxLength to text set by code as well, so a limit smaller than the column needs
    // would shorten a value while it is loaded.
    const std::pair<const char*, int> limits[] = {
        {"banknummerEdit", 20},    {"reiskostenBedragEdit", 20}, {"autoBedragEdit", 20},
        {"vergoeding1Edit", 20},   {"vergoeding4OpmEdit", 50},   {"inhouding2Edit", 20},
        {"inhouding4OpmEdit", 50}, {"dagenPerWeekEdit", 10},     {"urenPerWeekEdit", 10}};
    for (const auto& [control, limit] : limits)
        EXPECT_EQ(Control<QLineEdit>(control)->maxLength(), limit) << control;
    EXPECT_EQ(Control<QComboBox>("soortWerknemerCombo")->count(), 7);
    EXPECT_EQ(Control<QComboBox>("salarisFrequentieCombo")->itemText(1).toStdString(),
              "Vier weken");
}

// --- validate-and-store -------------------------------------------------------------------

struct StoreCase {
    const char* name;
    // Set on top of the new employee's values; when the case is stored, these must come back from
    // the row unchanged.
    Values values;
    const char* message; // empty: stored
    // The control expected to have the focus after a failure. It is read only when there is a
    // message, so stored cases may leave it null or empty.
    const char* focus;
};

// GoogleTest finds this by the type's namespace and prints the case's name in a failure, instead
// of the raw bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

// PayrollPageTest is an ordinary fixture, so the parameter comes in through a second base class.
class LoonadmStoreTest : public PayrollPageTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(LoonadmStoreTest, ChecksInOrderAndWritesNothingOnFailure) {
    const StoreCase& c = GetParam();
    Values values = kNewEmployee;
    for (const auto& [column, value] : c.values)
        values[column] = value;
    // The bank number is the witness for all or nothing: the row holds "oud" and the page gets
    // "nieuw". No check looks at it, so after a failure it must still be "oud", and after a
    // success it must be "nieuw". It is set after the case's values so that none of them can
    // replace it.
    values["Banknummer"] = "oud";
    Open(values);
    Type("banknummerEdit", "nieuw");
    const bool stored = m_page->ValidateAndStore();
    // Compared in both outcomes, before the branch: a failing case shows its one message, even
    // when a later check would fail too.
    EXPECT_EQ(TakeBoxes(), ErrorBoxes(c.message));
    if (*c.message) {
        EXPECT_FALSE(stored);
        EXPECT_EQ(test::FocusName(m_window.get()), c.focus);
        EXPECT_EQ(Stored(m_table, "Banknummer"), "oud") << "nothing is written";
    } else {
        EXPECT_TRUE(stored);
        EXPECT_EQ(Stored(m_table, "Banknummer"), "nieuw");
        // A stored value must not be changed on the way. "vijf", for example, passes the day check
        // as zero but is written back as "vijf".
        for (const auto& [column, value] : c.values)
            EXPECT_EQ(Stored(m_table, column.c_str()), value) << column;
    }
}

constexpr char kNoTravel[] = "Geen afwijkende reiskosten gegeven";
constexpr char kNoCar[] = "Geen afwijkende autobedrag gegeven";
constexpr char kDays[] = "Er zitten maar 7 dagen in de week!";
constexpr char kHours[] = "Er zitten maar 7*24=168 uren in de week!";

// The checks run in the order travel, car, days, hours. The cases with "Before" in their name
// break two of them and expect the message of the earlier one. The limits are tested from both
// sides: 7 days and 168 hours pass, 8 and 169 do not. An amount is demanded only when the first
// list is "Ja" and the kind is "Afwijkend namelijk"; with "Nee" a deviating kind may stay without
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoonadmStoreTest,
    ::testing::Values(
        StoreCase{"DeviatingTravelWithoutAmount",
                  {{"Reiskosten JN", "Ja"}, {"Reiskosten soort", "Afwijkend namelijk"}},
                  kNoTravel,
                  "reiskostenBedragEdit"},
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
                  "autoBedragEdit"},
        StoreCase{"TravelBeforeCar",
                  {{"Reiskosten JN", "Ja"},
                   {"Reiskosten soort", "Afwijkend namelijk"},
                   {"Auto", "Ja"},
                   {"Auto soort", "Afwijkend namelijk"}},
                  kNoTravel,
                  "reiskostenBedragEdit"},
        StoreCase{"CarBeforeDays",
                  {{"Auto", "Ja"}, {"Auto soort", "Afwijkend namelijk"}, {"Dagen per week", "8"}},
                  kNoCar,
                  "autoBedragEdit"},
        StoreCase{"SevenDays", {{"Dagen per week", "7"}}, "", ""},
        StoreCase{"EightDays", {{"Dagen per week", "8"}}, kDays, "dagenPerWeekEdit"},
        StoreCase{"DaysAsTextCountAsZero", {{"Dagen per week", "vijf"}}, "", ""},
        StoreCase{"Hours168", {{"Uren per week", "168"}}, "", ""},
        StoreCase{"Hours169", {{"Uren per week", "169"}}, kHours, "urenPerWeekEdit"},
        StoreCase{"DaysBeforeHours",
                  {{"Dagen per week", "8"}, {"Uren per week", "169"}},
                  kDays,
                  "dagenPerWeekEdit"}),
    test::CaseName());

// --- refresh ------------------------------------------------------------------------------

TEST_F(PayrollPageTest, TravelListsDriveTheirKindAndAmount) {
    Open(kNewEmployee);
    // The amount needs two conditions, so they are met one at a time: "Ja" opens the kind, and the
    // deviating kind then opens the amount.
    Choose("reiskostenCombo", "Ja");
    EXPECT_TRUE(Enabled("reiskostenSoortCombo"));
    EXPECT_FALSE(Writable("reiskostenBedragEdit")) << "a standard allowance has no amount";
    Choose("reiskostenSoortCombo", "Afwijkend namelijk");
    EXPECT_TRUE(Writable("reiskostenBedragEdit"));
    Type("reiskostenBedragEdit", "30,00");
    // Going back to "Nee" locks both controls but leaves the typed amount, which is then stored.
    // Locking and emptying are separate rules.
    Choose("reiskostenCombo", "Nee");
    EXPECT_FALSE(Enabled("reiskostenSoortCombo"));
    EXPECT_FALSE(Writable("reiskostenBedragEdit"));
    EXPECT_EQ(test::TextOf(m_page, "reiskostenBedragEdit"), "30,00");
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored(m_table, "Reiskosten JN"), "Nee");
    EXPECT_EQ(Stored(m_table, "Reiskosten bedrag"), "30,00") << "kept as it stands";
}

TEST_F(PayrollPageTest, CarListsDriveTheirKindAndAmount) {
    Open(kNewEmployee);
    Choose("autoCombo", "Ja");
    EXPECT_TRUE(Enabled("autoSoortCombo"));
    EXPECT_FALSE(Writable("autoBedragEdit"));
    Choose("autoSoortCombo", "Afwijkend namelijk");
    EXPECT_TRUE(Writable("autoBedragEdit"));
    // The amount is open but still empty, so the store is refused with the car message.
    EXPECT_FALSE(m_page->ValidateAndStore());
    EXPECT_EQ(TakeBoxes(), ErrorBoxes(kNoCar));
}

TEST_F(PayrollPageTest, AListLoadedWithoutSelectionEmptiesTheAmountItGoesWith) {
    // Travel: an empty "Reiskosten JN" empties the travel amount; car: an empty car kind empties
    // the car amount.
    Open({{"Reiskosten bedrag", "10,00"}, {"Auto", "Ja"}, {"Auto bedrag", "99,00"}});
    EXPECT_EQ(ListText("reiskostenCombo"), "Nee");
    // The "Nee" now shown is not what emptied the amount, since choosing "Nee" by hand keeps it.
    // The cause is that the list had no selection when the row was loaded; the default came in its
    // place.
    EXPECT_EQ(test::TextOf(m_page, "reiskostenBedragEdit"), "");
    EXPECT_EQ(ListText("autoSoortCombo"), "Standaard");
    // Here "Auto" itself is "Ja", so it is the missing kind that costs the car its "99,00".
    EXPECT_EQ(test::TextOf(m_page, "autoBedragEdit"), "");
}

// A "Geen" box is on exactly when no box of its group is on. The steps go through both directions:
// a box of the group changes "Geen", and a click on "Geen" clears the group.
TEST_F(PayrollPageTest, TheGeenBoxesFollowTheirGroups) {
    Open(kNewEmployee);
    Click("dgaCheck");
    EXPECT_FALSE(Checked("geenSituatieCheck"));
    // A second situation is set before the first is cleared, so that the group does not become
    // empty in between. "Geen" may come back only when the last one goes, a few lines down.
    Click("familieCheck");
    Click("dgaCheck");
    EXPECT_FALSE(Checked("geenSituatieCheck")) << "one situation is still checked";
    Click("familieCheck");
    EXPECT_TRUE(Checked("geenSituatieCheck"));

    Click("geenSituatieCheck"); // checked: clicking cannot clear it
    EXPECT_TRUE(Checked("geenSituatieCheck"));
    // Two situations are set, so that the click on "Geen" has to clear more than one box.
    Click("exEigenaarCheck");
    Click("oproepkrachtCheck");
    Click("geenSituatieCheck"); // clears the situations
    for (const char* box : {"familieCheck", "exEigenaarCheck", "dgaCheck", "oproepkrachtCheck"})
        EXPECT_FALSE(Checked(box)) << box;
    EXPECT_TRUE(Checked("geenSituatieCheck"));

    Click("tweedeWerkgeverCheck");
    EXPECT_FALSE(Checked("geenCorrectieCheck"));
    EXPECT_TRUE(Checked("geenSituatieCheck")) << "the groups are apart";
    Click("deelUitkeringCheck");
    Click("geenCorrectieCheck");
    EXPECT_FALSE(Checked("tweedeWerkgeverCheck"));
    EXPECT_FALSE(Checked("deelUitkeringCheck"));
    EXPECT_TRUE(Checked("geenCorrectieCheck"));
}

// Read-only and out of service freeze the page alike; only "&..." stays.
struct FrozenCase {
    const char* name;
    // The two flags are separate ways to freeze. The out-of-service case keeps this one true, so
    // that leaving service has to freeze the page by itself.
    bool editable;
    bool outOfService;
};

void PrintTo(const FrozenCase& c, std::ostream* out) {
    *out << c.name;
}

class LoonadmFrozenTest : public PayrollPageTest,
                          public ::testing::WithParamInterface<FrozenCase> {};

TEST_P(LoonadmFrozenTest, EveryControlButTheRemarkButtonIsFrozen) {
    // With these values the kinds and amounts would be open on an ordinary page, so finding them
    // locked can only come from the freeze.
    Open({{"Reiskosten JN", "Ja"},
          {"Reiskosten soort", "Afwijkend namelijk"},
          {"Auto", "Ja"},
          {"Auto soort", "Afwijkend namelijk"}},
         GetParam().editable, GetParam().outOfService);
    // Counts the controls that were really checked; without it the loop would also pass on a page
    // where it found no fields.
    int frozen = 0;
    for (QWidget* control : m_page->findChildren<QWidget*>()) {
        const std::string name = control->objectName().toStdString();
        // findChildren also returns labels and the inner widgets of Qt's own controls, so anything
        // that is not a field is skipped.
        if (!test::IsField(control) || name == "opmerkingenButton")
            continue;
        // Line edits freeze by becoming read-only, so that their text can still be selected; other
        // controls are disabled.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            EXPECT_TRUE(edit->isReadOnly()) << name;
        else
            EXPECT_FALSE(control->isEnabled()) << name;
        ++frozen;
    }
    // A lower bound, so adding a field to the page does not break the test.
    EXPECT_GE(frozen, 38);
    EXPECT_TRUE(Enabled("opmerkingenButton"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoonadmFrozenTest,
                         ::testing::Values(FrozenCase{"ReadOnly", false, false},
                                           FrozenCase{"OutOfService", true, true}),
                         test::CaseName());

TEST_F(PayrollPageTest, LeavingServiceFreezesThePageAtTheNextRefresh) {
    Open(kNewEmployee);
    EXPECT_TRUE(Writable("banknummerEdit"));
    // The setter alone is not expected to change the controls; the Refresh after it applies the
    // new state. The second half shows that the freeze can be undone and leaves nothing locked
    // behind.
    m_page->SetOutOfService(true);
    m_page->Refresh();
    EXPECT_FALSE(Writable("banknummerEdit"));
    EXPECT_FALSE(Enabled("zwCheck"));
    m_page->SetOutOfService(false);
    m_page->Refresh();
    EXPECT_TRUE(Writable("banknummerEdit"));
}

// --- amounts ------------------------------------------------------------------------------

struct AmountCase {
    const char* name;
    // The text put into the edit while it has the focus; the next field is what must stand there
    // once the focus has moved on.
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
    // Qt delivers focus events to the active window only. Without this wait, setFocus would merely
    // note the wish and no edit would lose the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // One amount from each of the two groups, at opposite ends, to show that the rule is not tied
    // to a single edit.
    for (const char* amount : {"vergoeding1Edit", "inhouding4Edit"}) {
        auto* edit = Control<QLineEdit>(amount);
        edit->setFocus();
        edit->setText(GetParam().typed);
        // Moving the focus to another edit is the trigger. The event is handled before setFocus
        // returns, so the text can be checked at once.
        Control("banknummerEdit")->setFocus();
        EXPECT_EQ(edit->text().toStdString(), GetParam().normal) << amount;
    }
}

// "12.5" and "12.50" show the turning point: one digit after the point makes it a thousands
// separator that is dropped, giving "125", while two digits turn it into the decimal comma, giving
// "12,50".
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
    Type("inhouding1Edit", "1.5");
    auto* edit = Control<QLineEdit>("vergoeding2Edit");
    // This edit keeps the focus up to the store, so the usual trigger never comes and
    // ValidateAndStore has to normalise the text itself.
    edit->setFocus();
    edit->setText("2.500,00");
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored(m_table, "Vergoeding 2"), "2500,00");
    // Normalised, this would have been "15". Its edit never had the focus, so the text goes to the
    // row as it was set.
    EXPECT_EQ(Stored(m_table, "Inhoudingen 1"), "1.5");
}

TEST_F(PayrollPageTest, AReadOnlyPageDoesNotNormalise) {
    // On an editable page "1.000" would turn into "1000" as soon as the focus moved.
    Open({{"Vergoeding 1", "1.000"}}, false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // A read-only edit is still enabled and takes the focus, so it really loses it in the next
    // step.
    Control("vergoeding1Edit")->setFocus();
    Control("banknummerEdit")->setFocus();
    EXPECT_EQ(test::TextOf(m_page, "vergoeding1Edit"), "1.000");
}

// --- remark -------------------------------------------------------------------------------

TEST_F(PayrollPageTest, TheRemarkWindowEditsTheRemarkAndTheSummaryFollows) {
    Open(kNewEmployee);
    test::ModalWindows modal;
    bool editable = false;
    // Queued before the click, because the remark window runs its own event loop and the click
    // does not return until that window closes. The handler does the user's work inside that loop.
    modal.When(test::OfClass<RemarkDialog>(), [&](QDialog* dialog) {
        auto* edit = test::Child<QPlainTextEdit>(dialog, "opmerkingEdit");
        editable = !edit->isReadOnly();
        edit->setPlainText("regel 1\nregel 2");
        test::Child<QPushButton>(dialog, "bewarenButton")->click();
    });
    Click("opmerkingenButton");
    // Stays false if no remark window ever appeared, so this also proves that the handler ran.
    EXPECT_TRUE(editable);
    // The summary follows as soon as the window closes, before anything is stored.
    EXPECT_EQ(Control<QLineEdit>("opmerkingenEdit")->text().toStdString(), "15 tekens");
    ASSERT_TRUE(m_page->ValidateAndStore());
    // The line break has to survive the way from the window through the page into the row.
    EXPECT_EQ(Stored(m_table, "Opmerkingen loonadm"), "regel 1\nregel 2");

    modal.When(test::OfClass<RemarkDialog>(), [&](QDialog* dialog) {
        test::Child<QPlainTextEdit>(dialog, "opmerkingEdit")->setPlainText("");
        test::Child<QPushButton>(dialog, "bewarenButton")->click();
    });
    // Emptying an existing remark must bring the summary back to "Geen", not to a length of zero.
    Click("opmerkingenButton");
    EXPECT_EQ(Control<QLineEdit>("opmerkingenEdit")->text().toStdString(), "Geen");
}

TEST_F(PayrollPageTest, OutOfServiceTheRemarkCanStillBeReadAndACancelChangesNothing) {
    // The page is opened as not editable. Its remark button still works, but the window it opens
    // must not allow changes.
    Open({{"Opmerkingen loonadm", "geheim"}}, false);
    test::ModalWindows modal;
    bool readOnly = false;
    modal.When(test::OfClass<RemarkDialog>(), [&](QDialog* dialog) {
        auto* edit = test::Child<QPlainTextEdit>(dialog, "opmerkingEdit");
        // Checks the text as well as the lock: a read-only window that came up empty would leave
        // the flag false.
        readOnly = edit->isReadOnly() && edit->toPlainText() == "geheim";
        test::Child<QPushButton>(dialog, "annulerenButton")->click();
    });
    Click("opmerkingenButton");
    EXPECT_TRUE(readOnly);
    // After the cancel the page still holds the old remark, and the summary still gives its length
    // of 6.
    EXPECT_EQ(m_page->Remark().ToUtf8(), "geheim");
    EXPECT_EQ(Control<QLineEdit>("opmerkingenEdit")->text().toStdString(), "6 tekens");
}

TEST_F(PayrollPageTest, TheTabOrderFollowsThePageTopToBottomLeftColumnFirst) {
    Open({{"Reiskosten JN", "Ja"},
          {"Reiskosten soort", "Afwijkend namelijk"},
          {"Auto", "Ja"},
          {"Auto soort", "Afwijkend namelijk"}});
    std::vector<std::string> order;
    QWidget* widget = Control("banknummerEdit");
    // Follows Qt's focus chain from the first field until it comes round again or leaves the page.
    // The test stands at the end of the loop because the starting widget is also the one that
    // stops it.
    do {
        // The chain holds labels and other widgets too, so only fields that the Tab key can reach
        // are noted.
        if (test::IsField(widget) && (widget->focusPolicy() & Qt::TabFocus))
            order.push_back(widget->objectName().toStdString());
        widget = widget->nextInFocusChain();
    } while (widget != Control("banknummerEdit") && m_page->isAncestorOf(widget));
    // In the two groups of four, each amount is followed directly by its own explanation, so a
    // user fills in a pair before going to the next.
    const std::vector<std::string> expected = {"banknummerEdit",
                                               "zwCheck",
                                               "wwCheck",
                                               "waoCheck",
                                               "zfwCheck",
                                               "salarisFrequentieCombo",
                                               "reiskostenCombo",
                                               "reiskostenSoortCombo",
                                               "reiskostenBedragEdit",
                                               "autoCombo",
                                               "autoSoortCombo",
                                               "autoBedragEdit",
                                               "soortWerknemerCombo",
                                               "dagenPerWeekEdit",
                                               "urenPerWeekEdit",
                                               "vergoeding1Edit",
                                               "vergoeding1OpmEdit",
                                               "vergoeding2Edit",
                                               "vergoeding2OpmEdit",
                                               "vergoeding3Edit",
                                               "vergoeding3OpmEdit",
                                               "vergoeding4Edit",
                                               "vergoeding4OpmEdit",
                                               "inhouding1Edit",
                                               "inhouding1OpmEdit",
                                               "inhouding2Edit",
                                               "inhouding2OpmEdit",
                                               "inhouding3Edit",
                                               "inhouding3OpmEdit",
                                               "inhouding4Edit",
                                               "inhouding4OpmEdit",
                                               "familieCheck",
                                               "exEigenaarCheck",
                                               "dgaCheck",
                                               "oproepkrachtCheck",
                                               "geenSituatieCheck",
                                               "tweedeWerkgeverCheck",
                                               "deelUitkeringCheck",
                                               "geenCorrectieCheck",
                                               "opmerkingenEdit",
                                               "opmerkingenButton"};
    // Comparing the whole list catches a missing or an extra field as well as two that changed
    // places. A field added to the page needs its place here too.
    EXPECT_EQ(order, expected);
}

} // namespace
} // namespace velmora
