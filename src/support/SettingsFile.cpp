#include "SettingsFile.h"

#include "AnsiCodePage.h"
#include "ProgramFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string* content) {
    content->clear();
    // O_NONBLOCK keeps a FIFO in the file's place from hanging the open; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ReadResult::Failed;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            content->clear();
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        content->append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return ReadResult::Ok;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Replaces the file at `path` by `content`: a temporary file in the same folder is written,
// flushed to disk and renamed over the original, so that a reader or a crash sees either the
// old file or the new one. A symbolic link is followed, so the link stays a link.
bool ReplaceFileAtomically(const std::string& path, std::string_view content) {
    std::string target = path;
    struct stat st {};
    bool exists = false;
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* resolved = realpath(path.c_str(), nullptr);
            if (!resolved)
                return false;
            target = resolved;
            std::free(resolved);
            if (stat(target.c_str(), &st) != 0)
                return false;
        }
        if (!S_ISREG(st.st_mode))
            return false;
        exists = true;
    } else if (errno != ENOENT) {
        return false;
    }

    std::string temp = target + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, content);
    ok = ok && fchmod(fd, exists ? (st.st_mode & 07777) : 0644) == 0;
    if (ok && exists && (st.st_uid != geteuid() || st.st_gid != getegid())) {
        // Keep the owner when we may (an administrator editing a user's file); a plain user
        // cannot give files away, and the file is then theirs, as any editor would leave it.
        [[maybe_unused]] const int ignored = fchown(fd, st.st_uid, st.st_gid);
    }
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (ok)
        ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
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
    if (m_path.IsEmpty() || ReadWholeFile(m_path.ToUtf8(), &content) != ReadResult::Ok) {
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
    const ReadResult read = ReadWholeFile(path, &content);
    if (read == ReadResult::Failed)
        return false; // never replace a file we could not read: its entries would be lost
    const std::string updated = SetEntry(content, sectionName, keyName, EncodeValue(ansiValue));
    if (read == ReadResult::Ok && updated == content)
        return true;
    return ReplaceFileAtomically(path, updated);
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
