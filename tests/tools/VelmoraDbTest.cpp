// velmora-db, run as the installers and tests run it: create, demo and check on real files.
#include "data/CalendarDate.h"
#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "overview/MutationCsv.h"
#include "overview/MutationOverview.h"
#include "overview/MutationRegister.h"
#include "platform/sqlcipher/SqlCipher.h"
#include "posix/FileIo.h"
#include "support/ProgramFiles.h"
#include "support/ResourceString.h"
#include "tools/RunVelmoraDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora::test {
namespace {

// Runs the velmora-db tool as a child process through Tool() and judges it by exit status, both
// outputs and the files it leaves. The tests build on two fixtures: one makes an empty folder and
// lets the tool create its own database and key there, the other builds a register in the test
// process and hands it over with HandToProgram. Results are then read back in this process, by
// decrypting the database with the password from the key file, or by splitting the printed lines
// at their tabs. An open connection makes the tool refuse the database, so a test must close its
// own before it expects a command to succeed.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A path that cannot be read gives 0xFFFF, which lies outside the 0777 mask. A missing file
// therefore never compares equal to a real mode, and a test can ask for 0xFFFF to prove that
// nothing is there.
unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0xFFFF;
}

class VelmoraDb : public ::testing::Test {
protected:
    void SetUp() override {
        folder = CreateTempFolder("velmora-db-tool-");
        ASSERT_FALSE(folder.empty());
        program = folder + "/velmora-server";
    }
    // Password() leaves the program path pointing into this folder, so it is cleared before the
    // folder goes and no later test inherits a path to removed files.
    void TearDown() override {
        SetProgramPath("");
        RemoveTempPath(folder);
    }

    // Both names are worked out from `program` on each call, so a test that assigns another path
    // to `program` moves Database(), Key(), Password(), Open() and RowsOf() along with it.
    std::string Database() const { return program + ".dat"; }
    std::string Key() const { return program + ".key"; }

    // The password as the programs read it from the key file.
    std::string Password() {
        // Set on every call and not once in SetUp, because a test may have changed `program` since
        // the last one.
        SetProgramPath(program);
        CUnicodeResourceString password;
        EXPECT_TRUE(password.Load(strings::DatabasePassword));
        return password.GetStringA();
    }

    bool Open(CDbConnection& connection) {
        return connection.Open(MakeConnectionString(CUnicodeString::FromUtf8(Database()),
                                                    CUnicodeString(Password().c_str())));
    }

    // Every row of a table as column -> value maps, in ID order.
    std::vector<std::map<std::string, std::string>> RowsOf(const char* sql) {
        // The connection is local, so the database is held only for the length of the call. The
        // checks are EXPECT and not ASSERT because a fatal googletest assertion can stand only in
        // a function that returns void.
        CDbConnection connection;
        EXPECT_TRUE(Open(connection)) << connection.GetErrorText().ToUtf8();
        CDbRecordset recordset;
        recordset.SetConnection(connection.GetConnection());
        EXPECT_TRUE(recordset.Open(CUnicodeString(sql)));
        CRecordTable table;
        recordset.ReadAll(&table);
        std::vector<std::map<std::string, std::string>> rows;
        // Each row becomes a map keyed by column name, so tests name columns and do not depend on
        // their position. The order of the rows is that of the query, which is why callers that
        // compare whole results sort by ID.
        for (int r = 0; r < table.GetRowCount(); ++r) {
            std::map<std::string, std::string> row;
            for (int c = 0; c < table.GetColumnCount(); ++c)
                row[table.Columns().ElementAt(c)->GetStringA()] =
                    table.RowAt(r)->ElementAt(c)->GetStringA();
            rows.push_back(row);
        }
        return rows;
    }

    std::string folder, program;
};

