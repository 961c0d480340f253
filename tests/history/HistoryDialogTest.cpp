// The history window on a real database: which versions and columns it lists, the selection
// rules of its buttons, sorting with the direction shared by every history window, viewing
// a version read-only, comparing two versions and deleting superseded ones.
#include "HistoryDialog.h"
#include "ReadOnlyEditor.h"
#include "VersionDifferencesDialog.h"

#include "data/DbTestSupport.h"
#include "editing/ReadOnlyEditorCheck.h"
#include "platform/qt/MessageBox.h"
#include "support/gui/ModalWindows.h"
#include "support/gui/Widgets.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include <fstream>
#include <optional>
#include <set>

namespace velmora::test {
namespace {

// Runs `action`; every differences window that shows meanwhile is handed to `inspect` and
// closed. Gives how many showed.
int WithDifferences(const std::function<void()>& action,
                    const std::function<void(VersionDifferencesDialog&)>& inspect = {}) {
    // Created before the action and local to this call, so the count covers only the windows that
    // this action opens.
    ModalWindows windows;
    windows.Every(OfClass<VersionDifferencesDialog>(), [&](VersionDifferencesDialog* dialog) {
        // `inspect` is empty by default, and calling an empty std::function would throw.
        if (inspect)
            inspect(*dialog);
    });
    action();
    return windows.Handled();
}

// The history windows' sort state as the program starts with it, taken before any test runs.
const ListSortState kProgramSortState = HistoryDialog::SortState();

// Each test gets a store on a real database, with message boxes recorded and answered by a hook
// instead of shown. The read-only editor is replaced by a hook that collects what it would have
// been given. State shared beyond one window, such as the sort direction and the hooks, is set in
// SetUp so that tests don't affect each other.
class HistoryDialogTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        MessageBoxHook::Enable(true);
        // Drops messages and prepared answers that could be left from before, so that counts of
        // shown messages start at zero.
        MessageBoxHook::Reset();
        HistoryDialog::SortState() = kProgramSortState; // as at the start of a run
        WriteSettings("");
        // The hook holds `this`, so TearDown has to clear it before the fixture is gone.
        SetReadOnlyEditorHook([this](const ReadOnlyEmployee& view) { viewed.push_back(view); });
    }
    void TearDown() override {
        SetReadOnlyEditorHook({});
        MessageBoxHook::Reset();
        MessageBoxHook::Enable(false);
    }

    void WriteSettings(const std::string& text) {
        const std::string path = db.Folder() + "/velmora.ini";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before SetFile is called. Truncating means each call replaces all earlier settings.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        settings.SetFile(path.c_str());
    }

    // Jansen (employee number 1) with three versions: IDs 1, 2 and 3, each with its own
    // children and "Datum mutatie"; ID 3 is current. Aarts (number 2) has one version.
    void AddJansenWithThreeVersions() {
        // The first version has one child and an empty "Datum mutatie"; the two mutations below
        // add the dates and further children. The ASSERT macros need a function returning void,
        // and a failure leaves only this helper, not the test that called it.
        AddEmployee("Jansen", {"Anna"});
        const char* dates[] = {"01-03-2008", "15-07-2010"};
        CRecordTable kids[] = {Children({"Anna", "Bram"}), Children({"Anna", "Bram", "Carla"})};
        for (int i = 0; i < 2; ++i) {
            // Looked up again in each round, so that the second mutation starts from ID 2 and not
            // from ID 1.
            ASSERT_TRUE(main.Find("Naam = 'Jansen'"));
            CRecordTable previous;
            main.ReadCurrentRecord(&previous);
            // A copy, so successive versions differ in the mutation date alone; the comparison
            // test counts on this.
            CRecordTable next(previous);
            next.SetValue(0, "Datum mutatie", CUnicodeString(dates[i]));
            ASSERT_EQ(store.StoreMutation(&previous, &next, &kids[i]), StoreOutcome::Ok);
        }
        // Gets ID 4, which lets the delete tests show that another employee's row stays.
        AddEmployee("Aarts");
    }

    std::unique_ptr<HistoryDialog> Open(long number) {
        auto window = std::make_unique<HistoryDialog>(connection);
        window->SetSettingsFile(&settings);
        window->SetEmployeeNumber(number);
        // Reads the versions directly, without exec(), so tests can work on the window without a
        // modal loop. A failure is reported but the window is still returned.
        EXPECT_TRUE(window->ReadVersions());
        return window;
    }

