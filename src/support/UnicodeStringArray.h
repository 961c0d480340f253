// An ordered list of texts: column names, the values of one row, file lists.
#pragma once

#include "UnicodeString.h"

#include <initializer_list>
#include <vector>

namespace velmora {

class CUnicodeStringArray {
public:
    CUnicodeStringArray() = default;
    CUnicodeStringArray(std::initializer_list<const char*> ansiTexts);
    CUnicodeStringArray(const CUnicodeStringArray&) = default;
    CUnicodeStringArray& operator=(const CUnicodeStringArray&) = default;
    // Moves hand the elements over without copying them; the source is left empty.
    CUnicodeStringArray(CUnicodeStringArray&& other) noexcept : m_items(std::move(other.m_items)) {
        other.m_items.clear();
    }
    CUnicodeStringArray& operator=(CUnicodeStringArray&& other) noexcept {
        m_items.swap(other.m_items);
        other.m_items.clear();
        return *this;
    }
    virtual ~CUnicodeStringArray() = default;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // A copy of the element; the empty text when the index is out of range.
    CUnicodeString GetAt(int index) const;
    // Direct access for hot loops; null when the index is out of range.
    const CUnicodeString* ElementAt(int index) const;

    bool SetAt(int index, const char16_t* wide);
    bool SetAt(int index, const char* ansi);
    bool SetAt(int index, const CUnicodeString& text);

    // Every element passes through the ANSI code page.
    int Add(const char* ansi);
    int Add(const CUnicodeString& text);
    // As Add, taking the text over instead of copying it (without its limit).
    int Add(CUnicodeString&& text);
    void Reserve(int n) { m_items.reserve(n > 0 ? static_cast<std::size_t>(n) : 0); }

    // Passes every element through the ANSI code page in place, as Add does.
    void KeepAnsiForm();

    bool RemoveAt(int index);
    void RemoveAll() { m_items.clear(); }
    bool SetSize(int n);
    bool Copy(const CUnicodeStringArray* other);
    bool Copy(const CUnicodeStringArray& other) { return Copy(&other); }

    int Find(const CUnicodeString& text) const;
    int Find(const char* ansi) const;
    int FindNoCase(const CUnicodeString& text) const;
    int FindNoCase(const char* ansi) const;

    bool operator==(const CUnicodeStringArray& other) const { return m_items == other.m_items; }

private:
    bool InRange(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<CUnicodeString> m_items;
};

} // namespace velmora
