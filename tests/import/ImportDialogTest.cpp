// The import window on a real database, offscreen: the match by employee number, the button
// states, the sort direction and compare rules, the two views and the comparison.
#include "import/ImportDialog.h"
#include "data/DbTestSupport.h"
#include "editing/EmployeeListColumns.h"
#include "editing/ReadOnlyEditorCheck.h"
#include "history/ReadOnlyEditor.h"
#include "history/VersionDifferencesDialog.h"
#include "import/ImportMessages.h"
#include "platform/qt/MessageBox.h"
#include "support/gui/ModalWindows.h"
#include "support/gui/Widgets.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include <fstream>

namespace velmora::test {
namespace {

// Opens import windows on the store that StoreFixture provides. Message boxes go through a hook
// that records them and takes prepared answers, and read-only views are collected in views instead
// of being opened.
class ImportDialogTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        MessageBoxHook::Enable(true);
        MessageBoxHook::Reset();
        // The sort state is shared by all import windows in the process, so without this reset the
        // clicks of one test would change the order that the next one expects.
        ImportDialog::SortState() = ListSortState{false, false, false}; // as at the start
        SetReadOnlyEditorHook([this](const ReadOnlyEmployee& view) { views.push_back(view); });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture and must be removed before the fixture is
        // destroyed.
        SetReadOnlyEditorHook({});
        MessageBoxHook::Reset();
    }

    // The table with the main list's columns shown.
    static void ShowListColumns(CRecordTable* table) {
        // Starts from all the columns of the table, removes those that the list does not show
        // under default settings, and marks the rest as shown. Hidden columns keep their values,
        // so a test can still read them.
        CUnicodeStringArray shown;
        table->GetColumns(&shown);
        RemoveUnlistedColumns(&shown, CSettingsFile());
        table->SetShownColumns(&shown);
    }

    // Reads the database anew on each call. Employees must therefore be added before Open, as a
    // window that is already open keeps the rows it was given.
    CRecordTable Stored() {
        CRecordTable table;
        main.ReadAll(&table);
        ShowListColumns(&table);
        return table;
    }

    // Builds the employee that the file would bring. The number goes into "ID_Aangever", the
    // column used for matching, while "ID" gets a value of its own that plays no part in the
    // match.
    CRecordTable Imported(const char* number, const char* naam = "Visser") {
        CRecordTable table = NewEmployee(naam, "Piet");
        table.SetValue(0, "ID", CUnicodeString("913"));
        table.SetValue(0, "ID_Aangever", CUnicodeString(number));
        ShowListColumns(&table);
        return table;
    }

    // FillLists comes last because it builds both lists and the first selection from the data set
    // before it. The window gets a pointer to the fixture's store, so it must not outlive the
    // test.
    std::unique_ptr<ImportDialog> Open(const CRecordTable& imported,
                                       const CRecordTable& children = CRecordTable()) {
        auto window = std::make_unique<ImportDialog>();
        window->SetImportedEmployee(imported);
        window->SetImportedChildren(children);
        window->SetStoredEmployees(Stored());
        window->SetEmployeeStore(&store);
        window->FillLists();
        return window;
    }

    static bool Enabled(ImportDialog& window, const char* name) {
        return Child<QPushButton>(&window, name)->isEnabled();
    }
    // Gives the first selected row of the lower list, or -1 when none is selected.
    static int Selected(ImportDialog& window) {
        CRecordListView& list = window.GetStoredList();
        for (int i = 0; i < list.GetRowCount(); ++i) {
            if (list.IsSelected(i))
                return i;
        }
        return -1;
    }
    // Reads the values in the order of the rows in the list, so the result shows the effect of a
    // sort.
    static std::vector<std::string> Column(ImportDialog& window, const char* column) {
        CRecordTable rows;
        window.GetStoredList().GetAllRows(&rows);
        std::vector<std::string> values;
        for (int i = 0; i < rows.GetRowCount(); ++i)
            values.push_back(ValueOf(rows, column, i));
        return values;
    }
    // Finds a column by its header text, since its position depends on which columns are shown.
    // Returns -1 when there is no such header.
    static int HeaderIndex(ImportDialog& window, const char* header) {
        const QAbstractItemModel* model = window.GetStoredList().GetControl()->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String(header))
                return c;
        }
        return -1;
    }

    std::vector<ReadOnlyEmployee> views;
};

