// The main window of Velmora Server on real databases: start-up, the list and its columns,
// selection and button states, sorting, the close question, closing with backup and
// compaction, and a second running program.
#include "AppTestSupport.h"

#include "AboutDialog.h"
#include "Application.h"
#include "EmployeeEditor.h"
#include "data/DatabaseMessages.h"
#include "import/DropWindow.h"
#include "platform/qt/Resources.h"
#include "platform/sqlcipher/SqlCipher.h"
#include "support/TestFolder.h"
#include "support/gui/ModalWindows.h"
#include "support/gui/Widgets.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using test::Employee;

const std::vector<Employee> kFive = {
    {"Jansen", "01-02-1970", "100"},   {"de Vries", "15-08-1985", "80"},
    {"Bakker", "31-12-1969", "9"},     {"Visser", "29-02-1988", "50"},
    {"van Dijk", "10-10-1990", "100"},
};

// The list of a fresh program with no insurance switched on.
const std::vector<std::string> kBaseHeaders = {"Naam",
                                               "Tussenvoegsel",
                                               "Voorletters",
                                               "Voornaam",
                                               "Geboortedatum",
                                               "Functie",
                                               "Datum in dienst",
                                               "Parttime Percentage",
                                               "Burgelijke staat",
                                               "Datum mutatie",
                                               "Datum uit dienst",
                                               "Auto",
                                               "Nieuwe medewerker"};

class MainWindowTest : public test::AppWindowTest {
protected:
    QPushButton* ButtonOf(MainWindow& window, const char* name) {
        return test::Child<QPushButton>(&window, name);
    }
    QAction* CommandOf(MainWindow& window, const char* name) {
        return test::Child<QAction>(&window, name);
    }
    // Where `control` is in the window, whichever of its widgets holds it.
    static QRect GeometryIn(const MainWindow& window, const QWidget* control) {
        return QRect(control->mapTo(&window, QPoint(0, 0)), control->size());
    }
    // Whether the four buttons that need a selection are enabled, all four alike.
    bool SelectionButtonsEnabled(MainWindow& window) {
        const bool first = ButtonOf(window, "bekijkenButton")->isEnabled();
        for (const char* id : {"historieButton", "wissenButton", "versturenButton"})
            EXPECT_EQ(ButtonOf(window, id)->isEnabled(), first) << id;
        return first;
    }
    // Opens the menu's drop-down the way the user does, so that its states are applied.
    QMenu* OpenMenu(MainWindow& window, const char* objectName) {
        QMenu* menu = window.findChild<QMenu*>(objectName);
        EXPECT_NE(menu, nullptr);
        if (menu)
            emit menu->aboutToShow();
        return menu;
    }
    // Starts the window twice: the first start tells `text` in one information box, the
    // second tells nothing; `afterEach` runs after each start.
    void ExpectToldOnceInTwoStarts(const std::string& text,
                                   const std::function<void()>& afterEach = {}) {
        for (int start = 0; start < 2; ++start) {
            MainWindow window;
            EXPECT_TRUE(window.Open()) << "start " << start;
            window.CloseDatabase();
            const auto shown = MessageBoxHook::TakeShown();
            if (start == 0) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].icon, MsgIcon::Information);
                EXPECT_EQ(shown[0].text, U16(text.c_str()));
            } else {
                EXPECT_TRUE(shown.empty()) << "said once only";
            }
            if (afterEach)
                afterEach();
        }
    }
};

TEST_F(MainWindowTest, StartsWithTheCurrentEmployeesByNameInTheConfiguredColumns) {
    CreateDatabase();
    AddEmployees(kFive);
    MainWindow window;
    ASSERT_TRUE(window.Open());
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    EXPECT_FALSE(window.HasEnded());

    EXPECT_EQ(window.windowTitle().toStdString(), "Velmora Server");
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(Headers(window), kBaseHeaders);
    // Every current employee, in the order of the query (by name).
    const std::vector<std::string> names = ColumnValues(window, "Naam");
    ASSERT_EQ(names.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        CRecordTable record;
        ASSERT_TRUE(window.GetMainRecordset().ReadRecordAt(i, &record));
        CUnicodeString name;
        record.GetValue(0, "Naam", &name);
        EXPECT_EQ(names[static_cast<std::size_t>(i)], name.ToUtf8());
    }

    CRecordListView& list = window.GetEmployeeList();
    EXPECT_TRUE(list.IsDateColumn(HeaderIndex(window, "Geboortedatum")));
    EXPECT_TRUE(list.IsDateColumn(HeaderIndex(window, "Datum mutatie")));
    EXPECT_TRUE(list.IsNumberColumn(HeaderIndex(window, "Parttime Percentage")));
    EXPECT_FALSE(list.IsNumberColumn(HeaderIndex(window, "Naam")));

    // A refresh selects the first row, and the buttons follow without a click.
    EXPECT_EQ(list.GetFocusedIndex(), 0);
    EXPECT_TRUE(SelectionButtonsEnabled(window));
    EXPECT_TRUE(ButtonOf(window, "nieuwButton")->isEnabled());
    EXPECT_TRUE(ButtonOf(window, "bekijkenButton")->isDefault());

    window.CloseDatabase();
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
}

