// The main window's employee commands on a real database: New and View with its change
// (the editor's part played by a stand-in), Delete with its two questions, History; each
// leaves no progress window behind.
#include "AppTestSupport.h"
#include "EmployeeEditor.h"
#include "HistoryDialog.h"
#include "import/DropTarget.h"
#include "import/DropWindow.h"

#include "import/DropWindow.h"
#include "platform/qt/Resources.h"
#include "support/gui/ModalWindows.h"

#include <QApplication>
#include <QHeaderView>

namespace velmora {
namespace {

using test::Employee;

// Reads one cell as UTF-8, so that it compares with a plain literal. Row 0 is the default because
// an editor session and a single selection each hold one employee row.
std::string ValueOf(const CRecordTable& table, const char* column, int row = 0) {
    CUnicodeString value;
    table.GetValue(row, column, &value);
    return value.ToUtf8();
}

// Each test starts with a window open on Bakker, Jansen and Visser, numbered 1 to 3 in that order.
// A test puts the user's part in the editor into edit, runs a command of the window, and then
// checks the sessions, the message boxes, the list and the tables.
class EmployeeCommandsTest : public test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        CreateDatabase();
        // The employees must be stored before the window opens, since the tests select from its
        // list without refreshing it first.
        AddEmployees(test::kThreeEmployees);
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(window->Open());
        // The session is copied before edit changes it, so sessions keeps what the window handed
        // to the editor, while the changes reach the running command through the reference.
        SetEmployeeEditorHook([this](EmployeeEditorSession& session) {
            sessions.push_back(session);
            if (edit)
                edit(session);
        });
    }
    void TearDown() override {
        // The hook's function holds a pointer to this fixture, so it is removed first. The window
        // then closes its database and is destroyed before the base class tears down the rest.
        SetEmployeeEditorHook({});
        if (window)
            window->CloseDatabase();
        window.reset();
        AppWindowTest::TearDown();
    }

    // No window of the program but the main window (and its drop window) is left open.
    void ExpectNoWindowLeft() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != window.get() && widget != window->GetDropWindow()) {
                EXPECT_FALSE(widget->isVisible()) << widget->windowTitle().toStdString();
            }
        }
    }

    // Runs the query on the window's own connection and returns its number of rows. Old versions
    // stay in Werknemer with Historie set, so a count without a condition on that column includes
    // them.
    int Count(const char* sql) {
        CDbRecordset recordset;
        recordset.SetConnection(window->GetDatabase().GetConnection());
        EXPECT_TRUE(recordset.Open(CUnicodeString(sql)));
        return recordset.GetRecordCount();
    }

    // A failed ASSERT leaves only this helper: the test is marked as failed but its next lines
    // still run.
    void SelectName(const char* naam) {
        ASSERT_TRUE(window->GetEmployeeList().SelectRowWhere("Naam", CUnicodeString(naam)));
    }

    // A change of the shown version, as "&Mutatie" and "&Bewaren" make it.
    static void Change(EmployeeEditorSession& session, const char* datumMutatie,
                       std::initializer_list<const char*> kids) {
        // Both flags are needed: with saved alone, the command sees no change and stores nothing.
        session.saved = true;
        session.hasMutation = true;
        session.mutationEmployee = session.employee;
        session.mutationEmployee.SetValue(0, "Datum mutatie", CUnicodeString(datumMutatie));
        // The new version starts with the children of the shown one, and the kids are added to
        // those. Two changes in a row with Tim thus leave versions with no child, one and two:
        // three rows in Kinderen.
        session.mutationChildren = session.children;
        for (const char* kid : kids) {
            CUnicodeStringArray row;
            // Gives the row one empty cell per column before it is added, so that the name can
            // then be set by its column.
            row.SetSize(session.mutationChildren.GetColumnCount());
            const int at = session.mutationChildren.AddRow(row);
            session.mutationChildren.SetValue(at, "Naam kind", CUnicodeString(kid));
        }
    }

    std::unique_ptr<MainWindow> window;
    // One entry for each time the editor opened, so its size also proves whether a command got as
    // far as the editor.
    std::vector<EmployeeEditorSession> sessions;
    // When empty, the editor closes without saving. Once set, it also serves later commands until
    // a test replaces or clears it.
    std::function<void(EmployeeEditorSession&)> edit;
};

