/*
 * Holds a table of texts in memory and moves rows in and out of it by copy or by handover. Columns
 * come first: rows are accepted only with exactly one value per column, and replacing the columns
 * drops the rows. Access by name finds the column's position and uses it as the index into the
 * row. Calls with a bad index, a null pointer or a wrong number of values are refused without
 * changing the table.
 */
#include "RecordTable.h"

#include "support/AnsiCodePage.h"

namespace velmora {

bool CRecordTable::SetColumns(const CUnicodeStringArray* columns) {
    if (!columns)
        return false;
    CUnicodeStringArray copy;
    copy.Copy(columns); // the argument may be our own column list
    // The rows go as well, since their values belong to columns by position alone.
    Clear();
    m_columns = std::move(copy);
    return true;
}

bool CRecordTable::GetColumns(CUnicodeStringArray* columns, CUnicodeStringArray* shown) const {
    if (!columns || m_columns.IsEmpty())
        return false;
    columns->Copy(&m_columns);
    if (shown)
        shown->Copy(&m_shownColumns);
    return true;
}

bool CRecordTable::SetShownColumns(const CUnicodeStringArray* shown) {
    if (!shown) {
        m_shownColumns.RemoveAll();
        return true;
    }
    // Copied aside first, so that passing the table's own shown list does not copy an array onto
    // itself.
    CUnicodeStringArray copy;
    copy.Copy(shown);
    m_shownColumns = std::move(copy);
    return true;
}

int CRecordTable::AddRow(const CUnicodeStringArray* values) {
    // Keeps the rule that every row is as wide as the column list; GetValue and SetValue index
    // rows by column position and rely on it.
    if (!values || values->GetCount() != m_columns.GetCount())
        return -1;
    auto row = std::make_unique<CUnicodeStringArray>();
    row->Copy(values);
    m_rows.push_back(std::move(row));
    return GetRowCount() - 1;
}

int CRecordTable::AddRow(CUnicodeStringArray&& values) {
    // On a mismatch the caller's array is left as it was; it is converted and taken over only
    // after this test.
    if (values.GetCount() != m_columns.GetCount())
        return -1;
    values.KeepAnsiForm();
    m_rows.push_back(std::make_unique<CUnicodeStringArray>(std::move(values)));
    return GetRowCount() - 1;
}

bool CRecordTable::GetRow(int index, CUnicodeStringArray* values) const {
    if (!values || !InRange(index))
        return false;
    values->Copy(m_rows[static_cast<std::size_t>(index)].get());
    return true;
}

bool CRecordTable::SetRow(int index, const CUnicodeStringArray* values) {
    if (!values || values->GetCount() != m_columns.GetCount() || !InRange(index))
        return false;
    // Fills the existing array instead of replacing it, so a pointer from RowAt stays valid and
    // shows the new values.
    m_rows[static_cast<std::size_t>(index)]->Copy(values);
    return true;
}

bool CRecordTable::SetRow(int index, CUnicodeStringArray&& values) {
    if (values.GetCount() != m_columns.GetCount() || !InRange(index))
        return false;
    values.KeepAnsiForm();
    *m_rows[static_cast<std::size_t>(index)] = std::move(values);
    return true;
}

bool CRecordTable::RemoveRow(int index) {
    if (!InRange(index))
        return false;
    // Frees the row, which ends the life of a pointer RowAt gave for it. Later rows keep their
    // addresses, but their indexes drop by one.
    m_rows.erase(m_rows.begin() + index);
    return true;
}

const CUnicodeStringArray* CRecordTable::RowAt(int index) const {
    return InRange(index) ? m_rows[static_cast<std::size_t>(index)].get() : nullptr;
}

bool CRecordTable::TakeRow(int index, CUnicodeStringArray* values) {
    if (!values || !InRange(index))
        return false;
    *values = std::move(*m_rows[static_cast<std::size_t>(index)]);
    return RemoveRow(index);
}

std::vector<CUnicodeStringArray> CRecordTable::TakeRows() {
    std::vector<CUnicodeStringArray> rows;
    rows.reserve(m_rows.size());
    for (auto& row : m_rows)
        rows.push_back(std::move(*row));
    m_rows.clear();
    return rows;
}

int CRecordTable::GetColumnIndex(const CUnicodeString& name) const {
    // The name goes to its ANSI form and back before the search, so it is compared as the code
    // page would keep it.
    return m_columns.FindNoCase(CUnicodeString(name.GetStringA()));
}

int CRecordTable::GetColumnIndex(const char* ansiName) const {
    return ansiName ? m_columns.FindNoCase(ansiName) : -1;
}

bool CRecordTable::GetValue(int row, const char* ansiColumn, CUnicodeString* value) const {
    if (!value)
        return false;
    // Emptied before the other tests, so that a refused call leaves no earlier text behind.
    value->SetString(u"");
    if (!ansiColumn || !*ansiColumn || !InRange(row))
        return false;
    // An unknown column yields the empty text and still returns true, whereas SetValue returns
    // false for it.
    const int column = GetColumnIndex(ansiColumn);
    if (column >= 0)
        value->SetString(m_rows[static_cast<std::size_t>(row)]->GetAt(column).View());
    return true;
}

bool CRecordTable::SetValue(int row, const char* ansiColumn, const char16_t* value) {
    if (!value || !ansiColumn || !*ansiColumn || !InRange(row))
        return false;
    const int column = GetColumnIndex(ansiColumn);
    if (column < 0)
        return false;
    // Values are stored through their ANSI form, as every row transfer does.
    CUnicodeStringArray* values = m_rows[static_cast<std::size_t>(row)].get();
    return values->SetAt(column, ThroughAnsi(value).c_str());
}

bool CRecordTable::Clear() {
    m_rows.clear();
    m_columns.RemoveAll();
    m_shownColumns.RemoveAll();
    return true;
}

bool CRecordTable::Copy(const CRecordTable* other) {
    if (!other)
        return false;
    // Clear below would otherwise destroy the source.
    if (other == this)
        return !m_columns.IsEmpty() && !m_rows.empty();
    Clear();
    if (other->m_columns.IsEmpty())
        return false;
    // The columns have to be in place before the rows, because AddRow checks each row against
    // their count.
    m_columns.Copy(&other->m_columns);
    m_shownColumns.Copy(&other->m_shownColumns);
    m_rows.reserve(other->m_rows.size());
    for (const auto& row : other->m_rows)
        AddRow(row.get());
    // False also for a source with columns and no rows, although its columns have been copied by
    // then.
    return !m_rows.empty();
}

} // namespace velmora