TEST_F(MainWindowTest, InsuranceColumnsFollowTheSettingsAndWaoColumnsAreHeadedWga) {
    CreateDatabase();
    WriteSettings("[Verzekeringen]\nPensioen=1\nWAO-Gat=1\nWAO-Excedent=0\nLevensloop=abc\n"
                  "[Settings]\nWAO-Excedent=1\n");
    AddEmployees({kFive[0]});
    MainWindow window;
    ASSERT_TRUE(window.Open());

    std::vector<std::string> expected = kBaseHeaders;
    // In the order of the table's columns: after "Datum uit dienst", before "Auto".
    const auto at = expected.begin() + 11;
    expected.insert(at, {"Pensioen", "WGA-Gat"});
    EXPECT_EQ(Headers(window), expected);

    // The list still knows the column by its own name.
    CUnicodeStringArray names, shown;
    ASSERT_TRUE(window.GetEmployeeList().GetColumnNames(&names, &shown));
    EXPECT_GE(shown.Find("WAO-Gat"), 0);
    EXPECT_EQ(shown.Find("WAO-Excedent"), -1);
    EXPECT_EQ(shown.Find("Sofi-nummer"), -1);
    EXPECT_EQ(names.GetCount(), 85); // every column travels with the row
    window.CloseDatabase();
}

TEST_F(MainWindowTest, AnEmptyTableGivesColumnsWithoutRowsAndGreysTheSelectionCommands) {
    CreateDatabase();
    MainWindow window;
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(Headers(window), kBaseHeaders);
    EXPECT_EQ(window.GetEmployeeList().GetRowCount(), 0);
    EXPECT_FALSE(SelectionButtonsEnabled(window));
    for (const char* id : {"nieuwButton", "formulierenButton", "sluitenButton"})
        EXPECT_TRUE(ButtonOf(window, id)->isEnabled()) << id;

    OpenMenu(window, "menuWerknemer");
    for (const char* id : {"actionAanpassen", "actionWissen", "actionVersturen"})
        EXPECT_FALSE(CommandOf(window, id)->isEnabled()) << id;
    for (const char* id : {"actionNieuw", "actionAfsluiten"})
        EXPECT_TRUE(CommandOf(window, id)->isEnabled()) << id;
    window.CloseDatabase();
}

TEST_F(MainWindowTest, MenuItemsAndButtonsFollowTheSelectionAtAllTimes) {
    CreateDatabase();
    AddEmployees({kFive[0], kFive[1]});
    MainWindow window;
    ASSERT_TRUE(window.Open());
    CRecordListView& list = window.GetEmployeeList();

    list.SelectRow(-1);
    EXPECT_FALSE(SelectionButtonsEnabled(window));
    OpenMenu(window, "menuWerknemer");
    EXPECT_FALSE(CommandOf(window, "actionAanpassen")->isEnabled());

    // The user clicks a row.
    window.show();
    QTreeView* view = list.GetControl();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(list.GetFocusedIndex(), 1);
    EXPECT_TRUE(SelectionButtonsEnabled(window));
    OpenMenu(window, "menuWerknemer");
    for (const char* id : {"actionAanpassen", "actionWissen", "actionVersturen"})
        EXPECT_TRUE(CommandOf(window, id)->isEnabled()) << id;

    // The drop window's item has its check mark only while that window is shown.
    OpenMenu(window, "menuImport");
    EXPECT_TRUE(CommandOf(window, "actionImportVenster")->isChecked());
    window.OnImportWindow(); // hides it
    OpenMenu(window, "menuImport");
    EXPECT_FALSE(CommandOf(window, "actionImportVenster")->isChecked());
    window.CloseDatabase();
}

// The import and export menus and the drop window come with the server's commands: a main
// window made without them has none, as the employer's has none, and its other commands still
// run.
TEST_F(MainWindowTest, TheImportAndExportMenusComeWithTheServerCommands) {
    CreateDatabase();
    AddEmployees({kFive[0]});
    struct Case {
        const char* label;
        ServerCommandsFactory serverCommands;
        std::vector<std::string> menus;
    };
    const std::vector<Case> cases = {
        {"with", edition::kServerCommands, {"&Werknemer", "&Import", "&Export", "Inf&o"}},
        {"without", nullptr, {"&Werknemer", "Inf&o"}},
    };
    for (const Case& c : cases) {
        MainWindow window(c.serverCommands);
        ASSERT_TRUE(window.Open()) << c.label;
        std::vector<std::string> menus;
        for (const QAction* item : window.findChild<QMenuBar*>()->actions())
            menus.push_back(item->text().toStdString());
        EXPECT_EQ(menus, c.menus) << c.label;
        EXPECT_EQ(window.GetServerCommands() != nullptr, c.serverCommands != nullptr) << c.label;
        EXPECT_EQ(window.GetDropWindow() != nullptr, c.serverCommands != nullptr) << c.label;

        MessageBoxHook::PrepareAnswer(MsgAnswer::Cancel);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(MessageBoxHook::TakeShown().size(), 1u) << c.label;
        EXPECT_FALSE(window.HasEnded()) << c.label;
        if (DropWindow* drop = window.GetDropWindow()) {
            EXPECT_TRUE(drop->IsReady()) << c.label;
        }
        window.CloseDatabase();
    }
}

