/*
 * Gives the texts of one record's values, read from a shared array of texts or from the block a
 * recordset keeps. View does the central work: it returns a view into the row where the stored
 * text can serve as it is, and otherwise builds the text in the caller's scratch string. GetAt,
 * ToArray and the comparisons rest on it, while kept whole numbers are compared by a shorter way.
 * The values are not written to after construction, so copies of a row can share them.
 */
#include "RecordRow.h"

#include "KeptResult.h"
#include "support/AnsiCodePage.h"

#include <charconv>
#include <string>
#include <system_error>

namespace velmora {

namespace {

// A whole number's text as the value conversions write it (decimal, a minus sign when
// negative), made in `units` without an allocation: most values a list looks up are numbers.
std::u16string_view IntegerText(std::int64_t value, char16_t (&units)[24]) {
    // The longest value, -9223372036854775808, has 20 characters, so 24 suffice. The returned view
    // points into the caller's `units` and lives no longer than that array.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    std::copy(digits, end, units);
    return {units, length};
}

bool IsInteger(int type) {
    return type == vt::I4 || type == vt::I8;
}

} // namespace

CRecordRow::CRecordRow(std::shared_ptr<const CUnicodeStringArray> texts)
    : m_texts(std::move(texts)) {}

CRecordRow::CRecordRow(CUnicodeStringArray&& texts) {
    // Has to come before the move: afterwards the array is const and shared.
    texts.KeepAnsiForm();
    m_texts = std::make_shared<const CUnicodeStringArray>(std::move(texts));
}

CRecordRow::CRecordRow(const recordset::KeptRow& kept)
    : m_kept(kept.Data()), m_count(static_cast<std::uint32_t>(kept.size())) {}

int CRecordRow::GetCount() const {
    if (m_texts)
        return m_texts->GetCount();
    return m_kept ? static_cast<int>(m_count) : 0;
}

std::u16string_view CRecordRow::View(int index, CUnicodeString& scratch) const {
    if (m_texts) {
        const CUnicodeString* text = m_texts->ElementAt(index);
        return text ? text->View() : std::u16string_view();
    }
    if (!m_kept || index < 0 || static_cast<std::uint32_t>(index) >= m_count)
        return {};
    const recordset::ValueRef value =
        recordset::KeptRow::At(m_kept.get(), m_count, static_cast<std::size_t>(index));
    if (value.type == vt::Bstr) {
        const std::u16string_view text = recordset::WithoutTrailingBlanks(value.text);
        // Trimming only shortens the view, so a text the code page leaves unchanged is returned
        // straight from the kept block and `scratch` is not touched.
        if (SurvivesAnsi(text))
            return text;
        scratch.SetString(ThroughAnsi(text));
        return scratch.View();
    }
    if (IsInteger(value.type)) {
        // Digits and a minus sign are plain ASCII, so this branch needs no pass through the code
        // page.
        char16_t units[24];
        scratch.SetString(IntegerText(value.integer, units));
        return scratch.View();
    }
    scratch = recordset::ValueText(value);
    if (!SurvivesAnsi(scratch.View()))
        scratch.SetString(ThroughAnsi(scratch.View()));
    return scratch.View();
}

CUnicodeString CRecordRow::GetAt(int index) const {
    CUnicodeString scratch;
    const std::u16string_view text = View(index, scratch);
    // The same address means that View built the text in `scratch`, which can be returned as it
    // is. Otherwise the text lies in the row and is copied, since the result may outlive the row.
    if (text.data() == scratch.View().data())
        return scratch;
    CUnicodeString copy;
    copy.SetString(text);
    return copy;
}

bool CRecordRow::IsAt(int index, const CUnicodeString& value) const {
    // View gives the empty text out of range, so without this test a missing value would equal an
    // empty one.
    if (index < 0 || index >= GetCount())
        return false;
    if (m_kept) {
        const recordset::ValueRef kept =
            recordset::KeptRow::At(m_kept.get(), m_count, static_cast<std::size_t>(index));
        if (IsInteger(kept.type)) {
            char16_t units[24];
            return IntegerText(kept.integer, units) == value.View();
        }
    }
    CUnicodeString scratch;
    return View(index, scratch) == value.View();
}

CRecordRow::Sought::Sought(const CUnicodeString& text) : m_text(text) {
    std::string narrow;
    for (char16_t c : text.View()) {
        if (c > 0x7F)
            return;
        narrow.push_back(static_cast<char>(c));
    }
    const char* end = narrow.data() + narrow.size();
    // An empty text or one beyond 64 bits ends in an error here. "-0" reads as 0 but is written
    // back as "0", so it does not count as a number's own text.
    const auto [stop, error] = std::from_chars(narrow.data(), end, m_integer);
    char16_t units[24];
    // Only a number's own text: "007" or "+7" match no kept 7, as their texts do not.
    m_isInteger =
        error == std::errc() && stop == end && IntegerText(m_integer, units) == text.View();
}

bool CRecordRow::IsAt(int index, const Sought& value) const {
    if (index < 0 || index >= GetCount())
        return false;
    if (m_kept) {
        const recordset::ValueRef kept =
            recordset::KeptRow::At(m_kept.get(), m_count, static_cast<std::size_t>(index));
        // Decides the matter for whole numbers: a text that is not a number's own form cannot
        // equal one. Values of other types go on to the text comparison.
        if (IsInteger(kept.type))
            return value.m_isInteger && kept.integer == value.m_integer;
    }
    CUnicodeString scratch;
    return View(index, scratch) == value.m_text.View();
}

CUnicodeStringArray CRecordRow::ToArray() const {
    CUnicodeStringArray values;
    if (m_texts) {
        values.Copy(m_texts.get());
        return values;
    }
    values.Reserve(GetCount());
    for (int i = 0; i < GetCount(); ++i)
        values.Add(GetAt(i));
    return values;
}

} // namespace velmora
