// The date of the system: text form "%02d-%02d-%04d" (day-month-year) and a serial day number
// for comparing and sorting (1 January of year 1 is day 1, proleptic Gregorian calendar).
#pragma once

#include <cstddef>
#include <string>

namespace velmora {

class CCalendarDate {
public:
    CCalendarDate(int day, int month, int year);
    explicit CCalendarDate(int dayNumber);
    CCalendarDate(); // today

    void Set(int day, int month, int year);
    void SetFromDayNumber(int dayNumber);
    bool SetToday();
    static int TodayNumber();

    int GetDay() const { return m_day; }
    int GetMonth() const { return m_month; }
    int GetYear() const { return m_year; }
    int GetDayNumber() const;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int month, int year);
    static int DayNumber(int day, int month, int year);

    // Exactly 10 characters, "-" at positions 2 and 5, day 1-31, month 1-12; on failure the
    // date keeps its value.
    bool Parse(const char* text);
    // Writes the 10-character date text and its terminating zero into a buffer of 11 bytes.
    bool Format(char* buffer) const;
    // The same into a buffer of `size` bytes; false, and an empty text, when the date text does
    // not fit (a field wider than its two or four digits, such as a year above 9999).
    bool Format(char* buffer, std::size_t size) const;
    // The date text as a string, however wide its fields.
    std::string ToText() const;

private:
    int m_day = 1;
    int m_month = 1;
    int m_year = 1;
    int m_dayNumber = 1;
};

} // namespace velmora