TEST_F(VelmoraDb, CreateMakesTheDatabaseAndAPrivateKeyFile) {
    const ToolRun run = Tool({"create", program});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ModeOf(Key()), 0600u);
    EXPECT_EQ(ModeOf(Database()), 0600u);
    const std::string password = Password();
    // The whole password must be 64 lowercase hex digits. On failure only its length is printed,
    // which keeps the password itself out of the test log.
    EXPECT_TRUE(std::regex_match(password, std::regex("[0-9a-f]{64}"))) << password.size();
    EXPECT_EQ(ReadAll(Key()).find(password), std::string::npos); // kept in the hidden form
    EXPECT_EQ(run.out.find(password), std::string::npos);

    // A new database has to pass the tool's own check as well, with its tables present and empty.
    const ToolRun check = Tool({"check", program});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "ok: 0 employees, 0 versions, 0 children\n");
}

TEST_F(VelmoraDb, CreateNeverChangesAnExistingFile) {
    // Either file alone must stop a create. Each round puts one of the two in place and removes it
    // again, so the second round starts from an empty folder.
    for (const char* existing : {".dat", ".key"}) {
        const std::string path = program + existing;
        std::ofstream(path) << "already here";
        const ToolRun run = Tool({"create", program});
        EXPECT_EQ(run.status, 1) << existing;
        EXPECT_NE(run.err.find("exists already"), std::string::npos) << run.err;
        EXPECT_EQ(ReadAll(path), "already here");
        ::unlink(path.c_str());
        // With the planted file gone, neither name may exist. This shows that the refused create
        // did not leave the other half of the pair behind, such as a new key beside the old
        // database.
        EXPECT_FALSE(std::ifstream(program + ".dat").good());
        EXPECT_FALSE(std::ifstream(program + ".key").good());
    }
}

TEST_F(VelmoraDb, ACreateKilledAtAnyMomentLeavesNoDatabaseOrACompleteOne) {
    // The tool is killed at moments spread over the time a create takes; whatever it left,
    // the database is absent or complete, and the next create finishes the job.
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Started by hand and not through Tool(), which returns only when the program has ended
        // and so leaves no moment to kill it.
        const pid_t child = fork();
        if (child == 0) {
            // Both outputs of the child go to /dev/null, so a half-finished run does not write
            // into the test's own output.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            static std::string tool = VELMORA_DB_TOOL;
            execl(tool.c_str(), tool.c_str(), "create", program.c_str(), nullptr);
            // Reached only when execl fails. _exit ends the copy at once, without running the test
            // program's exit handlers or flushing its buffers a second time.
            _exit(127);
        }
        // The delay grows by 400 microseconds a round, from 0 in the first to 39 * 400 = 15600 in
        // the last. The earliest kills can land before the tool has started, later ones during its
        // work or after its end.
        usleep(static_cast<useconds_t>(attempt * 400));
        // Harmless when the tool has already finished: until waitpid collects it, its process
        // number stays taken and cannot belong to another process.
        kill(child, SIGKILL);
        int status = 0;
        // The files may be looked at only after this, when the child is certainly gone. Its status
        // is not tested, since being killed and finishing in time are both allowed.
        waitpid(child, &status, 0);

        // A database that has its final name must open with its key and pass check. Otherwise a
        // key may have been left alone; it has to be deleted first, because create refuses when
        // either file exists.
        if (std::ifstream(Database()).good()) {
            const ToolRun check = Tool({"check", program});
            EXPECT_EQ(check.status, 0) << "attempt " << attempt << ": " << check.err;
        } else {
            ::unlink(Key().c_str()); // a key whose database never took its name
            const ToolRun again = Tool({"create", program});
            ASSERT_EQ(again.status, 0) << "attempt " << attempt << ": " << again.err;
            EXPECT_EQ(Tool({"check", program}).status, 0) << "attempt " << attempt;
        }
        // Nothing but the database and its key remains.
        std::vector<std::string> names;
        // Listed with .dat before .key, which is also their sorted order, so the list can be
        // compared directly with the sorted folder contents below.
        for (const char* suffix : {".dat", ".key"})
            names.push_back(program.substr(program.rfind('/') + 1) + suffix);
        std::vector<std::string> found;
        if (DIR* dir = opendir(folder.c_str())) {
            // Names that begin with a dot are passed over, "." and ".." among them. readdir gives
            // entries in no fixed order, hence the sort that follows.
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    found.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, names) << "attempt " << attempt;
        ::unlink(Database().c_str());
        ::unlink(Key().c_str());
    }
}

