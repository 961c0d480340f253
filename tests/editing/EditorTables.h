// Record tables for tests of the employee editor: an employee version with every Werknemer
// column and its children.
#pragma once

#include "data/EmployeeColumns.h"
#include "data/RecordTable.h"

#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace velmora::test {

// A Werknemer table with one row: the new-employee values of the column table, then `values`.
inline CRecordTable
EmployeeTable(std::initializer_list<std::pair<const char*, const char*>> values) {
    CRecordTable table;
    CUnicodeStringArray names;
    CUnicodeStringArray row;
    for (const ColumnDef& column : WerknemerColumns()) {
        names.Add(column.name);
        row.Add(column.newKind == NewValue::Fixed || column.newKind == NewValue::Setting
                    ? column.newValue
                    : "");
    }
    table.SetColumns(names);
    table.AddRow(row);
    for (const auto& [column, value] : values)
        table.SetValue(0, column, CUnicodeString(value));
    return table;
}

// A Kinderen table with one row per {name, date of birth, gender}.
inline CRecordTable
ChildrenTable(std::initializer_list<std::tuple<const char*, const char*, const char*>> children) {
    CRecordTable table;
    CUnicodeStringArray names;
    for (const ColumnDef& column : KinderenColumns())
        names.Add(column.name);
    table.SetColumns(names);
    for (const auto& [name, born, gender] : children) {
        CUnicodeStringArray row;
        row.Add("");
        row.Add("");
        row.Add(name);
        row.Add(born);
        row.Add(gender);
        table.AddRow(row);
    }
    return table;
}

inline std::string TableValue(const CRecordTable& table, const char* column, int row = 0) {
    CUnicodeString value;
    table.GetValue(row, column, &value);
    return value.ToUtf8();
}

} // namespace velmora::test
