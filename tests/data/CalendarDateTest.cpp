/*
 * Checks a date class that keeps day, month and year as given and converts them to and from a
 * dd-mm-yyyy text and a running day number, in which 1 is 1 January of year 1. The static
 * DayNumber serves as the yardstick: one test pins it to fixed numbers, and others compare parsed,
 * set and converted dates with it. Impossible dates such as 31 February are accepted on purpose
 * and counted onward, so tests look at the stored fields and the day number separately.
 */
#include "data/CalendarDate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

namespace velmora {
namespace {

TEST(CalendarDate, ParseCases) {
    struct Case {
        const char* text;
        bool ok;
        int day, month, year;
    };
    // The layout is fixed: ten characters with '-' at indexes 2 and 5. "+5-3 -2007" fits it and
    // passes, while "5-3-2007" is too short and "2007-03-05" has a digit at index 2. In
    // "05-03--001" the year field is "-001", so -1 wraps to 65535.
    const Case cases[] = {
        {"05-03-2007", true, 5, 3, 2007},
        {"31-12-1899", true, 31, 12, 1899},
        {"01-01-0001", true, 1, 1, 1},
        {"31-02-2007", true, 31, 2, 2007}, // not checked against the month
        {"05-03-0000", true, 5, 3, 0},     // the year is not checked
        // A character other than a digit ends a number without failing it.
        {"5a-03-2007", true, 5, 3, 2007},
        {" 5-03-2007", true, 5, 3, 2007},
        {"+5-3 -2007", true, 5, 3, 2007},
        {"05-03-20x7", true, 5, 3, 20},
        {"05-03-  99", true, 5, 3, 99},
        // The year is kept as an unsigned 16-bit number.
        {"05-03--001", true, 5, 3, 65535},
        {"5-3-2007", false, 0, 0, 0},
        {"05/03/2007", false, 0, 0, 0},
        {"05-03-07", false, 0, 0, 0},
        {"05-03-2007 ", false, 0, 0, 0},
        {"05.03-2007", false, 0, 0, 0},
        {"2007-03-05", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"00-03-2007", false, 0, 0, 0},
        {"32-03-2007", false, 0, 0, 0},
        {"05-00-2007", false, 0, 0, 0},
        {"05-13-2007", false, 0, 0, 0},
        {"-5-03-2007", false, 0, 0, 0},
        {"ab-03-2007", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh date that differs from the cases, so that a failed parse which had already
        // stored a field would show.
        CCalendarDate date(17, 6, 1999);
        EXPECT_EQ(date.Parse(c.text), c.ok);
        if (c.ok) {
            EXPECT_EQ(date.GetDay(), c.day);
            EXPECT_EQ(date.GetMonth(), c.month);
            EXPECT_EQ(date.GetYear(), c.year);
            EXPECT_EQ(date.GetDayNumber(), CCalendarDate::DayNumber(c.day, c.month, c.year));
        } else {
            // A failed parse keeps the previous date.
            EXPECT_EQ(date.GetDay(), 17);
            EXPECT_EQ(date.GetMonth(), 6);
            EXPECT_EQ(date.GetYear(), 1999);
        }
    }
    CCalendarDate date(17, 6, 1999);
    EXPECT_FALSE(date.Parse(nullptr));
    EXPECT_EQ(date.GetDay(), 17);
}

TEST(CalendarDate, ADayPastTheMonthCountsIntoTheNextMonth) {
    CCalendarDate date(0);
    ASSERT_TRUE(date.Parse("31-02-2007"));
    // February 2007 has 28 days, so day 31 lies three days past its end and counts as 3 March.
    EXPECT_EQ(date.GetDayNumber(), CCalendarDate::DayNumber(3, 3, 2007));
    ASSERT_TRUE(date.Parse("31-04-2008"));
    EXPECT_EQ(date.GetDayNumber(), CCalendarDate::DayNumber(1, 5, 2008));
}

TEST(CalendarDate, FormatWritesTheDateText) {
    struct Case {
        int day, month, year;
        const char* text;
    };
    const Case cases[] = {
        {5, 3, 2007, "05-03-2007"},
        {31, 12, 1899, "31-12-1899"},
        {1, 1, 1, "01-01-0001"},
        {29, 2, 2000, "29-02-2000"},
    };
    for (const Case& c : cases) {
        char buffer[11];
        // With no zero bytes left in the buffer, the terminator has to come from Format itself.
        std::memset(buffer, 'x', sizeof buffer);
        ASSERT_TRUE(CCalendarDate(c.day, c.month, c.year).Format(buffer));
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(CCalendarDate(c.day, c.month, c.year).ToText(), c.text);
    }
    CCalendarDate date(0);
    ASSERT_TRUE(date.Parse("05-03-2007"));
    char buffer[11];
    ASSERT_TRUE(date.Format(buffer));
    EXPECT_STREQ(buffer, "05-03-2007");
    EXPECT_FALSE(date.Format(nullptr));
}

TEST(CalendarDate, FormatRefusesATextThatDoesNotFit) {
    // A year above 9999 (Parse keeps years up to 65535) needs a twelfth byte.
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    const CCalendarDate wide(5, 3, 65535);
    // Without a size argument Format limits itself to eleven bytes, even though this array has
    // sixteen.
    EXPECT_FALSE(wide.Format(buffer));
    EXPECT_STREQ(buffer, "");
    // Index 11 is the first byte past the default limit, where the terminator of the twelve-byte
    // text would have landed.
    EXPECT_EQ(buffer[11], 'x') << "nothing written past the eleven bytes";
    EXPECT_TRUE(wide.Format(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "05-03-65535");
    EXPECT_EQ(wide.ToText(), "05-03-65535");
    // Ten bytes would hold the characters of 05-03-2007 but not the terminator.
    EXPECT_FALSE(CCalendarDate(5, 3, 2007).Format(buffer, 10));
}

TEST(CalendarDate, DayNumbers) {
    struct Case {
        int day, month, year;
        int number;
    };
    // Year 4 is the first leap year, so 1 January of year 5 is 4 * 365 + 1 + 1 = 1462.
    const Case cases[] = {
        {1, 1, 1, 1},           {31, 12, 1, 365},     {1, 1, 2, 366},       {1, 1, 5, 1462},
        {30, 12, 1899, 693594}, {1, 1, 1970, 719163}, {1, 1, 2001, 730486},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "-" << c.month << "-" << c.year);
        EXPECT_EQ(CCalendarDate::DayNumber(c.day, c.month, c.year), c.number);
        EXPECT_EQ(CCalendarDate(c.day, c.month, c.year).GetDayNumber(), c.number);
    }
    // Leap days: 2000 has one, 1900 has none, 2004 has one.
    EXPECT_EQ(CCalendarDate::DayNumber(1, 3, 2000) - CCalendarDate::DayNumber(28, 2, 2000), 2);
    EXPECT_EQ(CCalendarDate::DayNumber(1, 3, 1900) - CCalendarDate::DayNumber(28, 2, 1900), 1);
    EXPECT_EQ(CCalendarDate::DayNumber(1, 1, 2005) - CCalendarDate::DayNumber(1, 1, 2004), 366);
    EXPECT_EQ(CCalendarDate::DayNumber(1, 1, 2008) - CCalendarDate::DayNumber(1, 1, 2007), 365);
}

TEST(CalendarDate, SetFromDayNumberInvertsDayNumber) {
    // The last day of a leap year is its 366th. Counted from 1 January 2001 it is 1460 days on,
    // and a plain division by 365 would give four whole years and land in 2005.
    const CCalendarDate leapYearEnd(CCalendarDate::DayNumber(31, 12, 2004));
    EXPECT_EQ(leapYearEnd.GetDay(), 31);
    EXPECT_EQ(leapYearEnd.GetMonth(), 12);
    EXPECT_EQ(leapYearEnd.GetYear(), 2004);

    // Every day of some centuries, first days of the calendar and the far future included.
    for (const auto& [from, to] :
         {std::pair{1, 3000}, std::pair{690000, 740000}, std::pair{3650000, 3652100}}) {
        for (int n = from; n <= to; ++n) {
            const CCalendarDate date(n);
            // The round trip alone is not enough: DayNumber also accepts days past the month's
            // end, so 31 February would give the same number as 3 March. The bounds on the day
            // below rule that out.
            ASSERT_EQ(CCalendarDate::DayNumber(date.GetDay(), date.GetMonth(), date.GetYear()), n)
                << date.ToText();
            ASSERT_GE(date.GetDay(), 1) << n;
            ASSERT_LE(date.GetDay(), CCalendarDate::DaysInMonth(date.GetMonth(), date.GetYear()))
                << n;
            ASSERT_EQ(date.GetDayNumber(), n);
        }
    }
}

TEST(CalendarDate, SetAndSetFromDayNumberReplaceTheDate) {
    CCalendarDate date(1, 1, 2000);
    date.SetFromDayNumber(CCalendarDate::DayNumber(29, 2, 2008));
    EXPECT_EQ(date.ToText(), "29-02-2008");
    date.Set(31, 4, 2007); // no range check
    EXPECT_EQ(date.GetDay(), 31);
    EXPECT_EQ(date.GetMonth(), 4);
    // The fields stay 31 and 4; only the day number treats the date as 1 May, since April has 30
    // days.
    EXPECT_EQ(date.GetDayNumber(), CCalendarDate::DayNumber(1, 5, 2007));
}

TEST(CalendarDate, LeapYears) {
    struct Case {
        int year;
        bool leap;
    };
    // Century years are leap years only when divisible by 400, which separates 2000 and 2400 from
    // 1900 and 2100.
    const Case cases[] = {{2004, true},  {2007, false}, {2000, true}, {1900, false},
                          {2100, false}, {2400, true},  {1996, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CCalendarDate::IsLeapYear(c.year), c.leap) << c.year;
}

TEST(CalendarDate, DaysInMonth) {
    const int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(CCalendarDate::DaysInMonth(month, 2007), common[month - 1]) << month;
        EXPECT_EQ(CCalendarDate::DaysInMonth(month, 2008), month == 2 ? 29 : common[month - 1])
            << month;
    }
    EXPECT_EQ(CCalendarDate::DaysInMonth(2, 1900), 28);
    EXPECT_EQ(CCalendarDate::DaysInMonth(2, 2000), 29);
}

// The local date, read twice around the call so that a run across midnight still passes.
TEST(CalendarDate, TodayIsTheLocalDate) {
    auto localToday = [] {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        // The C library counts months from 0 and years from 1900, hence the two corrections.
        return CCalendarDate::DayNumber(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    };
    const int before = localToday();
    CCalendarDate date(1, 1, 2000);
    EXPECT_TRUE(date.SetToday());
    const CCalendarDate constructed;
    const int number = CCalendarDate::TodayNumber();
    const int after = localToday();
    // When both readings agree, the bounds demand exactly that day; across midnight either day
    // passes.
    for (int n : {date.GetDayNumber(), constructed.GetDayNumber(), number}) {
        EXPECT_GE(n, before);
        EXPECT_LE(n, after);
    }
}

} // namespace
} // namespace velmora
