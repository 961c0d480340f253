// The recordset on real database files: positions, reading, Find, writes, and a result that
// stays as if the statement had run again after every change.
#include "DbTestSupport.h"

#include "data/DatabaseMessages.h"
#include "platform/sqlcipher/SqlCipher.h"

#include <random>

namespace velmora::test {
namespace {

// Gives each test its own keyed database file with one extra table, and a connection that is
// already open on it. The helpers open recordsets on that connection, append employee rows and
// turn results into texts that can be compared.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A table with declared types the value conversions cannot write.
        SqlDatabase raw;
        ASSERT_EQ(raw.Open(db.Path(), false), SqlStatus::Ok);
        // SQLCipher takes a key written as x'...' with 64 hex digits as the raw key instead of
        // deriving one from a passphrase. It has to match the key the file was made with, or the
        // statements below fail.
        ASSERT_EQ(raw.SetKey(std::string("x'") + kTestKey + "'"), SqlStatus::Ok);
        ASSERT_EQ(raw.Execute("CREATE TABLE Bedragen (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "Naam VARCHAR(20), Bedrag CURRENCY, Moment DATETIME, Data BLOB)"),
                  SqlStatus::Ok);
        // One record with just a name: the other columns are NULL. The write tests need a current
        // record to work on.
        ASSERT_EQ(raw.Execute("INSERT INTO Bedragen (Naam) VALUES ('eerste')"), SqlStatus::Ok);
        // The raw handle has to let go first, since the connection takes the file for exclusive
        // use.
        raw.Close();
        ASSERT_TRUE(connection.Open(db.ConnectionString())) << Utf8(connection.GetErrorText());
    }

    // Reports a failure together with the statement and the error text, and also returns the
    // outcome, so that a caller can stop on it with ASSERT_TRUE.
    bool Open(CDbRecordset& recordset, const char* sql, std::vector<DbValue> parameters = {}) {
        recordset.SetConnection(connection.GetConnection());
        const bool ok = recordset.Open(CUnicodeString(sql), std::move(parameters));
        EXPECT_TRUE(ok) << sql << ": " << Utf8(recordset.GetErrorText());
        return ok;
    }

    // Appends a version with the given values (plus a number, which the table requires).
    void AddVersion(std::vector<std::pair<const char*, const char*>> values) {
        // The row goes in through a recordset of its own. A recordset that a test already has open
        // does not see it until Requery. A failed ASSERT in here leaves this helper, not the test
        // that called it.
        CDbRecordset all;
        ASSERT_TRUE(Open(all, "select * from Werknemer"));
        CRecordTable row;
        // Names and cells grow side by side, starting with the required number, so that each value
        // stands under its own column.
        CUnicodeStringArray columns{"ID_Aangever"}, cells{"1"};
        for (const auto& [column, value] : values) {
            columns.Add(column);
            cells.Add(CUnicodeString::FromUtf8(value));
        }
        row.SetColumns(&columns);
        row.AddRow(&cells);
        ASSERT_TRUE(all.AddRecord(&row)) << Utf8(all.GetErrorText());
    }

    // The rows of `sql` in the order SQLite itself sorts them, ties by ID: a statement with
    // a LIMIT is read-only, and runs as written.
    std::vector<std::string> SortedBySqlite(const std::string& sql) {
        // "... order by Naam" becomes "... order by Naam, ID limit -1", and a statement without an
        // order gets " order by ID limit -1". A negative limit means no limit in SQLite, so no row
        // is lost. The search for "order by" minds case, so statements passed in must write it in
        // small letters.
        const std::string ordered =
            sql + (sql.find("order by") == std::string::npos ? " order by ID" : ", ID") +
            " limit -1";
        CDbRecordset sorted;
        CRecordTable rows;
        EXPECT_TRUE(Open(sorted, ordered.c_str()) && sorted.ReadAll(&rows));
        return Rows(rows);
    }

    // Reads a single record into a fresh table and picks the value by column name. ReadRecordAt
    // also returns true for a position outside the result, so the expectation does not catch a
    // wrong position.
    std::string Value(CDbRecordset& recordset, int position, const char* column) {
        CRecordTable row;
        EXPECT_TRUE(recordset.ReadRecordAt(position, &row));
        CUnicodeString value;
        row.GetValue(0, column, &value);
        return Utf8(value);
    }

    // Declared before the connection, and so destroyed after it: the file is closed before its
    // folder object goes.
    DatabaseFolder db;
    CDbConnection connection;
};

TEST_F(RecordsetTest, OpenWithoutConnectionFailsAndKeepsTheErrorText) {
    CDbRecordset recordset;
    EXPECT_FALSE(recordset.Open(CUnicodeString("select * from Werknemer")));
    // Without a connection the refusal shows in the return value alone, and the error text stays
    // empty.
    EXPECT_TRUE(recordset.GetErrorText().IsEmpty());
    recordset.SetConnection(connection.GetConnection());
    EXPECT_FALSE(recordset.Open(CUnicodeString("")));
    // On a recordset that was never opened, Close and Requery have nothing to do and count as
    // success.
    EXPECT_TRUE(recordset.Close());
    EXPECT_TRUE(recordset.Requery());
}

TEST_F(RecordsetTest, AnEmptyResultHasColumnsAndNoRows) {
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select * from Werknemer"));
    EXPECT_EQ(recordset.GetRecordCount(), 0);
    CRecordTable table;
    ASSERT_TRUE(recordset.ReadAll(&table));
    EXPECT_EQ(table.GetColumnCount(), static_cast<int>(WerknemerColumns().size()));
    EXPECT_EQ(table.GetRowCount(), 0);

    // Reading a record that does not exist returns true and leaves the table as it was. A caller
    // therefore cannot tell from the result whether a record arrived; only a null table gives
    // false.
    CRecordTable untouched;
    untouched.SetColumns(CUnicodeStringArray{"keep"});
    untouched.AddRow(CUnicodeStringArray{"me"});
    EXPECT_TRUE(recordset.ReadCurrentRecord(&untouched));
    EXPECT_TRUE(recordset.ReadRecordAt(0, &untouched));
    EXPECT_EQ(Rows(untouched), std::vector<std::string>{"keep=me|"});
    EXPECT_FALSE(recordset.ReadAll(nullptr));
    EXPECT_FALSE(recordset.ReadCurrentRecord(nullptr));
}

