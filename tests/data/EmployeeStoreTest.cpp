// The employee store on a real database: numbers, defaults, versions, children, deleting,
// the all-or-nothing rule of its three storing operations, and storing a received employee.
#include "DbTestSupport.h"

#include "support/SettingsFile.h"

#include <fstream>
#include <functional>

namespace velmora::test {
namespace {

// Adds two checks to the shared fixture, whose store, connection and main recordset the tests work
// on. The import tests further down derive from it to use the same checks.
class EmployeeStoreTest : public StoreFixture {
protected:
    // Every row of the main recordset equals the current-employee query run afresh.
    void ExpectMainReflectsTheDatabase() {
        CRecordTable kept, fresh;
        ASSERT_TRUE(main.ReadAll(&kept));
        // The query runs in a second recordset so that main is not refreshed by the check itself;
        // a row that the store forgot to requery would otherwise go unnoticed. Rows are compared
        // in sequence, so a wrong order fails as well as a wrong value.
        CDbRecordset again;
        again.SetConnection(connection.GetConnection());
        ASSERT_TRUE(again.Open(CurrentEmployeeQuery()));
        again.ReadAll(&fresh);
        EXPECT_EQ(Rows(kept), Rows(fresh));
    }

    // Takes the ID of one version, not the employee number, because children are stored per
    // version. The names come back in the order in which the store loads them.
    std::vector<std::string> ChildrenOf(long long versionId) {
        CRecordTable children;
        EXPECT_TRUE(store.LoadChildren(versionId, &children));
        std::vector<std::string> names;
        for (int r = 0; r < children.GetRowCount(); ++r)
            names.push_back(ValueOf(children, "Naam kind", r));
        return names;
    }
};

TEST_F(EmployeeStoreTest, TheNextNumberFollowsTheHighestCurrentOne) {
    // With no employees stored the numbering starts at 1.
    EXPECT_EQ(store.NextEmployeeNumber(), 1u);
    // The numbers are stored out of order on purpose. After 9 is deleted the last one stored is 5
    // but the highest is 7, so the answer 8 shows that the maximum counts and not the latest row.
    for (const char* number : {"3", "7", "5", "9"}) {
        CRecordTable employee = NewEmployee("Bakker");
        employee.SetValue(0, "ID_Aangever", CUnicodeString(number));
        ASSERT_EQ(store.StoreNewEmployee(&employee, nullptr), StoreOutcome::Ok);
    }
    EXPECT_EQ(store.NextEmployeeNumber(), 10u);
    ASSERT_EQ(store.DeleteEmployee(CUnicodeString("9")), StoreOutcome::Ok);
    EXPECT_EQ(store.NextEmployeeNumber(), 8u); // a deleted number is given out again
}

TEST_F(EmployeeStoreTest, TheListIsOrderedByNameWithoutRegardToCase) {
    // A plain byte comparison would put the capitals first: Aalbers, Bakker, Zwart, de Vries,
    // visser. The prefix "de" belongs to the name, so "de Vries" sorts under the d.
    for (const char* naam : {"visser", "Bakker", "de Vries", "Zwart", "Aalbers"})
        AddEmployee(naam);
    std::vector<std::string> names;
    for (int i = 0; i < main.GetRecordCount(); ++i) {
        CUnicodeString naam;
        Current(i).GetValue(0, "Naam", &naam);
        names.push_back(Utf8(naam));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Aalbers", "Bakker", "de Vries", "visser", "Zwart"}));
}

TEST_F(EmployeeStoreTest, ANewRowGetsTheDefaults) {
    // The number is "1" because the database is still empty. ID stays empty until the row is
    // stored, since it is only known then. "Soort werknemer" stays empty as well, although the
    // pages have an item to show for it.
    CRecordTable table = NewEmployee("Bakker");
    const std::pair<const char*, const char*> expected[] = {
        {"ID", ""},
        {"ID_Aangever", "1"},
        {"Historie", "Nee"},
        {"Nationaliteit", "Nederlandse"},
        {"Parttime Percentage", "100"},
        {"Contract", "Vast"},
        {"Pensioen", "Ja"},
        {"ANW-Hiaat", "Ja"},
        {"WAO-Gat", "Ja"},
        {"WAO-Excedent", "Ja"},
        {"Spaarloon", "Ja"},
        {"Premiespaarregeling", "Ja"},
        {"Levensloop", "Ja"},
        {"Ziektekosten", "Ja"},
        {"Ongevallen", "Ja"},
        {"ZW", "Ja"},
        {"WW", "Ja"},
        {"WAO", "Ja"},
        {"ZFW", "Ja"},
        {"Uren per week", "40"},
        {"Dagen per week", "5"},
        {"Soort werknemer", ""},
        {"Nieuwe medewerker", ""},
        {"Adres", ""},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(ValueOf(table, column), value) << column;
}

TEST_F(EmployeeStoreTest, TheDaysAndHoursComeFromTheSettingsAndOnlyExistingColumnsAreSet) {
    const std::string ini = db.Folder() + "/velmora.ini";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before SetFile reads it. One setting has a value and the other is present but
    // empty, to show that an empty setting counts as missing.
    std::ofstream(ini) << "[Defaults]\r\nUren per week=32\r\nDagen per week=\r\n";
    CSettingsFile settings;
    ASSERT_TRUE(settings.SetFile(ini.c_str()));
    CRecordTable table;
    // Only two of these columns have a default. "Extra" is unknown to the employee table and stays
    // empty, and defaults for absent columns such as "Historie" add no column. The hours become 32
    // from the file, while the days fall back to 5.
    table.SetColumns(CUnicodeStringArray{"Naam", "Uren per week", "Dagen per week", "Extra"});
    ASSERT_EQ(store.NewEmployeeRow(&table, settings), StoreOutcome::Ok);
    EXPECT_EQ(Rows(table),
              std::vector<std::string>{"Naam=|Uren per week=32|Dagen per week=5|Extra=|"});
    EXPECT_EQ(store.NewEmployeeRow(nullptr, settings), StoreOutcome::RowNotRead);
}

TEST_F(EmployeeStoreTest, ANewEmployeeGetsItsIdAndItsChildren) {
    CRecordTable employee = NewEmployee("de Vries");
    CRecordTable children = Children({"Anna", "Bram"});
    long long id = 0;
    ASSERT_EQ(store.StoreNewEmployee(&employee, &children, &id), StoreOutcome::Ok);
    EXPECT_GT(id, 0);
    // On success the store writes the new ID back into the caller's row, and into the ID_Aangever
    // of each child. In the children table that column refers to the version's ID, whereas in the
    // employee table it holds the employee number.
    EXPECT_EQ(ValueOf(employee, "ID"), std::to_string(id));
    EXPECT_EQ(ChildrenOf(id), (std::vector<std::string>{"Anna", "Bram"}));
    EXPECT_EQ(ValueOf(children, "ID_Aangever", 1), std::to_string(id));

    CRecordTable loaded;
    ASSERT_TRUE(store.LoadChildren(id, &loaded));
    // The two key columns are loaded but not among the shown ones, so anyone displaying children
    // should go by ShownColumns() and not by the five columns of the table.
    EXPECT_EQ(loaded.ShownColumns(),
              (CUnicodeStringArray{"Naam kind", "Geboortedatum", "Geslacht"}));
    CRecordTable none;
    // An ID without children is no failure: the load succeeds and gives the five columns with zero
    // rows.
    ASSERT_TRUE(store.LoadChildren(id + 100, &none));
    EXPECT_EQ(none.GetColumnCount(), 5);
    EXPECT_EQ(none.GetRowCount(), 0);
    EXPECT_EQ(main.GetRecordCount(), 1);
}

TEST_F(EmployeeStoreTest, AMutationIsANewVersionWithItsOwnChildren) {
    const long long firstId = AddEmployee("Jansen", {"Anna"});
    AddEmployee("Aarts");
    // Find makes the matching row the current one, which ReadCurrentRecord then copies. Without it
    // another row could be read, as "Aarts" sorts before "Jansen".
    ASSERT_TRUE(main.Find("Naam = 'Jansen'"));
    CRecordTable previous;
    ASSERT_TRUE(main.ReadCurrentRecord(&previous));
    // The copy still carries the old version's ID. The store must give it a new one and keep the
    // employee number, which is what ties the versions of one employee together.
    CRecordTable next(previous);
    next.SetValue(0, "Datum mutatie", CUnicodeString("01-03-2008"));
    next.SetValue(0, "Adres", CUnicodeString("Dorpsstraat 1"));
    CRecordTable nextChildren = Children({"Anna", "Bram"});

    ASSERT_EQ(store.StoreMutation(&previous, &next, &nextChildren), StoreOutcome::Ok)
        << Utf8(store.GetErrorText());
    const long long newId = std::stoll(ValueOf(next, "ID"));
    EXPECT_NE(newId, firstId);
    EXPECT_EQ(ValueOf(next, "ID_Aangever"), ValueOf(previous, "ID_Aangever"));
    // The new version gets its own copies of the children and the old version keeps the single
    // child it had, so history stays readable as it was.
    EXPECT_EQ(ChildrenOf(newId), (std::vector<std::string>{"Anna", "Bram"}));
    EXPECT_EQ(ChildrenOf(firstId), std::vector<std::string>{"Anna"});
    // Jansen was the first row in an empty database and so has ID 1. "Ja" in Historie marks a
    // version as superseded, and that is what keeps it out of the main list.
    EXPECT_EQ(Select(connection, "select Historie from Werknemer where ID = 1"),
              std::vector<std::string>{"Historie=Ja|"});

    // The list holds the new version in its place by name, and no other version of it.
    ASSERT_EQ(main.GetRecordCount(), 2);
    // Row 1, because Aarts comes first by name even though it was added later.
    EXPECT_EQ(ValueOf(Current(1), "ID"), std::to_string(newId));
    EXPECT_EQ(ValueOf(Current(1), "Adres"), "Dorpsstraat 1");
    ExpectMainReflectsTheDatabase();
}

TEST_F(EmployeeStoreTest, SavingNoChildrenRemovesThemAll) {
    const long long id = AddEmployee("Jansen", {"Anna", "Bram", "Carla"});
    CRecordTable none;
    // SaveChildren replaces the whole set, so an empty table means "no children" and not "nothing
    // to change". A null table is accepted as well and reports success.
    EXPECT_TRUE(store.SaveChildren(id, &none));
    EXPECT_TRUE(ChildrenOf(id).empty());
    EXPECT_TRUE(store.SaveChildren(id, nullptr));
}

TEST_F(EmployeeStoreTest, DeletingAnEmployeeTakesEveryVersionAndChild) {
    AddEmployee("Aarts", {"Xander"});
    AddEmployee("Jansen", {"Anna", "Bram"});
    for (int version = 0; version < 2; ++version) {
        // The row has to be looked up again on each pass, because the pass before made another
        // version the current one. A mutation based on a superseded version is refused.
        ASSERT_TRUE(main.Find("Naam = 'Jansen'"));
        CRecordTable previous;
        main.ReadCurrentRecord(&previous);
        CRecordTable next(previous);
        CRecordTable kids = Children({"Anna", "Bram"});
        ASSERT_EQ(store.StoreMutation(&previous, &next, &kids), StoreOutcome::Ok);
    }
    // Aarts has one version and Jansen three, the first plus two mutations, which makes 4 rows.
    // The children are 1 for Aarts and 2 for each of Jansen's versions: 1 + 3 * 2 = 7.
    EXPECT_EQ(Select(connection, "select ID from Werknemer").size(), 4u);
    EXPECT_EQ(Select(connection, "select ID from Kinderen").size(), 7u);

    int refreshed = 0;
    store.SetRefreshCallback([&] {
        ++refreshed;
        EXPECT_EQ(main.GetRecordCount(), 1); // requeried before the list refresh
    });
    // 2 is Jansen's employee number, as the second employee added. Spaces around the number are
    // accepted, unlike other stray text.
    ASSERT_EQ(store.DeleteEmployee(CUnicodeString(" 2 ")), StoreOutcome::Ok);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(Select(connection, "select Naam from Werknemer"),
              std::vector<std::string>{"Naam=Aarts|"});
    EXPECT_EQ(Select(connection, "select \"Naam kind\" from Kinderen"),
              std::vector<std::string>{"Naam kind=Xander|"});
    ExpectMainReflectsTheDatabase();
}

TEST_F(EmployeeStoreTest, DeletingAVersionTakesItsChildrenOnly) {
    const long long firstId = AddEmployee("Jansen", {"Anna", "Bram"});
    ASSERT_TRUE(main.Find("Naam = 'Jansen'"));
    CRecordTable previous;
    main.ReadCurrentRecord(&previous);
    CRecordTable next(previous);
    CRecordTable kids = Children({"Anna", "Bram", "Carla"});
    ASSERT_EQ(store.StoreMutation(&previous, &next, &kids), StoreOutcome::Ok);
    const long long currentId = std::stoll(ValueOf(next, "ID"));

    CDbRecordset versions;
    versions.SetConnection(connection.GetConnection());
    // The parameter is the employee number, shared by both versions, and not a version ID. The
    // result therefore holds the superseded version together with the current one.
    ASSERT_TRUE(versions.Open(EmployeeVersionsQuery(), {DbValue::Int(vt::I8, 1)}));
    ASSERT_EQ(versions.GetRecordCount(), 2);

    // Starts as true so that the false expected below can only come from the call itself.
    bool found = true;
    // A version the result does not hold is passed over.
    EXPECT_EQ(store.DeleteVersion(&versions, 999, &found), StoreOutcome::Ok);
    EXPECT_FALSE(found);
    EXPECT_EQ(versions.GetRecordCount(), 2);

    // Deleting the superseded version also removes its row from the recordset passed in, so the
    // caller can go on showing that recordset without opening it again.
    EXPECT_EQ(store.DeleteVersion(&versions, firstId, &found), StoreOutcome::Ok)
        << Utf8(store.GetErrorText());
    EXPECT_TRUE(found);
    EXPECT_EQ(versions.GetRecordCount(), 1);
    EXPECT_TRUE(ChildrenOf(firstId).empty());
    EXPECT_EQ(ChildrenOf(currentId), (std::vector<std::string>{"Anna", "Bram", "Carla"}));
    EXPECT_EQ(Select(connection, "select ID from Werknemer"),
              std::vector<std::string>{"ID=" + std::to_string(currentId) + "|"});
    ExpectMainReflectsTheDatabase();

    CDbRecordset closed;
    // Without an open recordset there is nothing to delete from, even though the ID exists. The
    // current version must still be in the list afterwards. The found argument may be left out.
    EXPECT_EQ(store.DeleteVersion(&closed, currentId), StoreOutcome::DeleteFailed);
    EXPECT_EQ(store.DeleteVersion(nullptr, currentId), StoreOutcome::DeleteFailed);
    EXPECT_EQ(main.GetRecordCount(), 1);
}

TEST_F(EmployeeStoreTest, AnEmployeeNumberThatIsNoNumberDeletesNothing) {
    AddEmployee("Aarts");
    // Aarts has number 1, so reading only the leading digits of "1 or 1=1", "1; delete from
    // Werknemer" or "1.5" would delete it. The whole text has to be a number, or the call fails
    // with an error text.
    for (const char* text : {"1 or 1=1", "", "abc", "1; delete from Werknemer", "1.5"}) {
        EXPECT_EQ(store.DeleteEmployee(CUnicodeString(text)), StoreOutcome::DeleteFailed) << text;
        EXPECT_FALSE(store.GetErrorText().IsEmpty());
    }
    EXPECT_EQ(Select(connection, "select ID from Werknemer").size(), 1u);
}

TEST_F(EmployeeStoreTest, APreviousVersionThatIsNotCurrentStoresNothing) {
    AddEmployee("Jansen");
    const std::vector<std::string> before = Snapshot(connection);
    CRecordTable previous = Current(0);
    // No stored version has ID 77, although the rest of the row is that of a real employee. The
    // store has to identify the previous version by its ID, not by its name or number.
    previous.SetValue(0, "ID", CUnicodeString("77"));
    CRecordTable next = Current(0);
    // Copies are needed because a successful mutation writes the new ID into next. After a refusal
    // both tables must still be what the caller passed in, so that the same data can be offered
    // again.
    const CRecordTable nextBefore(next), previousBefore(previous);
    CRecordTable kids = Children({"Anna"});
    EXPECT_EQ(store.StoreMutation(&previous, &next, &kids), StoreOutcome::PreviousNotFound);
    EXPECT_EQ(Snapshot(connection), before);
    EXPECT_EQ(Rows(next), Rows(nextBefore));
    EXPECT_EQ(Rows(previous), Rows(previousBefore));
    ExpectMainReflectsTheDatabase();
}

TEST_F(EmployeeStoreTest, ChildrenThatCannotBeReadAreReported) {
    const long long id = AddEmployee("Jansen", {"Anna"});
    // With the connection closed, loading and saving both have to return false instead of giving
    // an empty list, which a caller would take for an employee without children.
    connection.Close();
    CRecordTable children;
    EXPECT_FALSE(store.LoadChildren(id, &children));
    EXPECT_FALSE(store.GetErrorText().IsEmpty());
    CRecordTable kids = Children({"Bram"});
    EXPECT_FALSE(store.SaveChildren(id, &kids));
}

// Each storing operation, failing at each of its steps in turn, leaves the database, the
// caller's tables and the main recordset exactly as they were.
// SaveChildren on its own (outside a transaction of the caller's) takes its own: a failure
// after the old children were deleted or after some new ones were added leaves them as they
// were.
TEST_F(EmployeeStoreTest, SavingChildrenOnItsOwnThatFailsPartWayChangesNothing) {
    const long long id = AddEmployee("Aarts", {"Xander", "Yara"});
    const std::vector<std::string> before = Snapshot(connection);
    // Open-ended because the number of steps is not known beforehand. Each round makes one later
    // step fail, until the chosen step lies beyond the end of the operation.
    for (int step = 1;; ++step) {
        CRecordTable kids = Children({"Anna", "Bram", "Carla"});
        store.SetFailureStep(step);
        const bool saved = store.SaveChildren(id, &kids);
        store.SetFailureStep(0);
        // Fewer steps taken than the chosen one means the failure was never reached, so this round
        // must have succeeded. The count is that of the last operation and survives switching the
        // failure off.
        if (store.StepsTaken() < step) {
            EXPECT_TRUE(saved);
            EXPECT_GT(step, 3) << "the deletes and the adds were all failed once";
            break;
        }
        EXPECT_FALSE(saved) << "step " << step;
        EXPECT_EQ(Snapshot(connection), before) << "failed at step " << step;
        // A failed save must also close its own transaction; one left open would swallow the
        // changes of later rounds.
        EXPECT_EQ(connection.GetTransactionDepth(), 0);
    }
}

TEST_F(EmployeeStoreTest, AFailureAtAnyStepLeavesEverythingAsItWas) {
    AddEmployee("Aarts", {"Xander"});
    AddEmployee("Jansen", {"Anna", "Bram"});
    {
        // Sets up a superseded version for the delete cases. Aarts has ID 1 and Jansen's first
        // version ID 2, and this mutation adds ID 3.
        ASSERT_TRUE(main.Find("Naam = 'Jansen'"));
        CRecordTable previous, next;
        main.ReadCurrentRecord(&previous);
        next = previous;
        CRecordTable kids = Children({"Anna"});
        ASSERT_EQ(store.StoreMutation(&previous, &next, &kids), StoreOutcome::Ok);
    }

    CDbRecordset versions; // every version of Jansen, for DeleteVersion
    // One storing operation with what it needs: prepare fills the three tables afresh and run
    // performs the operation on them. Both use the same slots for each case, and an operation that
    // needs no table ignores them.
    struct Case {
        const char* name;
        std::function<StoreOutcome(CRecordTable&, CRecordTable&, CRecordTable&)> run;
        std::function<void(CRecordTable&, CRecordTable&, CRecordTable&)> prepare;
        std::vector<StoreOutcome> last; // outcomes of the last steps; before them `otherwise`
        StoreOutcome otherwise;
    };
    // The order of the cases matters, because each ends with a run that is kept. Zomer is added,
    // Jansen gets another version, then version 2 is deleted, and last Jansen as a whole.
    // DeleteEmployee placed earlier would leave the other cases no Jansen to work on.
    const std::vector<Case> cases = {
        {"StoreNewEmployee",
         [&](CRecordTable& employee, CRecordTable&, CRecordTable& kids) {
             return store.StoreNewEmployee(&employee, &kids);
         },
         [&](CRecordTable& employee, CRecordTable&, CRecordTable& kids) {
             employee = NewEmployee("Zomer");
             kids = Children({"Carla", "Dirk"});
         },
         {},
         StoreOutcome::AppendFailed},
        {"StoreMutation",
         [&](CRecordTable& previous, CRecordTable& next, CRecordTable& kids) {
             return store.StoreMutation(&previous, &next, &kids);
         },
         [&](CRecordTable& previous, CRecordTable& next, CRecordTable& kids) {
             // Reads the current version at each attempt, so the case does not depend on a fixed
             // ID.
             main.Find("Naam = 'Jansen'");
             main.ReadCurrentRecord(&previous);
             next = previous;
             next.SetValue(0, "Adres", CUnicodeString("Kerkstraat 9"));
             kids = Children({"Anna", "Bram"});
         },
         {StoreOutcome::PreviousNotFound, StoreOutcome::UpdateFailed, StoreOutcome::UpdateFailed},
         StoreOutcome::AppendFailed},
        // Jansen's first version (ID 2), superseded, with its two children.
        {"DeleteVersion",
         [&](CRecordTable&, CRecordTable&, CRecordTable&) {
             // This 2 is a version ID, while the 2 given to the query in prepare is Jansen's
             // employee number. They are equal only because Jansen was the second employee added.
             return store.DeleteVersion(&versions, 2);
         },
         [&](CRecordTable&, CRecordTable&, CRecordTable&) {
             versions.SetConnection(connection.GetConnection());
             versions.Open(EmployeeVersionsQuery(), {DbValue::Int(vt::I8, 2)});
         },
         {},
         StoreOutcome::DeleteFailed},
        {"DeleteEmployee",
         [&](CRecordTable&, CRecordTable&, CRecordTable&) {
             return store.DeleteEmployee(CUnicodeString("2"));
         },
         [&](CRecordTable&, CRecordTable&, CRecordTable&) {},
         {},
         StoreOutcome::DeleteFailed},
    };

    for (const Case& c : cases) {
        // Count the steps inside a transaction that is then rolled back.
        CRecordTable a, b, kids;
        c.prepare(a, b, kids);
        // The outer transaction lets the operation run to its end and still be undone, so the
        // steps are counted on the same data that the failing runs will meet.
        ASSERT_TRUE(connection.BeginTransaction());
        ASSERT_EQ(c.run(a, b, kids), StoreOutcome::Ok) << c.name;
        const int steps = store.StepsTaken();
        ASSERT_TRUE(connection.RollbackTransaction());
        // Guards the loop below: with a count of 0 it would run no rounds and the case would pass
        // without testing anything.
        ASSERT_GE(steps, 3) << c.name;

        for (int k = 1; k <= steps; ++k) {
            // Prepared again for each step, because the counting run succeeded and may have
            // written new IDs into the tables.
            c.prepare(a, b, kids);
            const std::vector<std::string> before = Snapshot(connection);
            const CRecordTable aBefore(a), bBefore(b), kidsBefore(kids);
            store.SetFailureStep(k);
            const StoreOutcome outcome = c.run(a, b, kids);
            store.SetFailureStep(0);
            const int fromEnd = steps - k; // 0 for the last step
            // The list is matched from the end. For StoreMutation with, say, 8 steps, step 8 gives
            // fromEnd 0 and index 2, UpdateFailed; step 6 gives index 0, PreviousNotFound; step 5
            // lies before the list and gives AppendFailed. So the new version and its children are
            // added first, and the old version is found and updated after that.
            const StoreOutcome expected =
                fromEnd < static_cast<int>(c.last.size())
                    ? c.last[c.last.size() - 1 - static_cast<std::size_t>(fromEnd)]
                    : c.otherwise;
            EXPECT_EQ(outcome, expected) << c.name << " failing at step " << k;
            EXPECT_FALSE(store.GetErrorText().IsEmpty()) << c.name << " step " << k;
            EXPECT_EQ(Snapshot(connection), before) << c.name << " failing at step " << k;
            EXPECT_EQ(Rows(a), Rows(aBefore)) << c.name << " step " << k;
            EXPECT_EQ(Rows(b), Rows(bBefore)) << c.name << " step " << k;
            EXPECT_EQ(Rows(kids), Rows(kidsBefore)) << c.name << " step " << k;
            ExpectMainReflectsTheDatabase();
        }
        // After all the failures the same operation must still work, which shows that no failed
        // attempt left the store or the connection in a bad state. This run is not rolled back.
        c.prepare(a, b, kids);
        EXPECT_EQ(c.run(a, b, kids), StoreOutcome::Ok) << c.name;
        ExpectMainReflectsTheDatabase();
    }
    // The query compares Historie with False, while a recordset gives the same value as "Nee".
    // Zomer remains from the first case, and Jansen was removed by the last one.
    EXPECT_EQ(Select(connection, "select Naam from Werknemer where Historie = False order by Naam"),
              (std::vector<std::string>{"Naam=Aarts|", "Naam=Zomer|"}));
}

// Storing a received employee: as a new employee (numbered one above the highest stored
// number, whatever the file carried) or as the new current version of a stored one.
class ImportStoreTest : public EmployeeStoreTest {
protected:
    // A received employee as the reader gives it: the sender's own ID and number, which
    // must never be stored.
    CRecordTable Received(const char* naam, const char* senderNumber = "7") {
        CRecordTable table = NewEmployee(naam, "Piet");
        // These three values each have to be replaced on storing: the sender's ID, the sender's
        // number, and a Historie of "Ja" that would hide the new employee from the current list.
        // The address is an ordinary value and has to arrive unchanged.
        table.SetValue(0, "ID", CUnicodeString("913"));
        table.SetValue(0, "ID_Aangever", CUnicodeString(senderNumber));
        table.SetValue(0, "Historie", CUnicodeString("Ja"));
        table.SetValue(0, "Adres", CUnicodeString("Kade 4"));
        return table;
    }
};

TEST_F(ImportStoreTest, ANewEmployeeGetsTheNumberAfterTheHighestStoredOne) {
    // The highest number is stored first, so the expected 42 is one above the maximum and not one
    // above the last number stored, which would give 4.
    AddNumbered("Aarts", "41");
    AddNumbered("Bakker", "3");
    CRecordTable imported = Received("Visser", "41"); // the file's number is ignored
    CRecordTable children = Children({"Anna", "Bram"});
    long long newId = 0;
    ASSERT_EQ(store.StoreImportedEmployee(&imported, &children, &newId), ImportStoreOutcome::Ok)
        << Utf8(store.GetErrorText());
    // The ID comes from the database; the 913 in the received row must not be used.
    EXPECT_NE(newId, 913);
    EXPECT_EQ(Select(connection, ("select ID_Aangever, Historie, Adres from Werknemer where ID = " +
                                  std::to_string(newId))
                                     .c_str()),
              std::vector<std::string>{"ID_Aangever=42|Historie=Nee|Adres=Kade 4|"});
    EXPECT_EQ(ChildrenOf(newId), (std::vector<std::string>{"Anna", "Bram"}));
    EXPECT_EQ(main.GetRecordCount(), 3);
}

TEST_F(ImportStoreTest, WithoutTheHighestNumberNothingIsStored) {
    AddNumbered("Aarts", "41");
    CRecordTable imported = Received("Visser");
    // The number is needed before anything is written, so when it is missing neither the database
    // nor the received row may show a trace of the attempt.
    const CRecordTable importedBefore(imported);
    const std::vector<std::string> before = Snapshot(connection);
    main.Close(); // the highest number cannot be asked for
    CRecordTable children = Children({});
    EXPECT_EQ(store.StoreImportedEmployee(&imported, &children),
              ImportStoreOutcome::NumberNotFound);
    EXPECT_EQ(Snapshot(connection), before);
    EXPECT_EQ(Rows(imported), Rows(importedBefore));
}

TEST_F(ImportStoreTest, AMutationBecomesTheCurrentVersionAndThePreviousOneHistory) {
    const long long previousId = AddNumbered("Jansen", "12", {"Anna"});
    // 13 is now the highest number. The mutation has to keep 12, and take neither the next free
    // number, 14, nor the sender's 99.
    AddNumbered("Aarts", "13");
    CRecordTable imported = Received("Jansen", "99");
    CRecordTable children = Children({"Anna", "Bram"});
    long long newId = 0;
    ASSERT_EQ(store.StoreImportedMutation(previousId, 12, &imported, &children, &newId),
              ImportStoreOutcome::Ok)
        << Utf8(store.GetErrorText());
    // Ordered by ID, the rows show the old version as history, Aarts untouched, and the import as
    // the new current version under the old number.
    EXPECT_EQ(
        Select(connection, "select ID_Aangever, Historie from Werknemer order by ID"),
        (std::vector<std::string>{"ID_Aangever=12|Historie=Ja|", "ID_Aangever=13|Historie=Nee|",
                                  "ID_Aangever=12|Historie=Nee|"}));
    EXPECT_EQ(ValueOf(imported, "ID"), std::to_string(newId));
    EXPECT_EQ(ChildrenOf(newId), (std::vector<std::string>{"Anna", "Bram"}));
    // The old version keeps its own child and takes nothing over from the received ones.
    EXPECT_EQ(ChildrenOf(previousId), std::vector<std::string>{"Anna"});
    // One current version per number: the list holds the import, not the old row.
    ASSERT_EQ(main.GetRecordCount(), 2);
    EXPECT_FALSE(main.Find(("ID = " + std::to_string(previousId)).c_str()));
}

TEST_F(ImportStoreTest, AMutationOfAVersionThatIsNoLongerCurrentIsRefused) {
    const long long previousId = AddNumbered("Jansen", "12");
    // The first import succeeds and turns previousId into history. The second names the same
    // previous version, as would happen when a user chose it before the list changed, and has to
    // be refused, or number 12 would get two current versions.
    CRecordTable first = Received("Jansen");
    CRecordTable none = Children({});
    ASSERT_EQ(store.StoreImportedMutation(previousId, 12, &first, &none), ImportStoreOutcome::Ok);
    const std::vector<std::string> before = Snapshot(connection);
    CRecordTable again = Received("Jansen");
    EXPECT_EQ(store.StoreImportedMutation(previousId, 12, &again, &none),
              ImportStoreOutcome::PreviousNotFound);
    EXPECT_EQ(Snapshot(connection), before);
}

// A failure at any database step of either way of storing leaves the database, the main
// recordset and the caller's tables exactly as they were.
TEST_F(ImportStoreTest, AFailureAtAnyStepLeavesTheDatabaseAsItWas) {
    const long long storedId = AddNumbered("Jansen", "12", {"Anna"});
    AddNumbered("Aarts", "41");
    struct Case {
        const char* name;
        std::function<ImportStoreOutcome(CRecordTable&, CRecordTable&)> run;
    };
    // Unlike the employee store test above, no run is kept here: each success is rolled back and
    // the other runs fail. Both cases therefore start from the same two employees, and storedId
    // stays the current version of Jansen.
    const std::vector<Case> cases = {
        {"new employee",
         [&](CRecordTable& imported, CRecordTable& kids) {
             return store.StoreImportedEmployee(&imported, &kids);
         }},
        {"mutation",
         [&](CRecordTable& imported, CRecordTable& kids) {
             return store.StoreImportedMutation(storedId, 12, &imported, &kids);
         }},
    };
    for (const Case& c : cases) {
        CRecordTable imported = Received("Jansen"), kids = Children({"Bram", "Carla"});
        ASSERT_TRUE(connection.BeginTransaction());
        ASSERT_EQ(c.run(imported, kids), ImportStoreOutcome::Ok) << c.name;
        const int steps = store.StepsTaken();
        ASSERT_TRUE(connection.RollbackTransaction());
        // The successful run refreshed main inside the transaction, so after the rollback it would
        // still show a row that no longer exists. Requerying brings it back to the two stored
        // employees that the loop counts on.
        main.Requery();
        ASSERT_GE(steps, 4) << c.name;
        for (int k = 1; k <= steps; ++k) {
            // Built anew for each step because the counting run filled in IDs. Only then are the
            // copies taken, so they hold exactly what the failing call receives.
            imported = Received("Jansen");
            kids = Children({"Bram", "Carla"});
            const CRecordTable importedBefore(imported), kidsBefore(kids);
            const std::vector<std::string> before = Snapshot(connection);
            store.SetFailureStep(k);
            const ImportStoreOutcome outcome = c.run(imported, kids);
            store.SetFailureStep(0);
            // Any outcome but Ok will do here, as the failing step decides which one is given;
            // what counts is that the failure is reported and leaves nothing behind.
            EXPECT_NE(outcome, ImportStoreOutcome::Ok) << c.name << " failing at step " << k;
            EXPECT_FALSE(store.GetErrorText().IsEmpty()) << c.name << " step " << k;
            EXPECT_EQ(Snapshot(connection), before) << c.name << " failing at step " << k;
            EXPECT_EQ(Rows(imported), Rows(importedBefore)) << c.name << " step " << k;
            EXPECT_EQ(Rows(kids), Rows(kidsBefore)) << c.name << " step " << k;
            // Still Jansen and Aarts: a failed import may not add a row to the list, nor drop the
            // version it was meant to replace.
            EXPECT_EQ(main.GetRecordCount(), 2) << c.name << " step " << k;
        }
    }
}

} // namespace
} // namespace velmora::test
