// The forms window over a "pdf" folder beside the program: its listing, the message when there
// is nothing to list, and printing and opening through stand-ins for lp and xdg-open on PATH
// that record what they were given.
#include "AppTestSupport.h"

#include "FormsDialog.h"
#include "platform/qt/Resources.h"
#include "support/TestFolder.h"
#include "support/gui/Widgets.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

using test::ReadFile;
using test::WriteFile;

class FormsWindowTest : public test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        m_forms = m_folder + "/pdf";
        m_bin = m_folder + "/bin";
        ASSERT_EQ(mkdir(m_bin.c_str(), 0700), 0);
    }

    void MakeForms(const std::vector<std::string>& names) {
        // The result is not checked, so the folder may exist already. An empty `names` makes the
        // folder and nothing in it.
        mkdir(m_forms.c_str(), 0700);
        for (const std::string& name : names)
            WriteFile(m_forms + "/" + name, "%PDF-1.4\n");
    }
    // A stand-in on PATH that writes each argument on a line of <name>.args, says `error` on
    // its error output and ends with `status`.
    void StandIn(const std::string& name, int status = 0, const std::string& error = "") {
        const std::string path = m_bin + "/" + name;
        // The quoted "$@" keeps a path with blanks on one line, and >> adds to the record, so two
        // runs leave two lines in the order of the calls.
        std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + path + ".args'\n";
        // The text lands between single quotes in the script, so `error` must not contain a single
        // quote itself.
        if (!error.empty())
            script += "printf '%s\\n' '" + error + "' >&2\n";
        WriteFile(path, script + "exit " + std::to_string(status) + "\n");
        // Without the execute bit the file could not be started as a command.
        chmod(path.c_str(), 0700);
    }
    std::string ArgsOf(const std::string& name) const {
        return ReadFile(m_bin + "/" + name + ".args");
    }
    std::unique_ptr<test::ScopedEnv> StandInsOnPath(bool only = false) {
        const char* path = std::getenv("PATH");
        const std::string value = only || !path ? m_bin : m_bin + ":" + path;
        return std::make_unique<test::ScopedEnv>("PATH", value.c_str());
    }

    // The texts come in row order, so comparing them checks the sorting as well as the contents.
    static std::vector<std::string> Items(const FormsDialog& window) {
        std::vector<std::string> items;
        for (int i = 0; i < window.GetList()->count(); ++i)
            items.push_back(window.GetList()->item(i)->text().toStdString());
        return items;
    }
    static QPushButton* PrintButton(const FormsDialog& window) {
        return test::Child<QPushButton>(&window, "printButton");
    }
    // Checked means that the button prints, cleared that it opens.
    static QCheckBox* DirectBox(const FormsDialog& window) {
        return test::Child<QCheckBox>(&window, "directPrintenCheck");
    }

    std::string m_forms;
    std::string m_bin;
};

TEST_F(FormsWindowTest, ListsTheFilesSortedWithoutRegardToCaseAndSelectsTheFirst) {
    // The names are chosen for the order and the filter: capitals mixed with small letters, the
    // numbers 9 and 10, a file that is not a PDF, and a hidden one.
    MakeForms({"b.pdf", "readme.txt", "a.pdf", "Aangifte 10.pdf", "Aangifte 9.pdf", ".verborgen"});
    ASSERT_EQ(mkdir((m_forms + "/map").c_str(), 0700), 0);
    // A link to a folder must be left out just as the folder itself is.
    ASSERT_EQ(symlink((m_forms + "/map").c_str(), (m_forms + "/naar map").c_str()), 0);

    FormsDialog window;
    ASSERT_TRUE(window.FillList());
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    EXPECT_EQ(window.windowTitle().toStdString(), "Velmora Formulieren");
    EXPECT_NE(test::Child<QListWidget>(&window, "formulierenList"), nullptr);
    // Plain text order would put "Aangifte 10.pdf" before "Aangifte 9.pdf", as "1" comes before
    // "9"; here the digits count as a number.
    EXPECT_EQ(Items(window), (std::vector<std::string>{"a.pdf", "Aangifte 9.pdf", "Aangifte 10.pdf",
                                                       "b.pdf", "readme.txt"}));
    EXPECT_EQ(window.GetList()->currentRow(), 0);
    EXPECT_TRUE(window.GetList()->item(0)->isSelected());

    EXPECT_TRUE(DirectBox(window)->isChecked());
    EXPECT_EQ(PrintButton(window)->text().toStdString(), "&Print");
    EXPECT_TRUE(PrintButton(window)->isEnabled());
    EXPECT_TRUE(PrintButton(window)->isDefault());
    // Without a selection there is nothing to print.
    window.GetList()->clearSelection();
    EXPECT_FALSE(PrintButton(window)->isEnabled());
    // Row 3 is "b.pdf": a row other than the first enables the button too.
    window.GetList()->item(3)->setSelected(true);
    EXPECT_TRUE(PrintButton(window)->isEnabled());
}