TEST_F(VelmoraDb, DemoFillsTheDatabaseThroughTheStore) {
    ASSERT_EQ(Tool({"create", program}).status, 0);
    const ToolRun demo = Tool({"demo", program, "30"});
    ASSERT_EQ(demo.status, 0) << demo.err;
    const ToolRun check = Tool({"check", program});
    ASSERT_EQ(check.status, 0) << check.err;
    std::smatch counts;
    ASSERT_TRUE(std::regex_match(
        check.out, counts, std::regex("ok: 30 employees, (\\d+) versions, (\\d+) children\n")))
        << check.out;
    // Demo makes 30 employees, and each version is a row of its own. More than 30 rows means that
    // at least one employee has a past version; 150 allows five versions per employee on average.
    const int versions = std::stoi(counts[1]);
    EXPECT_GT(versions, 30); // history exists
    EXPECT_LE(versions, 150);
    EXPECT_EQ(Password().size(), 64u);
    // The password may not show up in what either command prints, on standard output or on
    // standard error.
    for (const ToolRun& run : {demo, check}) {
        EXPECT_EQ(run.out.find(Password()), std::string::npos);
        EXPECT_EQ(run.err.find(Password()), std::string::npos);
    }

    const auto employees = RowsOf("select * from Werknemer order by ID");
    const auto children = RowsOf("select * from Kinderen order by ID");
    ASSERT_EQ(static_cast<int>(employees.size()), versions);
    // ID_Aangever means different things in the two tables. In Kinderen it is the ID of one
    // Werknemer row, so perVersion counts the children of a single version; in Werknemer it is
    // shared by all versions of one employee, so current counts per employee.
    std::map<std::string, int> perVersion, current;
    for (const auto& child : children) {
        ++perVersion[child.at("ID_Aangever")];
        CCalendarDate date(0);
        EXPECT_TRUE(date.Parse(child.at("Geboortedatum").c_str()));
        EXPECT_TRUE(child.at("Geslacht") == "M" || child.at("Geslacht") == "V");
    }
    // An amount is whole, or has a comma and exactly two decimals: "1250" and "1250,50" match,
    // "1250,5" does not. A postcode is four digits, one space and two capitals.
    const std::regex amount("\\d+(,\\d\\d)?"), postcode("\\d{4} [A-Z]{2}");
    for (const auto& e : employees) {
        // The eleven-test of the Sofi-nummer.
        const std::string& sofi = e.at("Sofi-nummer");
        // A fatal check, because the sum below indexes all nine digits.
        ASSERT_EQ(sofi.size(), 9u);
        // The first eight digits weigh 9 down to 2 and the ninth is subtracted; the result must
        // divide by 11. For 123456782 the sum is 9+16+21+24+25+24+21+16 = 156, and 156 - 2 = 154 =
        // 14 * 11.
        int sum = 0;
        for (int i = 0; i < 8; ++i)
            sum += (sofi[static_cast<std::size_t>(i)] - '0') * (9 - i);
        EXPECT_EQ((sum - (sofi[8] - '0')) % 11, 0) << sofi;
        // Values in their text forms.
        for (const ColumnDef& column : WerknemerColumns()) {
            // at() throws when the query gave no such column, so a column in the definitions that
            // the table lacks fails the test and is not taken for an empty value.
            const std::string& value = e.at(column.name);
            // A yes/no column must always hold one of its two words. The other kinds tested here
            // may also be empty, which stands for a value not filled in.
            if (column.kind == ColumnKind::YesNo) {
                EXPECT_TRUE(value == "Ja" || value == "Nee") << column.name << "=" << value;
            } else if (column.kind == ColumnKind::Date && !value.empty()) {
                CCalendarDate date(0);
                EXPECT_TRUE(date.Parse(value.c_str())) << column.name << "=" << value;
            } else if (column.kind == ColumnKind::Choice && !value.empty()) {
                bool listed = false;
                // The list of choices ends with a null pointer, not with a count.
                for (const char* const* item = column.choices; *item; ++item)
                    listed = listed || value == *item;
                EXPECT_TRUE(listed) << column.name << "=" << value;
            } else if (column.kind == ColumnKind::Amount && !value.empty()) {
                EXPECT_TRUE(std::regex_match(value, amount)) << column.name << "=" << value;
            } else if (column.kind == ColumnKind::Gender && !value.empty()) {
                EXPECT_TRUE(value == "M" || value == "V") << column.name;
            }
            // A limit of zero or less means that the column has none. The size compared is in
            // bytes.
            if (column.limit > 0) {
                EXPECT_LE(static_cast<int>(value.size()), column.limit) << column.name;
            }
        }
        EXPECT_TRUE(std::regex_match(e.at("Postcode"), postcode)) << e.at("Postcode");
        EXPECT_FALSE(e.at("Datum mutatie").empty());
        // Holds in both directions: an unmarried employee has no partner name, and an employee
        // with any other status must have one.
        EXPECT_EQ(e.at("Naam Partner").empty(), e.at("Burgelijke staat") == "Ongehuwd");
        // Looking up a version without children adds it to the map with a count of 0, so its
        // column must then read "0" and not be empty.
        EXPECT_EQ(e.at("Aantal kinderen"), std::to_string(perVersion[e.at("ID")]));
        EXPECT_LE(perVersion[e.at("ID")], 4);
        // "Nee" marks the current version; the others are history.
        if (e.at("Historie") == "Nee") {
            ++current[e.at("ID_Aangever")];
        }
    }
    // The map's size is the number of different employees with a current version. That none of
    // them has two is covered by the check run above, which reports such a case.
    EXPECT_EQ(current.size(), 30u);
}