TEST_F(RecordsetTest, PositionsOutsideTheResultMoveNowhere) {
    for (const char* naam : {"Bakker", "Jansen", "de Vries"})
        AddVersion({{"Naam", naam}});
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select * from Werknemer order by Naam"));
    EXPECT_EQ(recordset.GetPosition(), 0);
    EXPECT_EQ(recordset.GetRecordCount(), 3);
    EXPECT_EQ(recordset.GetPosition(), -1); // the count leaves the position past the end
    // With three records the valid positions are 0 to 2, so 3 is the first one past the end.
    for (int position : {-1, 3, 100})
        EXPECT_FALSE(recordset.MoveTo(position)) << position;
    // The position was -1 after the count and the refused moves, and a valid move still works from
    // there.
    EXPECT_TRUE(recordset.MoveTo(2));

    CRecordTable row;
    row.SetColumns(CUnicodeStringArray{"keep"});
    row.AddRow(CUnicodeStringArray{"me"});
    // Unlike MoveTo, ReadRecordAt returns true for a position outside the result, and the row
    // passed in keeps its old contents.
    EXPECT_TRUE(recordset.ReadRecordAt(3, &row));
    EXPECT_TRUE(recordset.ReadRecordAt(-1, &row));
    EXPECT_EQ(Rows(row), std::vector<std::string>{"keep=me|"});
    // Texts sort without regard to case: "de Vries" stands among the D's.
    EXPECT_EQ(Value(recordset, 0, "Naam"), "Bakker");
    EXPECT_EQ(Value(recordset, 1, "Naam"), "de Vries");
    EXPECT_EQ(Value(recordset, 2, "Naam"), "Jansen");
}

TEST_F(RecordsetTest, ValuesArriveAsTheirTexts) {
    // Trailing blanks, yes/no words in other spellings and a character outside Windows-1252 show
    // what writing and reading do to a text: the blanks go, "ja" comes back as "Ja", and the omega
    // becomes a question mark. The euro sign and the ë exist in that code page and survive.
    AddVersion({{"Naam", "Smit   "},
                {"Historie", "ja"},
                {"Pensioen", "Nee"},
                {"Opmerkingen", "€ en ë blijven, Ω niet"}});
    CDbRecordset recordset;
    // Functie was not given a value and stands for a NULL, which reads as an empty text. The alias
    // ends in blanks on purpose, for the check on names below.
    ASSERT_TRUE(Open(recordset, "select ID, ID_Aangever, Naam, Historie, Pensioen, Opmerkingen, "
                                "Functie, Naam as [Achternaam  ] from Werknemer"));
    CRecordTable row;
    ASSERT_TRUE(recordset.ReadCurrentRecord(&row));
    EXPECT_EQ(Rows(row), std::vector<std::string>{
                             "ID=1|ID_Aangever=1|Naam=Smit|Historie=Ja|Pensioen=Nee|"
                             "Opmerkingen=€ en ë blijven, ? niet|Functie=|Achternaam=Smit|"});
    // Field names keep their trailing blanks; the row's columns do not.
    CUnicodeStringArray names;
    recordset.GetFieldNames(&names);
    EXPECT_EQ(Utf8(*names.ElementAt(7)), "Achternaam  ");
}

