// What the screenshot tools share: letting the windows finish drawing, and saving the whole
// screen (the windows over one another, as the user sees them) as a PNG file.
#pragma once

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <cstdio>

namespace velmora {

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
