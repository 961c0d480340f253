// Coding and decoding one value of the transfer file in place, on any text and under any
// maximum length. Input: one byte for the maximum length (0: none), one byte choosing how the
// rest is read (odd: UTF-16 code units, even: Windows-1252 bytes), then the text.
#include "FuzzCheck.h"

#include "exchange/TransferFile.h"
#include "support/AnsiCodePage.h"
#include "support/UnicodeString.h"

#include <string>

namespace {

using namespace velmora;

// Sets the text, or leaves it empty when the limit refuses it.
void SetText(CUnicodeString* text, const std::u16string& value) {
    try {
        text->SetString(value);
    } catch (const CUnicodeStringException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const unsigned maxLength = data[0];
    const bool units = (data[1] & 1) != 0;
    data += 2;
    size -= 2;
    std::u16string value;
    if (units) {
        for (std::size_t i = 0; i + 1 < size; i += 2)
            value.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    } else {
        value = AnsiToWide(fuzz::AsText(data, size));
    }

    // Decoding any text: never longer than the limit allows, unchanged when refused.
    CUnicodeString decoded;
    decoded.SetMaxLength(maxLength);
    SetText(&decoded, value);
    const std::u16string before(decoded.View());
    if (DecodeTransferValue(&decoded)) {
        FUZZ_CHECK(maxLength == 0 || decoded.View().size() < maxLength);
        FUZZ_CHECK(decoded.View().find(u'\0') == std::u16string::npos);
    } else {
        FUZZ_CHECK(decoded.View() == before);
    }

    // Coding: Base64 letters only, and decoding gives the text's trip through the code page
    // back, up to its first zero character.
    CUnicodeString coded;
    coded.SetMaxLength(maxLength);
    SetText(&coded, value);
    const std::u16string original(coded.View());
    if (!EncodeTransferValue(&coded)) {
        FUZZ_CHECK(coded.View() == original);
        return 0;
    }
    const std::string letters = WideToAnsi(coded.View());
    FUZZ_CHECK(letters.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789+/") == std::string::npos);
    CUnicodeString back;
    back.SetString(coded.View());
    FUZZ_CHECK(DecodeTransferValue(&back));
    std::u16string expected = ThroughAnsi(original);
    expected = expected.substr(0, expected.find(u'\0'));
    FUZZ_CHECK(back.View() == expected);
    return 0;
}
