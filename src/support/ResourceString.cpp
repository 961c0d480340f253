#include "ResourceString.h"

#include "Base64Coder.h"
#include "ProgramFiles.h"
#include "posix/FileIo.h"

#include <array>
#include <cstring>
#include <string.h>
#include <vector>

namespace velmora {
namespace {

// The compiled string table. The database password (strings::DatabasePassword) is not in it:
// that entry is read from the key file.
struct StringEntry {
    int id;
    const char* text;
};
constexpr StringEntry kStringTable[] = {
    {strings::AboutMenuItem, "&About Velmora..."},
};

// A string-table text holds at most 2,046 characters (a 2,048-byte buffer, its size passed
// as 2,047, and the terminating zero).
constexpr std::size_t kMaxEntryLength = 2046;

// Hidden texts are 5-bit codes. Code 27 toggles the case plane (+32) for the rest of the text;
// code 1 puts the next character in the high plane (+64). A character is entry
// case + high + code of this table (Windows-1252 bytes). Codes 1 and 27 of the two low planes
// cannot be reached as characters and hold '?' as filler; code 0 is a character, so that the
// zero bits that pad the last byte decode to one, which the header's bit 15 then drops.
// Digits sit at the same codes in both case planes, so hexadecimal text of either case needs
// no escapes.
constexpr char kCharacters[] =
    // case 0, high 0: 0 ? 1-9 a-p ? q-t
    "0?123456789abcdefghijklmnop?qrst"
    // case 32, high 0: 0 ? 1-9 A-P ? Q-T
    "0?123456789ABCDEFGHIJKLMNOP?QRST"
    // case 0, high 64: u-z, then space and punctuation
    "uvwxyz !\"#$%&'()*+,-./:;<=>?@[\\]"
    // case 32, high 64: U-Z, the rest of the punctuation, Dutch and other accented letters
    // (e acute, e diaeresis, e grave, e circumflex, i diaeresis, o diaeresis, u diaeresis,
    // a acute, a grave, c cedilla, their capitals for E/E/E/I/O/U, euro sign, sharp s, n tilde)
    "UVWXYZ^_`{|}~"
    "\xE9\xEB\xE8\xEA\xEF\xF6\xFC\xE1\xE0\xE7\xC9\xCB\xC8\xCF\xD6\xDC\x80\xDF\xF1";
static_assert(sizeof(kCharacters) == 129, "the character table has 128 entries");

constexpr int kCaseToggle = 27;
constexpr int kHighPlane = 1;
constexpr int kCaseBit = 32;
constexpr int kHighBit = 64;

// Whether table entry `index` can come out of UnpackText as a character.
constexpr bool IsReachable(int index) {
    const int code = index & 31;
    return (index & kHighBit) != 0 || (code != kHighPlane && code != kCaseToggle);
}

// Clears a buffer that held a secret before it is freed.
void Wipe(std::string& s) {
    if (!s.empty())
        explicit_bzero(s.data(), s.size());
    s.clear();
}

// The length of the key in the first line of `start`: trailing CR/LF and blanks left out.
std::size_t FirstLineLength(const std::string& start) {
    std::size_t end = 0;
    while (end < start.size() && start[end] != '\n' && start[end] != '\0')
        ++end;
    while (end > 0 && (start[end - 1] == '\r' || start[end - 1] == ' ' || start[end - 1] == '\t'))
        --end;
    return end;
}

// The start of the key file `name`: enough for a first line of the longest entry and its line
// break; a FIFO in the file's place is refused without hanging the program. Nothing is left in
// *start when it cannot be read.
bool ReadKeyFileStart(const CUnicodeString& name, std::string* start, ReadStatus* status) {
    *status = ReadStatus::Failed;
    if (ReadFileStart(name.ToUtf8(), kMaxEntryLength + 64, start, nullptr, status))
        return true;
    Wipe(*start);
    return false;
}

// The first line of the key file: trailing CR/LF and blanks removed, at most kMaxEntryLength
// characters. A missing file is a missing entry (empty, true); an unreadable one is false.
bool ReadKeyFile(std::string* line) {
    line->clear();
    CUnicodeString name;
    if (!ProgramFileName(".key", &name))
        return true;
    if (SecureKeyFile() == KeyFileAccess::Refused)
        return false;
    std::string start;
    ReadStatus status;
    if (!ReadKeyFileStart(name, &start, &status))
        return status == ReadStatus::Missing;
    const std::size_t end = FirstLineLength(start);
    line->assign(start, 0, end < kMaxEntryLength ? end : kMaxEntryLength);
    Wipe(start);
    return true;
}

} // namespace

KeyFileAccess SecureKeyFile(CUnicodeString* path) {
    CUnicodeString name;
    if (!ProgramFileName(".key", &name))
        return KeyFileAccess::Private;
    if (path)
        *path = name;
    switch (MakeFilePrivate(name.ToUtf8())) {
    case PrivateFileStatus::Tightened:
        return KeyFileAccess::Tightened;
    case PrivateFileStatus::NotOwner:
        return KeyFileAccess::Refused;
    default:
        return KeyFileAccess::Private; // reading it tells the rest
    }
}

KeyFileContent InspectKeyFile(CUnicodeString* path) {
    CUnicodeString name;
    if (!ProgramFileName(".key", &name))
        return KeyFileContent::Missing;
    if (path)
        *path = name;
    std::string start;
    ReadStatus status;
    if (!ReadKeyFileStart(name, &start, &status))
        return status == ReadStatus::Missing ? KeyFileContent::Missing : KeyFileContent::Unreadable;
    const bool empty = FirstLineLength(start) == 0;
    Wipe(start);
    return empty ? KeyFileContent::Empty : KeyFileContent::Present;
}

void WipeText(CUnicodeString* text) {
    if (!text->IsEmpty())
        explicit_bzero(const_cast<char16_t*>(text->GetString()),
                       static_cast<std::size_t>(text->GetLength()) * sizeof(char16_t));
    text->SetString(u"");
}

bool CSecretText::Keep(CUnicodeString* text) {
    Clear();
    const std::size_t bytes = static_cast<std::size_t>(text->GetLength()) * sizeof(char16_t);
    if (m_buffer.size() < bytes)
        m_buffer = SecretBuffer(bytes);
    const bool kept = m_buffer.size() >= bytes;
    if (kept && bytes > 0) {
        std::memcpy(m_buffer.data(), text->GetString(), bytes);
        m_length = static_cast<std::size_t>(text->GetLength());
    }
    WipeText(text);
    return kept;
}

void CSecretText::Clear() {
    m_buffer.Wipe();
    m_length = 0;
}

std::u16string_view CSecretText::View() const {
    if (m_length == 0)
        return {};
    return {reinterpret_cast<const char16_t*>(m_buffer.data()), m_length};
}

const char* StringTableEntry(int id) {
    for (const StringEntry& entry : kStringTable) {
        if (entry.id == id)
            return entry.text;
    }
    return nullptr;
}

bool CUnicodeResourceString::Load(int id) {
    std::string entry;
    bool ok = true;
    if (id == strings::DatabasePassword) {
        ok = ReadKeyFile(&entry);
    } else if (const char* text = StringTableEntry(id)) {
        entry.assign(text, strnlen(text, kMaxEntryLength));
    }
    SetString(entry.c_str());
    Wipe(entry);
    if (!ok)
        return false;
    return m_decode ? UnpackText() : true;
}

const char16_t* CUnicodeResourceString::LoadAndGet(int id) {
    Load(id);
    return GetString();
}

bool CUnicodeResourceString::UnpackText() {
    if (IsEmpty())
        return true;
    CBase64Coder coder;
    coder.Decode(GetStringA());
    const std::string& bytes = coder.GetBytes();
    const std::size_t n = bytes.size();
    if (n < 3)
        return false; // no header, or a header without payload
    const unsigned header =
        static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8);
    if ((header & 0x7FFF) != n)
        return false;

