// Finding an employee by typing: the current employees as the main recordset holds them, each
// with a search key made of the columns people are looked up by, and the rows that contain a
// typed text, without regard to case and accents. The main window shows those rows; after a
// store it changes the one row that changed here instead of reading every employee again.
#pragma once

#include "data/RecordRow.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

// A text as searching compares it: lower case, accents removed ("Björn" -> "bjorn").
std::u16string FoldForSearch(std::u16string_view text);

class CEmployeeRows {
public:
    using Row = CRecordRow; // shared with the list and the main recordset

    // Every current employee in the order of the current-employee query.
    void Set(const CUnicodeStringArray& fieldNames, std::vector<Row>&& rows);
    void Set(const CUnicodeStringArray& fieldNames, std::vector<CUnicodeStringArray>&& rows);
    const CUnicodeStringArray& FieldNames() const { return m_fieldNames; }
    const std::vector<Row>& Rows() const { return m_rows; }
    int Count() const { return static_cast<int>(m_rows.size()); }

    // Puts `values` at `position` (clamped to the end); the row as it is held.
    Row Insert(int position, CUnicodeStringArray&& values);
    // Removes every row whose `column` equals `value` (handed to `removed` when given); how
    // many went.
    int RemoveWhere(const char* column, const CUnicodeString& value,
                    std::vector<Row>* removed = nullptr);

    // The rows whose Naam, Tussenvoegsel, Voorletters, Voornaam, Sofi-nummer or
    // Personeelsnummer (or "Tussenvoegsel Naam") contains `text`, case and accents ignored;
    // every row for a text that is empty or blank.
    std::vector<Row> Matching(std::u16string_view text) const;
    // Whether `text` finds every row (it is empty or blank).
    static bool FindsEvery(std::u16string_view text);

private:
    std::u16string KeyOf(const Row& values) const;
    // The rows by the hash of their text in `index`, made at the first removal by that column:
    // a store then finds the row it replaces without reading every row.
    void MakeLookup(int index);
    std::size_t LookupHash(const Row& row) const;

    CUnicodeStringArray m_fieldNames;
    std::vector<int> m_searched; // data indexes of the searched columns
    int m_naam = -1, m_tussenvoegsel = -1;
    std::vector<Row> m_rows;
    // One per row, made at the first search: opening the window on a large register does
    // not wait for them, and they take no memory until someone searches.
    mutable std::vector<std::u16string> m_keys;
    mutable bool m_keysMade = false;
    std::unordered_multimap<std::size_t, const void*> m_lookup; // hash -> Row::Identity()
    int m_lookupColumn = -1;                                    // -1: not made
};

} // namespace velmora
