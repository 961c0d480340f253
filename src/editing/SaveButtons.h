// The two closing buttons of the editing windows: an editable window offers "&Bewaren" and
// "&Annuleren"; a read-only one hides "&Bewaren" and shows "&Sluiten" in place of "&Annuleren".
#pragma once

#include "widgets/ControlWrappers.h"

namespace velmora {

inline void ShowSaveButtons(Button& save, Button& cancel, bool editable) {
    if (editable)
        save.Show();
    else
        save.Hide();
    cancel.SetText(CUnicodeString(editable ? "&Annuleren" : "&Sluiten"));
}

} // namespace velmora
