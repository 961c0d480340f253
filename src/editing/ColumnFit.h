// Whether a typed text fits the database column it is stored in. The database keeps only the
// column's size of a longer text, so a text that does not fit is refused with a message that
// names the field, instead of being stored cut without a word. For the fields that have no
// typing limit of their own (the salary, a child's name).
#pragma once

#include "data/EmployeeColumns.h"
#include "support/UnicodeString.h"

#include <string>

namespace velmora {

inline bool FitsColumn(const CUnicodeString& text, const ColumnDef* column) {
    return !column || column->limit <= 0 || text.GetLength() <= column->limit;
}

// "<label> is te lang: ten hoogste N tekens".
inline CUnicodeString TooLongMessage(const char* label, const ColumnDef& column) {
    const std::string text =
        std::string(label) + " is te lang: ten hoogste " + std::to_string(column.limit) + " tekens";
    return CUnicodeString::FromUtf8(text);
}

} // namespace velmora
