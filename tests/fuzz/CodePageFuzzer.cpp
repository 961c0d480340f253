// The Windows-1252 and UTF-8 conversions on any bytes and any UTF-16 text.
#include "FuzzCheck.h"

#include "support/AnsiCodePage.h"
#include "support/UnicodeString.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view bytes = fuzz::AsText(data, size);

    // Every byte is a character of the code page and comes back unchanged.
    const std::u16string wide = AnsiToWide(bytes);
    FUZZ_CHECK(wide.size() == bytes.size());
    FUZZ_CHECK(WideToAnsi(wide) == bytes);
    FUZZ_CHECK(ThroughAnsi(wide) == wide);

    // The bytes as UTF-16 code units: one byte per character, a surrogate pair one '?'.
    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const std::string ansi = WideToAnsi(units);
    FUZZ_CHECK(ansi.size() <= units.size());
    FUZZ_CHECK(ThroughAnsi(units) == AnsiToWide(ansi));
    if (SurvivesAnsi(units))
        FUZZ_CHECK(ThroughAnsi(units) == units);

    // UTF-8: well-formed input makes the trip unchanged; whatever comes out is well-formed.
    const std::u16string fromUtf8 = Utf8ToWide(bytes);
    const std::string back = WideToUtf8(fromUtf8);
    FUZZ_CHECK(IsValidUtf8(back));
    if (IsValidUtf8(bytes))
        FUZZ_CHECK(back == bytes);
    FUZZ_CHECK(IsValidUtf8(WideToUtf8(units)));
    FUZZ_CHECK(CUnicodeString::FromUtf8(bytes).ToUtf8() == back);
    return 0;
}
