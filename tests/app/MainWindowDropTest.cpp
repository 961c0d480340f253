// The drop window of the running program on a real X server (run under Xvfb): the main window
// runs as the program runs it (Run), and a separate drag source program drops an
// attachment on the drop window the way an X11 mail program does. The drop must be taken and
// reach the import command.
#include "AppTestSupport.h"

#include "import/DropWindow.h"
#include "import/ImportMessages.h"
#include "support/gui/ModalWindows.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <fstream>

namespace velmora {
namespace {

class MainWindowDropTest : public test::AppWindowTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        AppWindowTest::SetUp();
        CreateDatabase();
    }

    struct Outcome {
        int sourceStatus = -2;      // the drag source's exit status
        bool formatMessage = false; // the import said the file is no transfer file
    };

    // Runs the main window as the program does and, once it runs, the drag source (in `mode`)
    // against its drop window; the window closes once the import has said what it found (or
    // at once when the source failed).
    Outcome RunDrop(const std::string& file, const QStringList& mode) {
        Outcome outcome;
        MainWindow window;
        QProcess source;
        source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Once the window runs and its drop window is on the screen.
        const auto dropWindowUp = [&, running = test::OfClass<MainWindow>()](const QWidget& shown) {
            const DropWindow* drop = window.GetDropWindow();
            return running(shown) && drop && drop->windowHandle() &&
                   drop->windowHandle()->isExposed();
        };
        test::ModalWindows windows;
        windows.When(dropWindowUp, [&](QWidget*) {
            DropWindow* drop = window.GetDropWindow();
            source.start(QString::fromUtf8(DIRECT_SAVE_SOURCE),
                         QStringList{QString::number(drop->winId()), QString::fromStdString(file)} +
                             mode);
        });
        // The import starts from a message posted at the end of the drop.
        QTimer wait;
        wait.setInterval(10);
        QObject::connect(&wait, &QTimer::timeout, &window, [&] {
            for (const auto& shown : MessageBoxHook::TakeShown())
                outcome.formatMessage =
                    outcome.formatMessage || shown.text == U16(importmsg::BadFormat);
            if (outcome.formatMessage) {
                wait.stop();
                window.OnCloseNow();
            }
        });
        QObject::connect(&source, &QProcess::finished, &window,
                         [&](int code, QProcess::ExitStatus) {
                             outcome.sourceStatus = code;
                             if (code == 0)
                                 wait.start();
                             else
                                 window.OnCloseNow();
                         });
        QObject::connect(&source, &QProcess::errorOccurred, &window,
                         [&](QProcess::ProcessError) { window.OnCloseNow(); });
        // Against a hang only: the run ends long before this.
        QTimer::singleShot(60000, &window, [&] { window.OnCloseNow(); });
        window.Run();
        source.waitForFinished(5000);
        return outcome;
    }
};

// The dropped file is no transfer file: the import says so, which shows that the drop came
// through to it. The user's own file stays where it is.
TEST_F(MainWindowDropTest, WhatIsDroppedOnTheDropWindowReachesTheImport) {
    const std::string file = m_folder + "/bijlage.txt";
    std::ofstream(file, std::ios::binary) << "geen overdrachtsbestand";
    const struct {
        const char* what;
        QStringList mode;
    } cases[] = {
        {"an attachment from a mail program", {}},
        {"a file from the file manager", {"uri"}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunDrop(file, c.mode);
        EXPECT_EQ(outcome.sourceStatus, 0) << c.what << ": the drop window refused the drag";
        EXPECT_TRUE(outcome.formatMessage) << c.what << ": the drop did not reach the import";
        EXPECT_TRUE(std::ifstream(file).good()) << c.what;
    }
}

} // namespace
} // namespace velmora
