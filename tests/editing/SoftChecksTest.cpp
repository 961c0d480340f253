// The questions "&Bewaren" asks before storing values that are allowed but often a slip.
#include "SoftChecks.h"

#include "DemoEmployee.h"
#include "EditingTestSupport.h"
#include "EmployeeEditorDialog.h"
#include "GeneralPage.h"
#include "PayrollPage.h"
#include "data/CalendarDate.h"

#include <QTest>

namespace velmora {
namespace {

// Tests the soft checks at two levels. Findings() turns a Row into the parallel name and value
// arrays that FindSoftFindings() takes, with a fixed day and a made-up holder lookup, and returns
// the reported columns in order. The defaults of Row give no finding, so a case sets just the
// fields it is about. The editor tests type slips into an open EmployeeEditorDialog, press Return
// and read the question from MessageBoxHook: No must lead back to the field, Yes must store the
// values.
struct Row {
    const char* born = "17-03-1990";
    const char* inService = "01-09-2010";
    const char* bank = "NL91ABNA0417164300";
    const char* postcode = "3511 AB";
    const char* sofi = "123456782";
};

// The values go in by address because the check may rewrite the postcode in place; postcodeStored,
// when given, receives the text as it stands afterwards.
std::vector<std::string> Findings(const Row& row, std::string* postcodeStored = nullptr) {
    CUnicodeStringArray names;
    CUnicodeStringArray values;
    const std::pair<const char*, const char*> columns[] = {{"Geboortedatum", row.born},
                                                           {"Datum in dienst", row.inService},
                                                           {"Banknummer", row.bank},
                                                           {"Postcode", row.postcode},
                                                           {"Sofi-nummer", row.sofi}};
    for (const auto& [name, value] : columns) {
        names.Add(name);
        values.Add(CUnicodeString::FromUtf8(value));
    }
    // A fixed day keeps the ages in the cases from shifting with the clock.
    const int today = CCalendarDate::DayNumber(26, 12, 2026);
    // An empty name means that no other employee has the number, which is the answer for the
    // default Sofi-nummer.
    const SofiHolderLookup holder = [](const CUnicodeString& sofi) {
        return sofi == CUnicodeString("111222333") ? CUnicodeString("Piet Bakker")
                                                   : CUnicodeString();
    };
    std::vector<std::string> fields;
    for (const SoftFinding& finding : FindSoftFindings(names, &values, today, holder))
        fields.push_back(finding.column ? finding.column : "<none>");
    // Postcode is the fourth entry of columns, so its index here has to follow any change of that
    // order.
    if (postcodeStored)
        *postcodeStored = values.ElementAt(3)->ToUtf8();
    return fields;
}

TEST(SoftChecks, EachSlipIsFoundAndNamesItsColumn) {
    const std::string bank = "Banknummer";
    // The age limits are exact to the day. On 26-12-2026 someone born on 26-12-2013 has just
    // turned 13 and passes, while one born a day later is 12 and is reported; 100 years passes and
    // 101 does not. The young cases also move the date in service, because the default of 2010
    // would lie before the birth and add a second finding. The fields are listed in the order of
    // the findings, which differs from the order of the columns.
    const struct {
        const char* name;
        Row row;
        std::vector<std::string> fields;
    } cases[] = {
        {"all plausible", {}, {}},
        {"born today, so also in service before birth",
         {.born = "26-12-2026"},
         {"Geboortedatum", "Datum in dienst"}},
        {"born in the future",
         {.born = "01-01-2027", .inService = "01-01-2027"},
         {"Geboortedatum"}},
        {"twelve years old", {.born = "27-12-2013", .inService = "01-12-2026"}, {"Geboortedatum"}},
        {"thirteen years old", {.born = "26-12-2013", .inService = "01-12-2026"}, {}},
        {"a hundred years old", {.born = "26-12-1926"}, {}},
        {"a hundred and one", {.born = "25-12-1925"}, {"Geboortedatum"}},
        {"in service before birth", {.inService = "01-01-1989"}, {"Datum in dienst"}},
        {"IBAN check fails", {.bank = "NL91ABNA0417164301"}, {bank}},
        {"IBAN in groups, lower case", {.bank = "nl91 abna 0417 1643 00"}, {}},
        {"an old account number", {.bank = "123456789"}, {}},
        {"postcode of five digits", {.postcode = "12345"}, {"Postcode"}},
        {"no postcode", {.postcode = ""}, {}},
        {"Sofi-nummer of another employee", {.sofi = "111222333"}, {"Sofi-nummer"}},
        {"several",
         {.bank = "NL00ABNA0417164300", .postcode = "AB 1234", .sofi = "111222333"},
         {"Sofi-nummer", bank, "Postcode"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Findings(c.row), c.fields) << c.name;
}

TEST(SoftChecks, APostcodeInAnotherFormIsOfferedInTheUsualOne) {
    for (const char* typed : {"1234ab", "1234 ab", "1234AB"}) {
        std::string stored;
        // The value is put right and still reported, so that the user gets to see the changed
        // postcode before it is stored.
        EXPECT_EQ(Findings({.postcode = typed}, &stored), std::vector<std::string>{"Postcode"})
            << typed;
        EXPECT_EQ(stored, "1234 AB") << typed;
    }
    std::string stored;
    EXPECT_TRUE(Findings({.postcode = "1234 AB"}, &stored).empty());
    EXPECT_EQ(stored, "1234 AB");
}

class SoftCheckEditorTest : public test::EditingTest {
protected:
    // The tests send keys to the focus widget of the application, which exists only once a window
    // is active, hence the wait at the end. ASSERT_TRUE needs a function that returns void.
    void Open(EmployeeEditorDialog& editor) {
        editor.SetEmployeeTable(test::DemoEmployee());
        editor.SetChildrenTable(test::DemoChildren());
        editor.SetEditable(true);
        editor.SetMutationAllowed(true);
        editor.SetDaysHoursFeature(false);
        editor.SetSettingsFile(&m_settings);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    }
    // The editor is given the address of this object. As a member of the fixture it outlives the
    // editor, which is local to the test.
    const CSettingsFile m_settings;
};

TEST_F(SoftCheckEditorTest, OneQuestionListsEverySlipAndNoGoesBackToTheField) {
    EmployeeEditorDialog editor;
    Open(editor);
    test::Child<QWidget>(editor.General(), "postcodeEdit")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "1234ab");
    test::Child<QWidget>(editor.General(), "geboortedatumDate")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // No day can be passed to the editor, so the test types the current date; a birth date of
    // today is a slip, as in the first test.
    QTest::keyClicks(QApplication::focusWidget(), QDate::currentDate().toString("dd-MM-yyyy"));
    // The focus leaves the date field first; otherwise the check that No brings it back would hold
    // without any move.
    test::Child<QWidget>(editor.General(), "naamEdit")->setFocus(Qt::TabFocusReason);

    // No answer is prepared, so the question gets its default, which is No.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto boxes = MessageBoxHook::TakeShown();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string question = CUnicodeString(boxes[0].text.c_str()).ToUtf8();
    EXPECT_NE(question.find("Geboortedatum"), std::string::npos) << question;
    EXPECT_NE(question.find("\"1234 AB\""), std::string::npos) << question;
    EXPECT_NE(question.find("Toch bewaren?"), std::string::npos) << question;
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(editor.isVisible());
    // Of the two slips typed, the birth date is the one that gets the focus, although the postcode
    // was typed first.
    EXPECT_EQ(test::FocusName(&editor), "geboortedatumDate");

    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(test::TableValue(editor.EmployeeTable(), "Postcode"), "1234 AB");
}

// A slip on the other page: No brings that page to the front with the focus on its field.
TEST_F(SoftCheckEditorTest, NoGoesBackToAFieldOfThePayrollPage) {
    EmployeeEditorDialog editor;
    Open(editor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(editor.CurrentPage(), 1);
    test::Child<QWidget>(editor.Payroll(), "banknummerEdit")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // The last digit is 1 instead of 0, which makes the IBAN check fail.
    QTest::keyClicks(QApplication::focusWidget(), "NL91ABNA0417164301");
    // The page was left from another field, which it would give the focus back to.
    test::Child<QWidget>(editor.Payroll(), "dagenPerWeekEdit")->setFocus(Qt::TabFocusReason);
    // Going back to page 0 puts the faulty field on the hidden page before the question is asked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(editor.CurrentPage(), 0);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const auto boxes = MessageBoxHook::TakeShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(CUnicodeString(boxes[0].text.c_str()).ToUtf8().find("IBAN"), std::string::npos);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.CurrentPage(), 1);
    EXPECT_EQ(test::FocusedName(), "banknummerEdit");
}

} // namespace
} // namespace velmora
