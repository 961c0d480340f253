// The connection: opening by connection string, keys, the exclusive lock across processes,
// and nested transactions.
#include "DbTestSupport.h"

#include "data/DatabaseMessages.h"
#include "data/DbConnectionState.h"
#include "data/Schema.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {
namespace {

// Binary mode keeps the bytes as they lie on disk, so two results can be compared exactly. A path
// that cannot be opened gives an empty string, the same result as an empty file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Searches the UTF-8 form byte for byte, with regard to case. An empty part is found in any text,
// so a check that expects false must not pass one.
bool Contains(const CUnicodeString& text, const std::string& part) {
    return Utf8(text).find(part) != std::string::npos;
}

TEST(DbConnection, OpensWithTheConnectionStringInItsForms) {
    DatabaseFolder db;
    const std::string path = db.Path();
    // The spellings differ in the case of the keywords, the blanks around them, the quotes around
    // the path, the prefix of the password keyword and the closing semicolon. Each must lead to
    // the same path and key.
    const std::vector<std::string> forms = {
        "Data Source=" + path + "; Database Password=" + kTestKey + ";",
        "data source=" + path + ";database password=" + kTestKey,
        "Provider=Microsoft.Jet.OLEDB.4.0; Data Source='" + path +
            "'; Jet OLEDB:Database Password=" + kTestKey + ";",
        "  DATA SOURCE = \"" + path + "\" ;  DATABASE PASSWORD = " + kTestKey + " ; ",
    };
    for (const std::string& form : forms) {
        // The connection is destroyed at the end of its round. If it still held the file, the next
        // form would be refused as in use.
        CDbConnection connection;
        EXPECT_TRUE(connection.Open(CUnicodeString::FromUtf8(form)))
            << form << ": " << Utf8(connection.GetErrorText());
        EXPECT_EQ(connection.GetDatabasePath(), path);
    }
}

TEST(DbConnection, QuotesAPathThatWouldEndTheValue) {
    // A semicolon ends a value in a connection string, so this path needs quotes to stay whole.
    // The password holds no such character and stays bare.
    const CUnicodeString text =
        MakeConnectionString(CUnicodeString("/tmp/a;b.dat"), CUnicodeString("pw"));
    EXPECT_EQ(Utf8(text), "Data Source=\"/tmp/a;b.dat\"; Database Password=pw;");

    const std::string folder = CreateTempFolder("velmora-db-test-");
    // This path holds both the separator and the quote character itself. Its quoted text is not
    // compared; what counts is that Open gets back the path that CreateDatabase used.
    const std::string path = folder + "/semi;colon \"quoted\".dat";
    CUnicodeString error;
    ASSERT_TRUE(CreateDatabase(CUnicodeString::FromUtf8(path), CUnicodeString(kTestKey), &error))
        << Utf8(error);
    CDbConnection connection;
    EXPECT_TRUE(connection.Open(
        MakeConnectionString(CUnicodeString::FromUtf8(path), CUnicodeString(kTestKey))))
        << Utf8(connection.GetErrorText());
    // Closed by hand because the folder is removed on the next line, while the object is still
    // alive.
    connection.Close();
    RemoveTempPath(folder);
}

TEST(DbConnection, RefusesWhatItCannotOpenWithoutCreatingAnything) {
    DatabaseFolder db;
    const std::string missing = db.Folder() + "/missing.dat";
    struct Case {
        const char* what;
        std::string connectionString;
        const char* expected;
    };
    // The expected text is a fragment that must occur in the error text, not the whole of it. The
    // folder case gives no password, so the kind of file has to be reported rather than the key.
    const std::vector<Case> cases = {
        {"missing file",
         "Data Source=" + missing + "; Database Password=" + std::string(kTestKey) + ";",
         dbmsg::FileMissing},
        {"no data source", "Database Password=x;", dbmsg::NoDataSource},
        {"a folder", "Data Source=" + db.Folder() + ";", dbmsg::FileNotRegular},
    };
    for (const Case& c : cases) {
        CDbConnection connection;
        EXPECT_FALSE(connection.Open(CUnicodeString::FromUtf8(c.connectionString))) << c.what;
        EXPECT_TRUE(Contains(connection.GetErrorText(), c.expected))
            << c.what << ": " << Utf8(connection.GetErrorText());
        EXPECT_FALSE(connection.IsOpen());
    }
    // SQLite can create a missing file when it opens one. That must not happen here, or a mistyped
    // path would turn into a new database.
    EXPECT_FALSE(FileExists(missing));
    CDbConnection connection;
    EXPECT_FALSE(connection.Open(nullptr, nullptr, nullptr));
}

TEST(DbConnection, RefusesAFileThatIsNoEmployeeDatabaseWithoutWritingToIt) {
    DatabaseFolder db;
    const std::string empty = db.Folder() + "/empty.dat";
    { std::ofstream create(empty); }
    // A database with the right key that holds other tables only.
    const std::string other = db.Folder() + "/other.dat";
    {
        // The block ends the life of the raw handle before the cases below open the same file
        // through CDbConnection.
        SqlDatabase database;
        ASSERT_EQ(database.Open(other, true), SqlStatus::Ok);
        ASSERT_EQ(database.SetKey(CipherKey(CUnicodeString(kTestKey).View())), SqlStatus::Ok);
        ASSERT_EQ(database.Execute("CREATE TABLE Notes (Text TEXT)"), SqlStatus::Ok);
    }
    struct Case {
        const char* what;
        std::string path;
        const char* expected;
    };
    const Case cases[] = {
        {"an empty file", empty, dbmsg::FileEmpty},
        {"a database of other tables", other, dbmsg::NotOurDatabase},
    };
    for (const Case& c : cases) {
        // Taken before Open, to compare with the bytes afterwards. The empty file is the sharp
        // case: SQLite accepts zero bytes as a new database, and the first write would turn it
        // into one.
        const std::string before = ReadAll(c.path);
        CDbConnection connection;
        EXPECT_FALSE(connection.Open(
            MakeConnectionString(CUnicodeString::FromUtf8(c.path), CUnicodeString(kTestKey))))
            << c.what;
        EXPECT_TRUE(Contains(connection.GetErrorText(), c.expected))
            << c.what << ": " << Utf8(connection.GetErrorText());
        EXPECT_FALSE(connection.IsOpen());
        EXPECT_EQ(ReadAll(c.path), before) << c.what << " was written to";
    }
    // The three names are the database that DatabaseFolder made, empty.dat and other.dat.
    EXPECT_EQ(FolderNames(db.Folder()).size(), 3u) << "no journal or other file was left";
}

TEST(DbConnection, WrongKeyGivesAReadableTextWithoutAnyKey) {
    DatabaseFolder db;
    // Sixty-four hex digits have the form of a raw key, the second value in the loop is a
    // passphrase and the third is no key at all. All three must end in the same message.
    const std::string wrongHex(64, 'a');
    for (const std::string& wrong : {wrongHex, std::string("geheim wachtwoord"), std::string()}) {
        CDbConnection connection;
        EXPECT_FALSE(
            connection.Open(MakeConnectionString(db.PathText(), CUnicodeString::FromUtf8(wrong))));
        const CUnicodeString& error = connection.GetErrorText();
        EXPECT_TRUE(Contains(error, dbmsg::WrongKey)) << Utf8(error);
        EXPECT_FALSE(Contains(error, kTestKey));
        // The empty string occurs in every text, so this check would fail for the empty key
        // whatever the message says.
        if (!wrong.empty()) {
            EXPECT_FALSE(Contains(error, wrong));
        }
    }
}

TEST(DbConnection, PassphraseAndRawKeyAreDifferentKeys) {
    // A password of another form is a passphrase; the same digits written as a passphrase
    // (63 digits) do not open a file keyed with 64.
    DatabaseFolder phrase("geheim wachtwoord");
    CDbConnection connection;
    EXPECT_TRUE(connection.Open(phrase.ConnectionString())) << Utf8(connection.GetErrorText());
    connection.Close();

    DatabaseFolder raw;
    const std::string shortKey = std::string(kTestKey).substr(0, 63);
    // The connection closed above is used again here, and this refusal must leave it fit for the
    // successful Open further down.
    EXPECT_FALSE(
        connection.Open(MakeConnectionString(raw.PathText(), CUnicodeString::FromUtf8(shortKey))));
    // The password argument stands in when the string gives none.
    const CUnicodeString password(kTestKey);
    const CUnicodeString noPassword = CUnicodeString::FromUtf8("Data Source=" + raw.Path() + ";");
    EXPECT_TRUE(connection.Open(nullptr, &password, &noPassword))
        << Utf8(connection.GetErrorText());
}

TEST(DbConnection, TheFileIsNotEncryptedInTheClear) {
    DatabaseFolder db;
    FILE* file = std::fopen(db.Path().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string head(16, '\0');
    ASSERT_EQ(std::fread(head.data(), 1, head.size(), file), head.size());
    std::fclose(file);
    // An unencrypted SQLite file begins with these 15 characters and a zero byte. The length 16 is
    // given because the literal alone would stop at the zero: a string of 15 can never equal the
    // 16 bytes read, and the check would then pass for a plain file too.
    EXPECT_NE(head, std::string("SQLite format 3\0", 16));
}

// The exclusive lock holds against another process for as long as the connection is open.
TEST(DbConnection, ASecondProcessIsRefusedWhileTheFileIsOpen) {
    DatabaseFolder db;
    // Two pipes set the order of the processes: the child reports over "ready" that it holds the
    // file, then waits on "release" until the parent has tried to open it.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // The fork comes before either process opens the database, so the child's connection is its
    // own. A SQLite connection must not be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CDbConnection holder;
        bool opened = holder.Open(db.ConnectionString());
        // A committed write on the way: the lock is held until Close, not until the first
        // transaction ends.
        CDbRecordset children;
        children.SetConnection(holder.GetConnection());
        CRecordTable row;
        row.SetColumns(CUnicodeStringArray{"ID_Aangever", "Naam kind"});
        row.AddRow(CUnicodeStringArray{"1", "Anna"});
        // The chain stops at the first step that fails, and the flag carries the outcome to the
        // parent. A failed check inside the child would not reach the parent's test result.
        opened = opened && children.Open(CUnicodeString("select * from Kinderen")) &&
                 holder.BeginTransaction() && children.AddRecord(&row) &&
                 holder.CommitTransaction();
        // The program itself opens and closes the file once more, as a file dialog does that
        // looks into the files of the program's folder: the database stays held all the same.
        {
            std::ifstream peek(db.Path(), std::ios::binary);
            char first = 0;
            opened = opened && peek.get(first).good();
        }
        const char ok = opened ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        char go = 0;
        (void)!read(release[0], &go, 1);
        holder.Close();
        // _exit runs no destructors and no exit handlers, so the child's copies of the folder
        // object and the test runner do nothing. That is also why the holder is closed explicitly
        // before it.
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has written its answer, so the refusal below cannot be tried before
    // the lock is taken.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    CDbConnection second;
    EXPECT_FALSE(second.Open(db.ConnectionString()));
    EXPECT_TRUE(Contains(second.GetErrorText(), dbmsg::FileInUse)) << Utf8(second.GetErrorText());
    EXPECT_FALSE(Contains(second.GetErrorText(), kTestKey));

    const char go = 'x';
    ASSERT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    // The child closes its connection before it exits. Waiting for the exit therefore guarantees
    // that the file is free for the next Open.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(second.Open(db.ConnectionString())) << Utf8(second.GetErrorText());
    EXPECT_EQ(Select(second, "select \"Naam kind\" from Kinderen"),
              std::vector<std::string>{"Naam kind=Anna|"});
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

TEST(DbConnection, ASecondConnectionInTheSameProcessIsRefusedUntilClose) {
    DatabaseFolder db;
    CDbConnection first, second;
    ASSERT_TRUE(first.Open(db.ConnectionString()));
    EXPECT_FALSE(second.Open(db.ConnectionString()));
    EXPECT_TRUE(first.Close());
    EXPECT_TRUE(first.Close()); // closing twice is harmless
    // The object that was refused earlier is the one that now succeeds: a failed Open leaves
    // nothing behind that blocks a later one.
    EXPECT_TRUE(second.Open(db.ConnectionString())) << Utf8(second.GetErrorText());
}

TEST(DbConnection, NestedTransactionsRollBackTheirOwnLevel) {
    DatabaseFolder db;
    CDbConnection connection;
    ASSERT_TRUE(connection.Open(db.ConnectionString()));
    CDbRecordset children;
    children.SetConnection(connection.GetConnection());
    ASSERT_TRUE(children.Open(CUnicodeString("select * from Kinderen")));
    const auto add = [&](const char* name) {
        CRecordTable row;
        row.SetColumns(CUnicodeStringArray{"ID_Aangever", "Naam kind"});
        row.AddRow(CUnicodeStringArray{"1", name});
        EXPECT_TRUE(children.AddRecord(&row)) << Utf8(children.GetErrorText());
    };

    // Without an open transaction there is nothing to end, so both calls return false and the
    // depth stays zero.
    EXPECT_FALSE(connection.CommitTransaction());
    EXPECT_FALSE(connection.RollbackTransaction());
    // The depth runs 1 (Anna), 2 (Bram), back to 1 by the rollback, which takes Bram out, and to 0
    // by the commit, which writes Anna.
    ASSERT_TRUE(connection.BeginTransaction());
    add("Anna");
    ASSERT_TRUE(connection.BeginTransaction());
    EXPECT_EQ(connection.GetTransactionDepth(), 2);
    add("Bram");
    EXPECT_EQ(children.GetRecordCount(), 2);
    ASSERT_TRUE(connection.RollbackTransaction());
    // The recordset kept Bram; the rollback makes it read the database again.
    EXPECT_EQ(children.GetRecordCount(), 1);
    ASSERT_TRUE(connection.CommitTransaction());
    EXPECT_EQ(connection.GetTransactionDepth(), 0);

    // Reopening makes the count come from the file and not from rows or transactions still held by
    // the connection.
    connection.Close();
    ASSERT_TRUE(connection.Open(db.ConnectionString()));
    EXPECT_EQ(Select(connection, "select \"Naam kind\" from Kinderen").size(), 1u);
}

TEST(DbConnection, CloseEndsAnOpenTransactionAndRecordsetsNoticeIt) {
    DatabaseFolder db;
    CDbConnection connection;
    ASSERT_TRUE(connection.Open(db.ConnectionString()));
    CDbRecordset recordset;
    recordset.SetConnection(connection.GetConnection());
    ASSERT_TRUE(recordset.Open(CUnicodeString("select * from Kinderen")));
    ASSERT_TRUE(connection.BeginTransaction());
    CRecordTable row;
    row.SetColumns(CUnicodeStringArray{"ID_Aangever"});
    row.AddRow(CUnicodeStringArray{"1"});
    ASSERT_TRUE(recordset.AddRecord(&row));
    connection.Close();
    // The recordset works on the state it got from GetConnection, so it learns of the Close
    // without being told. It then reports no rows instead of the ones it had read.
    EXPECT_EQ(recordset.GetRecordCount(), 0);
    EXPECT_TRUE(Contains(recordset.GetErrorText(), dbmsg::NotConnected));

    // The row was added inside a transaction that had not been committed, so Close must have
    // rolled it back.
    ASSERT_TRUE(connection.Open(db.ConnectionString()));
    EXPECT_TRUE(Select(connection, "select * from Kinderen").empty());
}

TEST(DbConnection, SchemaFollowsTheColumnTable) {
    DatabaseFolder db;
    CDbConnection connection;
    ASSERT_TRUE(connection.Open(db.ConnectionString()));
    CDbRecordset recordset;
    recordset.SetConnection(connection.GetConnection());
    ASSERT_TRUE(recordset.Open(CUnicodeString("select * from Werknemer")));
    CUnicodeStringArray names;
    recordset.GetFieldNames(&names);
    // Asserted, not just expected, because the loop below uses the index for every column of the
    // table and must stay inside the names.
    ASSERT_EQ(names.GetCount(), static_cast<int>(WerknemerColumns().size()));
    int i = 0;
    for (const ColumnDef& column : WerknemerColumns())
        EXPECT_EQ(Utf8(*names.ElementAt(i++)), column.name);
    EXPECT_EQ(ColumnDeclaration(*FindWerknemerColumn("ID")), "INTEGER PRIMARY KEY AUTOINCREMENT");
    EXPECT_EQ(ColumnDeclaration(*FindWerknemerColumn("ID_Aangever")), "INTEGER NOT NULL");
    EXPECT_EQ(ColumnDeclaration(*FindWerknemerColumn("Historie")), "BOOLEAN");
    EXPECT_EQ(ColumnDeclaration(*FindWerknemerColumn("Postcode")), "VARCHAR(10)");
    EXPECT_EQ(ColumnDeclaration(*FindWerknemerColumn("Geboortedatum")), "VARCHAR(10)");
    EXPECT_EQ(ColumnDeclaration(*FindWerknemerColumn("Opmerkingen")), "MEMO");
    // The name filter leaves out SQLite's own indexes, which start with "sqlite", so the count
    // covers the ones the schema creates by name.
    EXPECT_EQ(Select(connection, "select name from sqlite_master where type = 'index' and "
                                 "name not like 'sqlite%' order by name")
                  .size(),
              3u);
}

TEST(DbErrorText, WithoutAnythingBetterItIsDatabaseError) {
    DbConnectionState state; // no file: SQLite has nothing to say
    EXPECT_EQ(Utf8(state.ErrorText()), std::string(dbmsg::DatabaseError) + "\n");
}

TEST(DbErrorText, ComponentErrorLinesAreCutAt199Characters) {
    CUnicodeString text("before\n");
    AppendComponentError(&text, 0x8007000EUL, "Not enough memory", "Velmora",
                         std::string(300, 'x'));
    // "  Description = " takes 16 characters, so 198 - 16 = 182 of the 300 x's remain. With the
    // line end that makes 199. The code is printed as hex digits in lower case without a prefix,
    // and the text already present stays in front.
    const std::string expected = "before\nError\n  Code = 8007000e\n  Code meaning = Not enough "
                                 "memory\n  Source = Velmora\n  Description = " +
                                 std::string(198 - 16, 'x') + "\n";
    EXPECT_EQ(Utf8(text), expected);
}

} // namespace
} // namespace velmora::test
