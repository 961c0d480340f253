// One QApplication for a widget test program, on Qt's offscreen platform so that the tests
// run without a display. Made on first use, so listing the tests needs no Qt at all.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>

namespace velmora::test {

inline QApplication* QtApp() {
    static int argc = 1;
    static char name[] = "velmora-tests";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives for the whole test program
    }
    return static_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace velmora::test
