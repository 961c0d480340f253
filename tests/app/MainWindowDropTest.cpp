// The drop window of the running program on a real X server (run under Xvfb): the main window
// runs as the program runs it (DoModal), and a separate drag source program drops an
// attachment on the drop window the way an X11 mail program does. The drop must be taken and
// reach the import command.
#include "AppTestSupport.h"

#include "exchange/CDropDlg.h"
#include "exchange/ImportMessages.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <fstream>

namespace velmora {
namespace {

// The X platform the test runs under; made before the fixture's own (offscreen) application.
void XApp() {
    static int argc = 1;
    static char name[] = "main-window-drop-test";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

class MainWindowDropTest : public test::AppWindowTest {
protected:
    void SetUp() override {
        XApp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        AppWindowTest::SetUp();
        CreateDatabase();
    }
};

// The dropped file is no transfer file: the import says so, which shows that the drop came
// through to it.
TEST_F(MainWindowDropTest, AnAttachmentDroppedOnTheDropWindowReachesTheImport) {
    const std::string content = m_folder + "/bijlage.txt";
    std::ofstream(content, std::ios::binary) << "geen overdrachtsbestand";

    CZPH_ClientDlg window;
    QProcess source;
    source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    int sourceStatus = -2;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        // Only once the window's own event loop runs (opening turns the loop as well).
        CDropDlg* drop = window.GetDropWindow();
        if (QApplication::activeModalWidget() != &window || !window.isVisible() || !drop ||
            !drop->windowHandle() || !drop->windowHandle()->isExposed())
            return;
        poll.stop();
        source.start(QString::fromUtf8(DIRECT_SAVE_SOURCE),
                     {QString::number(drop->winId()), QString::fromStdString(content)});
    });
    // The import starts from a message posted at the end of the drop; the window closes once
    // it has said what it found (or at once when the source failed).
    bool formatMessage = false;
    QTimer wait;
    wait.setInterval(10);
    QObject::connect(&wait, &QTimer::timeout, &window, [&] {
        for (const auto& shown : MessageBoxHook::TakeShown())
            formatMessage = formatMessage || shown.text == U16(importmsg::BadFormat);
        if (formatMessage) {
            wait.stop();
            window.OnCloseNow();
        }
    });
    QObject::connect(&source, &QProcess::finished, &window, [&](int code, QProcess::ExitStatus) {
        sourceStatus = code;
        if (code == 0)
            wait.start();
        else
            window.OnCloseNow();
    });
    QObject::connect(&source, &QProcess::errorOccurred, &window,
                     [&](QProcess::ProcessError) { window.OnCloseNow(); });
    // Against a hang only: the run ends long before this.
    QTimer::singleShot(60000, &window, [&] { window.OnCloseNow(); });
    poll.start();
    window.DoModal();
    source.waitForFinished(5000);

    EXPECT_EQ(sourceStatus, 0) << "the drop window refused the drag";
    EXPECT_TRUE(formatMessage) << "the dropped file did not reach the import";
}

} // namespace
} // namespace velmora
