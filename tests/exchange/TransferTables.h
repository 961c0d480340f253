// Empty tables with the columns of Werknemer and Kinderen, as the import makes them before it
// reads a received file; shared by the transfer-file tests and the fuzz targets.
#pragma once

#include "data/EmployeeColumns.h"
#include "data/RecordTable.h"
#include "support/UnicodeStringArray.h"

#include <span>

namespace velmora::test {

inline CUnicodeStringArray Names(std::span<const ColumnDef> columns) {
    CUnicodeStringArray names;
    for (const ColumnDef& column : columns)
        names.Add(column.name);
    return names;
}

struct Tables {
    CRecordTable employee;
    CRecordTable children;
    Tables() {
        employee.SetColumns(Names(WerknemerColumns()));
        children.SetColumns(Names(KinderenColumns()));
    }
};

} // namespace velmora::test
