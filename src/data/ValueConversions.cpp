#include "ValueConversions.h"

#include "CalendarDate.h"
#include "support/AnsiCodePage.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {
namespace {

// Every number is written with std::to_chars, which ignores the locale: a Dutch LC_NUMERIC
// must not turn the decimal point into a comma in what is stored or compared.
template <typename T> std::string Decimal(T value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// As printf "%e": six decimals and an exponent of at least two digits.
std::string Scientific(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    return std::string(buffer, result.ptr);
}

// As printf "%.4f" of value / 10000, but exact for every 64-bit amount.
std::string Currency(std::int64_t scaled) {
    const bool negative = scaled < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::string fraction = Decimal(magnitude % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    return (negative ? "-" : "") + Decimal(magnitude / 10000) + "." + fraction;
}

// The automation dates that convert to a calendar date: from 01-01-0100 up to 31-12-9999.
constexpr double kBeforeFirstAutomationDate = -657435.0;
constexpr double kAfterLastAutomationDate = 2958466.0;

// Days since 30-12-1899 in the whole part, the time of day in the fraction, also for dates
// before 1899 (-1.25 is 29-12-1899 at 06:00). The time is rounded to the second, so a value a
// hair below midnight counts as the next day.
std::string AutomationDate(double value) {
    if (!std::isfinite(value) || value <= kBeforeFirstAutomationDate ||
        value >= kAfterLastAutomationDate)
        return "Date Error";
    const double whole = std::trunc(value);
    int days = static_cast<int>(whole);
    if (std::round(std::fabs(value - whole) * 86400.0) >= 86400.0)
        ++days;
    static const int dayZero = CCalendarDate::DayNumber(30, 12, 1899);
    const CCalendarDate date(dayZero + days);
    if (date.GetYear() < 100 || date.GetYear() > 9999)
        return "Date Error";
    return date.ToText();
}

struct TypeNameEntry {
    int type;
    const char* name;
};

// The names behind an array or reference flag: codes 0-31 and 64-72.
constexpr TypeNameEntry kBaseTypeNames[] = {
    {0, "VT_EMPTY"},
    {1, "VT_NULL"},
    {2, "VT_I2"},
    {3, "VT_I4"},
    {4, "VT_R4"},
    {5, "VT_R8"},
    {6, "VT_CY"},
    {7, "VT_DATE"},
    {8, "VT_BSTR"},
    {9, "VT_DISPATCH"},
    {10, "VT_ERROR"},
    {11, "VT_BOOL"},
    {12, "VT_VARIANT"},
    {13, "VT_UNKNOWN"},
    {16, "VT_I1"},
    {17, "VT_UI1"},
    {18, "VT_UI2"},
    {19, "VT_UI4"},
    {20, "VT_I8"},
    {21, "VT_UI8"},
    {22, "VT_INT"},
    {23, "VT_UINT"},
    {24, "VT_VOID"},
    {25, "VT_HRESULT"},
    {26, "VT_PTR"},
    {27, "VT_SAFEARRAY"},
    {28, "VT_CARRAY"},
    {29, "VT_USERDEFINED"},
    {30, "VT_LPSTR"},
    {31, "VT_LPWSTR"},
    {64, "VT_FILETIME"},
    {65, "VT_BLOB"},
    {66, "VT_STREAM"},
    {67, "VT_STORAGE"},
    {68, "VT_STREAMED_OBJECT"},
    {69, "VT_STORED_OBJECT"},
    {70, "VT_BLOB_OBJECT"},
    {71, "VT_CF"},
    {72, "VT_CLSID"},
};

// A plain type (no flags) may also be one of these.
constexpr TypeNameEntry kMoreTypeNames[] = {
    {36, "VT_RECORD"},
    {4095, "VT_BSTR_BLOB"},
    {4096, "VT_VECTOR"},
    {32768, "VT_RESERVED"},
};

template <std::size_t N> const char* FindTypeName(const TypeNameEntry (&names)[N], int type) {
    for (const TypeNameEntry& entry : names) {
        if (entry.type == type)
            return entry.name;
    }
    return nullptr;
}

std::string TypeName(int type) {
    const bool array = (type & vt::Array) != 0;
    const bool byRef = (type & vt::ByRef) != 0;
    if (!array && !byRef) {
        const char* name = FindTypeName(kBaseTypeNames, type);
        if (!name)
            name = FindTypeName(kMoreTypeNames, type);
        return name ? name : "<Unknown>";
    }
    std::string text;
    if (array)
        text += "Array of ";
    if (byRef)
        text += "Pointer to ";
    if (const char* name = FindTypeName(kBaseTypeNames, type & ~(vt::Array | vt::ByRef)))
        text += name;
    return text;
}

std::string ValueText(const DbValue& value) {
    switch (value.type) {
    case vt::Empty:
    case vt::Null:
        return {};
    case vt::I2:
        return Decimal(static_cast<short>(value.integer));
    case vt::I4:
        return Decimal(static_cast<std::int32_t>(value.integer));
    case vt::I8:
        return Decimal(static_cast<long long>(value.integer));
    case vt::Decimal:
        // The low 32 bits of the unscaled integer; scale and sign are not applied.
        return Decimal(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(value.integer & 0xFFFFFFFF)));
    case vt::R4:
        return Scientific(static_cast<double>(static_cast<float>(value.real)));
    case vt::R8:
        return Scientific(value.real);
    case vt::Cy:
        return Currency(value.integer);
    case vt::Date:
        return AutomationDate(value.real);
    case vt::Bool:
        return value.integer != 0 ? "Ja" : "Nee";
    case vt::UI1: {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(value.integer);
        return std::string{'0', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
    default:
        return TypeName(value.type);
    }
}

// The leading integer of a text as a 4-byte value; out-of-range numbers stop at the limits.
std::int32_t LeadingInt32(std::string_view ansi) {
    const long value = LeadingLong(ansi);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

bool IsYes(std::string_view ansi) {
    for (const char* yes : {"TRUE", "1", "YES", "JA"}) {
        if (CompareNoCaseAZ(ansi, std::string_view(yes)) == 0)
            return true;
    }
    return false;
}

} // namespace

CUnicodeString VariantToText(const DbValue& value) {
    CUnicodeString text;
    if (value.type == vt::Bstr)
        text.SetString(std::u16string_view(value.text));
    else
        text.SetString(ValueText(value).c_str());
    return text;
}

bool TextToValue(const CUnicodeString* text, int declaredType, DbValue* value) {
    if (!text || !value)
        return false;
    switch (declaredType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 131:
        // Integer, real, decimal and numeric fields all take the leading integer: "12,5" and
        // "12.5" both give 12.
        *value = DbValue::Int(vt::I4, LeadingInt32(WideToAnsi(text->View())));
        return true;
    case dbtype::Boolean:
        *value = DbValue::Boolean(IsYes(WideToAnsi(text->View())));
        return true;
    case 8:
    case 129:
    case 200:
    case 201:
    case dbtype::LongVarBinary:
        // Passed as 8-bit text: only what Windows-1252 holds survives.
        *value = DbValue::Text(ThroughAnsi(text->View()));
        return true;
    case 130:
    case dbtype::VarWChar:
    case dbtype::LongVarWChar:
        *value = DbValue::Text(std::u16string(text->View()));
        return true;
    default:
        return false;
    }
}

} // namespace velmora
