// The one way the program shows a message box. Every window goes through ShowMessageBox, so
// that tests can answer boxes in advance and see which were shown. Boxes that the Windows
// program made system-modal are application-modal here: no other window of the program takes
// input while one is open.
#pragma once

#include "support/MessageIcon.h"
#include "support/UnicodeString.h"

#include <string>
#include <vector>

class QWidget;

namespace velmora {

// YesNoDefaultNo: Yes and No with No as the default answer (Enter), for questions whose Yes
// cannot be undone.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// Shows the box over `owner` (none: over no window) and waits for the answer.
MsgAnswer ShowMessageBox(QWidget* owner, const CUnicodeString& text, const CUnicodeString& caption,
                         MsgIcon icon, MsgButtons buttons);

// The usual error box: error icon, OK button; caption "Fout" unless given.
void ShowErrorBox(QWidget* owner, const CUnicodeString& text,
                  const CUnicodeString& caption = CUnicodeString("Fout"));

// Test hook: while enabled, no box appears. Each box takes the next prepared answer; when none
// is prepared it answers with its default button (OK, Yes, or No for YesNoDefaultNo), as Enter
// would, and says so in its record.
class MessageBoxHook {
public:
    struct Shown {
        std::u16string caption;
        std::u16string text;
        MsgIcon icon;
        MsgButtons buttons;
        bool hadOwner;
        bool prepared; // false when no prepared answer was waiting
        MsgAnswer answer;
        const QWidget* over = nullptr; // the window the box stands over
    };

    static void Enable(bool on);
    static bool IsEnabled();
    static void PrepareAnswer(MsgAnswer answer);
    static int PreparedCount();
    // The boxes shown since the last call, oldest first.
    static std::vector<Shown> TakeShown();
    // Forgets prepared answers and shown boxes.
    static void Reset();
};

} // namespace velmora
