/*
 * Checks DateControl together with the CDateEdit it is attached to. Three forms of a date meet
 * here: the strict dd-mm-yyyy text of SetText, GetText and rows; the shown form with a Dutch month
 * name, such as 05-jan-2007; and the looser text a user types. DateControlTest attaches the
 * control before a test, and DateTypingTest adds an active window with a second field, so that
 * keys and focus changes work as in a program. Tab or Return turns typed text into the date, and
 * text that gives no valid date leaves the old one.
 */
#include "widgets/DateControl.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class DateControlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_date.Attach(&m_edit)); }

    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    CUnicodeString Text() const {
        CUnicodeString text;
        EXPECT_TRUE(m_date.GetText(&text));
        return text;
    }

    CDateEdit m_edit;
    DateControl m_date;
};

TEST_F(DateControlTest, StartsWithTodayAndShowsTheDutchMonthWithoutADot) {
    EXPECT_EQ(m_edit.date(), QDate::currentDate());
    EXPECT_EQ(m_date.GetDayNumber(), DateControl::TodayNumber());
    ASSERT_TRUE(m_date.SetText(CUnicodeString("05-01-2007")));
    EXPECT_EQ(m_edit.text(), QStringLiteral("05-jan-2007"));
    EXPECT_EQ(Text().ToUtf8(), "05-01-2007");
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
    // Only two digits, two digits and four digits with dashes pass, and only for a real day from
    // 01-01-1900 on: 31-12-1899 is one day too early, and 2007 has no 31 February.
    const Case cases[] = {
        {"05-01-2007", true},  {"29-02-2024", true},  {"01-01-1900", true},   {"5-1-2007", false},
        {"05-1-2007", false},  {"31-02-2007", false}, // no such day
        {"31-12-1899", false}, {"00-01-2007", false}, {"01-13-2007", false},  {"32-01-2007", false},
        {"05/01/2007", false}, {"", false},           {"05-01-2007 ", false}, {"ab-cd-efgh", false},
    };
    for (const Case& c : cases) {
        // Set again in each round, so that a refused text shows by this date staying.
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
    ASSERT_TRUE(m_date.SetColumn("geboortedatum"));
    EXPECT_TRUE(m_date.LoadFromRow(&names, &values));
    EXPECT_EQ(Text().ToUtf8(), "17-03-1980");
    values.SetAt(1, "");
    EXPECT_FALSE(m_date.LoadFromRow(&names, &values)); // an empty value keeps the date
    EXPECT_EQ(Text().ToUtf8(), "17-03-1980");
    ASSERT_TRUE(m_date.SetColumn("Datum in dienst"));
    EXPECT_FALSE(m_date.LoadFromRow(&names, &values));
}

// Typing as users do: a click places the cursor in a section, or the whole text is selected,
// and the keys go to the widget that has the focus; Tab takes what was typed.
class DateTypingTest : public DateControlTest {
protected:
    // Positions count characters of the shown text. In "25-dec-2026" 1 lies in the day, 4 is just
    // after the d of dec and 9 is inside the year. Whole is no position: it makes Type select the
    // text with Ctrl+A.
    enum Where { Day = 1, Month = 4, Year = 9, Whole = -1 };

    void SetUp() override {
        DateControlTest::SetUp();
        m_window.resize(300, 80);
        m_edit.setParent(&m_window);
        m_edit.move(10, 10);
        m_edit.resize(160, 28);
        m_next.setParent(&m_window);
        m_next.move(10, 45);
        m_window.show();
        m_window.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and Type
        // sends its keys to that widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }
    // Members of this class are destroyed before those of the base. Left as a child, m_edit would
    // be deleted by m_window, though it was not made with new.
    void TearDown() override {
        m_edit.setParent(nullptr); // the fixture owns it, not the window
        m_next.setParent(nullptr);
    }

    // Types `keys` at `where` in a control showing `start`, then Tab; the date text it holds.
    std::string Type(const char* start, Where where, const char* keys) {
        EXPECT_TRUE(m_date.SetText(CUnicodeString(start)));
        m_edit.setFocus(Qt::MouseFocusReason);
        QLineEdit* line = m_edit.findChild<QLineEdit*>();
        if (where == Whole) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        } else {
            QTest::mouseClick(line, Qt::LeftButton, {}, CursorPoint(line, where));
        }
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(QApplication::focusWidget(), *key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &m_next) << keys;
        // After Tab the field shows the date it holds, also when the typed text was refused:
        // "gisteren" must not stay on screen.
        EXPECT_EQ(m_edit.text(), CDateEdit::DisplayText(m_edit.date())) << keys;
        return Text().ToUtf8();
    }

    // Just right of the character before `position`: a click there puts the cursor in the
    // section of that character.
    static QPoint CursorPoint(QLineEdit* line, int position) {
        const int x = line->contentsRect().left() + 2 +
                      line->fontMetrics().horizontalAdvance(line->text().left(position));
        return QPoint(x, line->height() / 2);
    }

    QWidget m_window;
    QLineEdit m_next;
};

TEST_F(DateTypingTest, WhatIsTypedReplacesTheSectionOrTheWholeDate) {
    struct Case {
        Where where;
        const char* keys;
        const char* stored; // started from 25-12-2026
    };
    // A single digit is filled up, "4" to 04, and a month goes by name or number. A full date
    // typed at the day runs on over month and year. "17-03" has no year, "199" is neither two nor
    // four digits and 1899 is too early, so these keep 25-12-2026.
    const Case cases[] = {
        {Day, "17", "17-12-2026"},
        {Day, "4", "04-12-2026"},
        {Month, "mrt", "25-03-2026"},
        {Month, "3", "25-03-2026"},
        {Month, "11", "25-11-2026"},
        {Year, "1990", "25-12-1990"},
        {Year, "90", "25-12-1990"}, // a birth date: never in the future
        {Day, "17031990", "17-03-1990"},
        {Day, "17-3-1990", "17-03-1990"},
        {Whole, "17-mrt-2010", "17-03-2010"},
        {Whole, "15-03-1990", "15-03-1990"},
        {Whole, "17-3-1990", "17-03-1990"},
        {Whole, "17031990", "17-03-1990"},
        {Whole, "17-MRT-1990", "17-03-1990"},
        {Whole, "17 mrt. 1990", "17-03-1990"},
        {Whole, "17-03-90", "17-03-1990"},
        {Whole, "31-02-2010", "25-12-2026"}, // no such day: the date stays
        {Whole, "17-03", "25-12-2026"},
        {Whole, "gisteren", "25-12-2026"},
        {Whole, "01-01-1899", "25-12-2026"},
        {Year, "199", "25-12-2026"},
    };
    m_date.SetBirthDate(true);
    for (const Case& c : cases)
        EXPECT_EQ(Type("25-12-2026", c.where, c.keys), c.stored)
            << c.keys << " at " << static_cast<int>(c.where);
}

TEST_F(DateTypingTest, ADateTypedAfterShiftTabGoesInFromTheDay) {
    ASSERT_TRUE(m_date.SetText(CUnicodeString("25-12-2026")));
    m_next.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(m_edit.hasFocus());
    // Entered backwards, the field must still take the first key as the start of the day, not of
    // the year.
    QTest::keyClicks(QApplication::focusWidget(), "17-03-1990");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Text().ToUtf8(), "17-03-1990");
}