// Every kind of stored value side by side in one row, so that each one's place in the row is
// told apart from its neighbours': integers beyond 32 bits, reals, booleans, blobs, NULLs and
// empty texts read, compare, find and sort by value.
TEST_F(RecordsetTest, EveryKindOfValueIsKeptAsStored) {
    connection.Close(); // the file is in exclusive use while connected
    SqlDatabase raw;
    ASSERT_EQ(raw.Open(db.Path(), false), SqlStatus::Ok);
    ASSERT_EQ(raw.SetKey(std::string("x'") + kTestKey + "'"), SqlStatus::Ok);
    ASSERT_EQ(raw.Execute("CREATE TABLE Waarden (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "Groot INTEGER, Klein INTEGER, Reeel REAL, Tekst VARCHAR(20), "
                          "Ja BOOLEAN, Data BLOB)"),
              SqlStatus::Ok);
    // 5000000000 and -9000000000 do not fit in 32 bits, while 2147483647 is the largest signed
    // 32-bit value. The second row is NULL throughout except for its ID, and the third has an
    // empty text and an empty blob, which must be told apart from NULL.
    ASSERT_EQ(raw.Execute("INSERT INTO Waarden (Groot, Klein, Reeel, Tekst, Ja, Data) VALUES "
                          "(5000000000, -7, 2.5, 'één', 1, x'0041ff'), "
                          "(NULL, NULL, NULL, NULL, NULL, NULL), "
                          "(-9000000000, 2147483647, -0.125, '', 0, x'')"),
              SqlStatus::Ok);
    raw.Close();
    ASSERT_TRUE(connection.Open(db.ConnectionString())) << Utf8(connection.GetErrorText());
    CDbRecordset recordset;
    // NULL sorts first, then -9000000000, then 5000000000, so the IDs come as 2, 3, 1. The
    // positions in the Find cases below count in this order.
    ASSERT_TRUE(Open(recordset, "select * from Waarden order by Groot"));
    CUnicodeStringArray columns;
    std::vector<CUnicodeStringArray> rows;
    ASSERT_TRUE(recordset.ReadRecords(&columns, &rows));
    // Rows shared where the recordset keeps them read as the same texts, value by value.
    std::vector<CRecordRow> shared;
    ASSERT_TRUE(recordset.ReadRecords(&columns, &shared));
    ASSERT_EQ(shared.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(shared[r].ToArray(), rows[r]) << "row " << r;
        for (int c = 0; c < columns.GetCount(); ++c)
            EXPECT_TRUE(shared[r].IsAt(c, rows[r].GetAt(c))) << "row " << r << ", column " << c;
    }
    CRecordTable all;
    all.SetColumns(columns);
    // The cells are moved into the table, so the rows must not be read after this loop. The
    // comparison with the shared rows had to come first.
    for (CUnicodeStringArray& row : rows)
        all.AddRow(std::move(row));
    // Reals are written with six decimals and an exponent: -0.125 becomes -1.250000e-01. A blob
    // shows a fixed text instead of its bytes, even when it has no bytes, and only the NULL blob
    // reads as empty.
    EXPECT_EQ(Rows(all), (std::vector<std::string>{
                             "ID=2|Groot=|Klein=|Reeel=|Tekst=|Ja=|Data=|",
                             "ID=3|Groot=-9000000000|Klein=2147483647|Reeel=-1.250000e-01|Tekst=|"
                             "Ja=Nee|Data=Array of VT_UI1|",
                             "ID=1|Groot=5000000000|Klein=-7|Reeel=2.500000e+00|Tekst=één|Ja=Ja|"
                             "Data=Array of VT_UI1|",
                         }));

    struct Case {
        const char* criteria;
        int position; // -1: no match
    };
    // "Groot < 0" gives 1 and not 0, because the NULL in the first row satisfies no comparison.
    // 'ÉÉN' does not find "één": ignoring case does not reach the accented letters.
    const Case cases[] = {
        {"Groot = 5000000000", 2}, {"Groot < 0", 1},     {"Klein = 2147483647", 1},
        {"Klein = -7", 2},         {"Reeel = 2.5", 2},   {"Reeel < 0", 1},
        {"Tekst = 'ÉÉN'", -1},     {"Tekst = 'één'", 2}, {"Ja = 1", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recordset.Find(CUnicodeString::FromUtf8(c.criteria)), c.position >= 0)
            << c.criteria;
        // A search without a match does not keep the earlier position but leaves -1.
        EXPECT_EQ(recordset.GetPosition(), c.position) << c.criteria;
    }
    unsigned largest = 0;
    ASSERT_TRUE(recordset.GetMaxValue("Klein", &largest));
    EXPECT_EQ(largest, 2147483647u);

    // A changed row is put in its place among the kept ones by its new value.
    CDbRecordset bySmall;
    ASSERT_TRUE(Open(bySmall, "select * from Waarden order by Klein"));
    ASSERT_TRUE(bySmall.Find("ID = 3"));
    CRecordTable change;
    change.SetColumns(CUnicodeStringArray{"Klein"});
    change.AddRow(CUnicodeStringArray{"-8"});
    ASSERT_TRUE(bySmall.UpdateRecord(&change)) << Utf8(bySmall.GetErrorText());
    // Ordered by Klein the rows stood as NULL (ID 2), -7 (ID 1), 2147483647 (ID 3). Changing ID 3
    // to -8 moves it from the last place to the middle, and the other values of the moved and the
    // passed row must come along unharmed.
    const char* expected[][3] = {{"2", "", ""}, {"3", "-8", ""}, {"1", "-7", "één"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Value(bySmall, i, "ID"), expected[i][0]) << i;
        EXPECT_EQ(Value(bySmall, i, "Klein"), expected[i][1]) << i;
        EXPECT_EQ(Value(bySmall, i, "Tekst"), expected[i][2]) << i;
    }
}

