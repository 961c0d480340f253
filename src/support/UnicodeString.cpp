#include "UnicodeString.h"

#include "AnsiCodePage.h"

#include <climits>
#include <new>

namespace velmora {

// The text and its limit, nothing else: a row of the employee list carries 88 of these.
static_assert(sizeof(CUnicodeString) <= sizeof(std::u16string) + sizeof(void*));

namespace {

constexpr char16_t kLengthReason[] = u"given string exceeds specified MaxLength";
constexpr char16_t kAllocReason[] = u"new failed";

char16_t FoldAZ(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

template <typename Char> bool IsSpaceChar(Char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename View> long LeadingLongOf(View text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpaceChar(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned long long magnitude = 0;
    const unsigned long long limit = negative ? 0ULL + LONG_MAX + 1ULL : LONG_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturate like strtol; checked before multiplying, so the product cannot wrap.
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (negative)
        return magnitude > static_cast<unsigned long long>(LONG_MAX)
                   ? LONG_MIN
                   : -static_cast<long>(magnitude);
    return static_cast<long>(magnitude);
}

// An ANSI argument in wide form; an allocation failure is reported under `signature`.
std::u16string WideOf(const char* ansi, const char16_t* signature) {
    try {
        return ansi ? AnsiToWide(ansi) : std::u16string();
    } catch (const std::bad_alloc&) {
        throw CUnicodeStringException(signature, kAllocReason);
    }
}

std::u16string_view ViewOf(const char16_t* wide) {
    return wide ? std::u16string_view(wide) : std::u16string_view();
}

int Ordinal(std::u16string_view a, std::u16string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

CUnicodeStringException::CUnicodeStringException(std::u16string_view signature,
                                                 std::u16string_view reason) {
    m_message.assign(signature);
    m_message.push_back(u':');
    m_message.append(reason);
}

int CompareNoCaseAZ(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldAZ(a[i]), y = FoldAZ(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareNoCaseAZ(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(FoldAZ(static_cast<unsigned char>(a[i])));
        const auto y = static_cast<unsigned char>(FoldAZ(static_cast<unsigned char>(b[i])));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

long LeadingLong(std::u16string_view text) {
    return LeadingLongOf(text);
}
long LeadingLong(std::string_view text) {
    return LeadingLongOf(text);
}

CUnicodeString::CUnicodeString(const CUnicodeString& other) {
    SetMaxLength(other.m_maxLength);
    SetString(other.View());
}

CUnicodeString& CUnicodeString::operator=(const CUnicodeString& other) {
    return Assign(other);
}

CUnicodeString& CUnicodeString::operator=(CUnicodeString&& other) {
    if (this == &other)
        return *this;
    if (m_maxLength != 0 && other.m_text.size() >= m_maxLength)
        SetString(other.View()); // empties the text and throws, as for a copy
    m_text = std::move(other.m_text);
    return *this;
}

void CUnicodeString::StoreChecked(std::u16string&& text, const char16_t* signature) {
    m_text.clear();
    if (m_maxLength != 0 && text.size() >= m_maxLength)
        throw CUnicodeStringException(signature, kLengthReason);
    m_text = std::move(text);
}

void CUnicodeString::SetString(const char16_t* wide) {
    SetString(ViewOf(wide));
}

void CUnicodeString::SetString(std::u16string_view wide) {
    try {
        StoreChecked(std::u16string(wide), u"CUnicodeString::SetString(const wchar_t* AString)");
    } catch (const std::bad_alloc&) {
        m_text.clear();
        throw CUnicodeStringException(u"CUnicodeString::SetString(const wchar_t* AString)",
                                      kAllocReason);
    }
}

void CUnicodeString::SetString(std::u16string&& wide) {
    StoreChecked(std::move(wide), u"CUnicodeString::SetString(const wchar_t* AString)");
}

void CUnicodeString::SetString(const char* ansi) {
    constexpr char16_t sig[] = u"CUnicodeString::SetString(const char* AString)";
    try {
        StoreChecked(ansi ? AnsiToWide(ansi) : std::u16string(), sig);
    } catch (const std::bad_alloc&) {
        m_text.clear();
        throw CUnicodeStringException(sig, kAllocReason);
    }
}

CUnicodeString& CUnicodeString::Assign(const CUnicodeString& other) {
    if (this != &other)
        SetString(other.View());
    return *this;
}

CAnsiText CUnicodeString::GetStringA() const {
    try {
        return CAnsiText(WideToAnsi(m_text));
    } catch (const std::bad_alloc&) {
        throw CUnicodeStringException(u"CUnicodeString::GetStringA(void)", kAllocReason);
    }
}

std::string CUnicodeString::ToUtf8() const {
    return WideToUtf8(m_text);
}

CUnicodeString CUnicodeString::FromUtf8(std::string_view utf8) {
    CUnicodeString s;
    s.SetString(Utf8ToWide(utf8));
    return s;
}

void CUnicodeString::SetMaxLength(unsigned maxLength) {
    if (static_cast<int>(maxLength) <= 0)
        return;
    if (m_text.size() >= maxLength)
        throw CUnicodeStringException(u"CUnicodeString::SetMaxLength(const unsigned int MaxLength)",
                                      kLengthReason);
    m_maxLength = maxLength;
}

void CUnicodeString::Append(std::u16string_view tail) {
    if (m_maxLength != 0 && m_text.size() + tail.size() >= m_maxLength)
        return; // a refused append leaves the text as it was, silently
    try {
        m_text.append(tail);
    } catch (const std::bad_alloc&) {
        // Never throws to the caller; the text stays as it was.
    }
}

void CUnicodeString::ConcatenateString(const char16_t* wide) {
    if (wide)
        Append(wide);
}

void CUnicodeString::ConcatenateString(const char* ansi) {
    if (ansi)
        Append(WideOf(ansi, u"CUnicodeString::ConcatenateString(const char* AString)"));
}

void CUnicodeString::ConcatenateString(const CUnicodeString& other) {
    if (&other == this) {
        const std::u16string copy = m_text;
        Append(copy);
    } else {
        Append(other.View());
    }
}

void CUnicodeString::ConcatenateChar(char ansiChar) {
    const char16_t c = AnsiCharToWide(ansiChar);
    Append(std::u16string_view(&c, 1));
}

void CUnicodeString::ConcatenateLong(long value) {
    ConcatenateString(std::to_string(value).c_str());
}
void CUnicodeString::ConcatenateULong(unsigned long value) {
    ConcatenateString(std::to_string(value).c_str());
}
void CUnicodeString::ConcatenateInt(int value) {
    ConcatenateString(std::to_string(value).c_str());
}
void CUnicodeString::SetLong(long value) {
    SetString(std::to_string(value).c_str());
}
void CUnicodeString::SetULong(unsigned long value) {
    SetString(std::to_string(value).c_str());
}
void CUnicodeString::SetInt(int value) {
    SetString(std::to_string(value).c_str());
}

long CUnicodeString::ToLong() const {
    return LeadingLong(View());
}

std::u16string CUnicodeString::Left(unsigned n) const {
    try {
        if (n > m_text.size())
            return std::u16string();
        return m_text.substr(0, n);
    } catch (const std::bad_alloc&) {
        throw CUnicodeStringException(u"CUnicodeString::Left(const unsigned int nLength)",
                                      kAllocReason);
    }
}

int CUnicodeString::FindInString(int start, const char16_t* sub) const {
    if (!sub || start < 0 || static_cast<std::size_t>(start) > m_text.size())
        return -1;
    const std::size_t at = m_text.find(sub, static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CUnicodeString::FindInString(int start, const char* sub) const {
    if (!sub)
        return -1;
    const std::u16string wide = WideOf(sub, u"CUnicodeString::FindInString(const char* SubString)");
    return FindInString(start, wide.c_str());
}

int CUnicodeString::StringCompare(const char16_t* wide) const {
    return wide ? Ordinal(m_text, wide) : 1;
}

int CUnicodeString::StringCompare(const char* ansi) const {
    if (!ansi)
        return 1;
    return Ordinal(m_text, WideOf(ansi, u"CUnicodeString::StringCompare(const char* AString)"));
}

int CUnicodeString::StringCompare(const CUnicodeString& other) const {
    return Ordinal(m_text, other.m_text);
}

int CUnicodeString::StringCompareNoCase(const char16_t* wide) const {
    return wide ? CompareNoCaseAZ(m_text, std::u16string_view(wide)) : 1;
}

int CUnicodeString::StringCompareNoCase(const CUnicodeString& other) const {
    return CompareNoCaseAZ(m_text, other.m_text);
}

int CUnicodeString::StringCompareNoCaseA(const char* ansi) const {
    if (!ansi)
        return 1;
    const std::string mine = GetStringA();
    return CompareNoCaseAZ(std::string_view(mine), std::string_view(ansi));
}

void CUnicodeString::TrimRight() {
    const std::size_t end = m_text.find_last_not_of(u' ');
    m_text.erase(end == std::u16string::npos ? 0 : end + 1);
}

bool CUnicodeString::ReplaceChar(char from, char to) {
    if (m_text.empty())
        return false;
    const char16_t f = AnsiCharToWide(from), t = AnsiCharToWide(to);
    if (f != t) {
        for (char16_t& c : m_text) {
            if (c == f)
                c = t;
        }
    }
    return true;
}

const char16_t* CUnicodeString::SetStringAndGet(const char16_t* wide) {
    if (wide)
        SetString(wide);
    return GetString();
}

CAnsiText CUnicodeString::SetStringAndGetA(const char* ansi) {
    if (ansi)
        SetString(ansi);
    return GetStringA();
}

CAnsiText CUnicodeString::ConcatenateStringAndGetA(const char* ansi) {
    if (ansi)
        ConcatenateString(ansi);
    return GetStringA();
}

} // namespace velmora
