// The conversions a received value meets on its way into the database and the editor: the
// text as a value of every declared field type, and as a date.
#include "FuzzCheck.h"

#include "data/CalendarDate.h"
#include "data/DbValue.h"
#include "data/ValueConversions.h"
#include "support/AnsiCodePage.h"
#include "support/UnicodeString.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CUnicodeString text;
    text.SetString(AnsiToWide(bytes));

    for (int type : {2, 3, 5, 6, 7, 8, 11, 14, 129, 130, 131, 200, 202, 203, 205, 128, 72}) {
        DbValue value;
        if (!TextToValue(&text, type, &value))
            continue;
        const CUnicodeString back = VariantToText(value);
        if (value.type == vt::Bstr)
            FUZZ_CHECK(back.View() == value.text);
    }

    // A date text that parses formats again as ten characters, unless its year (kept as an
    // unsigned 16-bit number, so "-001" is 65535) is wider than four digits.
    CCalendarDate date(1, 1, 2000);
    const std::string terminated = bytes.substr(0, bytes.find('\0'));
    if (date.Parse(terminated.c_str())) {
        FUZZ_CHECK(date.GetDay() >= 1 && date.GetDay() <= 31);
        FUZZ_CHECK(date.GetMonth() >= 1 && date.GetMonth() <= 12);
        char buffer[11];
        FUZZ_CHECK(date.Format(buffer) == (date.GetYear() <= 9999));
        FUZZ_CHECK(std::strlen(buffer) == (date.GetYear() <= 9999 ? 10u : 0u));
        const CCalendarDate fromNumber(date.GetDayNumber());
        FUZZ_CHECK(fromNumber.GetDayNumber() == date.GetDayNumber());
    }
    return 0;
}