TEST_F(ImportDialogTest, TheStoredEmployeeWithTheSameNumberTextIsSelected) {
    // Listed by name: Aarts 3, Bakker 5, Claes 5.
    AddNumbered("Bakker", "5");
    // Added out of order on purpose: the rows are listed by name, so the row numbers below do not
    // follow the order of insertion.
    AddNumbered("Aarts", "3");
    AddNumbered("Claes", "5");
    struct Case {
        const char* number;
        int selected; // row of the lower list, -1 for none
    };
    const Case cases[] = {
        {"3", 0},   {"5", 1}, // two rows with the number: the first in list order
        {" 5", -1},           // the text is compared, not the number
        {"8", -1},  {"", -1},
    };
    // For "5" both Bakker in row 1 and Claes in row 2 have the number, and row 1 is chosen. For "
    // 5" the leading space makes the text different, so nothing is selected.
    for (const Case& c : cases) {
        auto window = Open(Imported(c.number));
        EXPECT_EQ(Selected(*window), c.selected) << c.number;
        const bool found = c.selected >= 0;
        EXPECT_EQ(Enabled(*window, "bekijkenButton"), found) << c.number;
        EXPECT_EQ(Enabled(*window, "verschillenButton"), found) << c.number;
        // Without a match "&Mutatie" is enabled but does nothing until a row is chosen.
        EXPECT_TRUE(Enabled(*window, "mutatieButton")) << c.number;
        EXPECT_TRUE(Enabled(*window, "nieuwButton") && Enabled(*window, "importBekijkenButton"));
        if (!found) {
            // Calling the handler without a selection must leave the window open. The result stays
            // 0, where accepting would make it 1.
            window->OnMutatie();
            EXPECT_EQ(window->result(), 0) << c.number;
        }
    }
}

TEST_F(ImportDialogTest, TheButtonsFollowTheSelectionAndTheChoiceIsReported) {
    const long long bakker = AddNumbered("Bakker", "5");
    AddNumbered("Aarts", "3");
    auto window = Open(Imported("5"));
    // Row -1 clears the selection that the match on "5" had made. From here \"&Mutatie\" is
    // disabled, unlike in a window that opened without a match.
    window->GetStoredList().SelectRow(-1);
    for (const char* id : {"mutatieButton", "bekijkenButton", "verschillenButton"})
        EXPECT_FALSE(Enabled(*window, id)) << id;
    window->GetStoredList().SelectRow(0);
    for (const char* id : {"mutatieButton", "bekijkenButton", "verschillenButton"})
        EXPECT_TRUE(Enabled(*window, id)) << id;

    // The list is sorted by name, so row 0 is Aarts and row 1 is Bakker. The result must carry
    // Bakker's database ID and, separately, the employee number 5.
    window->GetStoredList().SelectRow(1);
    Child<QPushButton>(window.get(), "mutatieButton")->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->ResultNew());
    EXPECT_EQ(window->ResultStoredId(), bakker);
    EXPECT_EQ(window->ResultStoredIdAangever(), 5);

    // The number 5 matches Bakker here too, yet choosing "new" must report -1 for both stored
    // values, so that the selected row is not mistaken for the one to change.
    auto second = Open(Imported("5"));
    Child<QPushButton>(second.get(), "nieuwButton")->click();
    EXPECT_EQ(second->result(), QDialog::Accepted);
    EXPECT_TRUE(second->ResultNew());
    EXPECT_EQ(second->ResultStoredId(), -1);
    EXPECT_EQ(second->ResultStoredIdAangever(), -1);

    auto third = Open(Imported("5"));
    Child<QPushButton>(third.get(), "annulerenButton")->click();
    EXPECT_EQ(third->result(), QDialog::Rejected);
}

