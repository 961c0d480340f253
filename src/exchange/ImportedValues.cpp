#include "ImportedValues.h"

#include "data/EmployeeColumns.h"
#include "data/RecordTable.h"
#include "support/UnicodeString.h"

namespace velmora {
namespace {

using ColumnLookup = const ColumnDef* (*)(const char*);

bool RowsFit(const CRecordTable& table, ColumnLookup lookup, CUnicodeString* column, int* limit) {
    const CUnicodeStringArray& names = table.Columns();
    for (int c = 0; c < names.GetCount(); ++c) {
        const ColumnDef* def = lookup(names.ElementAt(c)->GetStringA());
        if (!def || def->limit <= 0)
            continue;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            const CUnicodeString* value = table.RowAt(r)->ElementAt(c);
            if (value && value->GetLength() > def->limit) {
                column->SetString(def->name);
                *limit = def->limit;
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool ImportedValuesFit(const CRecordTable& employee, const CRecordTable& children,
                       CUnicodeString* column, int* limit) {
    CUnicodeString name;
    int max = 0;
    const bool fit = RowsFit(employee, &FindWerknemerColumn, &name, &max) &&
                     RowsFit(children, &FindKinderenColumn, &name, &max);
    if (column)
        *column = name;
    if (limit)
        *limit = max;
    return fit;
}

} // namespace velmora
