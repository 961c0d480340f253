// The one accessor for INI files: the program's settings file, the decoded transfer file and
// the export's cell maps. Nothing is cached: every call opens, reads or writes and closes, so
// an edit of the file takes effect at the next read.
#pragma once

#include "UnicodeString.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora {

// An INI text parsed once, in memory, by the same rules as CSettingsFile: lines "[section]"
// and "key=value", ended by CR LF, LF or CR; section and key names matched without regard to
// case (A-Z only; the first of duplicates wins); blanks (space, tab) around names and values
// are not part of them, and a value enclosed in a matching pair of quotes (" or ') loses that
// pair, so that a value with blanks at its ends can be written and read back; lines starting
// with ";" and lines without "=" are ignored. Works on 8-bit (Windows-1252) text, in one pass.
class IniText {
public:
    explicit IniText(std::string_view text);
    // The value's bytes, or null when the section or key is missing.
    const std::string* Find(std::string_view section, std::string_view key) const;

private:
    // Keyed by the folded section name, a line feed and the folded key.
    std::unordered_map<std::string, std::string> m_values;
};

class CSettingsFile {
public:
    CSettingsFile() = default;

    // The settings file named after the program (ProgramFileName(".ini")).
    bool UseProgramFile();
    // That file as an object; a copy of `given` instead when there is one (the windows take
    // their caller's settings, and the program's own file without them).
    static CSettingsFile ProgramFile(const CSettingsFile* given = nullptr);
    bool SetFile(const char* path); // UTF-8 path
    bool SetFile(const CUnicodeString& path);
    const CUnicodeString& GetFile() const { return m_path; }

    // Sections and keys are matched without regard to case; values are trimmed. A missing or
    // unreadable file, section or key gives the empty text and true; a missing argument false.
    bool ReadString(const char* section, const char* key, CUnicodeString* value) const;
    // The value's leading decimal integer; 0 when the entry is missing or not a number.
    bool ReadInt(const CUnicodeString& section, const CUnicodeString& key, int* value) const;
    bool ReadInt(const char* section, const char* key, int* value) const;
    // Replaces the value of the first matching entry, or adds the entry at the end of its
    // section (the section at the end of the file), and leaves every other byte as it was; the
    // file is replaced atomically (temporary file, fsync, rename), so it is never left
    // half-written, and keeps its mode. False, with the file untouched, when there is no path,
    // the file cannot be read or written, or the section, key or value would not read back as
    // given: empty names, a line break or NUL in any of them, "=" in the key or ";" or "[" at
    // its start, "]" in the section.
    bool WriteString(const char* section, const char* key, const CUnicodeString& value);

private:
    CUnicodeString m_path;
};

// Settings sections and keys that more than one part of the program reads.
namespace settings {
inline constexpr char Settings[] = "Settings";
inline constexpr char LoonAdmin[] = "LoonAdmin";
inline constexpr char EMail[] = "EMail";
inline constexpr char Defaults[] = "Defaults";
inline constexpr char Verzekeringen[] = "Verzekeringen";
} // namespace settings

// Whether the editor asks for worked days and hours of an incomplete first or last period:
// on unless "LoonAdmin" in section "Settings" is exactly "0" ("00", "no", empty or missing
// leave it on).
bool LoonAdminOn(const CSettingsFile& settings);

// Whether the insurance column `column` is switched on in section "Verzekeringen" of the
// program's settings file: an integer entry under the column's name other than 0.
bool InsuranceInUse(const CSettingsFile& settings, const char* column);

} // namespace velmora