    static std::vector<std::string> Headers(HistoryDialog& window) {
        const QAbstractItemModel* model = window.GetList().GetControl()->model();
        std::vector<std::string> headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        return headers;
    }

    // One value of every list row, top to bottom.
    static std::vector<std::string> Column(HistoryDialog& window, const char* column) {
        // The rows carry the hidden columns too, so "ID" can be asked for although the list
        // doesn't show it.
        CRecordTable rows;
        EXPECT_TRUE(window.GetList().GetAllRows(&rows));
        std::vector<std::string> values;
        for (int i = 0; i < rows.GetRowCount(); ++i)
            values.push_back(ValueOf(rows, column, i));
        return values;
    }

    static void SelectRows(HistoryDialog& window, const std::set<int>& rows) {
        QTreeView* view = window.GetList().GetControl();
        QItemSelectionModel* selection = view->selectionModel();
        // Starts from nothing, since the calls below only add rows; an empty set therefore leaves
        // no row selected.
        selection->clearSelection();
        for (int row : rows)
            selection->select(view->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Selects the rows with these IDs.
    static void SelectIds(HistoryDialog& window, const std::set<std::string>& ids) {
        // Turns IDs into their present row positions, so the caller needn't know how the list is
        // sorted. With IDs 1, 2 and 3 listed, {"1", "3"} selects rows 0 and 2; an ID that isn't
        // listed is passed over.
        const std::vector<std::string> all = Column(window, "ID");
        std::set<int> rows;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (ids.count(all[i]))
                rows.insert(static_cast<int>(i));
        }
        SelectRows(window, rows);
    }

    static bool Enabled(HistoryDialog& window, const char* name) {
        // A name that matches no button counts as not enabled.
        const QWidget* button = Child(&window, name);
        return button && button->isEnabled();
    }

    // `where` goes into the query as it stands, so it must bring its own "where" keyword.
    std::vector<std::string> Ids(const char* where = "") {
        std::vector<std::string> ids;
        for (const std::string& row :
             Select(connection,
                    (std::string("select ID from Werknemer ") + where + " order by ID").c_str()))
            ids.push_back(row.substr(3, row.size() - 4));
        // Strips the three characters before the value and the one after it: from a row of six
        // characters, the two at positions 3 and 4 remain.
        return ids;
    }

    CSettingsFile settings;
    // Filled by the hook from SetUp, one entry for each viewing, in order.
    std::vector<ReadOnlyEmployee> viewed;
};

TEST_F(HistoryDialogTest, ListsEveryVersionWithTheCurrentOneSelected) {
    AddJansenWithThreeVersions();
    auto window = Open(1);
    EXPECT_EQ(window->windowTitle().toStdString(), "Historie");
    // White on dark blue.
    const QPalette colours = window->GetList().GetControl()->palette();
    EXPECT_EQ(colours.color(QPalette::Base), QColor(0, 64, 128));
    EXPECT_EQ(colours.color(QPalette::Text), QColor(Qt::white));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(Column(*window, "ID"), (std::vector<std::string>{"1", "2", "3"}));
    // "Ja" marks a superseded version and "Nee" the current one, which is the row selected on
    // opening.
    EXPECT_EQ(Column(*window, "Historie"), (std::vector<std::string>{"Ja", "Ja", "Nee"}));
    EXPECT_EQ(window->GetList().GetSelectedCount(), 1);
    EXPECT_EQ(window->GetList().GetFocusedIndex(), 2);
    EXPECT_TRUE(Enabled(*window, "bekijkenButton"));
    EXPECT_TRUE(Enabled(*window, "wissenButton"));
    EXPECT_FALSE(Enabled(*window, "verschillenButton"));
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
}

TEST_F(HistoryDialogTest, OpensWideEnoughForTheColumnsThatTellTheVersionsApart) {
    AddJansenWithThreeVersions();
    auto window = Open(1);
    window->show();
    // Column positions and the viewport's width only mean something once the shown window has been
    // laid out.
    QApplication::processEvents();
    QTreeView* view = window->GetList().GetControl();
    for (const char* name : {"Historie", "Datum mutatie"}) {
        int column = -1;
        // Searches by title, because the column's index depends on which columns are shown. It
        // stays -1 if the title is missing, which the assertion below reports.
        for (int i = 0; i < view->header()->count(); ++i) {
            if (view->model()->headerData(i, Qt::Horizontal).toString() == QLatin1String(name))
                column = i;
        }
        ASSERT_GE(column, 0) << name;
        const int right =
            view->header()->sectionPosition(column) + view->header()->sectionSize(column);
        // As far as the screen allows.
        const int screen = window->screen()->availableGeometry().width();
        // A column may be cut off only if the window is already within 40 pixels of the available
        // width: on a screen 800 wide, a window of 760 passes whatever the column's right edge.
        EXPECT_TRUE(right <= view->viewport()->width() || window->width() >= screen - 40)
            << name << " is cut off: " << right << " in " << view->viewport()->width()
            << ", window " << window->width() << " of " << screen;
    }
}

TEST_F(HistoryDialogTest, ShowsItsColumnsAndTheInsurancesInUse) {
    AddJansenWithThreeVersions();
    const std::vector<std::string> always = {"Naam",
                                             "Tussenvoegsel",
                                             "Voorletters",
                                             "Voornaam",
                                             "Geboortedatum",
                                             "Functie",
                                             "Datum in dienst",
                                             "Parttime Percentage",
                                             "Burgelijke staat",
                                             "Historie",
                                             "Datum mutatie",
                                             "Datum uit dienst"};
    // With empty settings no insurance column appears. Those in use are placed between "Datum uit
    // dienst" and "Auto".
    std::vector<std::string> none = always;
    none.insert(none.end(), {"Auto", "Nieuwe medewerker"});
    EXPECT_EQ(Headers(*Open(1)), none);

    // The setting is called WAO-Gat but the column it turns on is titled "WGA-Gat". Spaarloon is
    // switched off and stays out, as do the insurances without an entry.
    WriteSettings("[Verzekeringen]\nPensioen=1\nWAO-Gat=1\nSpaarloon=0\n");
    std::vector<std::string> some = always;
    some.insert(some.end(), {"Pensioen", "WGA-Gat", "Auto", "Nieuwe medewerker"});
    auto window = Open(1);
    EXPECT_EQ(Headers(*window), some);
    // The hidden columns travel with the rows.
    CRecordTable rows;
    // Nothing is selected by hand: the current version is already selected when the window opens.
    ASSERT_TRUE(window->GetList().GetSelectedRows(&rows));
    EXPECT_EQ(ValueOf(rows, "ID_Aangever"), "1");
    EXPECT_EQ(ValueOf(rows, "Nationaliteit"), "Nederlandse");
}

TEST_F(HistoryDialogTest, TheButtonsFollowTheNumberOfSelectedRows) {
    AddJansenWithThreeVersions();
    auto window = Open(1);
    struct Case {
        std::set<int> rows;
        bool bekijkenAndWissen, verschillen;
    };
    // One case each for zero, one, two and three selected rows. Viewing and deleting need exactly
    // one, comparing exactly two. The number of rows is printed to tell which case failed.
    for (const Case& c : std::vector<Case>{{{}, false, false},
                                           {{0}, true, false},
                                           {{0, 2}, false, true},
                                           {{0, 1, 2}, false, false}}) {
        // Changing the selection is enough to update the buttons; no other call is made.
        SelectRows(*window, c.rows);
        EXPECT_EQ(Enabled(*window, "bekijkenButton"), c.bekijkenAndWissen) << c.rows.size();
        EXPECT_EQ(Enabled(*window, "wissenButton"), c.bekijkenAndWissen) << c.rows.size();
        EXPECT_EQ(Enabled(*window, "verschillenButton"), c.verschillen) << c.rows.size();
    }
}

TEST_F(HistoryDialogTest, TheCurrentVersionIsNotDeletedHere) {
    AddEmployee("Aarts", {"Xander"});
    auto window = Open(1);
    ASSERT_EQ(window->GetList().GetRowCount(), 1);
    EXPECT_EQ(window->GetList().GetSelectedCount(), 1);
    // Aarts's only version is the current one and is selected on opening, so this asks to delete
    // it.
    window->OnWissen();
    const auto shown = MessageBoxHook::TakeShown();
    // The refusal is the only message: the question isn't asked first.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              CUnicodeString("Alleen historische regels kunnen hier gewist worden").GetString());
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(Ids(), std::vector<std::string>{"1"});
}

TEST_F(HistoryDialogTest, ASupersededVersionGoesWithItsChildrenAfterTheQuestion) {
    AddJansenWithThreeVersions();
    auto window = Open(1);
    SelectIds(*window, {"2"});

    // Answers the question that OnWissen is about to ask, so it has to be prepared before the
    // call.
    MessageBoxHook::PrepareAnswer(MsgAnswer::No);
    window->OnWissen();
    auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, CUnicodeString("Regel wissen").GetString());
    EXPECT_EQ(shown[0].text, CUnicodeString("Geselecteerde regel wissen?").GetString());
    EXPECT_EQ(shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(shown[0].buttons, MsgButtons::YesNoDefaultNo); // Enter keeps the version
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1", "2", "3", "4"}));

    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    window->OnWissen();
    // Only the question: a delete that succeeds gives no further message.
    EXPECT_EQ(MessageBoxHook::TakeShown().size(), 1u);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1", "3", "4"}));
    // Children belong to a version through ID_Aangever. Those of ID 2 go with it, while versions 3
    // and 1 keep their three and one.
    EXPECT_EQ(Select(connection, "select ID from Kinderen where ID_Aangever = 2").size(), 0u);
    EXPECT_EQ(Select(connection, "select ID from Kinderen where ID_Aangever = 3").size(), 3u);
    EXPECT_EQ(Select(connection, "select ID from Kinderen where ID_Aangever = 1").size(), 1u);
    // The list follows the database without the window being opened again.
    EXPECT_EQ(Column(*window, "ID"), (std::vector<std::string>{"1", "3"}));
}

TEST_F(HistoryDialogTest, DeletingSeveralStopsAtTheCurrentVersion) {
    AddJansenWithThreeVersions();
    auto window = Open(1);
    SelectIds(*window, {"2", "3"}); // in list order: the superseded one first
    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    window->OnWissen();
    const auto shown = MessageBoxHook::TakeShown();
    // One question covers both rows, and the second message is the refusal of ID 3. ID 2 was
    // deleted by then and stays deleted.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, CUnicodeString("Geselecteerde regel wissen?").GetString());
    EXPECT_EQ(shown[1].text,
              CUnicodeString("Alleen historische regels kunnen hier gewist worden").GetString());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1", "3", "4"}));
}

TEST_F(HistoryDialogTest, ARefusedDeleteLeavesTheVersionAndItsChildren) {
    AddJansenWithThreeVersions();
    auto window = Open(1);
    SelectIds(*window, {"1"});
    // Taken once, before the first attempt, so each failure is compared with the untouched
    // database.
    const std::vector<std::string> before = Snapshot(connection);
    for (int step = 1; step <= 3; ++step) {
        // Set on the window's own store, which does the deleting, and not on the fixture's.
        // Failing at step 1, 2 or 3 must leave nothing half deleted, such as a version without its
        // children.
        window->GetStore().SetFailureStep(step);
        MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
        window->OnWissen();
        const auto shown = MessageBoxHook::TakeShown();
        // The question and then the error.
        ASSERT_EQ(shown.size(), 2u) << step;
        EXPECT_EQ(shown[1].text, CUnicodeString("Fout met wissen regel").GetString());
        EXPECT_EQ(shown[1].caption, CUnicodeString("Fout").GetString());
        EXPECT_EQ(Snapshot(connection), before) << "failing at step " << step;
        EXPECT_EQ(Column(*window, "ID"), (std::vector<std::string>{"1", "2", "3"}));
        // The next round needs ID 1 selected, whatever selection the failed attempt left.
        SelectIds(*window, {"1"});
    }
}

TEST_F(HistoryDialogTest, TwoVersionsAreComparedInListOrder) {
    AddJansenWithThreeVersions();
    auto window = Open(1);
    SelectIds(*window, {"1", "2"});
    // Starts at -1, so a window that was never inspected can't pass for one with no differences.
    int count = -1;
    std::vector<std::string> headers;
    const int opened = WithDifferences(
        [&] { window->OnVerschillen(); },
        [&](VersionDifferencesDialog& differences) {
            count = differences.DifferenceCount();
            const QAbstractItemModel* model = differences.GetList().GetControl()->model();
            for (int c = 0; c < model->columnCount(); ++c)
                headers.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        });
    EXPECT_EQ(opened, 1);
    // The two versions also differ in children, Anna against Anna and Bram, and that isn't counted
    // either.
    EXPECT_EQ(count, 1); // only "Datum mutatie"; ID and Historie are not compared
    EXPECT_EQ(headers,
              (std::vector<std::string>{"Gegevens", "Selectie 1", "Selectie 2", "Verschil"}));
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
}

TEST_F(HistoryDialogTest, ComparingAsksForExactlyTwoRows) {
    AddJansenWithThreeVersions();
    auto window = Open(1);
    for (const std::set<int>& rows : std::vector<std::set<int>>{{1}, {0, 1, 2}}) {
        SelectRows(*window, rows);
        // Called directly, because the button is disabled for one or three rows. The method checks
        // the number itself and opens no window.
        EXPECT_EQ(WithDifferences([&] { window->OnVerschillen(); }), 0);
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, CUnicodeString("Selecteer twee regels AUB").GetString());
        EXPECT_EQ(shown[0].caption, CUnicodeString("Fout").GetString());
        EXPECT_EQ(shown[0].icon, MsgIcon::Exclamation);
    }
}