// Matching stays by the employee number; a Sofi-nummer that does not agree, or that belongs to
// another stored employee, is said in the red line above the stored employees.
TEST_F(ImportDialogTest, ASofiNummerThatDoesNotAgreeIsSaidAboveTheStoredEmployees) {
    // Stores an employee without children through the real store, with the number and the
    // Sofi-nummer as given. An empty Sofi-nummer is allowed.
    const auto add = [this](const char* naam, const char* number, const char* sofi) {
        CRecordTable employee = NewEmployee(naam);
        employee.SetValue(0, "ID_Aangever", CUnicodeString(number));
        employee.SetValue(0, "Sofi-nummer", CUnicodeString(sofi));
        CRecordTable children = Children({});
        long long id = 0;
        EXPECT_EQ(store.StoreNewEmployee(&employee, &children, &id), StoreOutcome::Ok);
    };
    add("Aarts", "3", "111111110");
    add("Bakker", "5", "222222220");
    add("Claes", "7", "");
    struct Case {
        const char* number;
        const char* sofi;
        int selected;
        const char* line; // empty: no line
    };
    // The first row agrees, so there is no line. In the second, number 3 selects Aarts but the
    // Sofi-nummer is Bakker's, so both are named. Claes has none, which reads "(geen)". Number 8
    // selects nobody: the line then appears only if some stored employee has the Sofi-nummer.
    const Case cases[] = {
        {"3", "111111110", 0, ""},
        {"3", "222222220", 0,
         "Het Sofi-nummer van het bestand (222222220) is niet dat van de geselecteerde werknemer "
         "(111111110); het hoort bij Bakker (nummer 5)."},
        {"7", "999999990", 2,
         "Het Sofi-nummer van het bestand (999999990) is niet dat van de geselecteerde werknemer "
         "(geen); geen opgeslagen werknemer heeft het."},
        {"8", "222222220", -1,
         "Het Sofi-nummer van het bestand (222222220) hoort bij Bakker (nummer 5)."},
        {"8", "999999990", -1, ""},
    };
    for (const Case& c : cases) {
        CRecordTable imported = Imported(c.number);
        imported.SetValue(0, "Sofi-nummer", CUnicodeString(c.sofi));
        auto window = Open(imported);
        EXPECT_EQ(Selected(*window), c.selected) << c.number << " " << c.sofi;
        auto* line = Child<QLabel>(window.get(), "sofiWaarschuwingLabel");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text().toStdString(), c.line) << c.number << " " << c.sofi;
        // Without a message the label must be hidden as well as empty.
        EXPECT_EQ(line->isHidden(), std::string(c.line).empty()) << c.number << " " << c.sofi;
    }
    // Choosing the employee that has the file's Sofi-nummer takes the line away.
    CRecordTable imported = Imported("3");
    // Number 3 selects Aarts at first, while this Sofi-nummer belongs to Bakker in row 1.
    // Selecting that row must work the warning out again.
    imported.SetValue(0, "Sofi-nummer", CUnicodeString("222222220"));
    auto window = Open(imported);
    window->GetStoredList().SelectRow(1);
    EXPECT_TRUE(Child<QLabel>(window.get(), "sofiWaarschuwingLabel")->isHidden());
}

// "&Mutatie" with an import that leaves fields empty that the stored version has filled asks
// first, naming up to ten of them; No (the default) keeps the window open.
TEST_F(ImportDialogTest, AMutationThatWouldEmptyStoredFieldsIsAskedFirst) {
    // Twelve columns, in the order in which the question names them. With all of them empty the
    // question lists the first ten and counts the remaining two as "2 andere".
    const std::vector<const char*> filled = {
        "Tussenvoegsel", "Adres",         "Postcode", "Woonplaats",  "Telefoon",   "Functie",
        "Naam Partner",  "Nationaliteit", "Afdeling", "Opmerkingen", "Banknummer", "ZW"};
    CRecordTable employee = NewEmployee("Bakker");
    employee.SetValue(0, "ID_Aangever", CUnicodeString("5"));
    for (const char* column : filled) {
        // "ZW" takes yes or no instead of free text, so it is left as NewEmployee made it, and the
        // import below gives it "Ja".
        if (std::string(column) != "ZW")
            employee.SetValue(0, column, CUnicodeString("x"));
    }
    employee.SetValue(0, "Uit dienst", CUnicodeString("Nee"));
    CRecordTable none = Children({});
    long long id = 0;
    ASSERT_EQ(store.StoreNewEmployee(&employee, &none, &id), StoreOutcome::Ok);
    struct Case {
        std::vector<const char*> empty; // in the import
        const char16_t* question;       // null: none
    };
    const Case cases[] = {
        {{}, nullptr},
        // An empty yes/no is stored as "Nee": only a stored "Ja" would be lost.
        {{"Uit dienst"}, nullptr},
        {{"Adres", "Postcode"},
         u"Het bestand laat deze velden leeg: Adres en Postcode.\nToch als mutatie bewaren?"},
        {filled,
         u"Het bestand laat deze velden leeg: Tussenvoegsel, Adres, Postcode, Woonplaats, "
         u"Telefoon, Functie, Naam Partner, Nationaliteit, Afdeling, Opmerkingen en 2 andere."
         u"\nToch als mutatie bewaren?"},
    };
    for (const Case& c : cases) {
        // Each case that asks is run with both answers, each time in a new window, because Yes
        // closes the window.
        for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            CRecordTable imported = Imported("5", "Bakker");
            for (const char* column : filled)
                imported.SetValue(0, column,
                                  CUnicodeString(std::string(column) == "ZW" ? "Ja" : "x"));
            // Everything is filled first and then the fields of this case are cleared, so the
            // fields named in the question are exactly the ones cleared here.
            for (const char* column : c.empty)
                imported.SetValue(0, column, CUnicodeString());
            auto window = Open(imported);
            ASSERT_EQ(Selected(*window), 0);
            // An answer is prepared only when a question is expected, so that none is left waiting
            // for a later case.
            if (c.question)
                MessageBoxHook::PrepareAnswer(answer);
            Child<QPushButton>(window.get(), "mutatieButton")->click();
            const auto shown = MessageBoxHook::TakeShown();
            if (!c.question) {
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(window->result(), QDialog::Accepted);
                // Without a question the answer has no effect, so a second pass would repeat the
                // first.
                break;
            }
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, c.question);
            EXPECT_EQ(shown[0].buttons, MsgButtons::YesNoDefaultNo);
            EXPECT_EQ(shown[0].icon, MsgIcon::Question);
            // After No the result stays 0 and the window is still open. After Yes it is accepted,
            // and the ID reported is that of the stored employee.
            EXPECT_EQ(window->result(), answer == MsgAnswer::Yes ? QDialog::Accepted : 0);
            if (answer == MsgAnswer::Yes) {
                EXPECT_EQ(window->ResultStoredId(), id);
            }
        }
    }
}

