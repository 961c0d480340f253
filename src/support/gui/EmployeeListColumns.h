// What the windows that list employee versions share: which Werknemer columns a list shows,
// the sort kind and header of each shown column, and the layout of a list above one row of
// buttons.
#pragma once

#include "support/SettingsFile.h"
#include "support/UnicodeStringArray.h"
#include "support/gui/ControlWrappers.h"
#include "support/gui/RecordListView.h"

#include <initializer_list>

namespace velmora {

// Removes from `names` every Werknemer column the employee list does not show, and each
// insurance column not switched on in `settings`; `alsoShown` (when given) stays as well.
// Names that are no Werknemer column stay as they come.
void RemoveUnlistedColumns(CUnicodeStringArray* names, const CSettingsFile& settings,
                           const char* alsoShown = nullptr);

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