// Two databases, each with its own key, are filled with the same number and compared row by row,
// generated IDs included. Demo data may therefore not depend on the clock, the path or chance that
// differs between runs.
TEST_F(VelmoraDb, DemoIsTheSameForTheSameNumber) {
    ASSERT_EQ(Tool({"create", program}).status, 0);
    ASSERT_EQ(Tool({"demo", program, "12"}).status, 0);
    const auto first = RowsOf("select * from Werknemer order by ID");
    const auto firstChildren = RowsOf("select * from Kinderen order by ID");

    const std::string other = folder + "/other/velmora-server";
    // The folder must exist before create is called for a program in it.
    ASSERT_EQ(::mkdir((folder + "/other").c_str(), 0700), 0);
    ASSERT_EQ(Tool({"create", other}).status, 0);
    ASSERT_EQ(Tool({"demo", other, "12"}).status, 0);
    program = other; // another key, the same rows
    EXPECT_EQ(RowsOf("select * from Werknemer order by ID"), first);
    EXPECT_EQ(RowsOf("select * from Kinderen order by ID"), firstChildren);
}

TEST_F(VelmoraDb, CheckRefusesADatabaseInUseOrWithAnotherKey) {
    ASSERT_EQ(Tool({"create", program}).status, 0);
    {
        // Keeps the database open for the length of this block. Both check and demo must refuse it
        // meanwhile; the closing brace releases it, so that the failures further down come from
        // the key and not from the open connection.
        CDbConnection holder;
        ASSERT_TRUE(Open(holder));
        const ToolRun run = Tool({"check", program});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("in gebruik"), std::string::npos) << run.err;
        const ToolRun demo = Tool({"demo", program, "1"});
        EXPECT_EQ(demo.status, 1);
    }
    // Read before the key file is overwritten, since from then on Password() would give the false
    // key.
    const std::string password = Password();
    // The false key has the right form, 64 hex digits in the packed text that a key file holds.
    // Check must therefore get as far as trying it on the database, and cannot reject the file for
    // its shape.
    const std::string hidden = PackText(std::string(64, 'e')) + "\n";
    // The stream is a temporary and closes at the end of this statement, so the tool started next
    // sees the complete file.
    std::ofstream(Key(), std::ios::trunc) << hidden;
    const ToolRun run = Tool({"check", program});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("de sleutel past niet"), std::string::npos) << run.err;
    // The tool's one line and nothing else: SQLCipher's own log of the failed key check is off.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // rfind with position 0 looks only at the start of the text, so this asks whether the line
    // begins with the tool's name.
    EXPECT_EQ(run.err.rfind("velmora-db: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find(password), std::string::npos);
    EXPECT_EQ(run.err.find(std::string(64, 'e')), std::string::npos);

    ::unlink(Key().c_str());
    // A missing key is a failure too, even though the database is still there.
    EXPECT_EQ(Tool({"check", program}).status, 1);
}

TEST_F(VelmoraDb, CheckCreatesNoFolderAndMakesAKeyFileOthersCanReadPrivate) {
    // An installed program, for a user whose data folder does not exist yet.
    ASSERT_TRUE(MakePrivateFolder(folder + "/usr/bin"));
    ASSERT_TRUE(MakePrivateFolder(folder + "/usr/share/velmora"));
    ASSERT_TRUE(MakePrivateFolder(folder + "/home"));
    // The value is copied into a string because the pointer from getenv need not survive the
    // setenv below. The null test is kept for the end, where an unset HOME must be unset again and
    // not become empty.
    const char* savedHome = getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    setenv("HOME", (folder + "/home").c_str(), 1);
    // XDG_DATA_HOME would take the place of .local/share under HOME, so it must be absent for the
    // `data` path below to be the right one.
    unsetenv("XDG_DATA_HOME");
    // This program lies in a usr/bin with a share/velmora beside it. Its files are then expected
    // in the user's data folder and not next to the program, as they are in the other tests.
    const std::string installed = folder + "/usr/bin/velmora-server";
    const std::string data = folder + "/home/.local/share/velmora";

    const ToolRun check = Tool({"check", installed});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find("there is no key file " + data + "/velmora-server.key"),
              std::string::npos)
        << check.err;
    EXPECT_EQ(ModeOf(folder + "/home/.local"), 0xFFFFu) << "check made a folder";

    ASSERT_EQ(Tool({"create", installed}).status, 0);
    // Create, unlike check, does make the missing folders, and the last one is open to its owner
    // only.
    EXPECT_EQ(ModeOf(data), 0700u);
    const std::string key = data + "/velmora-server.key";
    // Opens the key to other users on purpose. Check must put the mode back to 0600, say so on
    // standard error and still succeed.
    ASSERT_EQ(chmod(key.c_str(), 0644), 0);
    const ToolRun tightened = Tool({"check", installed});
    EXPECT_EQ(tightened.status, 0) << tightened.err;
    EXPECT_NE(tightened.err.find("the key file " + key + " was readable by other users"),
              std::string::npos)
        << tightened.err;
    EXPECT_EQ(ModeOf(key), 0600u);
    // The mode is right by now, so a second check has nothing to report.
    EXPECT_EQ(Tool({"check", installed}).err, "") << "said once";

    if (savedHome)
        setenv("HOME", oldHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(VelmoraDb, CheckReportsAnEmployeeWithoutExactlyOneCurrentVersion) {
    struct Case {
        const char* what;
        const char* sql; // run on a demo register of two employees ("Historie" is stored 0/1)
        const char* problem;
    };
    // The first statement copies row 1 as another version with Historie 0, which gives employee 1
    // two current versions. The second turns all versions of employee 2 into history, which leaves
    // none.
    const Case cases[] = {
        {"two current versions",
         "INSERT INTO Werknemer (ID_Aangever, Naam, Historie) "
         "SELECT ID_Aangever, Naam, 0 FROM Werknemer WHERE ID = 1",
         "employee 1 has 2 current versions"},
        {"no current version", "UPDATE Werknemer SET Historie = 1 WHERE ID_Aangever = 2",
         "employee 2 has 0 current versions"},
    };
    for (const Case& c : cases) {
        ::unlink(Database().c_str());
        ::unlink(Key().c_str());
        // Each case starts from a new database, so the damage done by one does not show up in the
        // other.
        ASSERT_EQ(Tool({"create", program}).status, 0);
        ASSERT_EQ(Tool({"demo", program, "2"}).status, 0);
        {
            // Opened below the store, to write states straight into the table with SQL. The block
            // closes the database again before check runs, which would otherwise refuse it as in
            // use.
            SqlDatabase database;
            ASSERT_EQ(database.Open(Database(), false), SqlStatus::Ok);
            // The x'...' form hands SQLCipher the 64 hex digits as the raw 256-bit key, and not as
            // a passphrase to derive one from.
            ASSERT_EQ(database.SetKey("x'" + Password() + "'"), SqlStatus::Ok);
            ASSERT_EQ(database.Execute(c.sql), SqlStatus::Ok) << database.LastMessage();
        }
        const ToolRun run = Tool({"check", program});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << c.what << ": " << run.err;
    }
}

TEST_F(VelmoraDb, RefusesWhatItDoesNotKnow) {
    // Covers no command, a missing argument, an unknown command, a number that is negative or has
    // text after its digits, and one argument too many. Each must end with status 1 and some text
    // on standard error.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"create"},
                                                 {"remove", program},
                                                 {"demo", program},
                                                 {"demo", program, "-3"},
                                                 {"demo", program, "12x"},
                                                 {"check", program, "extra"}}) {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.err.empty());
    }
    // None of the refused calls may have made a database on the way.
    EXPECT_FALSE(std::ifstream(Database()).good());
}

