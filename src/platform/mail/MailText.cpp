/*
 * Checks, cleans and arranges text for the mail command line, going through UTF-8 byte by byte.
 * IsMailSafeText and MailSafeText share the same two tests, so text that the second has cleaned
 * passes the first.
 */
#include "MailText.h"

namespace velmora {
namespace {

bool IsRefusedByte(unsigned char c) {
    return c == '\'' || c == '"' || c == ',' || c == '\\' || c < 0x20 || c == 0x7F;
}

// U+0080..U+009F, the C1 control characters, are C2 80..C2 9F in UTF-8.
bool IsC1Control(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

} // namespace

bool IsMailSafeText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsRefusedByte(static_cast<unsigned char>(text[i])) || IsC1Control(text, i))
            return false;
    }
    return true;
}

std::string MailSafeText(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A C1 character takes two bytes, so C2 85 becomes one underscore and the extra step
        // passes over the 85. Other bytes from 80 up are copied, which leaves accented letters
        // whole.
        if (IsC1Control(text, i)) {
            safe.push_back('_');
            ++i;
        } else if (IsRefusedByte(static_cast<unsigned char>(text[i]))) {
            safe.push_back('_');
        } else {
            safe.push_back(text[i]);
        }
    }
    return safe;
}

std::vector<std::string> RecipientArguments(const std::string& address) {
    if (address.empty())
        return {};
    const bool readAsAddress = address.front() != '-' && !address.starts_with("mailto:") &&
                               address.find('@') != std::string::npos;
    if (readAsAddress)
        return {address};
    return {"--to", address};
}

} // namespace velmora
