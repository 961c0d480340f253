// Finding an employee by typing: which rows a text finds, and the search field of the main
// window (filtering while typing, Ctrl+F, Escape, kept across a refresh and a store).
#include "EmployeeSearch.h"
#include "AppTestSupport.h"
#include "EmployeeEditor.h"

#include "platform/qt/Resources.h"
#include "support/gui/Widgets.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace velmora {
namespace {

CUnicodeStringArray Row(std::initializer_list<const char*> values) {
    CUnicodeStringArray row;
    for (const char* value : values)
        row.Add(CUnicodeString::FromUtf8(value));
    return row;
}

TEST(EmployeeSearchTest, FindsByTheNameColumnsWithoutRegardToCaseAndAccents) {
    CEmployeeRows rows;
    std::vector<CUnicodeStringArray> all;
    // ID, Naam, Tussenvoegsel, Voorletters, Voornaam, Sofi-nummer, Personeelsnummer, Functie
    all.push_back(Row({"1", "de Vries", "", "J.", "Jan", "123456782", "17", "Kok"}));
    all.push_back(Row({"2", "Andersson", "", "B.", "Björn", "", "", "Monteur"}));
    all.push_back(Row({"3", "Vries", "de", "A.", "Anna", "", "4711", ""}));
    all.push_back(Row({"4", "Çelik", "", "E.", "Emre", "987654321", "", "Kok"}));
    rows.Set(Row({"ID", "Naam", "Tussenvoegsel", "Voorletters", "Voornaam", "Sofi-nummer",
                  "Personeelsnummer", "Functie"}),
             std::move(all));

    struct Case {
        const char* text;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"de vries", {"1", "3"}}, // also Tussenvoegsel "de" with Naam "Vries"
        {"VRIES", {"1", "3"}},
        {"Bjorn", {"2"}},
        {"björn", {"2"}},
        {"BJÖRN", {"2"}},
        {"celik", {"4"}},
        {"Çel", {"4"}},
        {"a.", {"3"}},      // Voorletters
        {"1234", {"1"}},    // Sofi-nummer
        {"4711", {"3"}},    // Personeelsnummer
        {"kok", {}},        // Functie is not searched
        {"jan123", {}},     // never across two columns
        {"  anna ", {"3"}}, // blanks around the text do not count
        {"", {"1", "2", "3", "4"}},
        {"   ", {"1", "2", "3", "4"}},
        {"x", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        for (const auto& row : rows.Matching(CUnicodeString::FromUtf8(c.text).View()))
            ids.push_back(row.GetAt(0).ToUtf8());
        EXPECT_EQ(ids, c.ids) << '"' << c.text << '"';
    }

    // Rows come and go in their place.
    rows.Insert(1, Row({"5", "Bakker", "", "", "Bjørn", "", "", ""}));
    EXPECT_EQ(rows.Matching(u"bakker").size(), 1u);
    EXPECT_EQ(rows.Rows()[1].GetAt(0).ToUtf8(), "5");
    EXPECT_EQ(rows.RemoveWhere("ID", CUnicodeString("1")), 1);
    EXPECT_EQ(rows.Matching(u"de vries").size(), 1u);
    EXPECT_EQ(rows.Count(), 4);
}

// Case and accents count for nothing beyond the Latin letters too. (The rows themselves hold
// texts of the ANSI code page only, so the comparison is checked on its own.)
TEST(EmployeeSearchTest, CaseIsIgnoredInEveryAlphabet) {
    const std::pair<const char*, const char*> same[] = {
        {"ΑΝΝΑ", "Άννα"}, {"anna", "Anna"}, {"ОЛЬГА", "Ольга"}, {"BJÖRN", "björn"}};
    for (const auto& [typed, stored] : same)
        EXPECT_EQ(FoldForSearch(CUnicodeString::FromUtf8(typed).View()),
                  FoldForSearch(CUnicodeString::FromUtf8(stored).View()))
            << typed;
    EXPECT_NE(FoldForSearch(u"ΑΝΝΑ"), FoldForSearch(u"anna"));
}

// Rows that came and went before anyone searched are found as those that were there at once.
TEST(EmployeeSearchTest, RowsChangedBeforeTheFirstSearchAreFoundAsTheyAre) {
    CEmployeeRows rows;
    std::vector<CUnicodeStringArray> all;
    all.push_back(Row({"1", "Jansen"}));
    all.push_back(Row({"2", "Bakker"}));
    rows.Set(Row({"ID", "Naam"}), std::move(all));
    rows.Insert(0, Row({"3", "Smit"}));
    EXPECT_EQ(rows.RemoveWhere("ID", CUnicodeString("1")), 1);
    std::vector<std::string> ids;
    for (const char* text : {"smit", "bakker", "jansen"}) {
        for (const auto& row : rows.Matching(CUnicodeString(text).View()))
            ids.push_back(row.GetAt(0).ToUtf8());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "2"}));
}