TEST_F(MainWindowTest, HeaderClicksSortDescendingFirstAndThenAlternate) {
    CreateDatabase();
    AddEmployees(kFive);
    MainWindow window;
    ASSERT_TRUE(window.Open());
    QHeaderView* header = window.GetEmployeeList().GetControl()->header();

    // The first click on a date column puts the newest date first.
    emit header->sectionClicked(HeaderIndex(window, "Geboortedatum"));
    EXPECT_EQ(ColumnValues(window, "Geboortedatum"),
              (std::vector<std::string>{"10-10-1990", "29-02-1988", "15-08-1985", "01-02-1970",
                                        "31-12-1969"}));
    // A click on "Naam" right after sorts A to Z, without regard to case.
    emit header->sectionClicked(HeaderIndex(window, "Naam"));
    EXPECT_EQ(ColumnValues(window, "Naam"),
              (std::vector<std::string>{"Bakker", "de Vries", "Jansen", "van Dijk", "Visser"}));
    // Numbers by value, the direction reversed again by this click: 100 before 9.
    emit header->sectionClicked(HeaderIndex(window, "Parttime Percentage"));
    EXPECT_EQ(ColumnValues(window, "Parttime Percentage"),
              (std::vector<std::string>{"100", "100", "80", "50", "9"}));
    emit header->sectionClicked(HeaderIndex(window, "Parttime Percentage"));
    EXPECT_EQ(ColumnValues(window, "Parttime Percentage"),
              (std::vector<std::string>{"9", "50", "80", "100", "100"}));

    // The direction belongs to the kind of window and lasts for the run.
    EXPECT_TRUE(MainWindow::SortState().direction);
    window.CloseDatabase();
}

TEST_F(MainWindowTest, ARefreshKeepsTheListPositionOrFallsBackToTheFirstRow) {
    CreateDatabase();
    AddEmployees(kFive);
    MainWindow window;
    ASSERT_TRUE(window.Open());
    CRecordListView& list = window.GetEmployeeList();

    ASSERT_TRUE(list.SelectRow(3));
    window.RefreshEmployeeList();
    EXPECT_EQ(list.GetFocusedIndex(), 3);
    EXPECT_EQ(list.GetSelectedCount(), 1);

    // The list becomes shorter than the remembered position.
    CEmployeeStore store(window.GetDatabase(), window.GetMainRecordset());
    CRecordTable rows;
    ASSERT_TRUE(list.GetAllRows(&rows));
    for (int i = 1; i < 5; ++i) {
        CUnicodeString number;
        rows.GetValue(i, "ID_Aangever", &number);
        ASSERT_EQ(store.DeleteEmployee(number), StoreOutcome::Ok) << store.GetErrorText().ToUtf8();
    }
    window.RefreshEmployeeList();
    EXPECT_EQ(list.GetRowCount(), 1);
    EXPECT_EQ(list.GetFocusedIndex(), 0);
    EXPECT_TRUE(SelectionButtonsEnabled(window));
    window.CloseDatabase();
}

// A register larger than one screen opens with its first rows; the rest follows while the
// window is open, and the list then holds exactly what reading every employee at once gives.
// A search typed before the rest is in looks through every employee; a shown window needs
// no command for the rest to come in.
TEST_F(MainWindowTest, ALargeRegisterShowsItsFirstRowsAtOnceAndThenEveryEmployee) {
    CreateDatabase();
    constexpr int kCount = MainWindow::kFirstScreenRows + 30;
    std::vector<std::string> names;
    for (int i = 0; i < kCount - 1; ++i) // many equal names, in no order
        names.push_back("Werknemer " + std::to_string(10 + i * 37 % 60));
    names.push_back("Zomervogel"); // last by name: past the first screen
    std::vector<Employee> employees;
    for (const std::string& naam : names)
        employees.push_back({naam.c_str(), "01-01-1980", "100"});
    AddEmployees(employees);
    {
        MainWindow window;
        ASSERT_TRUE(window.Open());
        CRecordListView& list = window.GetEmployeeList();
        const std::vector<std::string> first = ListedRows(list);
        EXPECT_EQ(first.size(), static_cast<std::size_t>(MainWindow::kFirstScreenRows));
        EXPECT_EQ(list.GetSelectedCount(), 1);
        // The worker is done long before anyone waits for it; its own call to fill the list
        // is then still due when the waiting starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        window.WaitForEmployees();
        ASSERT_EQ(list.GetRowCount(), kCount);
        const std::vector<std::string> all = ListedRows(list);
        window.RefreshEmployeeList();
        EXPECT_EQ(all, ListedRows(list));
        EXPECT_TRUE(std::equal(first.begin(), first.end(), all.begin()));
        window.CloseDatabase();
    }
    {
        MainWindow window;
        ASSERT_TRUE(window.Open());
        auto* field = test::Child<QLineEdit>(&window, "zoekenEdit");
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, "zomer");
        EXPECT_EQ(ColumnValues(window, "Naam"), std::vector<std::string>{"Zomervogel"});
        QTest::qWait(50); // the worker's call to fill the list, if still due, changes nothing
        EXPECT_EQ(ColumnValues(window, "Naam"), std::vector<std::string>{"Zomervogel"});
        field->clear();
        EXPECT_EQ(window.GetEmployeeList().GetRowCount(), kCount);
        window.CloseDatabase();
    }
    {
        // Shown, the window reads the rest by itself once its first rows are painted.
        MainWindow window;
        ASSERT_TRUE(window.Open());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.GetEmployeeList().GetRowCount(), kCount);
        window.CloseDatabase();
    }
}