TEST_F(RecordsetTest, ReadingEveryRecordAtOnceGivesWhatReadingThemOneByOneGives) {
    AddVersion({{"Naam", "Smit   "}, {"Historie", "ja"}, {"Opmerkingen", "€ en ë, Ω niet"}});
    AddVersion({{"Naam", "Bakker"}, {"Datum mutatie", "01-02-2007"}});
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select ID, Naam as [Achternaam  ], Historie, Opmerkingen, "
                                "[Datum mutatie] from Werknemer order by Naam"));
    CUnicodeStringArray columns;
    std::vector<CUnicodeStringArray> rows;
    ASSERT_TRUE(recordset.ReadRecords(&columns, &rows));
    // Reading the whole result leaves the position past the end, as counting does.
    EXPECT_EQ(recordset.GetPosition(), -1);
    // Asserted so that the indexes 0 and 1 used below exist. By name Bakker comes first, so Smit
    // is rows[1].
    ASSERT_EQ(rows.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        CRecordTable one;
        ASSERT_TRUE(recordset.ReadRecordAt(i, &one));
        EXPECT_EQ(one.Columns(), columns);
        EXPECT_EQ(*one.RowAt(0), rows[static_cast<std::size_t>(i)]) << "record " << i;
    }
    // Unlike GetFieldNames, ReadRecords removes the trailing blanks from the column names.
    EXPECT_EQ(Utf8(*columns.ElementAt(1)), "Achternaam");
    EXPECT_EQ(Utf8(*rows[1].ElementAt(1)), "Smit");

    CDbRecordset closed;
    // A recordset that was never opened gives an empty list and true. The rows of the earlier call
    // are cleared, so nothing old is left to be taken for a result.
    EXPECT_TRUE(closed.ReadRecords(&columns, &rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(closed.ReadRecords(nullptr, &rows));
}

// A list holds the recordset's rows instead of copies: they read as the texts of a record
// table, and a row that the recordset lets go of (changed, requeried, closed) stays as it was
// for its holder.
TEST_F(RecordsetTest, SharedRowsReadAsRecordsAndOutliveTheirResult) {
    AddVersion({{"Naam", "Smit   "}, {"Opmerkingen", "€ en ë, Ω niet"}});
    AddVersion({{"Naam", "Bakker"}, {"Datum mutatie", "01-02-2007"}});
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select ID, Naam, Opmerkingen, [Datum mutatie] from Werknemer "
                                "order by Naam"));
    CUnicodeStringArray columns;
    std::vector<CRecordRow> rows;
    ASSERT_TRUE(recordset.ReadRecords(&columns, &rows));
    ASSERT_EQ(rows.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        CRecordTable one;
        ASSERT_TRUE(recordset.ReadRecordAt(i, &one));
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].ToArray(), *one.RowAt(0)) << "record " << i;
        // Checked after ToArray has built its texts: the conversion leaves none behind in the
        // shared row.
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].Texts(), nullptr);
    }
    struct Case {
        int row, column;
        const char* text;
    };
    // The first number is the place in the order by name: 0 is Bakker, 1 is Smit. Bakker has no
    // Opmerkingen, so column 2 of row 0 is a NULL, and columns -1 and 4 lie outside the four that
    // were selected.
    const Case cases[] = {
        {1, 1, "Smit"},           // trailing blanks removed
        {1, 2, "€ en ë, ? niet"}, // through the code page, as a record table holds it
        {0, 3, "01-02-2007"},
        {0, 2, ""},
        {0, 4, ""}, // past the last column
        {0, -1, ""},
    };
    for (const Case& c : cases) {
        const CRecordRow& row = rows[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(Utf8(row.GetAt(c.column)), c.text) << c.row << "/" << c.column;
        CUnicodeString scratch;
        // The view is copied into a std::u16string first, because c_str() then gives a text with a
        // closing zero, which a view need not have. The scratch text must outlive the view.
        EXPECT_EQ(Utf8(CUnicodeString(std::u16string(row.View(c.column, scratch)).c_str())), c.text)
            << c.row << "/" << c.column;
    }
    // GetAt gives an empty text both for a NULL and for a column that does not exist. IsAt keeps
    // them apart: outside the row nothing matches, not even the empty text.
    EXPECT_FALSE(rows[0].IsAt(4, CUnicodeString()));
    EXPECT_TRUE(rows[0].IsAt(2, CUnicodeString()));

    // The row is changed, read again and closed away, one after the other. The shared rows were
    // taken before all of that and must still say Bakker where the recordset already says Aalders.
    ASSERT_TRUE(recordset.Find("Naam = 'Bakker'"));
    CRecordTable change;
    change.SetColumns(CUnicodeStringArray{"Naam"});
    change.AddRow(CUnicodeStringArray{"Aalders"});
    ASSERT_TRUE(recordset.UpdateRecord(&change)) << Utf8(recordset.GetErrorText());
    ASSERT_TRUE(recordset.Requery());
    EXPECT_EQ(Value(recordset, 0, "Naam"), "Aalders");
    recordset.Close();
    EXPECT_EQ(Utf8(rows[0].GetAt(1)), "Bakker");
    EXPECT_EQ(Utf8(rows[1].GetAt(1)), "Smit");
}

TEST_F(RecordsetTest, FindEvaluatesOneComparisonOverTheResult) {
    AddVersion({{"Naam", "Bakker"}, {"Datum mutatie", "01-02-2007"}, {"Personeelsnummer", "12"}});
    AddVersion({{"Naam", "O'Brien"}, {"Personeelsnummer", "7"}});
    AddVersion({{"Naam", "Jansen"}, {"Personeelsnummer", "x"}});
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select * from Werknemer order by ID"));
    struct Case {
        const char* criteria;
        int position; // -1: no match
    };
    // The rows have the IDs 1 to 3 in order, so a position is the ID less one. Each search starts
    // at the top, wherever the last one ended: after "id=3" has left position 2, "ID = 2.0" still
    // finds position 1.
    const Case cases[] = {
        {"ID = 2", 1},
        {"id=3", 2},
        {"ID = 2.0", 1},
        {"ID > 1", 1},
        {"ID >= 1", 0},
        {"ID < 1", -1},
        {"ID <> 1", 1},
        {"ID != 1", 1},
        {"ID <= -1", -1},
        {"Naam = 'jansen'", 2}, // texts compare without regard to case
        {"Naam = \"BAKKER\"", 0},
        {"Naam = 'O''Brien'", 1},
        {"[Datum mutatie] = '01-02-2007'", 0},
        {"Personeelsnummer = 7", 1}, // a text that reads as a number compares as one
        {"Personeelsnummer > 10", 0},
        {"Naam = 'Nobody'", -1},
        {"Functie = ''", -1}, // an empty (NULL) value matches nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recordset.Find(c.criteria), c.position >= 0) << c.criteria;
        EXPECT_EQ(recordset.GetPosition(), c.position) << c.criteria;
    }
}

TEST_F(RecordsetTest, FindRefusesCriteriaItCannotRead) {
    AddVersion({{"Naam", "Bakker"}});
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select * from Werknemer"));
    // A criterion is one field, one operator and one constant, with nothing after it. A second
    // condition, a second statement, another field as the value, an open quote and a hex number
    // are all refused as unreadable, and none of them is partly carried out.
    for (const char* criteria : {"ID", "ID =", "ID = 1 or 1 = 1", "ID = 1; delete from Werknemer",
                                 "ID ~ 3", "ID = Naam", "= 3", "ID = 'open", "ID = 0x10"}) {
        EXPECT_FALSE(recordset.Find(criteria)) << criteria;
        EXPECT_NE(Utf8(recordset.GetErrorText()).find(dbmsg::BadCriteria), std::string::npos)
            << criteria << ": " << Utf8(recordset.GetErrorText());
    }
    // This one can be read but names a column the result does not have, which has a message of its
    // own.
    EXPECT_FALSE(recordset.Find("Onbekend = 1"));
    EXPECT_NE(Utf8(recordset.GetErrorText()).find(dbmsg::UnknownField), std::string::npos);
    // The cast picks the overload that takes a plain character pointer.
    EXPECT_FALSE(recordset.Find(static_cast<const char*>(nullptr)));
    // The record is still there after the criterion that contained a delete, and the recordset
    // still works after the refusals.
    EXPECT_EQ(recordset.GetRecordCount(), 1);
}