// Removing by a column takes exactly the rows whose value there is the given text, also
// after rows came and went and after removals by another column.
TEST(EmployeeSearchTest, RemovingByAColumnTakesEveryRowWithThatValueAndNoOther) {
    CEmployeeRows rows;
    std::vector<CUnicodeStringArray> all;
    all.push_back(Row({"1", "10", "Jansen"}));
    all.push_back(Row({"2", "20", "Bakker"}));
    all.push_back(Row({"3", "20", "Smit"}));
    rows.Set(Row({"ID", "ID_Aangever", "Naam"}), std::move(all));
    struct Step {
        const char* insertedId; // put in at place 1 first, when given
        const char* column;
        const char* value;
        int removed;
        const char* left; // the IDs that stay, in order
    };
    const Step steps[] = {
        {nullptr, "ID", "01", 0, "123"}, // not the text of ID 1
        {"4", "ID", "4", 1, "123"},      // one that came in since the last removal
        {nullptr, "id", "2", 1, "13"},   // the column's name in any case
        {"5", "ID_Aangever", "20", 2, "1"}, {"6", "ID", "6", 1, "1"}, // back to the first column
        {nullptr, "Naam", "Jansen", 1, ""}, {nullptr, "Geen", "1", 0, ""},
    };
    for (const Step& step : steps) {
        if (step.insertedId)
            rows.Insert(1, Row({step.insertedId, "20", "de Boer"}));
        std::vector<CEmployeeRows::Row> removed;
        EXPECT_EQ(rows.RemoveWhere(step.column, CUnicodeString(step.value), &removed), step.removed)
            << step.column << " " << step.value;
        EXPECT_EQ(static_cast<int>(removed.size()), step.removed);
        std::string left;
        for (const auto& row : rows.Rows())
            left += row.GetAt(0).ToUtf8();
        EXPECT_EQ(left, step.left) << step.column << " " << step.value;
    }
}

class SearchFieldTest : public test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        CreateDatabase();
        AddEmployees({{"Bakker", "31-12-1969", "90"},
                      {"de Vries", "01-02-1970", "100"},
                      {"Jansen", "29-02-1988", "50"},
                      {"Vriesman", "10-10-1990", "100"}});
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(window->Open());
        field = test::Child<QLineEdit>(window.get(), "zoekenEdit");
        ASSERT_NE(field, nullptr);
    }
    void TearDown() override {
        SetEmployeeEditorHook({});
        window->CloseDatabase();
        window.reset();
        AppWindowTest::TearDown();
    }

    std::vector<std::string> Names() { return ColumnValues(*window, "Naam"); }
    bool ButtonsEnabled() {
        return test::Child(window.get(), "bekijkenButton")->isEnabled() &&
               test::Child(window.get(), "wissenButton")->isEnabled();
    }

    // Opens the selected employee, sets its Functie to "Kok" and stores that as a new version.
    void StoreFunctieKok() {
        SetEmployeeEditorHook([](EmployeeEditorSession& session) {
            session.saved = session.hasMutation = true;
            session.mutationEmployee = session.employee;
            session.mutationEmployee.SetValue(0, "Functie", CUnicodeString("Kok"));
            session.mutationChildren = session.children;
        });
        window->OnView();
    }

    std::unique_ptr<MainWindow> window;
    QLineEdit* field = nullptr;
};

