// Texts of the program's string table. The database password is no compiled-in constant: its
// entry is the key file beside the program (ProgramFileName(".key")), which holds the password
// in the hidden form that UnpackText turns into plain text.
#pragma once

#include "UnicodeString.h"

#include <string>
#include <string_view>

namespace velmora {

namespace strings {
inline constexpr int AboutMenuItem = 101;    // "&About Velmora..."
inline constexpr int DatabasePassword = 32777; // the key file
} // namespace strings

class CUnicodeResourceString : public CUnicodeString {
public:
    CUnicodeResourceString() = default;
    ~CUnicodeResourceString() override = default;

    // Loads entry `id`; a missing or empty entry gives the empty text and true. The text is
    // unpacked from its hidden form (false when that form is broken).
    bool Load(int id);
    const char16_t* LoadAndGet(int id);

    // Turns the hidden form held in this text into plain text; false leaves it as it was.
    bool UnpackText();

private:
    int m_decode = 1;
};

// The hidden form of an 8-bit text: the inverse of UnpackText. Empty when the text holds a
// character the hidden form cannot carry (see the character table).
std::string PackText(std::string_view plain);

} // namespace velmora
