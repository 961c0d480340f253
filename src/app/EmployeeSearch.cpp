/*
 * Keeps the current employees as shared rows and finds them by typed text. Set comes first: it
 * resolves the column names to indexes and drops what was derived from earlier rows. Matching
 * makes the search keys when first needed, and RemoveWhere makes the hash lookup for the column it
 * is asked about. Once these exist, Insert and RemoveWhere keep them in step with the rows, so
 * that m_keys[i] belongs to m_rows[i].
 */
#include "EmployeeSearch.h"

#include "data/EmployeeColumns.h"

#include <QString>

#include <algorithm>
#include <array>

namespace velmora {

namespace {

// Between the fields of a key, so that a typed text never matches across two of them.
constexpr char16_t kFieldSeparator = u'\x1F';

constexpr const char* kSearchedColumns[] = {col::Naam,        col::Tussenvoegsel,
                                            col::Voorletters, col::Voornaam,
                                            col::SofiNummer,  col::Personeelsnummer};

// The folded form of every character of the first 0x250 code points (the ANSI code page's
// letters lie among them): its first canonical part, in lower case.
const std::array<char16_t, 0x250>& FoldTable() {
    // Built once, at the first fold, so that common letters cost only an array read. For example ö
    // (U+00F6) decomposes into o and a combining mark, and only the o is kept.
    static const std::array<char16_t, 0x250> table = [] {
        std::array<char16_t, 0x250> folded{};
        for (char16_t c = 0; c < folded.size(); ++c) {
            const QString base = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            folded[c] = base.isEmpty() ? c : base.at(0).toLower().unicode();
        }
        return folded;
    }();
    return table;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

// One unit goes in and one comes out, so the folded text is as long as the original. Keys and
// typed text must both pass through here, or they would not compare equal.
std::u16string FoldForSearch(std::u16string_view text) {
    const auto& table = FoldTable();
    std::u16string folded;
    folded.reserve(text.size());
    for (char16_t c : text) {
        if (c < table.size()) {
            folded.push_back(table[c]);
        } else {
            const QString base = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            folded.push_back(base.isEmpty() ? c : base.at(0).toLower().unicode());
        }
    }
    return folded;
}

void CEmployeeRows::Set(const CUnicodeStringArray& fieldNames,
                        std::vector<CUnicodeStringArray>&& rows) {
    std::vector<Row> shared;
    shared.reserve(rows.size());
    for (CUnicodeStringArray& values : rows)
        shared.emplace_back(std::make_shared<const CUnicodeStringArray>(std::move(values)));
    rows.clear();
    Set(fieldNames, std::move(shared));
}

void CEmployeeRows::Set(const CUnicodeStringArray& fieldNames, std::vector<Row>&& rows) {
    m_fieldNames = fieldNames;
    m_searched.clear();
    for (const char* name : kSearchedColumns) {
        const int index = m_fieldNames.FindNoCase(name);
        if (index >= 0)
            m_searched.push_back(index);
    }
    m_naam = m_fieldNames.FindNoCase(col::Naam);
    m_tussenvoegsel = m_fieldNames.FindNoCase(col::Tussenvoegsel);

    m_rows = std::move(rows);
    rows.clear();
    // Keys and lookup describe the old rows by index and identity, so neither may outlive them.
    m_keys.clear();
    m_keysMade = false;
    m_lookup.clear();
    m_lookupColumn = -1;
}

// Hashes the text in m_lookupColumn, so that member must be set before the call. RemoveWhere
// hashes the sought value with the same function.
std::size_t CEmployeeRows::LookupHash(const Row& row) const {
    CUnicodeString scratch;
    return std::hash<std::u16string_view>{}(row.View(m_lookupColumn, scratch));
}

void CEmployeeRows::MakeLookup(int index) {
    m_lookup.clear();
    m_lookupColumn = index;
    m_lookup.reserve(m_rows.size());
    for (const Row& row : m_rows)
        m_lookup.emplace(LookupHash(row), row.Identity());
}

// With Naam "Vries" and Tussenvoegsel "de" the key holds "vries" and "de" as separate fields and
// ends with "de vries" and a separator. Columns the table lacks are skipped.
std::u16string CEmployeeRows::KeyOf(const Row& values) const {
    std::u16string key;
    const auto add = [&](std::u16string_view text) {
        key += FoldForSearch(text);
        key.push_back(kFieldSeparator);
    };
    const auto has = [&](int index) { return index >= 0 && index < values.GetCount(); };
    CUnicodeString scratch;
    for (int index : m_searched) {
        if (has(index))
            add(values.View(index, scratch));
    }
    // "de Vries" is found also where "de" is the Tussenvoegsel and "Vries" the Naam.
    if (has(m_tussenvoegsel) && has(m_naam)) {
        std::u16string full(values.View(m_tussenvoegsel, scratch));
        if (!full.empty()) {
            full.push_back(u' ');
            full += values.View(m_naam, scratch);
            add(full);
        }
    }
    return key;
}

CEmployeeRows::Row CEmployeeRows::Insert(int position, CUnicodeStringArray&& values) {
    // A negative position becomes 0; with 5 rows, position 9 becomes 5.
    position = std::clamp(position, 0, Count());
    Row row(std::make_shared<const CUnicodeStringArray>(std::move(values)));
    // Without keys there is nothing to keep in step: the first search makes them for all rows,
    // this one included.
    if (m_keysMade)
        m_keys.insert(m_keys.begin() + position, KeyOf(row));
    m_rows.insert(m_rows.begin() + position, row);
    if (m_lookupColumn >= 0)
        m_lookup.emplace(LookupHash(row), row.Identity());
    return row;
}

int CEmployeeRows::RemoveWhere(const char* column, const CUnicodeString& value,
                               std::vector<Row>* removed) {
    const int index = m_fieldNames.FindNoCase(column);
    if (index < 0)
        return 0;
    // The lookup serves one column at a time, so removing by another column rebuilds it from every
    // row.
    if (m_lookupColumn != index)
        MakeLookup(index);
    // The rows whose text has the same hash; only those are compared.
    const auto [first, last] = m_lookup.equal_range(std::hash<std::u16string_view>{}(value.View()));
    std::vector<const void*> candidates;
    for (auto it = first; it != last; ++it)
        candidates.push_back(it->second);
    if (candidates.empty())
        return 0;
    // Different texts can share a hash, so each candidate's text is still compared before its row
    // goes.
    const CRecordRow::Sought sought(value);
    std::vector<const void*> gone;
    int count = 0;
    // Runs backwards so that an erase does not shift the rows still to be visited; `removed`
    // therefore receives them last row first.
    for (int i = Count() - 1; i >= 0; --i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        if (std::find(candidates.begin(), candidates.end(), row.Identity()) == candidates.end() ||
            !row.IsAt(index, sought))
            continue;
        gone.push_back(row.Identity());
        if (removed)
            removed->push_back(row);
        m_rows.erase(m_rows.begin() + i);
        if (m_keysMade)
            m_keys.erase(m_keys.begin() + i);
        ++count;
    }
    // Drops only the entries of rows that really went; a candidate that merely shared the hash
    // stays. Erasing from the multimap leaves the other iterators valid, `last` among them.
    for (auto it = first; it != last;) {
        if (std::find(gone.begin(), gone.end(), it->second) != gone.end())
            it = m_lookup.erase(it);
        else
            ++it;
    }
    return count;
}

// Also true for an empty text, since all_of holds for an empty range.
bool CEmployeeRows::FindsEvery(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), IsBlank);
}

// Blanks at the ends are ignored but those inside count: " de Vries " is sought as "de vries".
std::vector<CEmployeeRows::Row> CEmployeeRows::Matching(std::u16string_view text) const {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return m_rows;
    // This const method fills mutable members here, so simultaneous first searches on one object
    // would need a lock.
    if (!m_keysMade) {
        m_keys.reserve(m_rows.size());
        for (const Row& row : m_rows)
            m_keys.push_back(KeyOf(row));
        m_keysMade = true;
    }
    const std::u16string needle = FoldForSearch(text);
    std::vector<Row> matching;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_keys[i].find(needle) != std::u16string::npos)
            matching.push_back(m_rows[i]);
    }
    return matching;
}

} // namespace velmora
