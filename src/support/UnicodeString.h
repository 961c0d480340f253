// The text type of every value, name, statement, path and message in Velmora: an owned UTF-16
// text with an optional maximum length, converted to and from Windows-1252 on demand.
//
// A CUnicodeString is one small object, the text and its limit, because a register holds
// hundreds of thousands of them (a row of the employee list carries 88). A text of up to 11
// characters (a date, a name, most values) lives in the object itself, a longer one on the
// heap. It keeps no other buffer: the ANSI form and Left are made when asked for and handed
// out by value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The only exception the text types throw: the failing operation's signature, ":" and the
// reason ("new failed" or "given string exceeds specified MaxLength").
class CUnicodeStringException {
public:
    CUnicodeStringException(std::u16string_view signature, std::u16string_view reason);
    virtual ~CUnicodeStringException() = default;

    const std::u16string& GetMessage() const { return m_message; }

private:
    std::u16string m_message;
};

// An ANSI (Windows-1252) text handed out by value. It reads as the 8-bit text pointer that
// callers pass on within the same expression; to keep it longer, keep it as a std::string.
class CAnsiText : public std::string {
public:
    CAnsiText() = default;
    explicit CAnsiText(std::string text) : std::string(std::move(text)) {}
    operator const char*() const { return c_str(); }
};

class CUnicodeString {
public:
    CUnicodeString() noexcept {}
    explicit CUnicodeString(const char* ansi) { SetString(ansi); }
    explicit CUnicodeString(const char16_t* wide) { SetString(wide); }
    CUnicodeString(const CUnicodeString& other);
    CUnicodeString(CUnicodeString&& other) noexcept;
    // Assignment copies the text, never the limit (as Assign); a text too long for the limit
    // is refused as SetString refuses it, moved or not.
    CUnicodeString& operator=(const CUnicodeString& other);
    CUnicodeString& operator=(CUnicodeString&& other);
    // Not virtual: no text is ever deleted through a pointer to a base of its own, and a
    // table pointer would be a fifth of every text's size.
    ~CUnicodeString() { Release(); }

    void SetString(const char16_t* wide);
    void SetString(const char* ansi);
    void SetString(std::u16string_view wide);
    void SetString(const std::u16string& wide) { SetString(std::u16string_view(wide)); }
    // Takes the text over without copying it.
    void SetString(std::u16string&& wide);
    CUnicodeString& Assign(const CUnicodeString& other);

    const char16_t* GetString() const { return Chars(); }
    // The text in the ANSI code page, made on each call.
    CAnsiText GetStringA() const;
    std::u16string_view View() const { return {Chars(), m_size}; }
    std::string ToUtf8() const;
    static CUnicodeString FromUtf8(std::string_view utf8);

    int GetLength() const { return static_cast<int>(m_size); }
    bool IsEmpty() const { return m_size == 0; }
    unsigned GetMaxLength() const { return m_maxLength; }
    void SetMaxLength(unsigned maxLength);

    void ConcatenateString(const char16_t* wide);
    void ConcatenateString(const char* ansi);
    void ConcatenateString(const CUnicodeString& other);
    void ConcatenateChar(char ansiChar);
    void ConcatenateLong(long value);
    void ConcatenateULong(unsigned long value);
    void ConcatenateInt(int value);
    void SetLong(long value);
    void SetULong(unsigned long value);
    void SetInt(int value);
    long ToLong() const;

    // The first n characters; empty when n exceeds the length.
    std::u16string Left(unsigned n) const;

    int FindInString(int start, const char16_t* sub) const;
    int FindInString(int start, const char* sub) const;

    int StringCompare(const char16_t* wide) const;
    int StringCompare(const char* ansi) const;
    int StringCompare(const CUnicodeString& other) const;
    int StringCompareNoCase(const char16_t* wide) const;
    int StringCompareNoCase(const CUnicodeString& other) const;
    int StringCompareNoCaseA(const char* ansi) const;

    void TrimRight();

    const char16_t* SetStringAndGet(const char16_t* wide);

    bool operator==(const CUnicodeString& other) const { return View() == other.View(); }

private:
    static constexpr std::uint32_t kInline = 11; // characters kept in the object itself

    void StoreChecked(std::u16string_view text, const char16_t* signature);
    void Append(std::u16string_view tail);

    // The characters: in the object up to kInline, else on the heap; zero-terminated.
    bool OnHeap() const { return m_size > kInline; }
    const char16_t* Chars() const { return OnHeap() ? m_heap : m_inline; }
    char16_t* Chars() { return OnHeap() ? m_heap : m_inline; }
    void Store(std::u16string_view text);       // any text, also a part of this one's own
    void AppendChars(std::u16string_view tail); // a text that is not a part of this one's
    void Truncate(std::uint32_t length);
    void Release() noexcept;

    union {
        char16_t* m_heap; // its capacity stands just before it
        char16_t m_inline[kInline + 1] = {};
    };
    std::uint32_t m_size = 0;
    unsigned m_maxLength = 0;
};

// Compares a-z and A-Z as equal and nothing else, as every column-name lookup does.
int CompareNoCaseAZ(std::u16string_view a, std::u16string_view b);
int CompareNoCaseAZ(std::string_view a, std::string_view b);

// The leading integer of a text: white space, an optional sign, digits; 0 when none.
long LeadingLong(std::u16string_view text);
long LeadingLong(std::string_view text);

} // namespace velmora
