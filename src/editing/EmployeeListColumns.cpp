/*
 * Looks up each column a list displays in the Werknemer column table and hands its sort kind and
 * caption to the list view.
 */
#include "EmployeeListColumns.h"

#include "data/EmployeeColumns.h"

namespace velmora {

void MarkEmployeeColumns(CRecordListView& list) {
    CUnicodeStringArray names, shown;
    if (!list.GetColumnNames(&names, &shown))
        return;
    // Without `shown` names the full list is used; `i` serves as the list's column index.
    const CUnicodeStringArray& displayed = shown.IsEmpty() ? names : shown;
    for (int i = 0; i < displayed.GetCount(); ++i) {
        const ColumnDef* column = FindWerknemerColumn(displayed.ElementAt(i)->GetStringA());
        if (!column)
            continue;
        if (column->sort == SortKind::Date)
            list.SetDateColumn(i);
        else if (column->sort == SortKind::Number)
            list.SetNumberColumn(i);
        if (column->caption)
            list.SetColumnCaption(i, CUnicodeString(column->caption));
    }
}

} // namespace velmora