    std::string plain;
    unsigned bits = 0;
    int bitCount = 0;
    int caseBit = 0;
    int highBit = 0;
    enum class Expect { Any, AfterToggle, AfterHigh } expect = Expect::Any;
    for (std::size_t i = 2; i < n && plain.size() < 65535; ++i) {
        bits |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << bitCount;
        bitCount += 8;
        while (bitCount >= 5 && plain.size() < 65535) {
            const int code = static_cast<int>(bits & 31);
            bits >>= 5;
            bitCount -= 5;
            if (expect == Expect::Any && code == kCaseToggle) {
                caseBit ^= kCaseBit;
                expect = Expect::AfterToggle;
                continue;
            }
            if (expect != Expect::AfterHigh && code == kHighPlane) {
                highBit = kHighBit;
                expect = Expect::AfterHigh;
                continue;
            }
            plain.push_back(kCharacters[caseBit + highBit + code]);
            highBit = 0;
            expect = Expect::Any;
        }
    }
    if ((header & 0x8000) != 0 && !plain.empty())
        plain.pop_back();
    WipeText(this); // the hidden form tells the password as well as the plain one
    SetString(plain.c_str());
    Wipe(plain);
    return true;
}

std::string PackText(std::string_view plain) {
    std::vector<int> codes;
    codes.reserve(plain.size() * 2);
    int caseBit = 0;
    for (char c : plain) {
        // Cheapest first: the current case plane, then the other one (one toggle).
        int best = -1;
        for (int pass = 0; pass < 2 && best < 0; ++pass) {
            const int wantedCase = pass == 0 ? caseBit : (caseBit ^ kCaseBit);
            for (int high : {0, kHighBit}) {
                for (int code = 0; code < 32 && best < 0; ++code) {
                    const int index = wantedCase + high + code;
                    if (IsReachable(index) && kCharacters[index] == c)
                        best = index;
                }
                if (best >= 0)
                    break;
            }
        }
        if (best < 0)
            return {};
        if ((best & kCaseBit) != caseBit) {
            codes.push_back(kCaseToggle);
            caseBit ^= kCaseBit;
        }
        if (best & kHighBit)
            codes.push_back(kHighPlane);
        codes.push_back(best & 31);
    }
    if (codes.empty())
        return {};

    std::string bytes(2, '\0');
    unsigned bits = 0;
    int bitCount = 0;
    for (int code : codes) {
        bits |= static_cast<unsigned>(code) << bitCount;
        bitCount += 5;
        while (bitCount >= 8) {
            bytes.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    }
    if (bitCount > 0)
        bytes.push_back(static_cast<char>(bits & 0xFF));
    const std::size_t n = bytes.size();
    if (n > 0x7FFF)
        return {};
    // Five or more padding bits in the last byte read back as one more code (0, a
    // character); bit 15 tells the reader to drop it.
    const std::size_t padding = (n - 2) * 8 - codes.size() * 5;
    const unsigned header = static_cast<unsigned>(n) | (padding >= 5 ? 0x8000u : 0u);
    bytes[0] = static_cast<char>(header & 0xFF);
    bytes[1] = static_cast<char>(header >> 8);

    CBase64Coder coder;
    coder.Encode(bytes);
    std::string text = coder.GetText();
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

} // namespace velmora