TEST_F(HistoryDialogTest, ViewingGivesTheEditorTheVersionAndItsOwnChildren) {
    AddJansenWithThreeVersions();
    // Written before the window opens; with LoonAdmin at 0, `daysHours` is expected to be false in
    // each viewing below.
    WriteSettings("[Settings]\nLoonAdmin=0\n");
    auto window = Open(1);
    SelectIds(*window, {"2"});
    window->OnBekijken();
    ASSERT_EQ(viewed.size(), 1u);
    // Refers into `viewed`, so it must not be used after the next viewing: adding an entry can
    // move the vector's elements.
    const ReadOnlyEmployee& view = viewed[0];
    EXPECT_EQ(ValueOf(view.employee, "ID"), "2");
    EXPECT_EQ(view.employee.GetRowCount(), 1);
    // The employee number is shared by all of Jansen's versions, unlike the ID, which is 2 here.
    EXPECT_EQ(view.employeeNumber, 1);
    EXPECT_FALSE(view.daysHours);
    // Two children belong to ID 2; the current version has three, so they aren't taken from there.
    ASSERT_EQ(view.children.GetRowCount(), 2);
    EXPECT_EQ(ValueOf(view.children, "Naam kind", 1), "Bram");
    // -1 means not found: the children's ID columns are not among those shown.
    EXPECT_EQ(view.children.ShownColumns().FindNoCase("ID"), -1);
    EXPECT_EQ(view.children.ShownColumns().FindNoCase("ID_Aangever"), -1);

    // A double click views as well; with two rows selected the first is viewed.
    SelectIds(*window, {"1", "3"});
    // A scroll area gets its mouse events on the viewport, and the points below are relative to
    // it. (5, 5) lies in the first row, which is ID 1.
    QWidget* rows = window->GetList().GetControl()->viewport();
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(viewed.size(), 2u);
    EXPECT_EQ(ValueOf(viewed[1].employee, "ID"), "1");
    EXPECT_EQ(viewed[1].children.GetRowCount(), 1);
    EXPECT_FALSE(viewed[1].daysHours);

    // Below the last row: nothing.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(5, rows->height() - 5));
    EXPECT_EQ(viewed.size(), 2u);

    SelectRows(*window, {});
    window->OnBekijken(); // nothing selected: nothing happens
    EXPECT_EQ(viewed.size(), 2u);
}