TEST_F(ImportDialogTest, OneOfSeveralFilesSaysWhichInItsCaption) {
    auto window = Open(Imported("5"));
    window->SetPosition(2, 5);
    EXPECT_EQ(window->windowTitle().toStdString(), "Import werknemer (2 van 5)");
}

TEST_F(ImportDialogTest, TheListsShowTheirColoursAndTheImportAboveTheStored) {
    AddNumbered("Aarts", "3");
    auto window = Open(Imported("3"));
    EXPECT_EQ(window->windowTitle().toStdString(), importmsg::WindowCaption);
    // The base colour of the palette is the background behind the rows of a list.
    const auto base = [](CRecordListView& list) {
        return list.GetControl()->palette().color(QPalette::Base);
    };
    EXPECT_EQ(base(window->GetImportList()), QColor(0, 128, 64));
    EXPECT_EQ(base(window->GetStoredList()), QColor(64, 64, 255));
    EXPECT_EQ(window->GetImportList().GetRowCount(), 1);
    // The imported row is shown without a selection. The buttons follow the selection in the lower
    // list.
    EXPECT_EQ(window->GetImportList().GetSelectedCount(), 0);
    // The sort needs to know the kind of each column: numbers and dates are not compared as plain
    // text.
    EXPECT_TRUE(
        window->GetStoredList().IsNumberColumn(HeaderIndex(*window, "Parttime Percentage")));
    EXPECT_TRUE(window->GetStoredList().IsDateColumn(HeaderIndex(*window, "Geboortedatum")));
}

TEST_F(ImportDialogTest, EveryHeaderClickFlipsOneDirectionForAllImportWindows) {
    AddNumbered("Bakker", "5");
    AddNumbered("Aarts", "3");
    AddNumbered("Claes", "4");
    auto window = Open(Imported("5"));
    const int naam = HeaderIndex(*window, "Naam");
    ASSERT_GE(naam, 0);
    // SetUp left the direction at false, and each click flips it before sorting, so this first one
    // sorts ascending and the next one descending.
    window->OnHeaderClick(naam); // the first click of the run: ascending
    EXPECT_EQ(Column(*window, "Naam"), (std::vector<std::string>{"Aarts", "Bakker", "Claes"}));
    window->OnHeaderClick(naam);
    EXPECT_EQ(Column(*window, "Naam"), (std::vector<std::string>{"Claes", "Bakker", "Aarts"}));
    // A later window goes on from there, on any column.
    auto later = Open(Imported("5"));
    // This is the third click in all, so it sorts ascending again, although it is the first one in
    // this window.
    later->OnHeaderClick(HeaderIndex(*later, "Naam"));
    EXPECT_EQ(Column(*later, "Naam"), (std::vector<std::string>{"Aarts", "Bakker", "Claes"}));
}

