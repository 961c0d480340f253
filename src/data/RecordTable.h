// The one in-memory form in which records travel: column names, the columns a list shows, and
// rows of texts with one text per column.
#pragma once

#include "support/UnicodeStringArray.h"

#include <memory>
#include <vector>

namespace velmora {

class CRecordTable {
public:
    CRecordTable() = default;
    CRecordTable(const CRecordTable& other) { Copy(&other); }
    CRecordTable& operator=(const CRecordTable& other) {
        if (this != &other)
            Copy(&other);
        return *this;
    }
    CRecordTable(CRecordTable&&) noexcept = default;
    CRecordTable& operator=(CRecordTable&&) noexcept = default;
    ~CRecordTable() = default;

    bool SetColumns(const CUnicodeStringArray* columns);
    bool SetColumns(const CUnicodeStringArray& columns) { return SetColumns(&columns); }
    bool GetColumns(CUnicodeStringArray* columns, CUnicodeStringArray* shown = nullptr) const;
    bool SetShownColumns(const CUnicodeStringArray* shown);
    // Direct, read-only views for code that only looks.
    const CUnicodeStringArray& Columns() const { return m_columns; }
    const CUnicodeStringArray& ShownColumns() const { return m_shownColumns; }
    int GetColumnCount() const { return m_columns.GetCount(); }

    int AddRow(const CUnicodeStringArray* values);
    int AddRow(const CUnicodeStringArray& values) { return AddRow(&values); }
    // As AddRow, taking the values over instead of copying them.
    int AddRow(CUnicodeStringArray&& values);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    bool GetRow(int index, CUnicodeStringArray* values) const;
    bool SetRow(int index, const CUnicodeStringArray* values);
    bool SetRow(int index, const CUnicodeStringArray& values) { return SetRow(index, &values); }
    // As SetRow, taking the values over instead of copying them.
    bool SetRow(int index, CUnicodeStringArray&& values);
    bool RemoveRow(int index);
    // The row's own values without a copy; null when the index is out of range.
    const CUnicodeStringArray* RowAt(int index) const;
    // Hands the row's values over to `values` without copying them and removes the row.
    bool TakeRow(int index, CUnicodeStringArray* values);
    // Hands every row over, in order; the table keeps its columns and has no rows.
    std::vector<CUnicodeStringArray> TakeRows();

    int GetColumnIndex(const CUnicodeString& name) const;
    int GetColumnIndex(const char* ansiName) const;
    bool GetValue(int row, const char* ansiColumn, CUnicodeString* value) const;
    bool SetValue(int row, const char* ansiColumn, const char16_t* value);
    bool SetValue(int row, const char* ansiColumn, const CUnicodeString& value) {
        return SetValue(row, ansiColumn, value.GetString());
    }

    bool Clear();
    bool Copy(const CRecordTable* other);

private:
    bool InRange(int index) const { return index >= 0 && index < GetRowCount(); }

    CUnicodeStringArray m_columns;
    CUnicodeStringArray m_shownColumns;
    // Rows are held by pointer so that the lists handed out by RowAt stay put
    // while other rows come and go; indexing is O(1).
    std::vector<std::unique_ptr<CUnicodeStringArray>> m_rows;
};

} // namespace velmora