TEST_F(DateTypingTest, EscapeTakesBackWhatWasTypedAndBackspaceEditsIt) {
    ASSERT_TRUE(m_date.SetText(CUnicodeString("25-12-2026")));
    m_edit.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "17-03-1991");
    // Backspace works on the typed text: 17-03-1991 becomes 17-03-199, and the 0 makes it
    // 17-03-1990. Return takes it and leaves the focus in the field, so the next Ctrl+A selects
    // there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), '0');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Text().ToUtf8(), "17-03-1990");
    EXPECT_EQ(m_edit.text(), QStringLiteral("17-mrt-1990"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "01-01-2000");
    // Escape goes back to the last date taken, 17-03-1990, not to the one set at the start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(Text().ToUtf8(), "17-03-1990");
    EXPECT_EQ(m_edit.text(), QStringLiteral("17-mrt-1990"));
}

TEST(DateTypedText, TwoDigitYears) {
    const QDate today(2026, 12, 26);
    struct Case {
        const char* text;
        bool pastOnly;
        QDate date;
    };
    // With pastOnly a year that would lie after today drops a century: 30-12-26 is four days ahead
    // of 26-12-2026 and becomes 1926, while 17-03-26 stays in 2026. Without it these cases get the
    // nearer century: 2070 is 44 years ahead against 56 back for 1970, and 1980 is 46 back against
    // 54 ahead for 2080.
    const Case cases[] = {
        {"17-03-90", true, QDate(1990, 3, 17)},   {"17-03-26", true, QDate(2026, 3, 17)},
        {"30-12-26", true, QDate(1926, 12, 30)},  {"01-01-27", true, QDate(1927, 1, 1)},
        {"01-01-70", false, QDate(2070, 1, 1)},   {"01-01-80", false, QDate(1980, 1, 1)},
        {"30-12-26", false, QDate(2026, 12, 30)}, {"170390", true, QDate(1990, 3, 17)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDateEdit::ParseTypedText(QString::fromLatin1(c.text), today, c.pastOnly), c.date)
            << c.text << (c.pastOnly ? " (birth date)" : "");
}

TEST_F(DateControlTest, DayNumbersRoundTrip) {
    ASSERT_TRUE(m_date.SetText(CUnicodeString("01-03-2000")));
    const int number = m_date.GetDayNumber();
    // The numbers run on by one per day, and 2000 is a leap year, so the day before 1 March is the
    // 29th.
    ASSERT_TRUE(m_date.SetDayNumber(number - 1));
    EXPECT_EQ(Text().ToUtf8(), "29-02-2000");
}

// No fixture here, as that one attaches the control in SetUp. The filled text shows that GetText
// empties its output when it fails.
TEST(DateControlUnbound, EveryOperationFails) {
    DateControl date;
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
