// Velmora Client: the same main window with the employer's titles, without the import and
// export menus, and with the same close-time compaction.
#include "AppTestSupport.h"

#include "AboutDialog.h"
#include "platform/qt/Resources.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

namespace velmora {
namespace {

// Stops the build, not just a test, when the edition constant is not the client's, since the
// titles and menus expected below hold for that edition alone.
static_assert(edition::kClient, "this test program links the employer's edition");

class ClientEditionTest : public test::AppWindowTest {};

TEST_F(ClientEditionTest, TheMenuBarHasExactlyWerknemerAndInfo) {
    CreateDatabase();
    MainWindow window;
    ASSERT_TRUE(window.Open());
    std::vector<std::string> items;
    for (const QAction* item : window.findChild<QMenuBar*>()->actions())
        items.push_back(item->text().toStdString());
    // The ampersands are part of an action's text and mark its shortcut letter. Comparing whole
    // vectors also checks the order and fails on an extra menu.
    EXPECT_EQ(items, (std::vector<std::string>{"&Werknemer", "Inf&o"}));
    EXPECT_EQ(window.windowTitle().toStdString(), "Velmora Client");
    // No drop window either, and only the main window is on the screen.
    EXPECT_EQ(window.GetDropWindow(), nullptr);
    // Qt lists hidden top-level widgets here as well, so only a visible one counts against the
    // window.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_TRUE(widget == &window || !widget->isVisible())
            << widget->windowTitle().toStdString();
    window.CloseDatabase();
}

TEST_F(ClientEditionTest, TheCloseQuestionNamesTheClient) {
    CreateDatabase();
    MainWindow window;
    ASSERT_TRUE(window.Open());
    // The answer has to be queued first: keyClick delivers the key before it returns, so the
    // question is asked and answered within that call.
    MessageBoxHook::PrepareAnswer(MsgAnswer::Ok);
    QTest::keyClick(&window, Qt::Key_Escape);
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, U16("Velmora Client afsluiten?"));
    EXPECT_EQ(shown[0].caption, U16("Velmora Client"));
    EXPECT_TRUE(window.HasEnded());
    window.CloseDatabase();
}

TEST_F(ClientEditionTest, ClosingCompactsItsOwnDatabaseAsTheServerDoes) {
    CreateDatabase();
    AddEmployees({{"Jansen", "01-02-1970", "100"}});
    {
        // The inner block destroys the window before the checks below, so the database tool runs
        // on a file that the window no longer holds.
        MainWindow window;
        ASSERT_TRUE(window.Open());
        EXPECT_EQ(window.GetEmployeeList().GetRowCount(), 1);
        window.CloseDatabase();
    }
    // Compacting on close must be silent: a message box here would mean that it reported
    // something.
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    EXPECT_TRUE(std::filesystem::exists(m_folder + "/velmora-client.dat.bak"));
    EXPECT_EQ(test::RunProgramFile(VELMORA_DB_TOOL, {"check", m_program}), 0);
}

TEST_F(ClientEditionTest, TheWerknemerMenuOpensTheMutationOverview) {
    ExpectMutationOverviewFromTheMenu();
}

TEST_F(ClientEditionTest, TheAboutWindowNamesTheClient) {
    AboutDialog about;
    EXPECT_EQ(about.windowTitle().toStdString(), "Informatie Velmora Client");
    EXPECT_EQ(about.findChild<QLabel*>("versieLabel")->text().toStdString(),
              "Velmora Client Versie 1.9");
}

} // namespace
} // namespace velmora
