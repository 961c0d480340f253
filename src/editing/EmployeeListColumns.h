// What the windows that list employee versions share: the sort kind and header of each shown
// column, and the layout of a list above one row of buttons. Which columns a list shows is
// the column table's rule (RemoveUnlistedColumns in data/EmployeeColumns.h).
#pragma once

#include "data/EmployeeColumns.h"
#include "support/SettingsFile.h"
#include "support/UnicodeStringArray.h"
#include "widgets/ControlWrappers.h"
#include "widgets/RecordListView.h"

#include <initializer_list>

namespace velmora {

// Marks the displayed Werknemer columns of `list` with their sort kind (date or number) and
// gives them their list header ("WAO-Gat" is headed "WGA-Gat").
void MarkEmployeeColumns(CRecordListView& list);

// Lays out a list window of `width` x `height` (client area below `top`): the list keeps its
// place and is sized to the width minus 20 and the height minus 50 (and minus `above`, the
// room other controls take above it); the buttons keep their horizontal places and share one
// top, the height minus the first button's height minus 10.
void LayOutListAndButtons(CRecordListView& list, std::initializer_list<Button*> buttons, int top,
                          int width, int height, int above = 0);

} // namespace velmora
