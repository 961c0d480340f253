// The questions "&Bewaren" asks before storing values that are allowed but often a slip.
#include "SoftChecks.h"

#include "DemoEmployee.h"
#include "EditingTestSupport.h"
#include "EmployeeEditorDialog.h"
#include "GeneralPage.h"
#include "data/CalendarDate.h"
#include "platform/qt/ControlIds.h"

#include <QTest>

namespace velmora {
namespace {

namespace id = idc::algemeen;

struct Row {
    const char* born = "17-03-1990";
    const char* inService = "01-09-2010";
    const char* bank = "NL91ABNA0417164300";
    const char* postcode = "3511 AB";
    const char* sofi = "123456782";
};

std::vector<int> Findings(const Row& row, std::string* postcodeStored = nullptr) {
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
    const int today = CCalendarDate::DayNumber(26, 12, 2026);
    const SofiHolderLookup holder = [](const CUnicodeString& sofi) {
        return sofi == CUnicodeString("111222333") ? CUnicodeString("Piet Bakker")
                                                   : CUnicodeString();
    };
    std::vector<int> fields;
    for (const SoftFinding& finding : FindSoftFindings(names, &values, today, holder))
        fields.push_back(finding.controlId);
    if (postcodeStored)
        *postcodeStored = values.ElementAt(3)->ToUtf8();
    return fields;
}

TEST(SoftChecks, EachSlipIsFoundAndNamesItsField) {
    const int bank = idc::loonadm::Banknummer;
    const struct {
        const char* name;
        Row row;
        std::vector<int> fields;
    } cases[] = {
        {"all plausible", {}, {}},
        {"born today, so also in service before birth",
         {.born = "26-12-2026"},
         {id::Geboortedatum, id::DatumInDienst}},
        {"born in the future",
         {.born = "01-01-2027", .inService = "01-01-2027"},
         {id::Geboortedatum}},
        {"twelve years old",
         {.born = "27-12-2013", .inService = "01-12-2026"},
         {id::Geboortedatum}},
        {"thirteen years old", {.born = "26-12-2013", .inService = "01-12-2026"}, {}},
        {"a hundred years old", {.born = "26-12-1926"}, {}},
        {"a hundred and one", {.born = "25-12-1925"}, {id::Geboortedatum}},
        {"in service before birth", {.inService = "01-01-1989"}, {id::DatumInDienst}},
        {"IBAN check fails", {.bank = "NL91ABNA0417164301"}, {bank}},
        {"IBAN in groups, lower case", {.bank = "nl91 abna 0417 1643 00"}, {}},
        {"an old account number", {.bank = "123456789"}, {}},
        {"postcode of five digits", {.postcode = "12345"}, {id::Postcode}},
        {"no postcode", {.postcode = ""}, {}},
        {"Sofi-nummer of another employee", {.sofi = "111222333"}, {id::SofiNummer}},
        {"several",
         {.bank = "NL00ABNA0417164300", .postcode = "AB 1234", .sofi = "111222333"},
         {id::SofiNummer, bank, id::Postcode}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Findings(c.row), c.fields) << c.name;
}

TEST(SoftChecks, APostcodeInAnotherFormIsOfferedInTheUsualOne) {
    for (const char* typed : {"1234ab", "1234 ab", "1234AB"}) {
        std::string stored;
        EXPECT_EQ(Findings({.postcode = typed}, &stored), std::vector<int>{id::Postcode}) << typed;
        EXPECT_EQ(stored, "1234 AB") << typed;
    }
    std::string stored;
    EXPECT_TRUE(Findings({.postcode = "1234 AB"}, &stored).empty());
    EXPECT_EQ(stored, "1234 AB");
}

class SoftCheckEditorTest : public test::EditingTest {};

// The user types a birth date of today and a postcode in another form, presses Enter: one
// question lists both; Enter (No) keeps the window with the focus on the birth date; Ja stores.
TEST_F(SoftCheckEditorTest, OneQuestionListsEverySlipAndNoGoesBackToTheField) {
    EmployeeEditorDialog editor;
    editor.SetEmployeeTable(test::DemoEmployee());
    editor.SetChildrenTable(test::DemoChildren());
    editor.SetEditable(true);
    editor.SetMutationAllowed(true);
    editor.SetDaysHoursFeature(false);
    const CSettingsFile settings;
    editor.SetSettingsFile(&settings);
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    test::Control<QWidget>(editor.General(), id::Postcode)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "1234ab");
    test::Control<QWidget>(editor.General(), id::Geboortedatum)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QDate::currentDate().toString("dd-MM-yyyy"));
    test::Control<QWidget>(editor.General(), id::Naam)->setFocus(Qt::TabFocusReason);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto boxes = MessageBoxHook::TakeShown();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string question = CUnicodeString(boxes[0].text.c_str()).ToUtf8();
    EXPECT_NE(question.find("Geboortedatum"), std::string::npos) << question;
    EXPECT_NE(question.find("\"1234 AB\""), std::string::npos) << question;
    EXPECT_NE(question.find("Toch bewaren?"), std::string::npos) << question;
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(test::FocusId(&editor), id::Geboortedatum);

    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(test::TableValue(editor.EmployeeTable(), "Postcode"), "1234 AB");
}

} // namespace
} // namespace velmora
