// The program's built-in resources: the program icon, the drop window's pictures and the
// About window's sound.
#pragma once

#include <QString>

class QIcon;
class QPixmap;

namespace velmora {

// Registers the compiled-in resource file; call once before the first window opens.
void InitResources();

// The program icon, in every size the resources hold.
QIcon ProgramIcon();

// The drop window's picture, ready (colour) or busy (grey), at 31 x 31 logical pixels, drawn
// for `devicePixelRatio` (the 62 x 62 drawing from 1.5 up).
QPixmap DropWindowPicture(bool ready, double devicePixelRatio);

// The resource path of the About window's sound ("qrc:/..." form).
QString AboutSoundUrl();

// Starts playing the About window's sound and returns at once. Without an audio output
// nothing is heard and false is returned; the caller carries on either way.
bool PlayAboutSound();
// Test hook: how many times PlayAboutSound was asked to play since the program started.
int WavePlayRequests();

} // namespace velmora
