#include "CalendarDate.h"

#include "support/UnicodeString.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace velmora {
namespace {

// Day numbers are worked out in 64 bits so that absurd fields (Set has no range check) cannot
// overflow on the way; the public results are ints.
std::int64_t DaysBeforeMonth(std::int64_t month, int year) {
    if (month <= 1)
        return 0;
    std::int64_t days = 0;
    const std::int64_t inYear = month - 1 < 12 ? month - 1 : 12;
    for (int m = 1; m <= inYear; ++m)
        days += CCalendarDate::DaysInMonth(m, year);
    // Months past December keep the rule of months 8 and above: even 31, odd 30.
    if (month - 1 > 12) {
        const std::int64_t extra = month - 1 - 12;      // months 13 .. month-1
        const std::int64_t evens = (month - 1) / 2 - 6; // even months among them
        days += 30 * extra + evens;
    }
    return days;
}

std::int64_t DayNumber64(std::int64_t day, std::int64_t month, int year) {
    const std::int64_t y = static_cast<std::int64_t>(year) - 1;
    return day + DaysBeforeMonth(month, year) + 365 * y + y / 4 - y / 100 + y / 400;
}

bool LocalToday(int& day, int& month, int& year) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return false;
    day = local.tm_mday;
    month = local.tm_mon + 1;
    year = local.tm_year + 1900;
    return true;
}

} // namespace

CCalendarDate::CCalendarDate(int day, int month, int year) {
    Set(day, month, year);
}

CCalendarDate::CCalendarDate(int dayNumber) {
    SetFromDayNumber(dayNumber);
}

CCalendarDate::CCalendarDate() {
    SetToday();
}

void CCalendarDate::Set(int day, int month, int year) {
    m_day = day;
    m_month = month;
    m_year = year;
    m_dayNumber = DayNumber(day, month, year);
}

void CCalendarDate::SetFromDayNumber(int dayNumber) {
    const std::int64_t n = dayNumber;
    int year = dayNumber / 366;
    while (n >= DayNumber64(1, 1, year + 1))
        ++year;
    int month = 1;
    // The month stops at December: for day numbers below 1 the leap-day count of the formula
    // (division toward zero) can otherwise push the search past the end of the year.
    while (month < 12 && n > DayNumber64(DaysInMonth(month, year), month, year))
        ++month;
    m_dayNumber = dayNumber;
    m_year = year;
    m_month = month;
    m_day = static_cast<int>(n - DayNumber64(1, month, year) + 1);
}

bool CCalendarDate::SetToday() {
    int day = 1, month = 1, year = 1970;
    LocalToday(day, month, year);
    Set(day, month, year);
    return true;
}

int CCalendarDate::TodayNumber() {
    int day = 1, month = 1, year = 1970;
    LocalToday(day, month, year);
    return DayNumber(day, month, year);
}

int CCalendarDate::GetDayNumber() const {
    return DayNumber(m_day, m_month, m_year);
}

bool CCalendarDate::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CCalendarDate::DaysInMonth(int month, int year) {
    if (month == 2)
        return IsLeapYear(year) ? 29 : 28;
    const bool odd = month % 2 != 0;
    if (month < 8)
        return odd ? 31 : 30;
    return odd ? 30 : 31;
}

int CCalendarDate::DayNumber(int day, int month, int year) {
    return static_cast<int>(DayNumber64(day, month, year));
}

bool CCalendarDate::Parse(const char* text) {
    if (!text || std::strlen(text) != 10 || text[2] != '-' || text[5] != '-')
        return false;
    // Each part is read as a leading integer: a character other than a digit ends it.
    const long day = LeadingLong(std::string_view(text, 2));
    const long month = LeadingLong(std::string_view(text + 3, 2));
    const auto year = static_cast<std::uint16_t>(LeadingLong(std::string_view(text + 6, 4)));
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return false;
    Set(static_cast<int>(day), static_cast<int>(month), year);
    return true;
}

bool CCalendarDate::Format(char* buffer) const {
    return Format(buffer, 11);
}

bool CCalendarDate::Format(char* buffer, std::size_t size) const {
    if (!buffer || size == 0)
        return false;
    const int written = std::snprintf(buffer, size, "%02d-%02d-%04d", m_day, m_month, m_year);
    if (written < 0 || static_cast<std::size_t>(written) >= size) {
        // A cut-off date would read as another date: write nothing rather than a wrong text.
        buffer[0] = '\0';
        return false;
    }
    return true;
}

std::string CCalendarDate::ToText() const {
    char buffer[40];
    return Format(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

} // namespace velmora