TEST_F(VelmoraDb, HelpPrintsTheUsageOnStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        // Help that was asked for is a result and not an error: status 0, the text on standard
        // output and nothing on standard error.
        const ToolRun run = Tool({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.err, "") << option;
        for (const char* command :
             {"velmora-db create PROGRAM", "velmora-db demo PROGRAM N", "velmora-db check PROGRAM"})
            EXPECT_NE(run.out.find(command), std::string::npos) << option << ": " << run.out;
    }
}

// ---- changes ----

class VelmoraDbChanges : public MutationRegisterFixture {};

// A text output's lines, each split at its tabs.
std::vector<std::vector<std::string>> TabLines(const std::string& text) {
    // For "a\tb\n\nc" the result is {a, b}, {""}, {c}: an empty line still counts as a line, and a
    // last line needs no line break. A break at the very end adds no empty line after it.
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // Starts with one empty field, so a line with n tabs always gives n + 1 fields, empty ones
        // included.
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        lines.push_back(fields);
        // Without a further line break the scan jumps to the end of the text; adding 1 to npos
        // would wrap round to 0 and start over.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST_F(VelmoraDbChanges, PrintsTheRowsOfThePeriodOneVersionALine) {
    BuildMarchRegister();
    const std::string program = HandToProgram();
    const ToolRun run = Tool({"changes", program, "--from", kMarchFirst, "--to", kMarchLast});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = TabLines(run.out);
    const std::vector<ExpectedMutation>& expected = ExpectedMarchRows();
    // Two lines more than there are rows: the column headings first and the count last. With any
    // other number the indexes below would be off, so the test stops here.
    ASSERT_EQ(lines.size(), expected.size() + 2) << run.out;
    EXPECT_EQ(lines.front(),
              (std::vector<std::string>{"Datum mutatie", "Naam", "Tussenvoegsel", "Voorletters",
                                        "Personeelsnummer", "Soort", "Wijzigingen"}));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string>& fields = lines[i + 1];
        ASSERT_EQ(fields.size(), 7u) << i;
        // Date, name, kind and changes are compared with the expected rows. The three columns
        // between name and kind are covered only by the headings and the number of fields.
        EXPECT_EQ(fields[0], expected[i].date);
        EXPECT_EQ(fields[1], expected[i].naam);
        EXPECT_EQ(fields[5], expected[i].soort);
        EXPECT_EQ(fields[6], expected[i].changes);
    }
    // The closing line has no tabs, so it comes back as a single field.
    EXPECT_EQ(lines.back(), std::vector<std::string>{kMarchCount});
}

