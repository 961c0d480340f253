// Starting the program: the display check, Qt's Dutch texts and the main window; the program
// ends when that window closes.
#pragma once

#include <string>

namespace velmora {

// Runs the main window until it closes, with the mail folders tidied before and after.
void RunMainWindow();

// Whether the environment names a display (or a Qt platform) to open windows on; when not,
// `reason` says so in words for the user.
bool DisplayAvailable(std::string* reason);

// Makes Qt's own texts Dutch as well (the file dialogs' columns and buttons, the standard
// buttons) with Qt's Dutch translations, and Dutch the locale of every date and number that
// Qt formats itself (month names in the file dialogs). False when the translations are not
// installed: Qt's texts then stay English.
bool InstallDutchQtTexts();

// The whole program: checks for a display, starts Qt, runs the main window. The exit
// status: 0, or 1 when no window can be opened at all.
int RunApplication(int argc, char** argv);

} // namespace velmora