TEST_F(RecordsetTest, AddRecordSkipsTheAutoNumberAndReadsTheNewIdBack) {
    AddVersion({{"Naam", "Eerste"}});
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select * from Werknemer"));
    CRecordTable table;
    recordset.ReadAll(&table);
    CUnicodeStringArray row;
    // The size has to be taken before Clear empties the table. SetSize leaves the cells empty, and
    // the test then fills in three of them by name.
    row.SetSize(table.GetColumnCount());
    table.Clear();
    CUnicodeStringArray names;
    recordset.GetFieldNames(&names);
    table.SetColumns(&names);
    table.AddRow(&row);
    table.SetValue(0, "ID", CUnicodeString("")); // empty: not written, numbered by the database
    table.SetValue(0, "ID_Aangever", CUnicodeString("4"));
    table.SetValue(0, "Naam", CUnicodeString("Tweede"));
    ASSERT_TRUE(recordset.AddRecord(&table)) << Utf8(recordset.GetErrorText());
    CUnicodeString id, historie;
    table.GetValue(0, "ID", &id);
    table.GetValue(0, "Historie", &historie);
    // The first record got 1, so the new one is 2. The table passed in is filled with the record
    // as stored, which is how a caller learns the ID.
    EXPECT_EQ(Utf8(id), "2");
    EXPECT_EQ(Utf8(historie), "Nee"); // the empty text was written as false
    EXPECT_EQ(recordset.GetRecordCount(), 2);

    // The read-back places values by name when the table's columns come in another order.
    CRecordTable reordered;
    reordered.SetColumns(CUnicodeStringArray{"Naam", "ID_Aangever", "ID"});
    // The 999 must not be stored: the ID column is numbered by the database, and the read-back
    // replaces it with 3.
    reordered.AddRow(CUnicodeStringArray{"Derde", "5", "999"});
    CDbRecordset few;
    ASSERT_TRUE(Open(few, "select ID, ID_Aangever, Naam from Werknemer"));
    ASSERT_TRUE(few.AddRecord(&reordered));
    EXPECT_EQ(Rows(reordered), std::vector<std::string>{"Naam=Derde|ID_Aangever=5|ID=3|"});
}

TEST_F(RecordsetTest, UpdateCutsTextsToTheDefinedSize) {
    AddVersion({{"Naam", "Bakker"}});
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select * from Werknemer"));
    CRecordTable row;
    ASSERT_TRUE(recordset.ReadCurrentRecord(&row));
    // The text has 17 characters, and the first ten are "1234 AB Am". The memo has no defined
    // size, so its 5000 characters are to arrive in full.
    row.SetValue(0, "Postcode", CUnicodeString("1234 AB Amsterdam"));               // VARCHAR(10)
    row.SetValue(0, "Opmerkingen", CUnicodeString(std::string(5000, 'x').c_str())); // MEMO
    ASSERT_TRUE(recordset.UpdateRecord(&row)) << Utf8(recordset.GetErrorText());
    EXPECT_EQ(Value(recordset, 0, "Postcode"), "1234 AB Am");
    EXPECT_EQ(Value(recordset, 0, "Opmerkingen").size(), 5000u);
    EXPECT_EQ(recordset.GetPosition(), 0); // as after opening
}

TEST_F(RecordsetTest, UnsupportedDeclaredTypesCancelTheWholeWrite) {
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select * from Bedragen"));
    for (const char* column : {"Bedrag", "Moment", "Data"}) {
        CRecordTable row;
        // Set again in each round, so that the read does not depend on where the failed writes of
        // the round before left the position.
        ASSERT_TRUE(recordset.MoveTo(0));
        ASSERT_TRUE(recordset.ReadCurrentRecord(&row));
        // Naam can be written by itself. It is changed along with the unsupported column so that a
        // write that was only partly cancelled would show up as "veranderd".
        row.SetValue(0, "Naam", CUnicodeString("veranderd"));
        row.SetValue(0, column, CUnicodeString("12"));
        EXPECT_FALSE(recordset.UpdateRecord(&row)) << column;
        EXPECT_NE(Utf8(recordset.GetErrorText()).find(dbmsg::UnsupportedType), std::string::npos);
        EXPECT_FALSE(recordset.AddRecord(&row)) << column;
    }
    // Nothing of any of the writes arrived.
    EXPECT_EQ(recordset.GetRecordCount(), 1);
    EXPECT_EQ(Value(recordset, 0, "Naam"), "eerste");
}

TEST_F(RecordsetTest, AFieldWithoutAutoIncrementPropertyWritesOneDebugLine) {
    CDbRecordset recordset;
    // Extra is a constant of the statement and belongs to no table column, which makes it the
    // field without the property.
    ASSERT_TRUE(Open(recordset, "select ID, Naam, 'vast' as Extra from Bedragen"));
    CRecordTable row;
    row.SetColumns(CUnicodeStringArray{"ID", "Naam", "Extra"});
    row.AddRow(CUnicodeStringArray{"", "tweede", "iets"});
    // The capture covers AddRecord alone. The outcome is checked after it has ended, because a
    // failed ASSERT in between would leave the test with the error stream still captured.
    testing::internal::CaptureStderr();
    const bool added = recordset.AddRecord(&row);
    const std::string debug = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(added) << Utf8(recordset.GetErrorText());
    EXPECT_EQ(debug, dbmsg::NoAutoIncrement);
    // The read-back shows "vast", the constant from the statement, and not the "iets" that was
    // passed in. The ID is 2 because SetUp already added one record.
    EXPECT_EQ(Rows(row), std::vector<std::string>{"ID=2|Naam=tweede|Extra=vast|"});
}

