// Texts of the program's string table. The database password is no compiled-in constant: its
// entry is the key file beside the program (ProgramFileName(".key")), which holds the password
// in the hidden form that UnpackText turns into plain text. The key file stays here, with the
// entry it stands for; it is read through the file module like every other file.
#pragma once

#include "UnicodeString.h"
#include "posix/SecretMemory.h"

#include <string>
#include <string_view>

namespace velmora {

namespace strings {
inline constexpr int AboutMenuItem = 101;      // "&About Velmora..."
inline constexpr int DatabasePassword = 32777; // the key file
} // namespace strings

class CUnicodeResourceString final : public CUnicodeString {
public:
    CUnicodeResourceString() = default;

    // Loads entry `id` (at most 2,046 characters; for strings::DatabasePassword the first line
    // of the key file) and unpacks it from its hidden form: false, with the hidden form kept,
    // when that form is broken (so also for a plain entry: use StringTableEntry for those). A
    // missing or empty entry, a missing key file included, gives the empty text and true; a
    // key file that cannot be read, or that SecureKeyFile refuses, gives the empty text and
    // false.
    bool Load(int id);
    const char16_t* LoadAndGet(int id);

    // Turns the hidden form held in this text into plain text; false leaves it as it was.
    bool UnpackText();

private:
    int m_decode = 1;
};

// Who may read the key file. Tightened: group or others could, and the file is now 0600;
// Refused: they can and the file is another user's, so it is not used (as ssh refuses a
// private key others can read). A missing key file counts as Private: Load reports it.
enum class KeyFileAccess { Private, Tightened, Refused };

// Checks the key file (ProgramFileName(".key")) and makes it 0600 when it is the user's own
// (MakeFilePrivate); *path (when given) gets its name for the message about it.
KeyFileAccess SecureKeyFile(CUnicodeString* path = nullptr);

// What the key file holds, for saying why the database did not open: Missing (no key file
// beside the program), Empty (its first line holds no key), Present (a key, right or wrong),
// Unreadable (it exists but cannot be read). *path (when given) gets its name.
enum class KeyFileContent { Missing, Empty, Present, Unreadable };
KeyFileContent InspectKeyFile(CUnicodeString* path = nullptr);

// Zeroes the characters of `text` and empties it: for a text that held the password.
void WipeText(CUnicodeString* text);

// The database password while a program holds it: in memory that core dumps leave out and
// that is wiped when the password is cleared or goes. Handed out only for the length of a
// call, as a text that is wiped afterwards.
class CSecretText {
public:
    // Takes the text over and wipes `text`; false (and nothing kept) when no memory can be had.
    bool Keep(CUnicodeString* text);
    void Clear();
    bool IsEmpty() const { return m_length == 0; }

    // Calls `use` with the password as a text, which is wiped when `use` returns.
    template <class Use> auto With(Use&& use) const {
        struct Plain {
            CUnicodeString text;
            ~Plain() { WipeText(&text); }
        } plain;
        plain.text.SetString(View());
        return use(static_cast<const CUnicodeString&>(plain.text));
    }

private:
    std::u16string_view View() const;

    SecretBuffer m_buffer;
    std::size_t m_length = 0;
};

// The compiled text of entry `id` as it stands, without unpacking (the About item of the
// system menu); null when the table has no such entry. The key file is not compiled in.
const char* StringTableEntry(int id);

// The hidden form of an 8-bit text: the inverse of UnpackText. Empty when the text holds a
// character the hidden form cannot carry (see the character table) or whose hidden form would
// pass 32,767 bytes, and for the empty text, whose hidden form is the empty text.
std::string PackText(std::string_view plain);

} // namespace velmora
