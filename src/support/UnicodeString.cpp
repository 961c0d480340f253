/*
 * Holds char16_t text with an optional length limit: up to kInline characters sit in the object
 * itself, longer text in a heap block, and the size tells which of the two is in use. Setting goes
 * through StoreChecked, which tests the limit, to Store, which picks the place; appending goes
 * through Append to AppendChars. The two fail differently: a refused set empties the text and
 * throws CUnicodeStringException, a refused append leaves the text as it was. 8-bit arguments to
 * the set and append calls are widened first and then take the same paths.
 */
#include "UnicodeString.h"

#include "AnsiCodePage.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace velmora {

// The text and its limit, nothing else: a row of the employee list carries 88 of these.
static_assert(sizeof(CUnicodeString) == 32);

namespace {

constexpr char16_t kLengthReason[] = u"given string exceeds specified MaxLength";
constexpr char16_t kAllocReason[] = u"new failed";

char16_t FoldAZ(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

template <typename Char> bool IsSpaceChar(Char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips blanks, takes one optional sign and then digits up to the first other character: " -12x"
// gives -12, "x12" and the empty text give 0. One template serves both 8-bit and wide text.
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
    // The magnitude is built unsigned because LONG_MIN reaches one further than LONG_MAX: with a
    // 64-bit long the limit is 9223372036854775808 after a minus sign and 9223372036854775807
    // otherwise.
    const unsigned long long limit = negative ? 0ULL + LONG_MAX + 1ULL : LONG_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturate like strtol; checked before multiplying, so the product cannot wrap.
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // With the limit 9223372036854775807 and a magnitude of 922337203685477580, digit 7 still
        // fits exactly, while digit 8 lowers the quotient to 922337203685477579 and so yields the
        // limit. Once there, further digits keep it there.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    // The one magnitude above LONG_MAX has no positive long to negate, so it returns LONG_MIN
    // directly.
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

// Folds to lower case, which also fixes where the characters between "Z" and "a" sort: "_" (95)
// comes before "A" (folded to 97). Letters outside A-Z are compared as they are. When one text is
// the start of the other, the shorter comes first.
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
        // The inner cast keeps bytes from 0x80 up from being sign-extended on their way to
        // char16_t where char is signed; such bytes sort after the ASCII ones.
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

// ---- the characters ----

namespace {

// A heap buffer for `capacity` characters and the terminating zero, its capacity in front.
char16_t* NewChars(std::size_t capacity) {
    // The caller gets a pointer just past the stored capacity, so CapacityOf and FreeChars step
    // back by the same amount and may only be given pointers from here. With an 8-byte size_t, 20
    // characters take 8 + 42 = 50 bytes.
    void* block = ::operator new(sizeof(std::size_t) + (capacity + 1) * sizeof(char16_t));
    *static_cast<std::size_t*>(block) = capacity;
    return reinterpret_cast<char16_t*>(static_cast<char*>(block) + sizeof(std::size_t));
}

std::size_t CapacityOf(const char16_t* chars) {
    return *reinterpret_cast<const std::size_t*>(reinterpret_cast<const char*>(chars) -
                                                 sizeof(std::size_t));
}

void FreeChars(char16_t* chars) noexcept {
    ::operator delete(reinterpret_cast<char*>(chars) - sizeof(std::size_t));
}

// Uses memmove because source and target may overlap when a text is set from a part of itself; an
// empty view may have a null pointer, which must not reach it.
void CopyChars(char16_t* to, std::u16string_view from) {
    if (!from.empty())
        std::memmove(to, from.data(), from.size() * sizeof(char16_t));
}

} // namespace

// Leaves a valid empty inline text; the length limit stays in force.
void CUnicodeString::Release() noexcept {
    if (OnHeap())
        FreeChars(m_heap);
    m_size = 0;
    m_inline[0] = 0;
}

void CUnicodeString::Store(std::u16string_view text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    if (length <= kInline) {
        char16_t copy[kInline + 1];
        CopyChars(copy, text); // first: the text may lie in the buffer about to go
        if (OnHeap())
            FreeChars(m_heap);
        CopyChars(m_inline, std::u16string_view(copy, length));
        m_inline[length] = 0;
        m_size = length;
        return;
    }
    // A block that is large enough is reused, so a shorter text that is still above kInline keeps
    // its spare capacity.
    if (OnHeap() && CapacityOf(m_heap) >= length) {
        CopyChars(m_heap, text);
    } else {
        char16_t* chars = NewChars(length); // on failure everything stays as it was
        CopyChars(chars, text);
        if (OnHeap())
            FreeChars(m_heap);
        // The old block is freed only after the copy above, since the text may point into it.
        m_heap = chars;
    }
    m_heap[length] = 0;
    m_size = length;
}

void CUnicodeString::AppendChars(std::u16string_view tail) {
    const std::size_t length = m_size + tail.size();
    // A total within kInline means the present text is inline too, so no heap check is needed
    // here.
    if (length <= kInline) {
        CopyChars(m_inline + m_size, tail);
    } else if (OnHeap() && CapacityOf(m_heap) >= length) {
        CopyChars(m_heap + m_size, tail);
    } else {
        // Doubling keeps repeated small appends from allocating each time: a full block of 20
        // characters that gets one more grows to 40. Store, in contrast, allocates just the length
        // it needs.
        const std::size_t capacity =
            std::max<std::size_t>(length, OnHeap() ? 2 * CapacityOf(m_heap) : 2 * kInline);
        char16_t* chars = NewChars(capacity);
        CopyChars(chars, View());
        CopyChars(chars + m_size, tail);
        if (OnHeap())
            FreeChars(m_heap);
        m_heap = chars;
    }
    // The size is set before Chars() is called, because the size decides which buffer gets the
    // terminating zero.
    m_size = static_cast<std::uint32_t>(length);
    Chars()[m_size] = 0;
}

void CUnicodeString::Truncate(std::uint32_t length) {
    if (length >= m_size)
        return;
    // Text that shrinks to kInline or less must move back into the object, or the size would no
    // longer match the place. The pointer is kept in a local so that it outlives the writing of
    // the inline characters.
    if (OnHeap() && length <= kInline) {
        char16_t* chars = m_heap;
        CopyChars(m_inline, std::u16string_view(chars, length));
        FreeChars(chars);
    }
    m_size = length;
    Chars()[length] = 0;
}

// ---- the text type ----

CUnicodeString::CUnicodeString(const CUnicodeString& other) {
    // The limit is taken over while the text is still empty; a limit of 0 is ignored by
    // SetMaxLength and so stays "no limit".
    SetMaxLength(other.m_maxLength);
    SetString(other.View());
}

CUnicodeString::CUnicodeString(CUnicodeString&& other) noexcept
    : m_size(other.m_size), m_maxLength(other.m_maxLength) {
    if (other.OnHeap())
        m_heap = other.m_heap;
    else
        CopyChars(m_inline, std::u16string_view(other.m_inline, other.m_size + 1));
    // Size 0 makes the source an inline text, so it no longer owns the block it handed over.
    other.m_size = 0;
    other.m_inline[0] = 0;
}

CUnicodeString& CUnicodeString::operator=(const CUnicodeString& other) {
    return Assign(other);
}

CUnicodeString& CUnicodeString::operator=(CUnicodeString&& other) {
    if (this == &other)
        return *this;
    // The target keeps its own limit and does not take the source's, so the length is tested
    // before the buffer changes hands.
    if (m_maxLength != 0 && other.m_size >= m_maxLength)
        SetString(other.View()); // empties the text and throws, as for a copy
    Release();
    if (other.OnHeap())
        m_heap = other.m_heap;
    else
        CopyChars(m_inline, std::u16string_view(other.m_inline, other.m_size + 1));
    m_size = other.m_size;
    other.m_size = 0;
    other.m_inline[0] = 0;
    return *this;
}

void CUnicodeString::StoreChecked(std::u16string_view text, const char16_t* signature) {
    // The limit counts the terminating zero: a limit of 10 admits 9 characters, and 0 means no
    // limit.
    if (m_maxLength != 0 && text.size() >= m_maxLength) {
        Truncate(0);
        throw CUnicodeStringException(signature, kLengthReason);
    }
    Store(text);
}

void CUnicodeString::SetString(const char16_t* wide) {
    SetString(ViewOf(wide));
}

void CUnicodeString::SetString(std::u16string_view wide) {
    try {
        StoreChecked(wide, u"CUnicodeString::SetString(const wchar_t* AString)");
    } catch (const std::bad_alloc&) {
        Truncate(0);
        throw CUnicodeStringException(u"CUnicodeString::SetString(const wchar_t* AString)",
                                      kAllocReason);
    }
}

// Copies the characters; the argument's buffer is not taken over.
void CUnicodeString::SetString(std::u16string&& wide) {
    SetString(std::u16string_view(wide));
}

void CUnicodeString::SetString(const char* ansi) {
    constexpr char16_t sig[] = u"CUnicodeString::SetString(const char* AString)";
    try {
        // Null empties the text. The conversion is inside the try, so its allocation failure is
        // reported like one in Store.
        StoreChecked(ansi ? AnsiToWide(ansi) : std::u16string(), sig);
    } catch (const std::bad_alloc&) {
        Truncate(0);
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
        return CAnsiText(WideToAnsi(View()));
    } catch (const std::bad_alloc&) {
        throw CUnicodeStringException(u"CUnicodeString::GetStringA(void)", kAllocReason);
    }
}

std::string CUnicodeString::ToUtf8() const {
    return WideToUtf8(View());
}

CUnicodeString CUnicodeString::FromUtf8(std::string_view utf8) {
    CUnicodeString s;
    s.SetString(Utf8ToWide(utf8));
    return s;
}

void CUnicodeString::SetMaxLength(unsigned maxLength) {
    // Ignores 0 and values above INT_MAX, so a limit once set cannot be lifted here.
    if (static_cast<int>(maxLength) <= 0)
        return;
    // The present text must already fit: "abc" needs a limit of at least 4. On a throw the old
    // limit stays.
    if (m_size >= maxLength)
        throw CUnicodeStringException(u"CUnicodeString::SetMaxLength(const unsigned int MaxLength)",
                                      kLengthReason);
    m_maxLength = maxLength;
}

void CUnicodeString::Append(std::u16string_view tail) {
    // The tail is added whole or not at all: with limit 5, "abc" accepts one more character, but
    // not two.
    if (m_maxLength != 0 && m_size + tail.size() >= m_maxLength)
        return; // a refused append leaves the text as it was, silently
    try {
        AppendChars(tail);
    } catch (const std::bad_alloc&) {
        // Never throws to the caller; the text stays as it was.
    }
}

void CUnicodeString::ConcatenateString(const char16_t* wide) {
    if (wide)
        Append(wide);
}

void CUnicodeString::ConcatenateString(const char* ansi) {
    // Widening happens before Append, so an allocation failure there does throw, unlike one inside
    // Append.
    if (ansi)
        Append(WideOf(ansi, u"CUnicodeString::ConcatenateString(const char* AString)"));
}

void CUnicodeString::ConcatenateString(const CUnicodeString& other) {
    if (&other == this) {
        const std::u16string copy(View());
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
        // Asking for more than there is gives the empty text, not the whole: for "abc", 3 returns
        // "abc" and 4 returns nothing.
        if (n > m_size)
            return std::u16string();
        return std::u16string(View().substr(0, n));
    } catch (const std::bad_alloc&) {
        throw CUnicodeStringException(u"CUnicodeString::Left(const unsigned int nLength)",
                                      kAllocReason);
    }
}

int CUnicodeString::FindInString(int start, const char16_t* sub) const {
    // A start equal to the size is allowed; only an empty search text is found there.
    if (!sub || start < 0 || static_cast<std::size_t>(start) > m_size)
        return -1;
    const std::size_t at = View().find(sub, static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CUnicodeString::FindInString(int start, const char* sub) const {
    if (!sub)
        return -1;
    const std::u16string wide = WideOf(sub, u"CUnicodeString::FindInString(const char* SubString)");
    return FindInString(start, wide.c_str());
}

// Null sorts before every text, even the empty one, hence 1.
int CUnicodeString::StringCompare(const char16_t* wide) const {
    return wide ? Ordinal(View(), wide) : 1;
}

int CUnicodeString::StringCompare(const char* ansi) const {
    if (!ansi)
        return 1;
    return Ordinal(View(), WideOf(ansi, u"CUnicodeString::StringCompare(const char* AString)"));
}

int CUnicodeString::StringCompare(const CUnicodeString& other) const {
    return Ordinal(View(), other.View());
}

int CUnicodeString::StringCompareNoCase(const char16_t* wide) const {
    return wide ? CompareNoCaseAZ(View(), std::u16string_view(wide)) : 1;
}

int CUnicodeString::StringCompareNoCase(const CUnicodeString& other) const {
    return CompareNoCaseAZ(View(), other.View());
}

int CUnicodeString::StringCompareNoCaseA(const char* ansi) const {
    if (!ansi)
        return 1;
    // Compares 8-bit values after converting this text, so the order is that of the ANSI bytes,
    // not of the wide characters as in StringCompareNoCase.
    const std::string mine = GetStringA();
    return CompareNoCaseAZ(std::string_view(mine), std::string_view(ansi));
}

void CUnicodeString::TrimRight() {
    // Only spaces are cut, not tabs or line ends; a text of nothing but spaces becomes empty.
    const std::size_t end = View().find_last_not_of(u' ');
    Truncate(end == std::u16string::npos ? 0 : static_cast<std::uint32_t>(end + 1));
}

const char16_t* CUnicodeString::SetStringAndGet(const char16_t* wide) {
    // Null keeps the present text and returns it, whereas SetString would empty it.
    if (wide)
        SetString(wide);
    return GetString();
}

} // namespace velmora