TEST_F(RecordsetTest, GetMaxValueReadsLeadingDigits) {
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select * from Werknemer"));
    // Starts at a value no case produces, so it shows whether the call wrote to it: an empty
    // result sets 0, while an unknown field leaves it alone.
    unsigned value = 99;
    EXPECT_TRUE(recordset.GetMaxValue("Personeelsnummer", &value));
    EXPECT_EQ(value, 0u); // no records
    // Compared as texts, "7" would be larger than "12", so the 12 below proves that numbers are
    // compared. The text without digits and the negative number do not win.
    for (const char* number : {"7", "12", "geen cijfers", "-40"})
        AddVersion({{"Personeelsnummer", number}});
    // The versions were added through other recordsets, so this one has to read the database again
    // to see them.
    ASSERT_TRUE(recordset.Requery());
    EXPECT_TRUE(recordset.GetMaxValue("personeelsnummer", &value));
    EXPECT_EQ(value, 12u);
    EXPECT_EQ(recordset.GetPosition(), -1);
    value = 99;
    EXPECT_FALSE(recordset.GetMaxValue("Onbekend", &value));
    EXPECT_EQ(value, 99u);
    EXPECT_FALSE(recordset.GetMaxValue("ID", nullptr));
}

TEST_F(RecordsetTest, DeletesTheCurrentRecordOnly) {
    for (const char* naam : {"A", "B", "C"})
        AddVersion({{"Naam", naam}});
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, "select * from Werknemer order by Naam"));
    // Three records have the positions 0 to 2, so this must delete nothing.
    EXPECT_FALSE(recordset.DeleteRecordAt(3));
    ASSERT_TRUE(recordset.DeleteRecordAt(1));
    // After a delete there is no current record. If the position moved to a neighbour instead, a
    // second call would delete a record that nobody chose.
    EXPECT_EQ(recordset.GetPosition(), -1);
    EXPECT_FALSE(recordset.DeleteCurrentRecord());
    EXPECT_EQ(recordset.GetRecordCount(), 2);
    EXPECT_EQ(Select(connection, "select Naam from Werknemer order by Naam"),
              (std::vector<std::string>{"Naam=A|", "Naam=C|"}));
}

TEST_F(RecordsetTest, StatementsOfOtherShapesAreReadOnly) {
    AddVersion({{"Naam", "A"}});
    // An aggregate, a group or a distinct row does not stand for one particular record of the
    // table, so there is nothing definite to write to. The statement with a subquery is refused as
    // well.
    for (const char* sql :
         {"select count(*) as n from Werknemer", "select Naam from Werknemer group by Naam",
          "select distinct Naam from Werknemer",
          "select * from Werknemer where ID in (select ID from Werknemer)"}) {
        CDbRecordset recordset;
        ASSERT_TRUE(Open(recordset, sql));
        EXPECT_EQ(recordset.GetRecordCount(), 1) << sql;
        CRecordTable row;
        // GetRecordCount has left the position past the end, so the record must be made current
        // again before it is read.
        ASSERT_TRUE(recordset.MoveTo(0));
        ASSERT_TRUE(recordset.ReadCurrentRecord(&row));
        EXPECT_FALSE(recordset.UpdateRecord(&row)) << sql;
        EXPECT_FALSE(recordset.AddRecord(&row)) << sql;
        EXPECT_FALSE(recordset.DeleteRecordAt(0)) << sql;
        EXPECT_NE(Utf8(recordset.GetErrorText()).find(dbmsg::NotUpdatable), std::string::npos);
    }
    EXPECT_EQ(Select(connection, "select Naam from Werknemer").size(), 1u);
}

TEST_F(RecordsetTest, RefusesOtherStatementsAndUnknownTables) {
    AddVersion({{"Naam", "A"}});
    CDbRecordset recordset;
    recordset.SetConnection(connection.GetConnection());
    EXPECT_FALSE(recordset.Open(CUnicodeString("delete from Werknemer")));
    EXPECT_NE(Utf8(recordset.GetErrorText()).find(dbmsg::NotSelect), std::string::npos);
    EXPECT_FALSE(recordset.Open(CUnicodeString("select * from Onbekend")));
    EXPECT_FALSE(recordset.GetErrorText().IsEmpty());
    // A failed Open leaves the recordset closed.
    EXPECT_FALSE(recordset.IsOpen());
    // Counted with a separate statement: the refused delete must not have run.
    EXPECT_EQ(Select(connection, "select Naam from Werknemer").size(), 1u);
}

TEST_F(RecordsetTest, ParametersAreBoundNotPasted) {
    // Pasted between quotes, the apostrophe would end the text after the O, and the rest would run
    // as a statement of its own that drops the table.
    const char* tricky = "O'Brien'; drop table Werknemer; --";
    AddVersion({{"Naam", tricky}});
    CDbRecordset recordset;
    ASSERT_TRUE(
        Open(recordset, "select * from Werknemer where Naam = ? and ID_Aangever = ?",
             {DbValue::Text(u"O'Brien'; drop table Werknemer; --"), DbValue::Int(vt::I4, 1)}));
    EXPECT_EQ(recordset.GetRecordCount(), 1);
    // A change made through a parameterised statement keeps the result right.
    CRecordTable row;
    ASSERT_TRUE(recordset.ReadRecordAt(0, &row));
    row.SetValue(0, "Naam", CUnicodeString("Anders"));
    ASSERT_TRUE(recordset.UpdateRecord(&row));
    // With its new name the row no longer meets "Naam = ?", so it leaves the result. The bound
    // values must therefore be kept after Open, to judge changed rows by them.
    EXPECT_EQ(recordset.GetRecordCount(), 0);
}

