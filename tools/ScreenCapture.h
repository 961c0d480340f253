// What the screenshot tools share: a program folder with a demo register, letting the windows
// finish drawing, and saving the whole screen (the windows over one another, as the user sees
// them) as a PNG file.
#pragma once

#include "posix/Process.h"
#include "support/ProgramFiles.h"
#include "support/TempFiles.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <cstdio>
#include <string>

namespace velmora {

// A folder of its own in $TMPDIR for velmora-server, with a demo register of `employees`
// employees made by the velmora-db at `databaseTool`; the program path points there. Empty (said on
// stderr) when it could not be made.
inline std::string MakeDemoProgramFolder(const std::string& databaseTool, const char* employees) {
    const std::string folder = CreateTempFolder("velmora-shots-");
    const std::string program = folder + "/velmora-server";
    SetProgramPath(program);
    if (folder.empty() || !RunProgram({databaseTool, "create", program}).Succeeded() ||
        !RunProgram({databaseTool, "demo", program, employees}).Succeeded()) {
        std::fprintf(stderr, "cannot make the demo database\n");
        return {};
    }
    return folder;
}

inline void Settle() {
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// Saves the screen as FOLDER/NAME.png and prints the file's name and size.
inline void SaveScreen(const QString& folder, const char* name) {
    Settle();
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + ".png";
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!shot.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s %dx%d\n", qPrintable(path), shot.width(), shot.height());
}

} // namespace velmora
