// velmora-mail-screenshots FOLDER: sends a demo employee by e-mail from the main window and
// opens the forms window over three documents, saving what the user sees as PNG files in
// FOLDER (run it under xvfb-run). The mail goes to a stand-in mail program (MAILER) that
// writes what it was given to FOLDER/mailer.txt, so no real mail program is started.
#include "FormsDialog.h"
#include "MainWindow.h"
#include "ScreenCapture.h"
#include "platform/mail/MailAttachments.h"
#include "platform/qt/Resources.h"
#include "posix/FileIo.h"
#include "posix/Process.h"
#include "support/ProgramFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace velmora;

namespace {

QString g_folder;

void SaveScreen(const char* name) {
    velmora::SaveScreen(g_folder, name);
}

void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-mail-screenshots FOLDER\n");
        return 2;
    }
    g_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_folder);
    InitResources();

    // A program folder of its own, with a demo database, the administrator's address and
    // three forms.
    const std::string programFolder = MakeDemoProgramFolder(VELMORA_DB_TOOL, "3");
    if (programFolder.empty())
        return 1;
    const std::string program = programFolder + "/velmora-server";
    WriteText(QString::fromStdString(program + ".ini"),
              "[Settings]\r\nEMail=loonadministratie@example.nl\r\n");
    QDir().mkpath(QString::fromStdString(programFolder + "/pdf"));
    for (const char* name : {"Loonbelastingverklaring.pdf", "aanvraag-ziekteverzuim.pdf",
                             "Opgaaf gegevens werknemer.pdf"})
        WriteText(QString::fromStdString(programFolder + "/pdf/" + name), "%PDF-1.4\n");
    const QString mailer = QString::fromStdString(programFolder + "/mailer");
    WriteText(mailer,
              ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + g_folder + "/mailer.txt'\n").toUtf8());
    QFile::setPermissions(mailer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("MAILER", mailer.toUtf8().constData(), 1);

    {
        MainWindow window;
        if (!window.Open())
            return 1;
        window.show();
        Settle();
        // The question over the main window, then Yes.
        QTimer::singleShot(300, [] {
            SaveScreen("versturen-vraag");
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
            }
        });
        window.findChild<QPushButton*>("versturenButton")->click();
        SaveScreen("versturen-na");

        QTimer::singleShot(300, [] {
            SaveScreen("formulieren");
            if (QWidget* forms = QApplication::activeModalWidget())
                forms->close();
        });
        window.findChild<QPushButton*>("formulierenButton")->click();
        window.hide();
    }
    RemoveKeptMailFiles();
    RemoveTempPath(programFolder);
    return 0;
}