// Without documents the window names the user's own forms folder (made for the purpose) and
// offers to open it; it closes either way.
std::u16string NoDocumentsText(const std::string& folders, const std::string& own) {
    // `folders` holds one path per line, `own` a single path. Where the two are the same folder,
    // the text names it twice.
    return CUnicodeString::FromUtf8("Geen documenten gevonden in directory\n\n" + folders +
                                    "\n\nZet uw PDF-formulieren in uw eigen map voor "
                                    "formulieren:\n\n" +
                                    own + "\n\nWilt u die map nu openen?")
        .GetString();
}

// The first pass has no forms folder and answers No; the second has one holding only a subfolder
// and answers Yes. Only the second may start xdg-open.
TEST_F(FormsWindowTest, NoDocumentsNamesTheUsersOwnFolderAndOffersToOpenIt) {
    StandIn("xdg-open");
    const auto path = StandInsOnPath();
    for (bool folderExists : {false, true}) {
        if (folderExists) {
            // The first pass leaves the folder the window made. rmdir takes it away only if it is
            // empty, and MakeForms then makes it anew.
            rmdir(m_forms.c_str());
            MakeForms({});
            ASSERT_EQ(mkdir((m_forms + "/map").c_str(), 0700), 0); // folders are no documents
        }
        const MsgAnswer answer = folderExists ? MsgAnswer::Yes : MsgAnswer::No;
        MessageBoxHook::PrepareAnswer(answer);
        FormsDialog window;
        EXPECT_EQ(window.exec(), QDialog::Rejected);
        EXPECT_FALSE(window.isVisible());
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, NoDocumentsText(m_forms, m_forms));
        EXPECT_EQ(shown[0].caption, U16("Formulieren"));
        EXPECT_EQ(shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(shown[0].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(std::filesystem::is_directory(m_forms)) << "made for the user's forms";
        // xdg-open runs as a process of its own and may write its record after exec() has
        // returned, so this looks up to 100 times, 50 ms apart: five seconds at most. The first
        // pass expects no record and does not wait.
        for (int i = 0; i < 100 && folderExists && ArgsOf("xdg-open").empty(); ++i)
            QTest::qWait(50);
        EXPECT_EQ(ArgsOf("xdg-open"), folderExists ? m_forms + "\n" : "");
    }
}

// The program path lies in a usr/bin folder here, so the shared forms folder is the one under
// usr/share, and the user's own is under HOME.
TEST_F(FormsWindowTest, AnInstalledProgramOffersTheUsersFolderBesideTheSharedOne) {
    const std::string root = m_folder + "/root";
    std::filesystem::create_directories(root + "/usr/bin");
    std::filesystem::create_directories(root + "/usr/share/velmora/pdf");
    test::ScopedEnv home("HOME", (m_folder + "/home").c_str());
    // A value from the tester's own session would move the user's folder elsewhere; the XDG
    // default of .local/share under HOME applies only without one.
    test::ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    SetProgramPath(root + "/usr/bin/" + kProgramName);
    const std::string own = m_folder + "/home/.local/share/velmora/pdf";

    MessageBoxHook::PrepareAnswer(MsgAnswer::No);
    FormsDialog window;
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, NoDocumentsText(root + "/usr/share/velmora/pdf\n" + own, own));
    EXPECT_TRUE(std::filesystem::is_directory(own));
    // The folder above "pdf" must be open to its owner alone.
    EXPECT_EQ(test::ModeOf(m_folder + "/home/.local/share/velmora"), 0700u);
}

TEST_F(FormsWindowTest, AFormsFolderThatCannotBeMadeIsOnlyReported) {
    // A plain file at that path makes creating the folder fail whatever the user's rights, even
    // for root.
    WriteFile(m_forms, "a file where the folder should be");
    QWidget main; // the window that opens the forms window
    main.show();
    FormsDialog window(&main);
    // No answer is prepared, as this message is a report and not a question.
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].over, &main) << "centred over the window the user sees";
    EXPECT_EQ(shown[0].text, U16(("Geen documenten gevonden in directory\n\n" + m_forms).c_str()));
    EXPECT_EQ(shown[0].caption, U16("Fout"));
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
}

