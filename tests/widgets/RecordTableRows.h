// Record tables for the list tests, written as rows of texts.
#pragma once

#include "data/RecordTable.h"

#include <vector>

namespace velmora::test {

using Row = std::vector<const char*>;

inline CUnicodeStringArray Values(const Row& row) {
    CUnicodeStringArray values;
    for (const char* value : row)
        values.Add(value);
    return values;
}

// A table of `columns` holding `rows`; `shown`, when given, names the columns a list shows.
inline CRecordTable MakeTable(const Row& columns, const std::vector<Row>& rows,
                              const Row& shown = {}) {
    CRecordTable table;
    table.SetColumns(Values(columns));
    if (!shown.empty()) {
        const CUnicodeStringArray shownNames = Values(shown);
        table.SetShownColumns(&shownNames);
    }
    for (const Row& row : rows)
        table.AddRow(Values(row));
    return table;
}

} // namespace velmora::test
