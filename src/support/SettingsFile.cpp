#include "SettingsFile.h"

#include "AnsiCodePage.h"
#include "ProgramFiles.h"
#include "posix/FileIo.h"

#include <climits>

namespace velmora {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The lookup key of one entry: names compare without regard to case (A-Z only), and a line
// feed can stand in neither name.
std::string LookupKey(std::string_view section, std::string_view key) {
    std::string folded;
    folded.reserve(section.size() + key.size() + 1);
    auto fold = [&folded](std::string_view name) {
        for (char c : name)
            folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    };
    fold(section);
    folded.push_back('\n');
    fold(key);
    return folded;
}

bool SameName(std::string_view a, std::string_view b) {
    return CompareNoCaseAZ(a, b) == 0;
}

enum class LineKind { Other, Section, Entry };

// One line of an INI text, as offsets into the text.
struct IniLine {
    std::size_t begin = 0; // first byte of the line
    std::size_t end = 0;   // end of its content, before the line break
    std::size_t next = 0;  // first byte of the next line
    LineKind kind = LineKind::Other;
    std::string_view name;      // section or key, trimmed
    std::size_t valueBegin = 0; // entry: first byte of the value's text, after blanks
    std::string_view value;     // entry: trimmed and unquoted
};

void ClassifyLine(std::string_view text, IniLine& line) {
    std::string_view content = text.substr(line.begin, line.end - line.begin);
    std::size_t lead = 0;
    // Some editors start a file with a UTF-8 byte order mark; it belongs to no name.
    if (line.begin == 0 && content.starts_with("\xEF\xBB\xBF"))
        lead = 3;
    while (lead < content.size() && IsBlank(content[lead]))
        ++lead;
    const std::string_view rest = content.substr(lead);
    if (rest.empty() || rest.front() == ';')
        return;
    if (rest.front() == '[') {
        const std::size_t close = rest.rfind(']');
        line.kind = LineKind::Section;
        line.name = Trim(rest.substr(1, close == std::string_view::npos ? rest.npos : close - 1));
        return;
    }
    const std::size_t eq = rest.find('=');
    if (eq == std::string_view::npos)
        return;
    const std::string_view key = Trim(rest.substr(0, eq));
    if (key.empty())
        return;
    std::size_t valueBegin = lead + eq + 1;
    while (valueBegin < content.size() && IsBlank(content[valueBegin]))
        ++valueBegin;
    line.kind = LineKind::Entry;
    line.name = key;
    line.valueBegin = line.begin + valueBegin;
    line.value = Unquote(Trim(content.substr(valueBegin)));
}

// Calls onLine(const IniLine&) for every line in order, until it returns false. One pass.
template <typename OnLine> void ScanIni(std::string_view text, OnLine&& onLine) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        IniLine line;
        line.begin = pos;
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        line.end = end;
        if (end < text.size())
            end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        line.next = end;
        ClassifyLine(text, line);
        if (!onLine(line))
            return;
        pos = end;
    }
}

// Far more than any settings file holds; a larger file is refused rather than read whole at
// every lookup.
constexpr std::size_t kMaxSettingsFileSize = 16 * 1024 * 1024;

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadSettingsText(const std::string& path, std::string* content) {
    ReadStatus status = ReadStatus::Failed;
    if (ReadWholeFile(path, kMaxSettingsFileSize, content, nullptr, &status))
        return ReadResult::Ok;
    return status == ReadStatus::Missing ? ReadResult::Missing : ReadResult::Failed;
}

bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Whether a name given to WriteString is one that the reader finds again as given.
bool IsWritableSection(std::string_view section) {
    return !section.empty() && !HasLineBreakOrNul(section) &&
           section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    return !key.empty() && !HasLineBreakOrNul(key) && key.find('=') == std::string_view::npos &&
           key.front() != ';' && key.front() != '[';
}

// The value as it is written after "=": quoted when the reader would otherwise trim it or
// take off a pair of quotes.
std::string EncodeValue(std::string_view value) {
    const bool quote =
        !value.empty() &&
        (IsBlank(value.front()) || IsBlank(value.back()) ||
         (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
    if (!quote)
        return std::string(value);
    std::string out;
    out.reserve(value.size() + 2);
    out.push_back('"');
    out.append(value);
    out.push_back('"');
    return out;
}

// The first line break of the text, so that added lines match the file; LF for a new file.
std::string_view LineBreakOf(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return "\n";
    if (text[at] == '\r')
        return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
    return "\n";
}

bool EndsWithLineBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// The text with the entry set: the first matching entry's value replaced, or the entry added
// at the end of the first matching section, or the section added at the end.
std::string SetEntry(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view encodedValue) {
    bool inSection = false;
    bool sectionSeen = false;
    bool firstSectionOpen = false; // still inside the first occurrence of the section
    std::size_t insertAt = 0;      // after the last entry of that first occurrence
    bool lastLineBlank = true;
    IniLine match;
    bool found = false;

    ScanIni(text, [&](const IniLine& line) {
        if (line.kind == LineKind::Section) {
            inSection = SameName(line.name, section);
            firstSectionOpen = false;
            if (inSection && !sectionSeen) {
                sectionSeen = true;
                firstSectionOpen = true;
                insertAt = line.next;
            }
        } else if (line.kind == LineKind::Entry && inSection) {
            if (SameName(line.name, key)) {
                match = line;
                found = true;
                return false;
            }
            if (firstSectionOpen)
                insertAt = line.next;
        }
        lastLineBlank = Trim(text.substr(line.begin, line.end - line.begin)).empty();
        return true;
    });

    const std::string_view eol = LineBreakOf(text);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + encodedValue.size() + 8);
    if (found) {
        out.append(text.substr(0, match.valueBegin));
        out.append(encodedValue);
        out.append(text.substr(match.end));
        return out;
    }
    if (sectionSeen) {
        out.append(text.substr(0, insertAt));
        if (insertAt > 0 && !EndsWithLineBreak(out))
            out.append(eol);
        out.append(key);
        out.push_back('=');
        out.append(encodedValue);
        out.append(eol);
        out.append(text.substr(insertAt));
        return out;
    }
    out.append(text);
    if (!out.empty()) {
        if (!EndsWithLineBreak(out))
            out.append(eol);
        if (!lastLineBlank)
            out.append(eol); // a blank line before the new section
    }
    out.push_back('[');
    out.append(section);
    out.push_back(']');
    out.append(eol);
    out.append(key);
    out.push_back('=');
    out.append(encodedValue);
    out.append(eol);
    return out;
}

std::string AnsiOf(const CUnicodeString& text) {
    return WideToAnsi(text.View());
}

} // namespace