// The user clicked "&Bekijken..." and stored a change: the refresh that follows must not move
// the keyboard focus off that button, or Enter afterwards runs whatever button took it.
// Enter runs "&Bekijken..." from anywhere in the window, a focused button runs itself, and
// nothing runs while "&Bekijken..." is greyed; the focused button is the default one only while
// it has the focus.
TEST_F(MainWindowTest, EnterRunsTheFocusedButtonElseBekijken) {
    struct Case {
        const char* label;
        bool withEmployees;
        const char* focus;
        std::vector<EditorMode> opened;
    };
    const std::vector<Case> cases = {
        {"nothing selected", false, "employeeList", {}},
        {"list", true, "employeeList", {EditorMode::View}},
        {"search field", true, "zoekenEdit", {EditorMode::View}},
        {"Nieuw focused", true, "nieuwButton", {EditorMode::New}},
    };
    CreateDatabase();
    bool added = false;
    for (const Case& c : cases) {
        if (c.withEmployees && !added) {
            AddEmployees({kFive[0]});
            added = true;
        }
        std::vector<EditorMode> opened;
        SetEmployeeEditorHook(
            [&](EmployeeEditorSession& session) { opened.push_back(session.mode); });
        {
            MainWindow window;
            ASSERT_TRUE(window.Open()) << c.label;
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << c.label;
            test::Child(&window, c.focus)->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(test::FocusName(&window), c.focus) << c.label;
            EXPECT_EQ(ButtonOf(window, "bekijkenButton")->isDefault(),
                      std::string(c.focus) != "nieuwButton")
                << c.label;

            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(opened, c.opened) << c.label;
            EXPECT_TRUE(MessageBoxHook::TakeShown().empty()) << c.label;
            test::Child(&window, "employeeList")->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(ButtonOf(window, "bekijkenButton")->isDefault()) << c.label;
            EXPECT_FALSE(ButtonOf(window, "nieuwButton")->isDefault()) << c.label;
            window.CloseDatabase();
        }
        SetEmployeeEditorHook({});
        MessageBoxHook::TakeShown();
    }
}

// Tab walks the list, the buttons from left to right and then the search field.
TEST_F(MainWindowTest, TabWalksTheListTheButtonsAndThenTheSearchField) {
    CreateDatabase();
    AddEmployees({kFive[0]});
    MainWindow window;
    ASSERT_TRUE(window.Open());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    test::Child(&window, "employeeList")->setFocus(Qt::TabFocusReason);
    std::vector<std::string> walked{test::FocusName(&window)};
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(test::FocusName(&window));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"employeeList", "nieuwButton", "bekijkenButton",
                                                "historieButton", "wissenButton", "versturenButton",
                                                "formulierenButton", "sluitenButton", "zoekenEdit",
                                                "employeeList"}));
    window.CloseDatabase();
}

TEST_F(MainWindowTest, ARefreshLeavesTheFocusOnTheButtonThatHadIt) {
    CreateDatabase();
    AddEmployees(kFive);
    MainWindow window;
    ASSERT_TRUE(window.Open());
    window.show();
    window.activateWindow();
    QPushButton* bekijken = ButtonOf(window, "bekijkenButton");
    bekijken->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(window.focusWidget(), bekijken);

    ASSERT_TRUE(window.GetEmployeeList().SelectRow(2));
    window.RefreshEmployeeList();
    EXPECT_EQ(window.focusWidget(), bekijken);
    EXPECT_TRUE(bekijken->isEnabled());
    window.CloseDatabase();
}

TEST_F(MainWindowTest, TheCloseQuestionDecidesAndTheCloseCommandsDoNotAsk) {
    CreateDatabase();
    MainWindow window;
    ASSERT_TRUE(window.Open());
    window.show();

    // Escape asks; Cancel keeps the window.
    MessageBoxHook::PrepareAnswer(MsgAnswer::Cancel);
    QTest::keyClick(&window, Qt::Key_Escape);
    auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, U16("Velmora Server afsluiten?"));
    EXPECT_EQ(shown[0].caption, U16("Velmora Server"));
    EXPECT_EQ(shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_FALSE(window.HasEnded());
    EXPECT_TRUE(window.isVisible());

    // The close box asks too; OK ends the window as cancelled.
    MessageBoxHook::PrepareAnswer(MsgAnswer::Ok);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(MessageBoxHook::TakeShown().size(), 1u);
    EXPECT_TRUE(window.HasEnded());
    EXPECT_FALSE(window.isVisible());
    window.CloseDatabase();
}

TEST_F(MainWindowTest, SluitenAndAfsluitenCloseAtOnce) {
    CreateDatabase();
    for (int way = 0; way < 2; ++way) {
        MainWindow window;
        ASSERT_TRUE(window.Open());
        if (way == 0)
            ButtonOf(window, "sluitenButton")->click();
        else
            CommandOf(window, "actionAfsluiten")->trigger();
        EXPECT_TRUE(window.HasEnded()) << way;
        EXPECT_TRUE(MessageBoxHook::TakeShown().empty()) << way;
        window.CloseDatabase();
    }
}