TEST_F(FormsWindowTest, PrintsWithLpOrOpensWithXdgOpenAndStaysOpen) {
    // "-x.pdf" sorts first, so the rows are "-x.pdf", "a.pdf" and "b.pdf", and the first click
    // takes "-x.pdf" without any selecting.
    MakeForms({"b.pdf", "a.pdf", "-x.pdf"});
    StandIn("lp");
    StandIn("xdg-open");
    const auto path = StandInsOnPath();

    FormsDialog window;
    ASSERT_TRUE(window.FillList());
    window.show();
    PrintButton(window)->click();
    // The single line shows that lp got the full path and no other argument. It is read without
    // polling, so the click must return only after lp has finished.
    EXPECT_EQ(ArgsOf("lp"), m_forms + "/-x.pdf\n");

    // Clearing the box turns printing into opening.
    DirectBox(window)->click();
    EXPECT_EQ(PrintButton(window)->text().toStdString(), "&Openen");
    window.GetList()->setCurrentRow(2);
    PrintButton(window)->click();
    EXPECT_EQ(ArgsOf("xdg-open"), m_forms + "/b.pdf\n");
    DirectBox(window)->click();
    EXPECT_EQ(PrintButton(window)->text().toStdString(), "&Print");
    PrintButton(window)->click();
    // The record still holds the first print, so the second one follows it.
    EXPECT_EQ(ArgsOf("lp"), m_forms + "/-x.pdf\n" + m_forms + "/b.pdf\n");
    // A name that begins with "-" reaches xdg-open as a path too, never as an option.
    DirectBox(window)->click();
    window.GetList()->setCurrentRow(0);
    PrintButton(window)->click();
    EXPECT_EQ(ArgsOf("xdg-open"), m_forms + "/b.pdf\n" + m_forms + "/-x.pdf\n");

    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
}

// Three ways to fail, in this order: lp ends with an error text of its own, xdg-open ends with
// status 4 and no text, and lp is gone. Each has its own message.
TEST_F(FormsWindowTest, ACommandThatFailsOrCannotStartIsReportedWithItsOwnText) {
    MakeForms({"a.pdf"});
    StandIn("lp", 1, "lp: Error - No default destination.");
    StandIn("xdg-open", 4);
    const auto path = StandInsOnPath(true);

    FormsDialog window;
    ASSERT_TRUE(window.FillList());
    window.show();
    PrintButton(window)->click();
    DirectBox(window)->click();
    PrintButton(window)->click();
    unlink((m_bin + "/lp").c_str());
    DirectBox(window)->click();
    PrintButton(window)->click();

    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, U16("lp: Error - No default destination."));
    EXPECT_EQ(shown[1].text, U16("xdg-open is ge\xEB"
                                 "indigd met foutcode 4."));
    // Only the first 25 characters are compared; what follows them is left open.
    EXPECT_EQ(shown[2].text.substr(0, 25), U16("lp kan niet worden gestar"));
    for (const auto& box : shown) {
        EXPECT_EQ(box.caption, U16("Fout"));
        EXPECT_EQ(box.icon, MsgIcon::Error);
    }
    EXPECT_TRUE(window.isVisible());
}

// A viewer that xdg-open keeps running (as it does on a desktop without its own opener) must
// not hold the window: after the wait the command goes on by itself, and its end is not
// reported.
TEST_F(FormsWindowTest, AViewerThatKeepsRunningDoesNotHoldTheWindow) {
    MakeForms({"a.pdf"});
    const std::string viewer = m_bin + "/xdg-open";
    // The script records its argument first, then outlasts the wait by sleeping, and ends with
    // status 1, which would bring up a message if the window were still waiting for it.
    WriteFile(viewer,
              "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + viewer + ".args'\nsleep 1\nexit 1\n");
    chmod(viewer.c_str(), 0700);
    // The rest of PATH stays in place because the script needs the real sleep.
    const auto path = StandInsOnPath();
    FormsDialog::SetCommandWaitLimit(100);

    FormsDialog window;
    ASSERT_TRUE(window.FillList());
    window.show();
    DirectBox(window)->click();
    PrintButton(window)->click();
    // The limit is static and so outlives this window; it is set back for the tests that follow.
    FormsDialog::SetCommandWaitLimit(5000);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    EXPECT_TRUE(window.isVisible());
    // It did start (on a slow machine its record may come after the wait).
    for (int i = 0; i < 100 && ArgsOf("xdg-open").empty(); ++i)
        QTest::qWait(50);
    EXPECT_EQ(ArgsOf("xdg-open"), m_forms + "/a.pdf\n");
}

TEST_F(FormsWindowTest, TheMainWindowsFormulierenButtonOpensIt) {
    CreateDatabase();
    MainWindow main;
    ASSERT_TRUE(main.Open());
    QPushButton* forms = test::Child<QPushButton>(&main, "formulierenButton");
    ASSERT_NE(forms, nullptr);
    EXPECT_TRUE(forms->isEnabled()); // also without employees
    // The answer has to be ready before the click, which returns only after the question has been
    // answered and the forms window has closed.
    MessageBoxHook::PrepareAnswer(MsgAnswer::No);
    forms->click(); // no "pdf" folder: the window says so and closes
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, NoDocumentsText(m_forms, m_forms));
    main.CloseDatabase();
}

} // namespace
} // namespace velmora
