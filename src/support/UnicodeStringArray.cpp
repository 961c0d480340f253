#include "UnicodeStringArray.h"

#include "AnsiCodePage.h"

#include <new>

namespace velmora {

CUnicodeStringArray::CUnicodeStringArray(std::initializer_list<const char*> ansiTexts) {
    m_items.reserve(ansiTexts.size());
    for (const char* text : ansiTexts)
        Add(text);
}

CUnicodeString CUnicodeStringArray::GetAt(int index) const {
    return InRange(index) ? m_items[static_cast<std::size_t>(index)] : CUnicodeString();
}

const CUnicodeString* CUnicodeStringArray::ElementAt(int index) const {
    return InRange(index) ? &m_items[static_cast<std::size_t>(index)] : nullptr;
}

bool CUnicodeStringArray::SetAt(int index, const char16_t* wide) {
    if (!InRange(index))
        return false;
    m_items[static_cast<std::size_t>(index)].SetString(wide);
    return true;
}

bool CUnicodeStringArray::SetAt(int index, const char* ansi) {
    if (!InRange(index))
        return false;
    m_items[static_cast<std::size_t>(index)].SetString(ansi);
    return true;
}

bool CUnicodeStringArray::SetAt(int index, const CUnicodeString& text) {
    if (!InRange(index))
        return false;
    m_items[static_cast<std::size_t>(index)].SetString(text.View());
    return true;
}

int CUnicodeStringArray::Add(const char* ansi) {
    try {
        m_items.emplace_back(ansi);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetCount() - 1;
}

int CUnicodeStringArray::Add(const CUnicodeString& text) {
    try {
        CUnicodeString element;
        if (SurvivesAnsi(text.View()))
            element.SetString(text.View());
        else
            element.SetString(ThroughAnsi(text.View()));
        m_items.push_back(std::move(element));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetCount() - 1;
}

int CUnicodeStringArray::Add(CUnicodeString&& text) {
    try {
        CUnicodeString element;
        if (SurvivesAnsi(text.View())) {
            element = std::move(text); // the element has no limit, so nothing is refused
        } else {
            element.SetString(ThroughAnsi(text.View()));
        }
        m_items.push_back(std::move(element));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetCount() - 1;
}

void CUnicodeStringArray::KeepAnsiForm() {
    for (CUnicodeString& item : m_items) {
        if (!SurvivesAnsi(item.View()))
            item.SetString(ThroughAnsi(item.View()));
    }
}

bool CUnicodeStringArray::RemoveAt(int index) {
    if (!InRange(index))
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

bool CUnicodeStringArray::SetSize(int n) {
    if (n < 0)
        n = 0;
    try {
        m_items.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CUnicodeStringArray::Copy(const CUnicodeStringArray* other) {
    if (!other)
        return false;
    if (other == this)
        return true;
    m_items.clear();
    m_items.reserve(other->m_items.size());
    for (const CUnicodeString& item : other->m_items)
        Add(item);
    return true;
}

int CUnicodeStringArray::Find(const CUnicodeString& text) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_items[static_cast<std::size_t>(i)].StringCompare(text) == 0)
            return i;
    }
    return -1;
}

int CUnicodeStringArray::Find(const char* ansi) const {
    if (!ansi)
        return -1;
    return Find(CUnicodeString(ansi));
}

int CUnicodeStringArray::FindNoCase(const CUnicodeString& text) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_items[static_cast<std::size_t>(i)].StringCompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

int CUnicodeStringArray::FindNoCase(const char* ansi) const {
    if (!ansi)
        return -1;
    // As FindNoCase of the text in wide form, without making it: the code page gives one
    // character per byte.
    const std::string_view wanted(ansi);
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (int i = 0; i < GetCount(); ++i) {
        const std::u16string_view item = m_items[static_cast<std::size_t>(i)].View();
        if (item.size() != wanted.size())
            continue;
        std::size_t at = 0;
        while (at < item.size() && fold(item[at]) == fold(AnsiCharToWide(wanted[at])))
            ++at;
        if (at == item.size())
            return i;
    }
    return -1;
}

} // namespace velmora