TEST_F(MainWindowTest, LaysOutTheListAboveOneRowOfButtonsWhenResized) {
    CreateDatabase();
    MainWindow window;
    ASSERT_TRUE(window.Open());
    window.setWindowState(Qt::WindowNoState);
    window.show();
    window.resize(1000, 700);
    const QTreeView* view = window.GetEmployeeList().GetControl();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->width() == 1000 - 20; }, 10000));
    const int menu = window.findChild<QMenuBar*>()->height();
    EXPECT_EQ(view->width(), 1000 - 20);
    // The search field takes its room above the list; the list the rest.
    const QWidget* search = test::Child(&window, "zoekenEdit");
    ASSERT_NE(search, nullptr);
    const QRect list = GeometryIn(window, view);
    EXPECT_LT(GeometryIn(window, search).bottom(), list.y());
    const int above = list.y() - menu - 10;
    EXPECT_EQ(list.height(), 700 - menu - 50 - above);

    int previousRight = 0;
    for (const char* id : {"nieuwButton", "bekijkenButton", "historieButton", "wissenButton",
                           "versturenButton", "formulierenButton", "sluitenButton"}) {
        const QRect button = GeometryIn(window, ButtonOf(window, id));
        EXPECT_EQ(button.y(), 700 - button.height() - 10) << id;
        EXPECT_GT(button.y(), list.bottom()) << id;
        EXPECT_GT(button.x(), previousRight) << id; // left to right in this order
        previousRight = button.right();
    }
    EXPECT_LE(previousRight, 1000);
    window.CloseDatabase();
}

TEST_F(MainWindowTest, TheWindowCannotBeMadeSoSmallThatItsControlsAreCut) {
    CreateDatabase();
    MainWindow window;
    ASSERT_TRUE(window.Open());
    window.setWindowState(Qt::WindowNoState);
    window.show();
    window.resize(200, 150); // as far as a user can drag it
    QApplication::processEvents();
    const QRect inside = window.rect();
    for (const char* id : {"nieuwButton", "bekijkenButton", "historieButton", "wissenButton",
                           "versturenButton", "formulierenButton", "sluitenButton", "zoekenEdit"}) {
        const QWidget* control = test::Child(&window, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_TRUE(inside.contains(GeometryIn(window, control))) << id;
    }
    const QTreeView* view = window.GetEmployeeList().GetControl();
    EXPECT_GE(view->height(), 100); // a few rows stay visible
    EXPECT_LT(GeometryIn(window, view).bottom(),
              GeometryIn(window, ButtonOf(window, "nieuwButton")).y());
    window.CloseDatabase();
}

TEST_F(MainWindowTest, ClosingCompactsTheDatabaseAndKeepsTheStateBeforeAsBackup) {
    CreateDatabase();
    AddEmployees(kFive);
    for (int run = 0; run < 2; ++run) {
        MainWindow window;
        ASSERT_TRUE(window.Open());
        EXPECT_EQ(window.GetEmployeeList().GetRowCount(), 5);
        window.CloseDatabase();
        EXPECT_TRUE(MessageBoxHook::TakeShown().empty()) << run;
    }
    // After two runs: the database and exactly one backup, nothing else left behind.
    const std::string name = std::string(kProgramName);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{name + ".dat", name + ".dat.bak", name + ".key"}));
    EXPECT_EQ(test::RunProgramFile(VELMORA_DB_TOOL, {"check", m_program}), 0);
}

struct CloseFailureCase {
    const char* name;
    MaintenanceStep refused;
    const char* caption; // null: the program file's name
    bool fixedText;      // "Error making backup of database" rather than the error text
};