TEST_F(ImportDialogTest, NumbersCompareByTheirWholePartAndDatesAsDays) {
    struct Case {
        bool number, date;
        const char* a;
        const char* b;
        int sign; // of the comparison in ascending order
    };
    const Case cases[] = {
        {true, false, "1000,75", "1000,20", 0}, // the decimals are ignored
        {true, false, "9", "10", -1},
        {true, false, "10", "9", 1},
        {false, true, "15-01-2001", "01-02-2000", 1},
        {false, false, "bakker", "Aarts", 1}, // without regard to case
    };
    for (const Case& c : cases) {
        // The state holds the direction, then the date flag, then the number flag. The last two
        // are in the opposite order to the fields of Case.
        ImportDialog::SortState() = ListSortState{true, c.date, c.number};
        // Each row has a single cell, compared as column 0. For "1000,75" and "1000,20" both whole
        // parts are 1000, so the result is 0, and "9" comes before "10" because the values are
        // compared and not the characters.
        const CUnicodeStringArray a{c.a}, b{c.b};
        const int result = ImportDialog::CompareRows(a, b, 0);
        // Reduces the result to -1, 0 or 1, since a comparison promises a sign and not a fixed
        // value.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST_F(ImportDialogTest, ViewingShowsTheImportWithItsOwnChildrenOrTheStoredOneWithItsOwn) {
    const long long stored = AddNumbered("Bakker", "5", {"Anna"});
    // The stream closes at the end of the statement, so the file is complete before the settings
    // object is pointed at it.
    std::ofstream(db.Folder() + "/velmora.ini") << "[Settings]\nLoonAdmin=0\n";
    CSettingsFile settings;
    settings.SetFile((db.Folder() + "/velmora.ini").c_str());
    auto window = Open(Imported("5"), Children({"Bram", "Carla"}));
    window->SetSettingsFile(&settings);

    // The order of the clicks decides the order in views: entry 0 is the import and entry 1 the
    // stored employee.
    Child<QPushButton>(window.get(), "importBekijkenButton")->click();
    Child<QPushButton>(window.get(), "bekijkenButton")->click();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(ValueOf(views[0].employee, "Naam"), "Visser");
    EXPECT_EQ(views[0].employeeNumber, 5);
    // The import has two children and the stored employee one, with different names, so children
    // taken from the wrong side would be noticed.
    ASSERT_EQ(views[0].children.GetRowCount(), 2);
    EXPECT_EQ(ValueOf(views[0].children, "Naam kind", 1), "Carla");
    EXPECT_FALSE(views[0].daysHours);

    EXPECT_EQ(ValueOf(views[1].employee, "ID"), std::to_string(stored));
    ASSERT_EQ(views[1].children.GetRowCount(), 1);
    EXPECT_EQ(ValueOf(views[1].children, "Naam kind"), "Anna");
    CUnicodeStringArray shown;
    CUnicodeStringArray names;
    // The second argument receives the columns that are shown. A negative index means that
    // "ID_Aangever" is not among them.
    views[1].children.GetColumns(&names, &shown);
    EXPECT_LT(shown.FindNoCase("ID_Aangever"), 0);
}

TEST_F(ImportDialogTest, ViewingOpensTheRealEditorReadOnly) {
    AddNumbered("Bakker", "5");
    // Removes the hook that SetUp installed, so that the handlers open the real editor instead of
    // adding to views.
    SetReadOnlyEditorHook({});
    auto window = Open(Imported("5"), Children({"Bram"}));
    // Both handlers are called through member pointers, so the import and the stored employee go
    // through the same check.
    for (const auto view : {&ImportDialog::OnBekijkenImport, &ImportDialog::OnBekijkenStored}) {
        ExpectReadOnlyEditor([&] { (window.get()->*view)(); });
    }
}

TEST_F(ImportDialogTest, DifferencesCompareTheImportWithTheSelectedStoredEmployee) {
    AddNumbered("Bakker", "5");
    auto window = Open(Imported("5"));
    std::vector<std::string> headers;
    // Starts at -1, a value no count can have, so a handler that did not run cannot pass for a
    // dialog without differences.
    int differences = -1;
    ModalWindows windows;
    // The handler is set up before OnVerschillen, because the dialog exists only during that call.
    // What the test needs is copied out here, while the dialog is still there.
    windows.Every(OfClass<VersionDifferencesDialog>(), [&](VersionDifferencesDialog* dialog) {
        auto& verschil = *dialog;
        const QAbstractItemModel* model = verschil.GetList().GetControl()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            headers.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        differences = verschil.DifferenceCount();
    });
    window->OnVerschillen();
    EXPECT_EQ(windows.Handled(), 1);
    // The handler appends to headers, so exactly four entries also shows that it ran once. The
    // import is in the second column and the stored employee in the third.
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[1], "Import");
    EXPECT_EQ(headers[2], "Bestaande");
    EXPECT_GE(differences, 2); // Naam and Voornaam at least

    window->GetStoredList().SelectRow(-1);
    // With no row selected, the handler must show an error message instead of opening the
    // comparison.
    window->OnVerschillen();
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, CUnicodeString(importmsg::SelectedRowMissing).GetString());
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
}

} // namespace
} // namespace velmora::test