TEST_F(SearchFieldTest, TypingFiltersTheListAndTheButtonsFollow) {
    const QWidget* label = window->findChild<QWidget*>("zoekenLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString().toStdString(), "Zoeken:");

    QTest::keyClicks(field, "vries");
    EXPECT_EQ(Names(), (std::vector<std::string>{"de Vries", "Vriesman"}));
    EXPECT_EQ(window->GetEmployeeList().GetSelectedCount(), 1);
    EXPECT_TRUE(ButtonsEnabled());

    QTest::keyClicks(field, "x");
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(ButtonsEnabled());

    field->clear();
    EXPECT_EQ(Names().size(), 4u);
    EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(SearchFieldTest, TheSelectedEmployeeStaysSelectedWhileStillFound) {
    ASSERT_TRUE(window->GetEmployeeList().SelectRowWhere("Naam", CUnicodeString("Vriesman")));
    QTest::keyClicks(field, "vri");
    CRecordTable selected;
    ASSERT_TRUE(window->GetEmployeeList().GetSelectedRows(&selected));
    CUnicodeString naam;
    selected.GetValue(0, "Naam", &naam);
    EXPECT_EQ(naam.ToUtf8(), "Vriesman");
}

TEST_F(SearchFieldTest, EscapeClearsTheFieldBeforeItAsksToClose) {
    QTest::keyClicks(field, "jan");
    ASSERT_EQ(Names(), std::vector<std::string>{"Jansen"});
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(Names().size(), 4u);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());

    MessageBoxHook::PrepareAnswer(MsgAnswer::Cancel);
    QTest::keyClick(field, Qt::Key_Escape);
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, U16("Velmora Server afsluiten?"));
    EXPECT_FALSE(window->HasEnded());
}

TEST_F(SearchFieldTest, CtrlFPutsTheFocusInTheFieldAndTheDownArrowInTheList) {
    window->setWindowState(Qt::WindowNoState);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->GetEmployeeList().GetControl()->setFocus();
    QTest::keyClick(window->GetEmployeeList().GetControl(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(field->hasFocus());
    // Typed, then down to the list: the employee found is selected there.
    QTest::keyClicks(field, "jansen");
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_TRUE(window->GetEmployeeList().GetControl()->hasFocus());
    EXPECT_EQ(window->GetEmployeeList().GetSelectedCount(), 1);
}

TEST_F(SearchFieldTest, ARefreshAndAStoredChangeKeepTheFilter) {
    QTest::keyClicks(field, "vries");
    window->RefreshEmployeeList();
    EXPECT_EQ(Names(), (std::vector<std::string>{"de Vries", "Vriesman"}));

    ASSERT_TRUE(window->GetEmployeeList().SelectRowWhere("Naam", CUnicodeString("Vriesman")));
    StoreFunctieKok();
    EXPECT_EQ(Names(), (std::vector<std::string>{"de Vries", "Vriesman"}));
    EXPECT_EQ(ColumnValues(*window, "Functie")[1], "Kok");
    EXPECT_EQ(field->text().toStdString(), "vries");
}

// The columns fit every employee, also those the search does not show: a change stored while
// the list shows only a few leaves the columns wide enough for all once the search is cleared.
TEST_F(SearchFieldTest, ColumnsFitEveryEmployeeAlsoAfterAStoreWhileSearching) {
    const auto widths = [this] {
        const QHeaderView* header = window->GetEmployeeList().GetControl()->header();
        std::vector<int> result;
        for (int c = 0; c < header->count(); ++c)
            result.push_back(header->sectionSize(c));
        return result;
    };
    QTest::keyClicks(field, "bak");
    ASSERT_EQ(Names(), std::vector<std::string>{"Bakker"});
    StoreFunctieKok();
    ASSERT_EQ(Names(), std::vector<std::string>{"Bakker"});
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_EQ(Names().size(), 4u);
    const std::vector<int> cleared = widths();
    window->RefreshEmployeeList();
    EXPECT_EQ(cleared, widths());
}

TEST_F(SearchFieldTest, ANewEmployeeTheSearchDoesNotFindClearsIt) {
    QTest::keyClicks(field, "vries");
    SetEmployeeEditorHook([](EmployeeEditorSession& session) {
        session.saved = true;
        session.savedEmployee = session.employee;
        session.savedEmployee.SetValue(0, "Naam", CUnicodeString("Mulder"));
        session.savedChildren = session.children;
    });
    window->OnNew();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(Names().size(), 5u);
    CRecordTable selected;
    ASSERT_TRUE(window->GetEmployeeList().GetSelectedRows(&selected));
    CUnicodeString naam;
    selected.GetValue(0, "Naam", &naam);
    EXPECT_EQ(naam.ToUtf8(), "Mulder");
}

} // namespace
} // namespace velmora