TEST_F(HistoryDialogTest, ViewingOpensTheEditorReadOnly) {
    AddJansenWithThreeVersions();
    // Removes the collecting hook from SetUp, so that the real editor opens.
    SetReadOnlyEditorHook({});
    auto window = Open(1);
    SelectIds(*window, {"2"});
    ExpectReadOnlyEditor([&] { window->OnBekijken(); });
}

TEST_F(HistoryDialogTest, SortingFlipsOneDirectionSharedByEveryHistoryWindow) {
    AddJansenWithThreeVersions();
    auto first = Open(1);
    const int column = 10; // "Datum mutatie"
    // Guards the fixed index: an insurance in use wouldn't shift this column, but a change in the
    // columns before it would.
    ASSERT_EQ(Headers(*first)[column], "Datum mutatie");
    first->OnHeaderClick(column);
    // The first version has no mutation date, and the empty value sorts lowest: last when
    // descending, first when ascending.
    const std::vector<std::string> descending = {"15-07-2010", "01-03-2008", ""};
    const std::vector<std::string> ascending = {"", "01-03-2008", "15-07-2010"};
    EXPECT_EQ(Column(*first, "Datum mutatie"), descending);
    first->OnHeaderClick(column);
    EXPECT_EQ(Column(*first, "Datum mutatie"), ascending);
    first->OnHeaderClick(column);
    EXPECT_EQ(Column(*first, "Datum mutatie"), descending);
    // The last click sorted descending. Destroying the window shows that the direction is kept
    // outside it.
    first.reset();

    // The next window continues from there: its first click sorts ascending.
    auto second = Open(1);
    second->OnHeaderClick(column);
    // A direction kept in each window would make this first click sort descending again.
    EXPECT_EQ(Column(*second, "Datum mutatie"), ascending);
}

