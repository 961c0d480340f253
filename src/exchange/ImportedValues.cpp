/*
 * Checks on the tables read from a transfer file, driven by the column definitions of the employee
 * and children tables. The functions keep no state and can be called in any order; they report
 * columns by name and leave messages to the caller. Only CountReceivedChildren changes a table.
 */
#include "ImportedValues.h"

#include "data/EmployeeColumns.h"
#include "data/RecordTable.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

namespace velmora {
namespace {

constexpr char kYes[] = "Ja";

using ColumnLookup = const ColumnDef* (*)(const char*);

// Goes column by column and then down the rows, so the misfit reported is the first in column
// order. Unknown columns and those with a limit of 0 or less are skipped. With a limit of 10, a
// value of 10 characters fits and one of 11 does not. The outputs are written only on a misfit.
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

// Columns whose emptiness in a received file says nothing: those the store sets itself, and
// the insurance switches, which a sender writes only when it uses them.
bool EmptyAsSent(const CUnicodeString& column) {
    for (const char* own : {col::ID, col::IdAangever, col::Historie}) {
        if (column.StringCompareNoCaseA(own) == 0)
            return true;
    }
    const ColumnDef* def = FindWerknemerColumn(column.GetStringA());
    return def && def->insurance;
}

} // namespace

bool ImportedValuesFit(const CRecordTable& employee, const CRecordTable& children,
                       CUnicodeString* column, int* limit) {
    CUnicodeString name;
    int max = 0;
    // The children are looked at only when the employee fits, so an employee's misfit is the one
    // reported. When all fits, the outputs become an empty name and 0.
    const bool fit = RowsFit(employee, &FindWerknemerColumn, &name, &max) &&
                     RowsFit(children, &FindKinderenColumn, &name, &max);
    if (column)
        *column = name;
    if (limit)
        *limit = max;
    return fit;
}

std::vector<std::string> MissingIdentity(const CRecordTable& employee) {
    std::vector<std::string> missing;
    for (const char* column : {col::Naam, col::SofiNummer}) {
        CUnicodeString value;
        // A value that cannot be fetched counts as missing too, so a table without a row 0 yields
        // both names.
        if (!employee.GetValue(0, column, &value) || value.IsEmpty())
            missing.emplace_back(column);
    }
    return missing;
}

void CountReceivedChildren(CRecordTable* employee, const CRecordTable& children) {
    if (!employee || employee->GetRowCount() == 0)
        return;
    CUnicodeString count;
    count.SetInt(children.GetRowCount());
    employee->SetValue(0, col::AantalKinderen, count);
}

std::vector<std::string> FieldsLeftEmpty(const CRecordTable& received,
                                         const CUnicodeStringArray& storedColumns,
                                         const CUnicodeStringArray& storedValues) {
    std::vector<std::string> fields;
    const CUnicodeStringArray* row = received.RowAt(0);
    // Without a received row there is nothing to compare, and the result is empty instead of
    // naming every stored field.
    if (!row)
        return fields;
    const CUnicodeStringArray& columns = received.Columns();
    for (int c = 0; c < columns.GetCount(); ++c) {
        const CUnicodeString& column = *columns.ElementAt(c);
        const CUnicodeString* value = row->ElementAt(c);
        if (EmptyAsSent(column) || (value && !value->IsEmpty()))
            continue;
        // The two tables may order their columns differently, so the match is by name, ignoring
        // case. Only the first match counts, and a column the stored version lacks is not
        // reported.
        for (int s = 0; s < storedColumns.GetCount() && s < storedValues.GetCount(); ++s) {
            if (storedColumns.ElementAt(s)->StringCompareNoCase(column) != 0)
                continue;
            // An empty yes/no value is stored as "Nee": only a "Ja" would be lost.
            const CUnicodeString& stored = *storedValues.ElementAt(s);
            const ColumnDef* def = FindWerknemerColumn(column.GetStringA());
            // With an empty received value, a stored "Nee" in a yes/no column is not reported and
            // a stored "Ja" is. Other columns, also those without a definition, are reported for
            // any stored text.
            const bool lost = def && def->kind == ColumnKind::YesNo
                                  ? stored.StringCompareNoCaseA(kYes) == 0
                                  : !stored.IsEmpty();
            if (lost)
                fields.push_back(column.ToUtf8());
            break;
        }
    }
    return fields;
}

} // namespace velmora