TEST_F(EmployeeCommandsTest, ANewEmployeeIsListedInItsPlaceAndSelected) {
    edit = [](EmployeeEditorSession& session) {
        session.saved = true;
        session.savedEmployee = session.employee;
        session.savedEmployee.SetValue(0, "Naam", CUnicodeString("Mulder"));
        session.savedChildren = session.children;
        CUnicodeStringArray kid;
        kid.SetSize(session.savedChildren.GetColumnCount());
        session.savedChildren.AddRow(kid);
        session.savedChildren.SetValue(0, "Naam kind", CUnicodeString("Noor"));
    };
    // The settings are written after the window has opened, so the 32 hours expected below can
    // only appear if the command reads the file when it runs.
    WriteSettings("[Defaults]\nUren per week=32\n[Settings]\nLoonAdmin=0\n");
    window->OnNew();

    ASSERT_EQ(sessions.size(), 1u);
    const EmployeeEditorSession& opened = sessions[0];
    EXPECT_EQ(opened.mode, EditorMode::New);
    ASSERT_EQ(opened.employee.GetRowCount(), 1);
    EXPECT_EQ(opened.employee.GetColumnCount(), 85);
    // Numbers 1 to 3 are taken by the starting employees, so the new one gets 4 before anything is
    // stored.
    EXPECT_EQ(ValueOf(opened.employee, "ID_Aangever"), "4");
    EXPECT_EQ(ValueOf(opened.employee, "Uren per week"), "32");
    EXPECT_EQ(opened.employeeNumber, 4);
    EXPECT_FALSE(opened.daysHours);
    EXPECT_EQ(opened.children.GetRowCount(), 0);
    // The children's table has no rows yet but does have its columns, which the editor needs to
    // size a new row.
    EXPECT_GT(opened.children.GetColumnCount(), 0);

    EXPECT_EQ(ColumnValues(*window, "Naam"),
              (std::vector<std::string>{"Bakker", "Jansen", "Mulder", "Visser"}));
    CRecordTable selected;
    // The selection must have moved to the new employee, wherever its name placed it in the list,
    // here at index 2 between Jansen and Visser.
    ASSERT_TRUE(window->GetEmployeeList().GetSelectedRows(&selected));
    ASSERT_EQ(selected.GetRowCount(), 1);
    EXPECT_EQ(ValueOf(selected, "Naam"), "Mulder");
    EXPECT_EQ(window->focusWidget(), window->GetEmployeeList().GetControl()) << "Enter opens it";
    // The starting employees have no children, so the one row in the table is Noor.
    EXPECT_EQ(Count("select * from Kinderen"), 1);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    ExpectNoWindowLeft();
}

// The editor learns who else has a Sofi-nummer: another current employee, never the one
// being edited.
TEST_F(EmployeeCommandsTest, TheEditorIsToldWhichOtherEmployeeHasASofiNummer) {
    edit = [](EmployeeEditorSession& session) {
        session.saved = true;
        session.savedEmployee = session.employee;
        session.savedEmployee.SetValue(0, "Naam", CUnicodeString("Mulder"));
        session.savedEmployee.SetValue(0, "Voornaam", CUnicodeString("Anna"));
        session.savedEmployee.SetValue(0, "Sofi-nummer", CUnicodeString("123456782"));
        session.savedChildren = session.children;
    };
    window->OnNew();
    std::vector<std::string> holders;
    // Asks for a number that Mulder has and for one that nobody has. It leaves saved untouched, so
    // the two commands below store nothing and Mulder stays the only holder.
    edit = [&holders](EmployeeEditorSession& session) {
        ASSERT_TRUE(session.sofiHolder);
        holders.push_back(session.sofiHolder(CUnicodeString("123456782")).ToUtf8());
        holders.push_back(session.sofiHolder(CUnicodeString("111222333")).ToUtf8());
    };
    window->OnNew();
    SelectName("Mulder");
    window->OnView();
    // The first pair comes from the new employee, for whom Mulder is someone else. The second
    // comes from viewing Mulder, so her own number gives an empty answer there too.
    EXPECT_EQ(holders, (std::vector<std::string>{"Anna Mulder", "", "", ""}));
}

TEST_F(EmployeeCommandsTest, ANewEmployeeThatCannotBeStoredIsReportedAndStoresNothing) {
    edit = [](EmployeeEditorSession& session) {
        session.saved = true;
        session.savedEmployee = session.employee;
        session.savedEmployee.RemoveRow(0); // nothing the database can take
    };
    window->OnNew();
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, U16("Fout met toevoegen regel"));
    EXPECT_FALSE(shown[0].text.empty()); // the recordset's error text
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(Count("select * from Werknemer"), 3);
    // The list is checked besides the table, as a row shown for an employee that was not stored
    // would not appear in the count.
    EXPECT_EQ(ColumnValues(*window, "Naam").size(), 3u);
    ExpectNoWindowLeft();
}

