#include "Application.h"

#include "Edition.h"
#include "MainWindow.h"
#include "platform/mail/MailAttachments.h"
#include "platform/qt/Resources.h"
#include "posix/FileIo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace velmora {

namespace {

const char* g_programName = "velmora";
bool g_startingQt = false;
QtMessageHandler g_previousHandler = nullptr;

void PrintCannotStart(const char* detail) {
    std::fprintf(stderr,
                 "%s: het programmavenster kan niet worden geopend (%s).\n"
                 "%s: the program window cannot be opened; start it in a graphical session.\n",
                 g_programName, detail, g_programName);
}

// While Qt starts, a failure to reach the display ends the program with our own message
// instead of Qt's abort.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (g_startingQt && type == QtFatalMsg) {
        PrintCannotStart(
            message.section(QLatin1Char('\n'), 0, 0).trimmed().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool DisplayAvailable(std::string* reason) {
    if (EnvironmentSet("QT_QPA_PLATFORM") || EnvironmentSet("DISPLAY") ||
        EnvironmentSet("WAYLAND_DISPLAY"))
        return true;
    if (reason)
        *reason = "geen beeldscherm: DISPLAY en WAYLAND_DISPLAY zijn niet gezet";
    return false;
}

void RunMainWindow() {
    // Transfer files handed to the mail program live until the program closes; those of a run
    // that ended otherwise go once they are a day old.
    RemoveStaleMailFolders(TempFolder());
    {
        MainWindow window(edition::kServerCommands);
        window.Run();
    }
    RemoveKeptMailFiles();
}

bool InstallDutchQtTexts() {
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    QLocale::setDefault(dutch);
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto loaded = std::make_unique<QTranslator>();
    if (!loaded->load(dutch, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator = loaded.release(); // lives as long as the program
    QCoreApplication::installTranslator(translator);
    return true;
}

int RunApplication(int argc, char** argv) {
    if (argc > 0 && argv[0]) {
        const char* slash = std::strrchr(argv[0], '/');
        g_programName = slash ? slash + 1 : argv[0];
    }
    std::string reason;
    if (!DisplayAvailable(&reason)) {
        PrintCannotStart(reason.c_str());
        return 1;
    }

    g_startingQt = true;
    g_previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    g_startingQt = false;
    qInstallMessageHandler(g_previousHandler);

    QApplication::setApplicationName(QString::fromLatin1(edition::kTitle));
    InitResources();
    QApplication::setWindowIcon(ProgramIcon());
    // Every text of the program is Dutch; so are Qt's own.
    InstallDutchQtTexts();

    RunMainWindow();
    return 0;
}

} // namespace velmora