TEST_F(HistoryDialogTest, AQueryThatFailsClosesTheWindowAfterItsMessage) {
    AddEmployee("Aarts");
    // Closed before the window is made, so that reading the versions fails. The Open helper can't
    // be used here, because it expects that reading to succeed.
    connection.Close();
    HistoryDialog window(connection);
    window.SetSettingsFile(&settings);
    window.SetEmployeeNumber(1);
    ModalWindows windows;
    // Counts the history window if it does appear. A count of 0 below means that exec() gave up
    // before showing it.
    windows.Every(OfClass<HistoryDialog>());
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    EXPECT_EQ(windows.Handled(), 0);
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, CUnicodeString("Fout met lezen database").GetString());
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    // Only checked for not being empty, since the wording isn't fixed here.
    EXPECT_FALSE(shown[0].text.empty());
}

// At the start size the list fills the window above the buttons, and the buttons stand where
// they always stood: three from the left, "&Sluiten" at the right edge.
TEST_F(HistoryDialogTest, TheStartSizePlacesTheListAndButtons) {
    AddEmployee("Aarts");
    auto window = Open(1);
    window->show();
    window->resize(760, 420);
    QApplication::processEvents();
    // The list leaves 10 at each side and 40 below. The buttons run from 385 to 410, 10 above the
    // bottom edge, and the last one ends at 650 + 100 = 750, 10 from the right.
    EXPECT_EQ(Child(window.get(), "historieList")->geometry(), QRect(10, 10, 740, 370));
    const std::pair<const char*, int> buttons[] = {{"bekijkenButton", 10},
                                                   {"wissenButton", 118},
                                                   {"verschillenButton", 226},
                                                   {"sluitenButton", 650}};
    for (const auto& [name, left] : buttons)
        EXPECT_EQ(Child(window.get(), name)->geometry(), QRect(left, 385, 100, 25)) << name;
}

