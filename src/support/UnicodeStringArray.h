// An ordered list of texts: column names, the values of one row, file lists.
//
// A row that is read many times and changed no more (the rows of a large result) can be made
// compact: most of its values are empty, and only the others are then held as texts, each
// element knowing its place among them. A compact list reads as any other; the first change
// makes it a plain one again.
#pragma once

#include "UnicodeString.h"

#include <cstdint>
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
    CUnicodeStringArray(CUnicodeStringArray&& other) noexcept
        : m_items(std::move(other.m_items)), m_places(std::move(other.m_places)) {
        other.m_items.clear();
        other.m_places.clear();
    }
    CUnicodeStringArray& operator=(CUnicodeStringArray&& other) noexcept {
        m_items.swap(other.m_items);
        m_places.swap(other.m_places);
        other.m_items.clear();
        other.m_places.clear();
        return *this;
    }
    virtual ~CUnicodeStringArray() = default;

    int GetCount() const {
        return static_cast<int>(IsCompact() ? m_places.size() : m_items.size());
    }
    bool IsEmpty() const { return GetCount() == 0; }

    // Holds the empty elements as nothing but their place; true when the list is compact.
    bool Compact();
    bool IsCompact() const { return !m_places.empty(); }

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
    void Reserve(int n) {
        const auto compactItems = Expand();
        m_items.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
    }

    // Passes every element through the ANSI code page in place, as Add does.
    void KeepAnsiForm();

    bool RemoveAt(int index);
    void RemoveAll() {
        m_items.clear();
        m_places.clear();
    }
    bool SetSize(int n);
    bool Copy(const CUnicodeStringArray* other);
    bool Copy(const CUnicodeStringArray& other) { return Copy(&other); }

    int Find(const CUnicodeString& text) const;
    int Find(const char* ansi) const;
    int FindNoCase(const CUnicodeString& text) const;
    int FindNoCase(const char* ansi) const;

    bool operator==(const CUnicodeStringArray& other) const;

private:
    bool InRange(int index) const { return index >= 0 && index < GetCount(); }
    // The element at a place known to be in range.
    const CUnicodeString& Item(int index) const;
    // Makes a compact list a plain one, before any change. Its texts are copied and the
    // compact ones handed back, for the caller to keep until its change is made: what it is
    // given may be one of this list's own elements.
    [[nodiscard]] std::vector<CUnicodeString> Expand();

    // Plain: every element. Compact: the elements that are not empty, in order.
    std::vector<CUnicodeString> m_items;
    // Compact only: for each element its place in m_items plus one, 0 for an empty element.
    std::vector<std::uint16_t> m_places;
};

} // namespace velmora
