// The application object: starts the Qt application and runs the main window modally; the
// program ends when that window closes.
#pragma once

#include <string>

namespace velmora {

class CZPH_ClientApp {
public:
    // Runs the main window until it closes. Always false: there is nothing left to run then.
    bool InitInstance();
};

// Whether the environment names a display (or a Qt platform) to open windows on; when not,
// `reason` says so in words for the user.
bool DisplayAvailable(std::string* reason);

// Makes Qt's own texts Dutch as well (the file dialogs' columns and buttons, the standard
// buttons) with Qt's Dutch translations, and Dutch the locale of every date and number that
// Qt formats itself (month names in the file dialogs). False when the translations are not
// installed: Qt's texts then stay English.
bool InstallDutchQtTexts();

// The whole program: checks for a display, starts Qt, runs the application object. The exit
// status: 0, or 1 when no window can be opened at all.
int RunApplication(int argc, char** argv);

} // namespace velmora