// After every change through the recordset its result equals that of the same statement run
// afresh, for statements of the shapes the program uses.
TEST_F(RecordsetTest, TheResultStaysAsIfTheStatementRanAgain) {
    // Between them these cover a filter, a second sort key, a descending order with a collation, a
    // table alias, a result with no order at all, NULLs placed last, and index hints. SQLite
    // refuses a statement whose INDEXED BY names an index that does not exist, so the schema must
    // keep that one.
    const char* statements[] = {
        "select * from Werknemer where Historie = False order by Naam",
        "select * from Werknemer order by Naam COLLATE NOCASE desc, Voornaam",
        "select * from Werknemer w where w.ID_Aangever = 2 order by [Datum mutatie] desc",
        "select ID, ID_Aangever, Naam, Historie from Werknemer where Naam > 'B'",
        "select * from Werknemer order by Naam nulls last",
        "select * from Werknemer not indexed where Historie = False order by Naam, ID_Aangever",
        "select * from Werknemer w indexed by Werknemer_Historie_Naam where w.Historie = False "
        "order by Naam",
    };
    // Also characters whose order in Windows-1252 differs from their order in Unicode.
    const char* names[] = {"Bakker", "bakker", "de Vries", "Jansen",    "Bakker",
                           "Aarts",  "",       "\x80uro",  "\xe9\xe9n", "Zo\x9f"};
    // The escapes in the names are Windows-1252 bytes. There the euro sign (80) comes before é
    // (e9), while in Unicode it is U+20AC and comes after U+00E9. The repeated Bakker and its
    // small-letter twin make ties frequent, so the order among equals is tested as well.
    constexpr unsigned kNames = sizeof names / sizeof names[0];
    const char* dates[] = {"01-01-2007", "15-06-2008", "", "31-12-2006"};
    // A fixed seed gives the same steps in each run, so the step number in a failure message is
    // enough to find it again. The table is not emptied between the statements, so the later ones
    // work on what the earlier ones left.
    std::mt19937 random(20240611u);
    for (const char* sql : statements) {
        CDbRecordset recordset;
        ASSERT_TRUE(Open(recordset, sql));
        for (int step = 0; step < 60; ++step) {
            const int count = recordset.GetRecordCount();
            const unsigned action = random() % 4;
            CRecordTable row;
            row.SetColumns(CUnicodeStringArray{"ID_Aangever", "Naam", "Voornaam", "Historie",
                                               "Datum mutatie"});
            // A braced list is evaluated from left to right, which keeps the order of the random
            // draws fixed. The number runs from 1 to 3, so rows move in and out of the result that
            // asks for 2.
            CUnicodeStringArray cells{std::to_string(random() % 3 + 1).c_str(),
                                      names[random() % kNames], names[random() % kNames],
                                      random() % 2 ? "Ja" : "Nee", dates[random() % 4]};
            // The comma operator puts both assignments under the one if. Names and cells must
            // change together, or five cells would stand under two names.
            if (random() % 5 == 0) // now and then a row without Naam: a NULL in the order
                row.SetColumns(CUnicodeStringArray{"ID_Aangever", "Historie"}),
                    cells = CUnicodeStringArray{"2", "Nee"};
            row.AddRow(&cells);
            // With no records there is nothing to update or delete, and the remainder by a count
            // of zero would be undefined, so a row is added first.
            if (action == 0 || count == 0) {
                CDbRecordset all;
                ASSERT_TRUE(Open(all, "select * from Werknemer"));
                ASSERT_TRUE(all.AddRecord(&row)); // not through this recordset: no change seen
                ASSERT_TRUE(recordset.Requery());
            } else if (action == 1) {
                ASSERT_TRUE(recordset.AddRecord(&row)) << Utf8(recordset.GetErrorText());
            } else if (action == 2) {
                ASSERT_TRUE(recordset.MoveTo(static_cast<int>(random() % count)));
                ASSERT_TRUE(recordset.UpdateRecord(&row)) << Utf8(recordset.GetErrorText());
            } else {
                ASSERT_TRUE(recordset.DeleteRecordAt(static_cast<int>(random() % count)));
            }
            CRecordTable kept, fresh;
            ASSERT_TRUE(recordset.ReadAll(&kept));
            CDbRecordset again;
            ASSERT_TRUE(Open(again, sql));
            ASSERT_TRUE(again.ReadAll(&fresh));
            ASSERT_EQ(Rows(kept), Rows(fresh)) << sql << " after step " << step;
            // Two recordsets could agree and still share the same wrong order, so the result is
            // also held against SQLite's own sorting.
            ASSERT_EQ(Rows(fresh), SortedBySqlite(sql)) << sql << " after step " << step;
        }
    }
}

