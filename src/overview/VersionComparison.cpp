/*
 * Settles for both comparisons which columns take part and what text stands for a value; it keeps
 * no state, so each answer depends on the arguments alone.
 */
#include "VersionComparison.h"

#include "data/EmployeeColumns.h"

namespace velmora {

namespace {

constexpr char kLengthSuffix[] = " Tekens";

} // namespace

bool SkippedInDifferences(const CUnicodeString& name, const CSettingsFile& settings) {
    for (const char* key : {col::ID, col::IdAangever, col::Historie}) {
        if (name.StringCompareNoCaseA(key) == 0)
            return true;
    }
    // A name that the lookup does not find is compared, not skipped.
    const ColumnDef* column = FindWerknemerColumn(name.GetStringA());
    return column && column->insurance && !InsuranceInUse(settings, column->name);
}

bool IsRemarkColumn(const CUnicodeString& name) {
    return name.StringCompareNoCaseA(col::Opmerkingen) == 0 ||
           name.StringCompareNoCaseA(col::OpmerkingenLoonadm) == 0;
}

CUnicodeString ComparedValueText(const CUnicodeString& name, const CUnicodeString& value) {
    if (!IsRemarkColumn(name))
        return value;
    // The length of the value itself is shown, so an empty remark gives "0 Tekens".
    CUnicodeString text;
    text.SetInt(value.GetLength());
    text.ConcatenateString(kLengthSuffix);
    return text;
}

} // namespace velmora