TEST_F(VelmoraDbChanges, WritesTheSameCsvAsTheWindowSaves) {
    BuildMarchRegister();
    CMutationOverview overview;
    CCalendarDate first(1, 3, 2026), last(31, 3, 2026);
    CSettingsFile settings;
    // The rows are read through the fixture's own connection before the register is handed to the
    // tool, so both sides work from the same data.
    ASSERT_TRUE(overview.Read(connection, first, last, settings));
    const std::string program = HandToProgram();
    // Here --to comes before --from, which shows that the options may stand in either order.
    const ToolRun run =
        Tool({"changes", program, "--to", kMarchLast, "--from", kMarchFirst, "--csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The expected text comes from MutationCsv itself, so this proves that the tool and that
    // function agree byte for byte, not what the format looks like.
    EXPECT_EQ(run.out, MutationCsv(overview.Rows()));
}

TEST_F(VelmoraDbChanges, ABackslashOrLineBreakStaysWithinItsLine) {
    Hire("Jansen", "10-01-2025", {{"Functie", "Kok"}});
    // The new value holds a backslash, a carriage return and a line feed, each of which could
    // spoil a listing that has one version per line.
    Change("Jansen", "05-03-2026", {{"Functie", "Kok\\chef\r\nen meer"}});
    const std::string program = HandToProgram();
    const ToolRun run = Tool({"changes", program, "--from", kMarchFirst, "--to", kMarchLast});
    ASSERT_EQ(run.status, 0) << run.err;
    // The backslash is doubled and the two control characters are written as \r and \n in plain
    // letters. Because real backslashes are doubled, a reader can tell them from these escapes.
    EXPECT_NE(run.out.find("\tFunctie Kok \u2192 Kok\\\\chef\\r\\nen meer\n"), std::string::npos)
        << run.out;
}

TEST_F(VelmoraDbChanges, AStoredFormulaIsTextInTheCsvAndAsItIsInTheListing) {
    Hire("Jansen", "10-01-2025", {{"Functie", "Kok"}});
    // A spreadsheet would calculate a cell that begins with "=", so the two outputs have to treat
    // this value differently.
    Change("Jansen", "05-03-2026", {{"Functie", "=HYPERLINK(\"http://x\")"}});
    const std::string program = HandToProgram();
    const ToolRun csv =
        Tool({"changes", program, "--from", kMarchFirst, "--to", kMarchLast, "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // An apostrophe goes in front of the "=" so that the cell is text. The value also contains
    // quotes, so the whole field is quoted and each inner quote is doubled.
    EXPECT_NE(csv.out.find(";Functie;Kok;\"'=HYPERLINK(\"\"http://x\"\")\"\r\n"), std::string::npos)
        << csv.out;
    const ToolRun listing = Tool({"changes", program, "--from", kMarchFirst, "--to", kMarchLast});
    ASSERT_EQ(listing.status, 0) << listing.err;
    EXPECT_NE(listing.out.find("\tFunctie Kok \u2192 =HYPERLINK(\"http://x\")\n"),
              std::string::npos)
        << listing.out;
}

TEST_F(VelmoraDbChanges, RefusesAPeriodItCannotReadAndPrintsNothing) {
    const std::string program = HandToProgram();
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Two kinds of refusal: a period that makes no sense gets a message about the date, as with 31
    // February or a start after the end, while a missing, unknown or incomplete option gets the
    // usage.
    const Case cases[] = {
        {{"--from", "31-02-2026", "--to", kMarchLast},
         "De datum \"31-02-2026\" is geen geldige datum (dd-mm-jjjj)."},
        {{"--from", kMarchLast, "--to", kMarchFirst},
         "De datum \"Van\" ligt na de datum \"Tot en met\"."},
        {{"--from", kMarchFirst}, "usage:"},
        {{"--from", kMarchFirst, "--to", kMarchLast, "--tsv"}, "usage:"},
        {{"--from", kMarchFirst, "--to"}, "usage:"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"changes", program};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // Not even the heading line may be printed, so a script never takes a refused period for
        // an empty one.
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace velmora::test
