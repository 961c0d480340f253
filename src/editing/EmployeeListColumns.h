// What the windows that list employee versions share: the sort kind and header of each shown
// column. Which columns a list shows is
// the column table's rule (RemoveUnlistedColumns in data/EmployeeColumns.h).
#pragma once

#include "data/EmployeeColumns.h"
#include "support/SettingsFile.h"
#include "support/UnicodeStringArray.h"
#include "widgets/RecordListView.h"

namespace velmora {

// Marks the displayed Werknemer columns of `list` with their sort kind (date or number) and
// gives them their list header ("WAO-Gat" is headed "WGA-Gat").
void MarkEmployeeColumns(CRecordListView& list);

} // namespace velmora
