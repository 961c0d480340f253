// One record's values as the lists hold them, shared and read-only: either a row of texts that
// a window handed over, or a row exactly where a recordset keeps it, whose texts are made only
// when someone asks for them. Either way a list holds each value once.
#pragma once

#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace velmora {

namespace recordset {
class KeptRow;
}

class CRecordRow {
public:
    CRecordRow() = default;
    // A row of texts, read where it is; nobody changes it afterwards.
    explicit CRecordRow(std::shared_ptr<const CUnicodeStringArray> texts);
    // Takes the texts over, each passed through the code page as a record table keeps them.
    explicit CRecordRow(CUnicodeStringArray&& texts);
    // The row as the recordset keeps it; it stays readable after the recordset let go of it.
    explicit CRecordRow(const recordset::KeptRow& kept);

    explicit operator bool() const { return m_texts || m_kept; }
    int GetCount() const;

    // The value's text as a record table holds it (trailing blanks removed, through the code
    // page); the empty text out of range.
    CUnicodeString GetAt(int index) const;
    // The same text without a copy where the row holds it as such; otherwise made in `scratch`,
    // the view valid as long as the row and `scratch` are.
    std::u16string_view View(int index, CUnicodeString& scratch) const;
    bool IsAt(int index, const CUnicodeString& value) const;
    // A text to look for in many rows, read once as a whole number when it is one's text, so
    // that a row that keeps the value as a number is compared as a number.
    class Sought {
    public:
        explicit Sought(const CUnicodeString& text);

    private:
        friend class CRecordRow;
        CUnicodeString m_text;
        bool m_isInteger = false;
        std::int64_t m_integer = 0;
    };
    // The same answer as IsAt(index, text) for the text it was made of.
    bool IsAt(int index, const Sought& value) const;
    // Every text, for a record table.
    CUnicodeStringArray ToArray() const;

    // The row's own texts when it was made of texts; null for a kept row.
    const CUnicodeStringArray* Texts() const { return m_texts.get(); }
    // The values' own address: equal for rows that are the SameAs each other.
    const void* Identity() const {
        return m_kept ? static_cast<const void*>(m_kept.get())
                      : static_cast<const void*>(m_texts.get());
    }
    // True when both hold the very same values.
    bool SameAs(const CRecordRow& other) const {
        return m_texts == other.m_texts && m_kept == other.m_kept;
    }

private:
    std::shared_ptr<const CUnicodeStringArray> m_texts;
    std::shared_ptr<const char16_t[]> m_kept;
    std::uint32_t m_count = 0;
};

} // namespace velmora