// A result of many more rows than a handful: rows put in place, moved and taken out anywhere
// in it, found by ID, and the largest employee number, always as a fresh result has them.
TEST_F(RecordsetTest, ALargeResultStaysAsIfTheStatementRanAgain) {
    constexpr int kRows = 1500;
    connection.Close();
    {
        SqlDatabase raw;
        ASSERT_EQ(raw.Open(db.Path(), false), SqlStatus::Ok);
        ASSERT_EQ(raw.SetKey(std::string("x'") + kTestKey + "'"), SqlStatus::Ok);
        // One transaction around the inserts spares a separate commit to disk for each of the 1500
        // rows.
        ASSERT_EQ(raw.Execute("BEGIN"), SqlStatus::Ok);
        for (int i = 0; i < kRows; ++i) {
            // 7919 and 1500 have no common factor, so each number from 0 to 1499 occurs once as a
            // name, in scattered order: i = 1 gives N419 and i = 2 gives N838. Every fifth row,
            // starting with ID 1, is history.
            const std::string sql = "INSERT INTO Werknemer (ID_Aangever, Naam, Historie) VALUES (" +
                                    std::to_string(i + 1) + ", 'N" +
                                    std::to_string(i * 7919 % kRows) + "', " +
                                    (i % 5 == 0 ? "1" : "0") + ")";
            ASSERT_EQ(raw.Execute(sql.c_str()), SqlStatus::Ok);
        }
        ASSERT_EQ(raw.Execute("COMMIT"), SqlStatus::Ok);
        raw.Close();
    }
    ASSERT_TRUE(connection.Open(db.ConnectionString())) << Utf8(connection.GetErrorText());

    const char* sql = "select ID, ID_Aangever, Naam, Historie from Werknemer "
                      "where Historie = False order by Naam";
    CDbRecordset recordset;
    ASSERT_TRUE(Open(recordset, sql));
    {
        // Read at once (in shares, by more than one thread): as read one by one.
        CUnicodeStringArray columns;
        std::vector<CUnicodeStringArray> rows;
        ASSERT_TRUE(recordset.ReadRecords(&columns, &rows));
        // Of the 1500 rows 300 are history and fall outside the filter, which leaves 1200.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows - kRows / 5));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            CRecordTable one;
            ASSERT_TRUE(recordset.ReadRecordAt(static_cast<int>(i), &one));
            ASSERT_TRUE(*one.RowAt(0) == rows[i]) << "record " << i;
        }
    }
    std::mt19937 random(20261222u);
    // Forty steps go round the four kinds of change in turn, ten of each. The 1200 rows can shrink
    // by at most one a step, so the result does not run empty.
    for (int step = 0; step < 40; ++step) {
        const int count = recordset.GetRecordCount();
        ASSERT_GT(count, 0);
        CRecordTable row;
        row.SetColumns(CUnicodeStringArray{"ID_Aangever", "Naam", "Historie"});
        // Numbers run from 1 to 3000, so a new one may lie above the present largest or repeat an
        // existing one. About one row in four becomes history and so does not belong in the
        // result.
        const std::string number = std::to_string(random() % (2 * kRows) + 1);
        const std::string name = "N" + std::to_string(random() % kRows);
        CUnicodeStringArray cells{number.c_str(), name.c_str(), random() % 4 ? "Nee" : "Ja"};
        row.AddRow(&cells);
        // Stays 0 except in the step that deletes the row with the largest number, and so tells
        // the check further down whether it applies.
        unsigned largest = 0;
        switch (step % 4) {
        case 0:
            ASSERT_TRUE(recordset.AddRecord(&row)) << Utf8(recordset.GetErrorText());
            break;
        case 1: // moves the row elsewhere in the order, or out of the result
            ASSERT_TRUE(recordset.MoveTo(static_cast<int>(random() % count)));
            ASSERT_TRUE(recordset.UpdateRecord(&row)) << Utf8(recordset.GetErrorText());
            break;
        case 2:
            ASSERT_TRUE(recordset.DeleteRecordAt(static_cast<int>(random() % count)));
            break;
        default: // the row with the largest number goes
            ASSERT_TRUE(recordset.GetMaxValue("ID_Aangever", &largest));
            // Find makes the matching row current, and that is the row DeleteCurrentRecord then
            // removes.
            ASSERT_TRUE(recordset.Find(("ID_Aangever = " + std::to_string(largest)).c_str()));
            ASSERT_TRUE(recordset.DeleteCurrentRecord());
            break;
        }
        CRecordTable kept, fresh;
        ASSERT_TRUE(recordset.ReadAll(&kept));
        CDbRecordset again;
        ASSERT_TRUE(Open(again, sql));
        ASSERT_TRUE(again.ReadAll(&fresh));
        ASSERT_EQ(Rows(kept), Rows(fresh)) << "after step " << step;
        ASSERT_EQ(Rows(fresh), SortedBySqlite(sql)) << "after step " << step;

        unsigned keptLargest = 0, freshLargest = 0;
        ASSERT_TRUE(recordset.GetMaxValue("ID_Aangever", &keptLargest));
        ASSERT_TRUE(again.GetMaxValue("ID_Aangever", &freshLargest));
        EXPECT_EQ(keptLargest, freshLargest) << "after step " << step;
        if (largest > 0) {
            // Equal is allowed, because another row may carry the same number as the one just
            // deleted.
            EXPECT_LE(keptLargest, largest);
        }

        // The ID is taken from the fresh result and looked up in the kept one. IDs are unique, so
        // the position found must be the same one, which shows that lookup by ID still follows the
        // rows after they have moved.
        const int position = static_cast<int>(random() % fresh.GetRowCount());
        CUnicodeString id;
        fresh.GetValue(position, "ID", &id);
        EXPECT_TRUE(recordset.Find(("ID = " + Utf8(id)).c_str()));
        EXPECT_EQ(recordset.GetPosition(), position) << "ID " << Utf8(id);
    }
    // IDs outside the result: history, deleted, never made, and not a whole number.
    for (const char* criteria : {"ID = 1", "ID = 0", "ID = 999999", "ID = 2.5"}) {
        // ID 1 was written as history and is not in the result, so no step could bring it in. The
        // table has 1500 rows plus one for each of the ten adding steps, so 999999 is far beyond
        // the IDs given out.
        EXPECT_FALSE(recordset.Find(criteria)) << criteria;
        EXPECT_EQ(recordset.GetPosition(), -1) << criteria;
    }
}

} // namespace
} // namespace velmora::test