TEST_F(EmployeeCommandsTest, AnEditorClosedWithoutSavingStoresNothing) {
    window->OnNew();
    SelectName("Jansen");
    window->OnView();
    edit = [](EmployeeEditorSession& session) { session.saved = true; }; // saved, no change
    window->OnView();
    // Three sessions prove that the editor did open each time, so the unchanged count is not due
    // to commands that stopped early.
    EXPECT_EQ(sessions.size(), 3u);
    EXPECT_EQ(Count("select * from Werknemer"), 3);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    ExpectNoWindowLeft();
}

TEST_F(EmployeeCommandsTest, AChangeReplacesTheVersionInItsPlaceAndTheOldOneGoesToTheHistory) {
    SelectName("Jansen");
    edit = [](EmployeeEditorSession& session) { Change(session, "01-05-2024", {"Tim"}); };
    window->OnView();

    ASSERT_EQ(sessions.size(), 1u);
    // The snapshot was taken before Change ran, so it shows the old version as the editor received
    // it.
    EXPECT_EQ(sessions[0].mode, EditorMode::View);
    EXPECT_EQ(ValueOf(sessions[0].employee, "Naam"), "Jansen");
    EXPECT_EQ(sessions[0].employeeNumber, 2);
    EXPECT_EQ(ColumnValues(*window, "Naam"),
              (std::vector<std::string>{"Bakker", "Jansen", "Visser"}));
    EXPECT_EQ(ColumnValues(*window, "Datum mutatie")[1], "01-05-2024");
    EXPECT_EQ(window->GetEmployeeList().GetFocusedIndex(), 1);
    // Two rows now carry number 2: the old version with Historie set and the new one without it.
    // The list still shows one Jansen.
    EXPECT_EQ(Count("select * from Werknemer where ID_Aangever = 2"), 2);
    EXPECT_EQ(Count("select * from Werknemer where ID_Aangever = 2 and Historie = True"), 1);

    // The next view of it shows the new version with its children.
    edit = nullptr;
    // No selection is made first: this opens Jansen only because the change left the employee
    // selected.
    window->OnView();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(ValueOf(sessions[1].employee, "Datum mutatie"), "01-05-2024");
    ASSERT_EQ(sessions[1].children.GetRowCount(), 1);
    EXPECT_EQ(ValueOf(sessions[1].children, "Naam kind"), "Tim");
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    ExpectNoWindowLeft();
}

TEST_F(EmployeeCommandsTest, AChangeKeepsItsPlaceAmongEqualNames) {
    {
        // Number 4, after the other Jansen.
        CEmployeeStore store(window->GetDatabase(), window->GetMainRecordset());
        // The selected row is fetched only for its columns. Once it is removed, NewEmployeeRow
        // fills the empty table with a fresh row, and the empty children table means that no child
        // is stored.
        CRecordTable employee, children;
        window->GetEmployeeList().GetSelectedRows(&employee);
        employee.RemoveRow(0);
        ASSERT_EQ(store.NewEmployeeRow(&employee, CSettingsFile()), StoreOutcome::Ok);
        employee.SetValue(0, "Naam", CUnicodeString("Jansen"));
        ASSERT_EQ(store.StoreNewEmployee(&employee, &children), StoreOutcome::Ok);
        // The store was used behind the window's back, so the list has to be read again before it
        // shows the second Jansen.
        window->RefreshEmployeeList();
    }
    ASSERT_EQ(ColumnValues(*window, "Naam"),
              (std::vector<std::string>{"Bakker", "Jansen", "Jansen", "Visser"}));
    // Selects by position, because the name now fits two rows. Row 1 is number 2, the older of
    // them.
    window->GetEmployeeList().SelectRow(1);
    edit = [](EmployeeEditorSession& session) { Change(session, "01-05-2024", {}); };
    window->OnView();
    // Number 2 has to stay before number 4. Placing the new version after its equals would give 1,
    // 4, 2, 3, which the names alone would not reveal.
    EXPECT_EQ(ColumnValues(*window, "ID_Aangever"), (std::vector<std::string>{"1", "2", "4", "3"}));
    EXPECT_EQ(window->GetEmployeeList().GetFocusedIndex(), 1);
    EXPECT_EQ(ColumnValues(*window, "Datum mutatie")[1], "01-05-2024");
}

