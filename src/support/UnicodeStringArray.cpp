/*
 * Keeps an ordered list of texts in one of two layouts: plain, with each element in m_items, or
 * compact, with only the filled texts there and a 16-bit place per element in m_places. Reads go
 * through Item, which hides the difference. Compact switches to the second layout, and SetAt, Add,
 * RemoveAt and SetSize call Expand first to switch back. Add brings a text to what the ANSI code
 * page can hold, while the wide forms of SetAt pass theirs on as given. Searches run from the
 * front and return the first match, or -1.
 */
#include "UnicodeStringArray.h"

#include "AnsiCodePage.h"

#include <new>

namespace velmora {

CUnicodeStringArray::CUnicodeStringArray(std::initializer_list<const char*> ansiTexts) {
    m_items.reserve(ansiTexts.size());
    for (const char* text : ansiTexts)
        Add(text);
}

namespace {

// What every empty element of a compact list reads as.
const CUnicodeString& EmptyText() {
    // One shared object, so that Item can return a reference even for an element that has no text
    // of its own.
    static const CUnicodeString empty;
    return empty;
}

} // namespace

// The index must be in range. For the elements "", "A", "", "B" the places are 0, 1, 0, 2 and
// m_items holds "A", "B", so index 3 has place 2 and reads m_items[1].
const CUnicodeString& CUnicodeStringArray::Item(int index) const {
    if (!IsCompact())
        return m_items[static_cast<std::size_t>(index)];
    const std::uint16_t place = m_places[static_cast<std::size_t>(index)];
    return place == 0 ? EmptyText() : m_items[place - 1u];
}

bool CUnicodeStringArray::Compact() {
    if (IsCompact())
        return true;
    // An empty list cannot be compact, because an empty m_places is what marks a list as plain.
    // The upper bound keeps the highest possible place, the element count itself, within 16 bits.
    if (m_items.empty() || m_items.size() > UINT16_MAX)
        return false;
    std::size_t filledCount = 0;
    for (const CUnicodeString& item : m_items)
        filledCount += item.IsEmpty() ? 0 : 1;
    std::vector<std::uint16_t> places;
    std::vector<CUnicodeString> filled;
    // Both allocations come before the first text is moved, so a failure here leaves the list as
    // it was.
    try {
        places.assign(m_items.size(), 0);
        filled.reserve(filledCount);
    } catch (const std::bad_alloc&) {
        return false; // stays plain
    }
    // Nothing allocates from here on: the texts move into room already made.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].IsEmpty())
            continue;
        filled.push_back(std::move(m_items[i]));
        // The size after the push is the text's index plus one, so the first filled text gets 1
        // and 0 stays free to mean empty.
        places[i] = static_cast<std::uint16_t>(filled.size());
    }
    m_items = std::move(filled);
    m_places = std::move(places);
    return true;
}

std::vector<CUnicodeString> CUnicodeStringArray::Expand() {
    if (!IsCompact())
        return {};
    std::vector<CUnicodeString> items(m_places.size());
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        // Copied, not moved: the caller may still be reading one of the compact texts through its
        // argument.
        if (m_places[i] != 0)
            items[i] = m_items[m_places[i] - 1u];
    }
    // Swapping vectors leaves the elements where they are in memory, so a reference to a compact
    // text stays good for as long as the caller keeps the returned vector.
    m_items.swap(items);
    m_places.clear();
    return items;
}

// A compact list equals a plain one with the same texts: only two plain lists can compare their
// vectors directly, other pairs are walked through Item.
bool CUnicodeStringArray::operator==(const CUnicodeStringArray& other) const {
    if (!IsCompact() && !other.IsCompact())
        return m_items == other.m_items;
    if (GetCount() != other.GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i) {
        if (Item(i).View() != other.Item(i).View())
            return false;
    }
    return true;
}

CUnicodeString CUnicodeStringArray::GetAt(int index) const {
    return InRange(index) ? Item(index) : CUnicodeString();
}

// An empty element of a compact list yields the address of the shared empty text, so two elements
// can have the same address. Use the pointer only until the next change of the list.
const CUnicodeString* CUnicodeStringArray::ElementAt(int index) const {
    return InRange(index) ? &Item(index) : nullptr;
}

bool CUnicodeStringArray::SetAt(int index, const char16_t* wide) {
    // Must stay alive to the end of the method, since `wide` may point into one of these texts.
    // The list becomes plain even when the index is then refused.
    const auto compactItems = Expand();
    if (!InRange(index))
        return false;
    m_items[static_cast<std::size_t>(index)].SetString(wide);
    return true;
}

bool CUnicodeStringArray::SetAt(int index, const char* ansi) {
    const auto compactItems = Expand();
    if (!InRange(index))
        return false;
    m_items[static_cast<std::size_t>(index)].SetString(ansi);
    return true;
}

bool CUnicodeStringArray::SetAt(int index, const CUnicodeString& text) {
    const auto compactItems = Expand();
    if (!InRange(index))
        return false;
    m_items[static_cast<std::size_t>(index)].SetString(text.View());
    return true;
}

int CUnicodeStringArray::Add(const char* ansi) {
    const auto compactItems = Expand();
    try {
        m_items.emplace_back(ansi);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetCount() - 1;
}

int CUnicodeStringArray::Add(const CUnicodeString& text) {
    const auto compactItems = Expand();
    try {
        // Built apart and then moved in, so that the source text is read before m_items grows.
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
    const auto compactItems = Expand();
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

// Works on m_items without expanding, so a compact list stays compact; the empty elements it
// leaves out have nothing to convert.
void CUnicodeStringArray::KeepAnsiForm() {
    for (CUnicodeString& item : m_items) {
        if (!SurvivesAnsi(item.View()))
            item.SetString(ThroughAnsi(item.View()));
    }
}

bool CUnicodeStringArray::RemoveAt(int index) {
    const auto compactItems = Expand();
    if (!InRange(index))
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

// A negative size counts as 0. Growing adds empty texts at the end, shrinking drops the last ones.
bool CUnicodeStringArray::SetSize(int n) {
    const auto compactItems = Expand();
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
    // Without this test RemoveAll would empty the source before it is read.
    if (other == this)
        return true;
    RemoveAll();
    m_items.reserve(static_cast<std::size_t>(other->GetCount()));
    // Going through Add gives a plain list in ANSI form even from a compact source, whereas the
    // copy constructor keeps the layout.
    for (int i = 0; i < other->GetCount(); ++i)
        Add(other->Item(i));
    return true;
}

int CUnicodeStringArray::Find(const CUnicodeString& text) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (Item(i).StringCompare(text) == 0)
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
        if (Item(i).StringCompareNoCase(text) == 0)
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
    // Only A to Z are shifted, "Z" (90) to "z" (122); an accented capital differs from its small
    // letter.
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (int i = 0; i < GetCount(); ++i) {
        const std::u16string_view item = Item(i).View();
        // Equal lengths let one index run through both texts. An empty wanted text thus finds the
        // first empty element.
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