IniText::IniText(std::string_view text) {
    std::string_view section;
    bool inSection = false;
    ScanIni(text, [&](const IniLine& line) {
        if (line.kind == LineKind::Section) {
            section = line.name;
            inSection = true;
        } else if (line.kind == LineKind::Entry && inSection) {
            m_values.try_emplace(LookupKey(section, line.name), line.value);
        }
        return true;
    });
}

const std::string* IniText::Find(std::string_view section, std::string_view key) const {
    const auto it = m_values.find(LookupKey(Trim(section), Trim(key)));
    return it == m_values.end() ? nullptr : &it->second;
}

bool CSettingsFile::UseProgramFile() {
    CUnicodeString name;
    if (!ProgramFileName(".ini", &name) || name.IsEmpty())
        return false;
    m_path = name;
    return true;
}

CSettingsFile CSettingsFile::ProgramFile(const CSettingsFile* given) {
    if (given)
        return *given;
    CSettingsFile settings;
    settings.UseProgramFile();
    return settings;
}

bool CSettingsFile::SetFile(const char* path) {
    if (!path || !*path)
        return false;
    m_path = CUnicodeString::FromUtf8(path);
    return true;
}

bool CSettingsFile::SetFile(const CUnicodeString& path) {
    if (path.IsEmpty())
        return false;
    m_path = path;
    return true;
}

bool CSettingsFile::ReadString(const char* section, const char* key, CUnicodeString* value) const {
    if (!value)
        return false;
    if (!section || !key) {
        value->SetString(static_cast<const char*>(nullptr));
        return false;
    }
    std::string content;
    // An unreadable file reads as one without entries, like a missing one.
    if (m_path.IsEmpty() || ReadSettingsText(m_path.ToUtf8(), &content) != ReadResult::Ok) {
        value->SetString(static_cast<const char*>(nullptr));
        return true;
    }
    const IniText ini(content);
    const std::string* found = ini.Find(section, key);
    value->SetString(found ? std::u16string_view(AnsiToWide(*found)) : std::u16string_view());
    return true;
}

bool CSettingsFile::ReadInt(const char* section, const char* key, int* value) const {
    if (!value)
        return false;
    *value = 0;
    CUnicodeString text;
    if (!ReadString(section, key, &text))
        return false;
    const long number = LeadingLong(text.View());
    *value = number > INT_MAX ? INT_MAX : (number < INT_MIN ? INT_MIN : static_cast<int>(number));
    return true;
}

bool CSettingsFile::ReadInt(const CUnicodeString& section, const CUnicodeString& key,
                            int* value) const {
    return ReadInt(AnsiOf(section).c_str(), AnsiOf(key).c_str(), value);
}

bool CSettingsFile::WriteString(const char* section, const char* key, const CUnicodeString& value) {
    if (m_path.IsEmpty() || !section || !key)
        return false;
    const std::string_view sectionName = Trim(section);
    const std::string_view keyName = Trim(key);
    const std::string ansiValue = AnsiOf(value);
    if (!IsWritableSection(sectionName) || !IsWritableKey(keyName) || HasLineBreakOrNul(ansiValue))
        return false;

    const std::string path = m_path.ToUtf8();
    std::string content;
    const ReadResult read = ReadSettingsText(path, &content);
    if (read == ReadResult::Failed)
        return false; // never replace a file we could not read: its entries would be lost
    const std::string updated = SetEntry(content, sectionName, keyName, EncodeValue(ansiValue));
    if (read == ReadResult::Ok && updated == content)
        return true;
    return ReplaceFileAtomically(path, updated, 0644, nullptr);
}

bool LoonAdminOn(const CSettingsFile& settings) {
    CUnicodeString value;
    return !settings.ReadString(settings::Settings, settings::LoonAdmin, &value) ||
           value.StringCompare(u"0") != 0;
}

bool InsuranceInUse(const CSettingsFile& settings, const char* column) {
    int value = 0;
    return settings.ReadInt(settings::Verzekeringen, column, &value) && value != 0;
}

} // namespace velmora