TEST_F(EmployeeCommandsTest, AChangeOfAVersionThatIsGoneIsReportedAndStoresNothing) {
    SelectName("Jansen");
    // The delete runs while the editor is open, so the version has been read but its change is not
    // yet stored. The command then finds no previous version to replace.
    edit = [this](EmployeeEditorSession& session) {
        Change(session, "01-05-2024", {});
        // Meanwhile the employee has gone from the database.
        CEmployeeStore store(window->GetDatabase(), window->GetMainRecordset());
        ASSERT_EQ(store.DeleteEmployee(CUnicodeString("2")), StoreOutcome::Ok);
    };
    window->OnView();
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, U16("Fout met bewaren"));
    EXPECT_EQ(shown[0].caption, U16("Fout"));
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    // Zero rows also rules out that the change was stored as a new version of an employee who no
    // longer exists.
    EXPECT_EQ(Count("select * from Werknemer where ID_Aangever = 2"), 0);
    ExpectNoWindowLeft();
}

TEST_F(EmployeeCommandsTest, DeletingAsksTwiceAndNoKeepsEverything) {
    // The answers are used up in order, one per box, and questions is the number of boxes
    // expected. A No to the first question must prevent the second.
    struct Case {
        std::vector<MsgAnswer> answers;
        int questions;
    };
    for (const Case& c :
         std::vector<Case>{{{MsgAnswer::No}, 1},
                           {{MsgAnswer::Yes, MsgAnswer::No}, 2},
                           {{}, 2}}) { // two Enter presses: each box's default button
        SelectName("Jansen");
        for (MsgAnswer answer : c.answers)
            MessageBoxHook::PrepareAnswer(answer);
        window->OnDelete();
        const auto shown = MessageBoxHook::TakeShown();
        // Has to be an ASSERT: the lines below index shown by the number of questions, which a
        // shorter list would not allow.
        ASSERT_EQ(static_cast<int>(shown.size()), c.questions);
        EXPECT_EQ(shown[0].text, U16("Geselecteerde werknemer wissen?"));
        EXPECT_EQ(shown[0].caption, U16("Werknemer wissen"));
        EXPECT_EQ(shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(shown[0].buttons, MsgButtons::YesNo);
        if (c.questions == 2) {
            EXPECT_EQ(shown[1].text, U16("Weet u het zeker?\n\nAlle historie van deze werknemer "
                                         "wordt hiermee ook gewist.\n\nWissen?"));
            EXPECT_EQ(shown[1].icon, MsgIcon::Exclamation);
            EXPECT_EQ(shown[1].buttons, MsgButtons::YesNoDefaultNo); // two Enters never delete
        }
        // Checked in each round, which also makes sure that the next case starts from the same
        // three employees.
        EXPECT_EQ(Count("select * from Werknemer"), 3);
        ExpectNoWindowLeft();
    }
}

TEST_F(EmployeeCommandsTest, DeletingTakesEveryVersionAndChildAndKeepsTheOthers) {
    SelectName("Jansen");
    // Each pass stores one more version and takes over the children of the last, so number 2 ends
    // with three versions and 0 + 1 + 2 = 3 children.
    for (const char* date : {"01-05-2024", "01-06-2024"}) {
        edit = [date](EmployeeEditorSession& session) { Change(session, date, {"Tim"}); };
        window->OnView();
    }
    ASSERT_EQ(Count("select * from Werknemer where ID_Aangever = 2"), 3);
    ASSERT_EQ(Count("select * from Kinderen"), 3);

    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    window->OnDelete();
    EXPECT_EQ(MessageBoxHook::TakeShown().size(), 2u);
    EXPECT_EQ(Count("select * from Werknemer where ID_Aangever = 2"), 0);
    // Children of old versions have to go as well, not only the two that belong to the current
    // version.
    EXPECT_EQ(Count("select * from Kinderen"), 0);
    EXPECT_EQ(ColumnValues(*window, "Naam"), (std::vector<std::string>{"Bakker", "Visser"}));
    // The selected row is gone, yet one row must be selected again, so that the next command has
    // an employee to work on.
    EXPECT_EQ(window->GetEmployeeList().GetSelectedCount(), 1);
    ExpectNoWindowLeft();

    // Nothing selected: no question.
    window->GetEmployeeList().SelectRow(-1);
    window->OnDelete();
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
}

// After each store the list is brought up to date without reading every employee again; it
// must then hold exactly what a full refresh gives, in the same order, at the same position,
// with its columns as wide as their texts need.
TEST_F(EmployeeCommandsTest, TheListAfterAStoreIsWhatARefreshGives) {
    // Takes the rows, the column widths and the focused index as one value, so that a single
    // comparison covers all three. The widths are joined into one text and added as the last line.
    const auto listed = [this] {
        std::vector<std::string> lines = ListedRows(window->GetEmployeeList());
        const QHeaderView* header = window->GetEmployeeList().GetControl()->header();
        std::string widths;
        for (int c = 0; c < header->count(); ++c)
            widths += std::to_string(header->sectionSize(c)) + " ";
        lines.push_back(widths);
        return std::make_pair(lines, window->GetEmployeeList().GetFocusedIndex());
    };
    // The steps run one after another on the same window, so each starts from the list that the
    // one before it left.
    struct Step {
        const char* label;
        const char* select; // the employee selected first, if any
        std::function<void(EmployeeEditorSession&)> edit;
        void (MainWindow::*command)();
    };
    // Change copies the shown row first, and only then is the name replaced. The captured pointer
    // stays valid because the names passed in are string literals.
    const auto rename = [](const char* naam) {
        return [naam](EmployeeEditorSession& session) {
            Change(session, "01-05-2024", {});
            session.mutationEmployee.SetValue(0, "Naam", CUnicodeString(naam));
        };
    };
    const auto add = [](const char* naam) {
        return [naam](EmployeeEditorSession& session) {
            session.saved = true;
            session.savedEmployee = session.employee;
            session.savedEmployee.SetValue(0, "Naam", CUnicodeString(naam));
        };
    };
    // Later steps rely on earlier names: Bakker becomes Zwart and then jansen, and Visser becomes
    // Aarts, which is deleted near the end. The lower-case jansen tests a name that differs from
    // another only in case.
    const std::vector<Step> steps = {
        {"change in place", "Jansen", rename("Jansen"), &MainWindow::OnView},
        {"change moving down", "Bakker", rename("Zwart"), &MainWindow::OnView},
        {"change moving up", "Visser", rename("Aarts"), &MainWindow::OnView},
        {"change to an equal name", "Zwart", rename("jansen"), &MainWindow::OnView},
        {"new first", nullptr, add("Aalbers"), &MainWindow::OnNew},
        {"new last", nullptr, add("Zomer"), &MainWindow::OnNew},
        {"new equal", nullptr, add("Jansen"), &MainWindow::OnNew},
        {"new with a long name", nullptr,
         add("Abcdefghijklmnopqrstuvwxyz Abcdefghijklmnopqrstuvwxyz"), &MainWindow::OnNew},
        {"delete", "Aarts", nullptr, &MainWindow::OnDelete},
        {"delete last", "Zomer", nullptr, &MainWindow::OnDelete},
    };
    for (const Step& step : steps) {
        if (step.select)
            SelectName(step.select);
        edit = step.edit;
        if (step.command == &MainWindow::OnDelete) {
            // Both questions need a prepared Yes, since the second box has No as its default and
            // would otherwise keep the employee.
            MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
            MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
        }
        (window.get()->*step.command)();
        // Has to be taken before the refresh, which rebuilds the list and would hide a difference.
        const auto updated = listed();
        window->RefreshEmployeeList();
        EXPECT_EQ(updated, listed()) << step.label;
    }
    // Three employees to start with, four added and two deleted leave five; the renames do not
    // change the number.
    EXPECT_EQ(ColumnValues(*window, "Naam").size(), 5u);
    EXPECT_EQ(MessageBoxHook::TakeShown().size(), 4u); // the two questions of each delete
}

// While a command runs the drop window takes no drops; every path, also each early stop, lets
// it take them again.
TEST_F(EmployeeCommandsTest, EveryPathLeavesTheDropWindowReady) {
    DropWindow* drop = window->GetDropWindow();
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(window->GetDropTarget(), nullptr);
    // Set from inside the editor or the history window, the only moments when a test can see the
    // state of a running command.
    bool busyWhileEditing = false;
    struct Path {
        const char* label;
        const char* select; // null: nothing selected
        std::vector<MsgAnswer> answers;
        bool saves;
        void (MainWindow::*command)();
    };
    // The order matters here too: the paths share one database, and the one delete that goes
    // through takes Visser, so Jansen is still there for the paths that select this name and for
    // the history check after the loop.
    const std::vector<Path> paths = {
        {"new, cancelled", "Jansen", {}, false, &MainWindow::OnNew},
        {"new, saved", "Jansen", {}, true, &MainWindow::OnNew},
        {"view, nothing selected", nullptr, {}, false, &MainWindow::OnView},
        {"view, cancelled", "Jansen", {}, false, &MainWindow::OnView},
        {"view, changed", "Jansen", {}, true, &MainWindow::OnView},
        {"delete, nothing selected", nullptr, {}, false, &MainWindow::OnDelete},
        {"delete, first question no", "Jansen", {MsgAnswer::No}, false, &MainWindow::OnDelete},
        {"delete, second question no",
         "Jansen",
         {MsgAnswer::Yes, MsgAnswer::No},
         false,
         &MainWindow::OnDelete},
        {"delete", "Visser", {MsgAnswer::Yes, MsgAnswer::Yes}, false, &MainWindow::OnDelete},
        {"history, nothing selected", nullptr, {}, false, &MainWindow::OnHistory},
    };
    for (const Path& path : paths) {
        if (path.select)
            SelectName(path.select);
        else
            window->GetEmployeeList().SelectRow(-1);
        for (MsgAnswer answer : path.answers)
            MessageBoxHook::PrepareAnswer(answer);
        // Starts as true because some paths never open the editor. Those leave it alone and pass
        // the check below, while a path that does open it overwrites the value with what it finds.
        busyWhileEditing = true;
        edit = [&](EmployeeEditorSession& session) {
            // Both ways to drop a file must be closed: the separate drop window and the main
            // window's own drop target.
            busyWhileEditing = !drop->IsReady() && !window->GetDropTarget()->IsEnabled();
            if (!path.saves)
                return;
            if (session.mode == EditorMode::New) {
                session.saved = true;
                session.savedEmployee = session.employee;
                session.savedEmployee.SetValue(0, "Naam", CUnicodeString("Mulder"));
            } else {
                Change(session, "01-05-2024", {});
            }
        };
        (window.get()->*path.command)();
        // Clears the boxes recorded on this path, as only the state of the drop windows matters
        // here.
        MessageBoxHook::TakeShown();
        EXPECT_TRUE(busyWhileEditing) << path.label;
        EXPECT_TRUE(drop->IsReady()) << path.label;
        EXPECT_TRUE(window->GetDropTarget()->IsEnabled()) << path.label;
        ExpectNoWindowLeft();
    }
    SelectName("Jansen");
    {
        // History opens a modal window instead of the editor, so the state is read from a handler
        // for that window. The flag is still true from the loop, and only the count of one handled
        // window proves that the handler ran.
        test::ModalWindows windows;
        windows.Every(test::OfClass<HistoryDialog>(),
                      [&](HistoryDialog*) { busyWhileEditing = !drop->IsReady(); });
        window->OnHistory();
        EXPECT_EQ(windows.Handled(), 1);
    }
    EXPECT_TRUE(busyWhileEditing);
    EXPECT_TRUE(drop->IsReady());
}

TEST_F(EmployeeCommandsTest, HistoryShowsTheSelectedEmployeesVersions) {
    SelectName("Jansen");
    edit = [](EmployeeEditorSession& session) { Change(session, "01-05-2024", {}); };
    window->OnView();
    SelectName("Jansen");
    // Starts at -1, so that a handler that did not run cannot be taken for an empty history.
    int rows = -1;
    {
        test::ModalWindows windows;
        windows.Every(test::OfClass<HistoryDialog>(),
                      [&](HistoryDialog* dialog) { rows = dialog->GetList().GetRowCount(); });
        window->OnHistory();
        EXPECT_EQ(windows.Handled(), 1);
    }
    // One change gives two rows: the current version is listed along with the old one.
    EXPECT_EQ(rows, 2);
    // Nothing selected: no window.
    window->GetEmployeeList().SelectRow(-1);
    {
        test::ModalWindows windows;
        // Registered without an action, just to count: zero handled windows shows that the command
        // stopped before opening one.
        windows.Every(test::OfClass<HistoryDialog>());
        window->OnHistory();
        EXPECT_EQ(windows.Handled(), 0);
    }
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    ExpectNoWindowLeft();
}

} // namespace
} // namespace velmora
