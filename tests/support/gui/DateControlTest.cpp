/*
 * Tests a date control attached to a date edit widget. Dates go in and out of the control as
 * dd-mm-yyyy text, while the widget shows a Dutch month abbreviation. The fixture attaches the two
 * before each of its tests; the last test uses a control with no widget. Tests of refused input
 * first set a known date, so that a refusal shows as that date staying.
 */
#include "support/gui/DateControl.h"

#include "support/gui/QtTestApp.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class DateControlTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running on an unattached control.
    void SetUp() override { ASSERT_TRUE(m_date.Attach(&m_edit)); }

    // Uses EXPECT because the ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    CUnicodeString Text() const {
        CUnicodeString text;
        EXPECT_TRUE(m_date.GetText(&text));
        return text;
    }

    QApplication* m_app = test::QtApp(); // before the first widget
    CDateEdit m_edit;
    // Declared after m_edit and so destroyed before it: the control does not outlive its widget.
    DateControl m_date;
};

TEST_F(DateControlTest, StartsWithTodayAndShowsTheDutchMonthWithoutADot) {
    EXPECT_EQ(m_edit.date(), QDate::currentDate());
    EXPECT_EQ(m_date.GetDayNumber(), DateControl::TodayNumber());
    ASSERT_TRUE(m_date.SetText(CUnicodeString("05-01-2007")));
    EXPECT_EQ(m_edit.text(), QStringLiteral("05-jan-2007"));
    EXPECT_EQ(Text().ToUtf8(), "05-01-2007");
    // Goes through all twelve months, since a single abbreviation with a dot or one that does not
    // parse back would break the round trip.
    for (int month = 1; month <= 12; ++month) {
        const QString shown = CDateEdit::DisplayText(QDate(2024, month, 9));
        EXPECT_FALSE(shown.contains(QLatin1Char('.'))) << shown.toStdString();
        EXPECT_EQ(CDateEdit::ParseDisplayText(shown), QDate(2024, month, 9));
    }
    EXPECT_EQ(CDateEdit::DisplayText(QDate(2010, 3, 17)), QStringLiteral("17-mrt-2010"));
}

TEST_F(DateControlTest, OnlyAValidDateTextChangesTheControl) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Day and month need two digits, with dashes between and nothing after the year. The first
    // accepted day is 01-01-1900; the day before it is refused. 29-02-2024 passes because 2024 is
    // a leap year.
    const Case cases[] = {
        {"05-01-2007", true},  {"29-02-2024", true},  {"01-01-1900", true},   {"5-1-2007", false},
        {"05-1-2007", false},  {"31-02-2007", false}, // no such day
        {"31-12-1899", false}, {"00-01-2007", false}, {"01-13-2007", false},  {"32-01-2007", false},
        {"05/01/2007", false}, {"", false},           {"05-01-2007 ", false}, {"ab-cd-efgh", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_date.SetText(CUnicodeString("10-10-2010")));
        EXPECT_EQ(m_date.SetText(CUnicodeString(c.text)), c.accepted) << c.text;
        EXPECT_EQ(Text().ToUtf8(), c.accepted ? c.text : "10-10-2010") << c.text;
    }
}

TEST_F(DateControlTest, LoadsFromARowByColumnName) {
    CUnicodeStringArray names;
    names.Add("Naam");
    names.Add("Geboortedatum");
    CUnicodeStringArray values;
    values.Add("Jansen");
    values.Add("17-03-1980");
    // The name differs in case from "Geboortedatum" and still finds it at index 1; the value at
    // that same index is loaded.
    ASSERT_TRUE(m_date.SetColumn("geboortedatum"));
    EXPECT_TRUE(m_date.LoadFromRow(&names, &values));
    EXPECT_EQ(Text().ToUtf8(), "17-03-1980");
    values.SetAt(1, "");
    EXPECT_FALSE(m_date.LoadFromRow(&names, &values)); // an empty value keeps the date
    EXPECT_EQ(Text().ToUtf8(), "17-03-1980");
    // Setting a column that the row lacks succeeds; the failure comes when the row is loaded.
    ASSERT_TRUE(m_date.SetColumn("Datum in dienst"));
    EXPECT_FALSE(m_date.LoadFromRow(&names, &values));
}

TEST_F(DateControlTest, TypedTextThatIsNoDateLeavesTheDate) {
    ASSERT_TRUE(m_date.SetText(CUnicodeString("05-01-2007")));
    auto* line = m_edit.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    m_edit.setFocus();
    // Selects the old text so that the typed keys replace it.
    line->selectAll();
    QTest::keyClicks(&m_edit, "17-MRT-2010");
    EXPECT_EQ(Text().ToUtf8(), "17-03-2010");
    line->selectAll();
    QTest::keyClicks(&m_edit, "31-feb-2010");
    // Leaving the field and running the pending events ends the edit before the date is read.
    m_edit.clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(Text().ToUtf8(), "17-03-2010");
}

TEST_F(DateControlTest, DayNumbersRoundTrip) {
    ASSERT_TRUE(m_date.SetText(CUnicodeString("01-03-2000")));
    const int number = m_date.GetDayNumber();
    // 2000 is a leap year, so one day before 1 March is 29 February.
    ASSERT_TRUE(m_date.SetDayNumber(number - 1));
    EXPECT_EQ(Text().ToUtf8(), "29-02-2000");
}

TEST(DateControlUnbound, EveryOperationFails) {
    DateControl date;
    // Starts filled, so the check below shows that a failed GetText empties its output.
    CUnicodeString text("x");
    EXPECT_FALSE(date.SetText(CUnicodeString("05-01-2007")));
    EXPECT_FALSE(date.SetDayNumber(700000));
    EXPECT_FALSE(date.GetText(&text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(date.GetDayNumber(), -1);
    EXPECT_FALSE(date.SetColumn("Geboortedatum"));
    EXPECT_FALSE(date.Enable());
    EXPECT_FALSE(date.Show());
    EXPECT_FALSE(date.SetFocus());
}

} // namespace
} // namespace velmora