TEST_F(HistoryDialogTest, ResizingKeepsTheButtonsAlongTheBottom) {
    AddEmployee("Aarts");
    auto window = Open(1);
    const QWidget* list = Child(window.get(), "historieList");
    // The left edges before the window is shown and resized, in the order in which the loop below
    // goes through the buttons again.
    std::vector<int> lefts;
    for (const char* id : {"bekijkenButton", "wissenButton", "verschillenButton", "sluitenButton"})
        lefts.push_back(Child(window.get(), id)->x());
    window->show();
    window->resize(900, 500);
    QApplication::processEvents();
    // 900 - 20 and 500 - 50: the list takes up all the added room.
    EXPECT_EQ(list->width(), 880);
    EXPECT_EQ(list->height(), 450);
    std::size_t i = 0;
    for (const char* id :
         {"bekijkenButton", "wissenButton", "verschillenButton", "sluitenButton"}) {
        const QWidget* button = Child(window.get(), id);
        // No button moves sideways, "&Sluiten" included: it keeps its left edge when the window
        // gets wider. Only the height counts, which puts the buttons at 465.
        EXPECT_EQ(button->x(), lefts[i++]);
        EXPECT_EQ(button->y(), 500 - 25 - 10);
    }
}

} // namespace
} // namespace velmora::test