void PrintTo(const CloseFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosingFailureTest : public MainWindowTest,
                           public ::testing::WithParamInterface<CloseFailureCase> {};

TEST_P(ClosingFailureTest, SaysWhatWentWrongAndLeavesTheDatabaseAsItWas) {
    const CloseFailureCase& c = GetParam();
    CreateDatabase();
    AddEmployees(kFive);
    const std::string before = test::ReadWholeFile(DatabasePath());
    SetMaintenanceHook([&](MaintenanceStep step) { return step != c.refused; });
    {
        MainWindow window;
        ASSERT_TRUE(window.Open());
        window.CloseDatabase();
    }
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, U16(c.caption ? c.caption : kProgramName));
    EXPECT_EQ(shown[0].icon, MsgIcon::None);
    EXPECT_EQ(shown[0].buttons, MsgButtons::Ok);
    if (c.fixedText)
        EXPECT_EQ(shown[0].text, U16(dbmsg::BackupFailed));
    else
        EXPECT_FALSE(shown[0].text.empty());
    EXPECT_EQ(test::ReadWholeFile(DatabasePath()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ClosingFailureTest,
    ::testing::Values(CloseFailureCase{"CompactionRefused", MaintenanceStep::Compact,
                                       "Fout met comprimeren database", false},
                      CloseFailureCase{"ReplaceRefused", MaintenanceStep::ReplaceDatabase,
                                       "Fout met comprimeren database", false},
                      CloseFailureCase{"BackupRefused", MaintenanceStep::LinkBackup, nullptr,
                                       true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each outcome of the close-time backup and compaction, and the box that tells the user.
struct CloseMessageCase {
    const char* name;
    CloseOutcome outcome;
    const char* text;    // null: no box at all
    const char* caption; // null: the program file's name
    MsgIcon icon;
};

void PrintTo(const CloseMessageCase& c, std::ostream* out) {
    *out << c.name;
}

class CloseMessageTest : public MainWindowTest,
                         public ::testing::WithParamInterface<CloseMessageCase> {};

TEST_P(CloseMessageTest, EachOutcomeHasItsOwnBox) {
    const CloseMessageCase& c = GetParam();
    QWidget owner;
    ShowCloseOutcome(&owner, c.outcome, CUnicodeString("Schijf vol"));
    const auto shown = MessageBoxHook::TakeShown();
    if (!c.text) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, U16(c.text));
    EXPECT_EQ(shown[0].caption, U16(c.caption ? c.caption : kProgramName));
    EXPECT_EQ(shown[0].icon, c.icon);
    EXPECT_EQ(shown[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(shown[0].hadOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, CloseMessageTest,
    ::testing::Values(
        CloseMessageCase{"Success", CloseOutcome::Success, nullptr, nullptr, MsgIcon::None},
        CloseMessageCase{"BackupNotPossible", CloseOutcome::BackupNotPossible,
                         "Error making backup of database", nullptr, MsgIcon::None},
        CloseMessageCase{"CompactionFailed", CloseOutcome::CompactionFailed, "Schijf vol",
                         "Fout met comprimeren database", MsgIcon::None},
        CloseMessageCase{
            "RestoreFailed", CloseOutcome::CloseFailed,
            "Schijf vol\n\nFout met het terug plaatsen van de backup!\nNeem contakt op "
            "met de helpdesk.\n\nSTART DEZE APPLICATIE NIET VOORDAT DE DATABASE "
            "GEREPAREERD IS!!",
            "Fout met sluiten database", MsgIcon::Error}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ClosingWorksOffTheGuiThreadUnderTheClosingProgressWindow) {
    CreateDatabase();
    AddEmployees({kFive[0]});
    MainWindow window;
    ASSERT_TRUE(window.Open());

    // A timer on the GUI thread looks for the progress window while the close work runs; the
    // work waits at its first step until the timer has found it, which it can only do while
    // the GUI thread keeps turning.
    std::atomic<bool> found{false};
    std::string caption, message;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (found || !child->isWindow() || !child->isVisible())
                continue;
            caption = child->windowTitle().toStdString();
            if (const QLabel* label = child->findChild<QLabel*>())
                message = label->text().toStdString();
            found = true;
        }
    });
    probe.start(10);
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id worker = gui;
    SetMaintenanceHook([&](MaintenanceStep step) {
        if (step == MaintenanceStep::Compact) {
            worker = std::this_thread::get_id();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!found && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    });
    window.CloseDatabase();
    probe.stop();

    EXPECT_NE(worker, gui);
    ASSERT_TRUE(found);
    EXPECT_EQ(caption, "Sluiten");
    EXPECT_EQ(message, "Sluiten database...");
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    EXPECT_TRUE(std::filesystem::exists(DatabasePath() + ".bak"));
    // The progress window is gone with the work.
    for (QWidget* child : window.findChildren<QWidget*>())
        EXPECT_FALSE(child->isWindow() && child->isVisible()) << child->windowTitle().toStdString();
}

// While the close is still at work, Escape and the close box ask nothing and end nothing: the
// close runs to its end as if they had not been given.
TEST_F(MainWindowTest, EscapeAndTheCloseBoxDoNothingWhileClosingIsBusy) {
    CreateDatabase();
    AddEmployees({kFive[0]});
    MainWindow window;
    ASSERT_TRUE(window.Open());
    window.show();

    std::atomic<bool> given{false};
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (given)
            return;
        QTest::keyClick(&window, Qt::Key_Escape);
        window.close();
        given = true;
    });
    probe.start(5);
    SetMaintenanceHook([&](MaintenanceStep step) {
        if (step == MaintenanceStep::Compact) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!given && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    });
    window.CloseDatabase();
    probe.stop();

    ASSERT_TRUE(given);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty()) << "no close question while busy";
    EXPECT_TRUE(std::filesystem::exists(DatabasePath() + ".bak")) << "the close ran to its end";
}

TEST_F(MainWindowTest, TheWerknemerMenuOpensTheMutationOverview) {
    ExpectMutationOverviewFromTheMenu();
}

TEST_F(MainWindowTest, InfoOpensTheAboutWindowOverTheMainWindow) {
    CreateDatabase();
    MainWindow window;
    ASSERT_TRUE(window.Open());
    std::string title;
    bool overTheMainWindow = false;
    {
        test::ModalWindows windows;
        windows.Every(test::OfClass<AboutDialog>(), [&](QDialog* dialog) {
            title = dialog->windowTitle().toStdString();
            overTheMainWindow = window.findChildren<QDialog*>().contains(dialog);
        });
        CommandOf(window, "actionInfo")->trigger(); // returns once the About window has closed
    }
    EXPECT_EQ(title, "Informatie Velmora Server");
    EXPECT_TRUE(overTheMainWindow);
    window.CloseDatabase();
}

TEST_F(MainWindowTest, AFailingEmployeeQueryIsReportedAndTheWindowEndsAfterOpening) {
    CreateDatabase();
    AddEmployees({kFive[0]});
    {
        // A database whose employee table has gone: it opens, its query does not.
        CUnicodeResourceString password;
        ASSERT_TRUE(password.Load(strings::DatabasePassword));
        SqlDatabase database;
        ASSERT_EQ(database.Open(DatabasePath(), false), SqlStatus::Ok);
        ASSERT_EQ(database.SetKey("x'" + password.ToUtf8() + "'"), SqlStatus::Ok);
        ASSERT_EQ(database.Execute("DROP TABLE Werknemer"), SqlStatus::Ok)
            << database.LastMessage();
    }
    MainWindow window;
    EXPECT_TRUE(window.Open()); // opening is over: the window ends at once
    EXPECT_TRUE(window.HasEnded());
    auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, U16("Fout met openen database"));
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(shown[0].text.empty());
    EXPECT_EQ(window.GetEmployeeList().GetRowCount(), 0);
    EXPECT_FALSE(SelectionButtonsEnabled(window));

    // The program held its database, so closing backs it up and compacts it as always.
    window.CloseDatabase();
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    EXPECT_TRUE(std::filesystem::exists(DatabasePath() + ".bak"));
}

TEST_F(MainWindowTest, AMissingDatabaseIsReportedAndNothingIsBackedUp) {
    MainWindow window;
    EXPECT_FALSE(window.Open());
    EXPECT_TRUE(window.HasEnded());
    window.CloseDatabase();

    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, U16("Fout met openen database"));
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(shown[0].text.empty());
    EXPECT_EQ(shown[1].text, U16("Error making backup of database"));
    EXPECT_EQ(shown[1].caption, U16(kProgramName));
    EXPECT_EQ(shown[1].icon, MsgIcon::None);
    EXPECT_FALSE(std::filesystem::exists(DatabasePath()));
    EXPECT_FALSE(std::filesystem::exists(DatabasePath() + ".bak"));
}

TEST_F(MainWindowTest, AnInstalledProgramMakesEachUsersDatabaseOnTheFirstStartAndSaysSoOnce) {
    // An installed tree: <root>/usr/bin/<program> beside <root>/usr/share/velmora; the user's
    // files go to the data folder of a scratch HOME.
    const std::string root = m_folder + "/root";
    std::filesystem::create_directories(root + "/usr/bin");
    std::filesystem::create_directories(root + "/usr/share/velmora/pdf");
    const std::string home = m_folder + "/home";
    std::filesystem::create_directories(home);
    const char* savedHome = getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    SetProgramPath(root + "/usr/bin/" + kProgramName);
    const std::string data = home + "/.local/share/velmora/" + kProgramName;

    ExpectToldOnceInTwoStarts(
        std::string("Er is een nieuwe, lege database voor u aangemaakt:\n\n") + data + ".dat");
    EXPECT_TRUE(std::filesystem::exists(data + ".dat"));
    EXPECT_TRUE(std::filesystem::exists(data + ".dat.bak")); // closed as always
    EXPECT_TRUE(std::filesystem::exists(data + ".key"));
    EXPECT_FALSE(std::filesystem::exists(root + "/usr/bin/" + kProgramName + ".dat"));
    EXPECT_EQ(std::filesystem::status(home + "/.local/share/velmora").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    if (savedHome)
        setenv("HOME", oldHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(MainWindowTest, AWriteProtectedFolderWithItsRegisterIsSaidSoAndGetsNoSecondRegister) {
    CreateDatabase();
    const std::string home = m_folder + "/home";
    ASSERT_TRUE(std::filesystem::create_directory(home));
    ASSERT_EQ(chmod(home.c_str(), 0777), 0);
    test::ScopedEnv homeVariable("HOME", home.c_str());
    test::ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    // The stick as the user sees it: readable, not writable (root would write anyway).
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    const std::string expected = "De database " + DatabasePath() +
                                 " staat in een map zonder schrijfrechten. Het programma kan "
                                 "er geen wijzigingen in bewaren en maakt geen tweede, lege "
                                 "database aan.";
    const int outcome = test::RunUnprivileged([&] {
        MainWindow window;
        const bool opened = window.Open();
        window.CloseDatabase();
        const auto shown = MessageBoxHook::TakeShown();
        // As after every open that failed, closing then says the backup was not made.
        if (opened || !window.HasEnded() || shown.size() != 2 ||
            shown[1].text != U16("Error making backup of database"))
            return 1;
        const std::string text = CUnicodeString(shown[0].text.c_str()).ToUtf8();
        if (text.rfind(expected, 0) != 0 || shown[0].icon != MsgIcon::Error)
            return 2;
        return std::filesystem::exists(home + "/.local") ? 3 : 0;
    });
    ASSERT_EQ(chmod(m_folder.c_str(), 0700), 0);
    EXPECT_EQ(outcome, 0) << "1: not refused, 2: another text, 3: a data folder was made";
    EXPECT_FALSE(std::filesystem::exists(DatabasePath() + ".bak"));
}

TEST_F(MainWindowTest, AKeyFileOthersCanReadIsMadePrivateOnceOrRefusedWhenNotTheUsers) {
    CreateDatabase();
    const std::string key = m_program + ".key";
    ASSERT_EQ(chmod(key.c_str(), 0644), 0);
    ExpectToldOnceInTwoStarts("Het sleutelbestand " + key +
                                  " was ook leesbaar voor andere gebruikers. De rechten zijn nu "
                                  "zo ingesteld dat alleen u het kunt lezen.",
                              [&] { EXPECT_EQ(test::ModeOf(key), 0600u); });

    // Another user's key file that others can read is not used, and not changed.
    if (geteuid() != 0)
        GTEST_SKIP() << "giving the key file to another user needs root";
    ASSERT_EQ(chmod(key.c_str(), 0644), 0);
    ASSERT_EQ(chown(key.c_str(), 65534, 65534), 0);
    const std::string before = test::ReadWholeFile(DatabasePath());
    MainWindow window;
    EXPECT_FALSE(window.Open());
    EXPECT_TRUE(window.HasEnded());
    window.CloseDatabase();
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 2u); // and the backup not made, as after every failed open
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(CUnicodeString(shown[0].text.c_str())
                  .ToUtf8()
                  .rfind("Het sleutelbestand " + key +
                             " is leesbaar voor andere "
                             "gebruikers en is niet van u",
                         0),
              0u);
    EXPECT_EQ(test::ModeOf(key), 0644u);
    EXPECT_EQ(test::ReadWholeFile(DatabasePath()), before) << "the register was not opened";
}

TEST_F(MainWindowTest, AMissingOrEmptyKeyFileIsNamedAsTheReasonTheDatabaseDidNotOpen) {
    struct Case {
        const char* name;
        bool remove;     // the key file is gone, else emptied
        const char* end; // what the message says of it
    };
    const Case cases[] = {
        {"missing", true, " ontbreekt. Zonder dit bestand kan de database niet geopend worden."},
        {"empty", false, " is leeg, zodat de database niet geopend kan worden."},
    };
    CreateDatabase();
    const std::string key = m_program + ".key";
    const std::string hidden = test::ReadWholeFile(key);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.remove)
            ASSERT_TRUE(std::filesystem::remove(key));
        else
            test::WriteFile(key, "\n");
        MainWindow window;
        EXPECT_FALSE(window.Open());
        window.CloseDatabase();
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].icon, MsgIcon::Error);
        EXPECT_EQ(CUnicodeString(shown[0].text.c_str())
                      .ToUtf8()
                      .rfind(std::string("Het sleutelbestand ") + key + c.end, 0),
                  0u);
        test::WriteFile(key, hidden);
        ASSERT_EQ(chmod(key.c_str(), 0600), 0);
    }
}

// Whether another process holds a lock on the file (asked without taking one).
bool LockedByAnotherProcess(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0; // the whole file and beyond, where the database keeps its locks
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

TEST_F(MainWindowTest, ASecondProgramIsRefusedAndLeavesTheFirstOnesDatabaseAlone) {
    CreateDatabase();
    AddEmployees(kFive);
    // The first program: a copy of the real one in the folder, so that its files are ours.
    std::filesystem::copy_file(VELMORA_SERVER_PROGRAM, m_program);
    std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(environment);
    first.start(QString::fromStdString(m_program), {});
    ASSERT_TRUE(first.waitForStarted(30000));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!LockedByAnotherProcess(DatabasePath()) && first.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(LockedByAnotherProcess(DatabasePath())) << "the first program did not start";
    const std::string before = test::ReadWholeFile(DatabasePath());

    {
        MainWindow second;
        EXPECT_FALSE(second.Open());
        second.CloseDatabase();
    }
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, U16("Fout met openen database"));
    EXPECT_NE(CUnicodeString(shown[0].text.c_str()).ToUtf8().find("in gebruik"), std::string::npos);
    EXPECT_EQ(shown[1].text, U16("Error making backup of database"));

    EXPECT_EQ(test::ReadWholeFile(DatabasePath()), before);
    EXPECT_FALSE(std::filesystem::exists(DatabasePath() + ".bak"));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(30000);
}

TEST_F(MainWindowTest, TheAboutWindowShowsTheEditionAndItsIconPlaysWithoutBlocking) {
    AboutDialog about;
    EXPECT_EQ(about.windowTitle().toStdString(), "Informatie Velmora Server");
    const QLabel* text = about.findChild<QLabel*>("versieLabel");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text().toStdString(), "Velmora Server Versie 1.9");
    auto* icon = test::Child<QToolButton>(&about, "pictogramButton");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->icon().isNull());

    const int before = WavePlayRequests();
    icon->click();
    EXPECT_EQ(WavePlayRequests(), before + 1);
    auto* close = test::Child<QPushButton>(&about, "sluitenButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text().toStdString(), "&Sluiten");
}

TEST(ProgramStart, WithoutADisplayTheProgramSaysSoAndEnds) {
    QProcess program;
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/bin:/bin");
    program.setProcessEnvironment(environment);
    program.start(VELMORA_SERVER_PROGRAM, {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("kan niet worden geopend"));
}

} // namespace
} // namespace velmora
