// Creating, checking and compacting database files; the close procedure's end states and a
// child process killed at every step of it.
#include "DbTestSupport.h"

#include "data/DatabaseMessages.h"
#include "data/DbConnectionState.h"
#include "platform/sqlcipher/SqlCipher.h"

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {
namespace {

// The whole content of the database file at `path`, or one line telling why it cannot be read.
std::vector<std::string> ContentOf(const std::string& path, const CUnicodeString& password) {
    CDbConnection connection;
    if (!connection.Open(MakeConnectionString(CUnicodeString::FromUtf8(path), password)))
        return {"cannot open: " + Utf8(connection.GetErrorText())};
    return Snapshot(connection);
}

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

off_t SizeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

class MaintenanceTest : public StoreFixture {
protected:
    void TearDown() override { SetMaintenanceHook({}); }

    void AddSome(int count, const char* prefix = "Medewerker") {
        ASSERT_TRUE(connection.IsOpen());
        for (int i = 0; i < count; ++i)
            AddEmployee((std::string(prefix) + std::to_string(i)).c_str(), {"Kind"});
    }

    // Closes, runs the close procedure, and opens again.
    CloseOutcome CloseAndCompact(bool held = true) {
        main.Close();
        connection.Close();
        CUnicodeString error;
        const CloseOutcome outcome =
            BackUpAndCompactDatabase(db.PathText(), db.Password(), held, &error);
        lastError = Utf8(error);
        return outcome;
    }

    void Reopen() { OpenAll(); }

    // Runs the close procedure in a child process that is killed just before `step`.
    bool CloseKilledAt(MaintenanceStep step) {
        const pid_t child = fork();
        if (child < 0)
            return false;
        if (child == 0) {
            SetMaintenanceHook([step](MaintenanceStep at) {
                if (at == step)
                    ::kill(::getpid(), SIGKILL);
                return true;
            });
            CUnicodeString error;
            BackUpAndCompactDatabase(db.PathText(), db.Password(), true, &error);
            _exit(0);
        }
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
               WTERMSIG(status) == SIGKILL;
    }

    std::string Backup() const { return BackupFileName(db.Path()); }

    // Keeps the backup as it is now, outside the database's folder, to put it back later.
    void KeepBackup() {
        m_kept = CreateTempFolder("velmora-db-kept-");
        ASSERT_FALSE(m_kept.empty());
        std::ifstream in(Backup(), std::ios::binary);
        std::ofstream(m_kept + "/bak", std::ios::binary) << in.rdbuf();
    }
    // As a file of its own: the backup may be another name of the database itself.
    bool PutBackBackup() {
        const std::string restored = db.Folder() + "/restored";
        {
            std::ifstream in(m_kept + "/bak", std::ios::binary);
            std::ofstream out(restored, std::ios::binary | std::ios::trunc);
            out << in.rdbuf();
            if (!out.good())
                return false;
        }
        return ::rename(restored.c_str(), Backup().c_str()) == 0;
    }
    ~MaintenanceTest() override {
        if (!m_kept.empty())
            RemoveTempPath(m_kept);
    }

    std::string lastError;
    std::string m_kept;
};

TEST_F(MaintenanceTest, TheCompactedCopyHasTheSameKeyAndEveryRow) {
    AddSome(5);
    ASSERT_EQ(store.DeleteEmployee(CUnicodeString("5")), StoreOutcome::Ok); // the highest ID
    main.Close();
    connection.Close();
    const std::vector<std::string> before = ContentOf(db.Path(), db.Password());
    const CUnicodeString source = db.PathText();
    const CUnicodeString copy = CUnicodeString::FromUtf8(db.Folder() + "/copy.dat");
    CUnicodeString error;
    ASSERT_TRUE(CompactDatabase(&source, &copy, &db.Password(), &error)) << Utf8(error);
    // Every row and the auto-number counters: a new ID after compaction continues after 5.
    EXPECT_EQ(ContentOf(Utf8(copy), db.Password()), before);
    EXPECT_NE(ContentOf(Utf8(copy), CUnicodeString(std::string(64, 'b').c_str())), before);
    std::ifstream in(Utf8(copy), std::ios::binary);
    std::string head(16, '\0');
    in.read(head.data(), 16);
    EXPECT_NE(head, std::string("SQLite format 3\0", 16));
}

TEST_F(MaintenanceTest, CompactDatabaseRefusesAndLeavesEveryFileAsItWas) {
    main.Close();
    connection.Close();
    const std::string existing = db.Folder() + "/existing.dat";
    std::ofstream(existing) << "keep me";
    const CUnicodeString existingName = CUnicodeString::FromUtf8(existing);
    const CUnicodeString fresh = CUnicodeString::FromUtf8(db.Folder() + "/fresh.dat");
    const CUnicodeString missing = CUnicodeString::FromUtf8(db.Folder() + "/missing.dat");
    const CUnicodeString wrong(std::string(64, 'c').c_str());
    const CUnicodeString source = db.PathText();
    CUnicodeString error;

    EXPECT_FALSE(CompactDatabase(&source, &existingName, &db.Password(), &error));
    std::ifstream in(existing);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");

    EXPECT_FALSE(CompactDatabase(&source, &fresh, &wrong, &error));
    EXPECT_NE(Utf8(error).find(dbmsg::WrongKey), std::string::npos) << Utf8(error);
    EXPECT_EQ(Utf8(error).find(std::string(64, 'c')), std::string::npos);
    EXPECT_FALSE(CompactDatabase(&missing, &fresh, &db.Password(), &error));
    EXPECT_FALSE(CompactDatabase(nullptr, &fresh, &db.Password(), nullptr));
    EXPECT_FALSE(CompactDatabase(&source, nullptr, &db.Password(), nullptr));
    EXPECT_EQ(FolderNames(db.Folder()), (std::vector<std::string>{"existing.dat", "velmora.dat"}));
}

TEST_F(MaintenanceTest, ClosingCompactsAndKeepsTheStateBeforeAsBackup) {
    AddSome(120);
    for (int number = 1; number <= 110; ++number)
        ASSERT_EQ(store.DeleteEmployee(CUnicodeString(std::to_string(number).c_str())),
                  StoreOutcome::Ok);
    const std::vector<std::string> before = Snapshot(connection);
    main.Close();
    connection.Close();
    const off_t sizeBefore = SizeOf(db.Path());
    const ino_t inodeBefore = InodeOf(db.Path());

    CUnicodeString error;
    ASSERT_EQ(BackUpAndCompactDatabase(db.PathText(), db.Password(), true, &error),
              CloseOutcome::Success)
        << Utf8(error);
    EXPECT_LT(SizeOf(db.Path()), sizeBefore);
    EXPECT_EQ(InodeOf(Backup()), inodeBefore); // the backup is the database as it was
    EXPECT_EQ(ContentOf(db.Path(), db.Password()), before);
    EXPECT_EQ(ContentOf(Backup(), db.Password()), before);
    EXPECT_EQ(FolderNames(db.Folder()),
              (std::vector<std::string>{"velmora.dat", "velmora.dat.bak"}));
    EXPECT_EQ(CloseMessage(CloseOutcome::Success).text, nullptr);
}

// A copy that lost rows never takes the database's place. A damaged database gives one: an
// index of Notities that holds five entries for its two rows, and whose definition the copy
// does not take over, so the database counts five rows where the copy has two.
TEST_F(MaintenanceTest, ACompactedCopyMissingRowsNeverReplacesTheDatabase) {
    AddSome(2);
    main.Close();
    connection.Close();
    {
        SqlDatabase raw;
        ASSERT_EQ(raw.Open(db.Path(), /*create=*/false), SqlStatus::Ok);
        std::string key = CipherKey(db.Password().View());
        ASSERT_EQ(raw.SetKey(key), SqlStatus::Ok);
        for (const char* sql :
             {"CREATE TABLE Notities (Tekst VARCHAR(50), Datum VARCHAR(10), Opmerking MEMO)",
              "INSERT INTO Notities VALUES ('een', '01-01-2026', 'x'), ('twee', '', 'y')",
              "CREATE TABLE Woorden (Tekst VARCHAR(50))",
              "INSERT INTO Woorden VALUES ('a'), ('b'), ('c'), ('d'), ('e')",
              "CREATE INDEX WoordenTekst ON Woorden (Tekst)", "PRAGMA writable_schema = ON",
              "UPDATE sqlite_master SET tbl_name = 'Notities', sql = 'CREATE  INDEX WoordenTekst "
              "ON Notities (Tekst)' WHERE name = 'WoordenTekst'",
              "PRAGMA writable_schema = OFF"})
            ASSERT_EQ(raw.Execute(sql), SqlStatus::Ok) << sql;
        raw.Close();
    }
    const std::vector<std::string> before = ContentOf(db.Path(), db.Password());
    const ino_t inodeBefore = InodeOf(db.Path());

    EXPECT_EQ(CloseAndCompact(), CloseOutcome::CompactionFailed);
    EXPECT_EQ(lastError, "The compacted copy does not hold every row of table Notities.");
    EXPECT_EQ(InodeOf(db.Path()), inodeBefore);
    EXPECT_EQ(ContentOf(db.Path(), db.Password()), before);
    EXPECT_EQ(FolderNames(db.Folder()), std::vector<std::string>{"velmora.dat"});
}

// What the close finds beside the database does not change what it leaves: the compacted
// database keeps the file's mode (an office may share it with a group), and a stale rollback
// journal of an earlier run neither survives nor meets the new file.
TEST_F(MaintenanceTest, TheCloseKeepsTheFileModeAndClearsAStaleJournal) {
    AddSome(3);
    const std::vector<std::string> before = Snapshot(connection);
    main.Close();
    connection.Close();
    ASSERT_EQ(::chmod(db.Path().c_str(), 0640), 0);
    {
        std::ofstream journal(db.Path() + "-journal", std::ios::binary);
        journal << std::string(512, '\x5a');
    }
    CUnicodeString error;
    ASSERT_EQ(BackUpAndCompactDatabase(db.PathText(), db.Password(), true, &error),
              CloseOutcome::Success)
        << Utf8(error);
    struct stat info {};
    ASSERT_EQ(::stat(db.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ContentOf(db.Path(), db.Password()), before);
    EXPECT_EQ(FolderNames(db.Folder()),
              (std::vector<std::string>{"velmora.dat", "velmora.dat.bak"}));
}

TEST_F(MaintenanceTest, AfterTwoRunsTheOneBackupHoldsTheStateBeforeTheSecond) {
    AddSome(2);
    ASSERT_EQ(CloseAndCompact(), CloseOutcome::Success) << lastError;
    Reopen();
    AddSome(1, "Later");
    const std::vector<std::string> second = Snapshot(connection);
    ASSERT_EQ(CloseAndCompact(), CloseOutcome::Success) << lastError;
    EXPECT_EQ(ContentOf(Backup(), db.Password()), second);
    EXPECT_EQ(FolderNames(db.Folder()),
              (std::vector<std::string>{"velmora.dat", "velmora.dat.bak"}));
}

TEST_F(MaintenanceTest, AProgramThatWasRefusedTheDatabaseTouchesNoFile) {
    AddSome(1);
    ASSERT_EQ(CloseAndCompact(), CloseOutcome::Success);
    const std::vector<std::string> backup = ContentOf(Backup(), db.Password());
    const ino_t database = InodeOf(db.Path()), previous = InodeOf(Backup());
    EXPECT_EQ(CloseAndCompact(/*held=*/false), CloseOutcome::BackupNotPossible);
    EXPECT_EQ(InodeOf(db.Path()), database);
    EXPECT_EQ(InodeOf(Backup()), previous);
    EXPECT_EQ(ContentOf(Backup(), db.Password()), backup);

    const DbMessage message = CloseMessage(CloseOutcome::BackupNotPossible);
    EXPECT_STREQ(message.text, dbmsg::BackupFailed);
    EXPECT_EQ(message.caption, nullptr); // the program's name
    EXPECT_EQ(message.icon, MsgIcon::None);
}

TEST_F(MaintenanceTest, AMissingDatabaseKeepsThePreviousBackup) {
    AddSome(1);
    ASSERT_EQ(CloseAndCompact(), CloseOutcome::Success);
    const std::vector<std::string> backup = ContentOf(Backup(), db.Password());
    ASSERT_EQ(::unlink(db.Path().c_str()), 0);
    CUnicodeString error;
    EXPECT_EQ(BackUpAndCompactDatabase(db.PathText(), db.Password(), true, &error),
              CloseOutcome::BackupNotPossible);
    EXPECT_EQ(ContentOf(Backup(), db.Password()), backup);
    EXPECT_EQ(FolderNames(db.Folder()), std::vector<std::string>{"velmora.dat.bak"});
}

// A step that fails ends in one of the named states, with both files complete.
TEST_F(MaintenanceTest, EveryFailingStepEndsInACompleteState) {
    enum class Kept { Previous, Current };
    struct Case {
        MaintenanceStep step;
        CloseOutcome outcome;
        Kept backup;
    };
    const Case cases[] = {
        {MaintenanceStep::Compact, CloseOutcome::CompactionFailed, Kept::Previous},
        {MaintenanceStep::FlushCopy, CloseOutcome::CompactionFailed, Kept::Previous},
        {MaintenanceStep::LinkBackup, CloseOutcome::BackupNotPossible, Kept::Previous},
        {MaintenanceStep::PlaceBackup, CloseOutcome::BackupNotPossible, Kept::Previous},
        {MaintenanceStep::ReplaceDatabase, CloseOutcome::CompactionFailed, Kept::Current},
        {MaintenanceStep::FlushFolder, CloseOutcome::Success, Kept::Current},
        {MaintenanceStep::Finished, CloseOutcome::Success, Kept::Current},
    };
    AddSome(1, "Eerst");
    ASSERT_EQ(CloseAndCompact(), CloseOutcome::Success);
    const std::vector<std::string> previous = ContentOf(Backup(), db.Password());
    KeepBackup();
    Reopen();
    int round = 0;
    for (const Case& c : cases) {
        // Each round starts from a previous backup and a database that differs from it.
        AddSome(1, ("Ronde" + std::to_string(round++)).c_str());
        const std::vector<std::string> current = Snapshot(connection);
        main.Close();
        connection.Close();
        ASSERT_TRUE(PutBackBackup());
        SetMaintenanceHook([&](MaintenanceStep step) { return step != c.step; });
        CUnicodeString error;
        const CloseOutcome outcome =
            BackUpAndCompactDatabase(db.PathText(), db.Password(), true, &error);
        SetMaintenanceHook({});
        const int step = static_cast<int>(c.step);
        EXPECT_EQ(outcome, c.outcome) << "step " << step;
        if (outcome == CloseOutcome::CompactionFailed) {
            EXPECT_FALSE(error.IsEmpty());
            EXPECT_STREQ(CloseMessage(outcome).caption, dbmsg::CompactCaption);
        }
        EXPECT_EQ(ContentOf(db.Path(), db.Password()), current) << "step " << step;
        EXPECT_EQ(ContentOf(Backup(), db.Password()),
                  c.backup == Kept::Previous ? previous : current)
            << "step " << step;
        EXPECT_EQ(FolderNames(db.Folder()),
                  (std::vector<std::string>{"velmora.dat", "velmora.dat.bak"}))
            << "step " << step;
        // The backup is a file of its own, which the next run does not change.
        EXPECT_NE(InodeOf(Backup()), InodeOf(db.Path())) << "step " << step;
        Reopen();
    }
}

// The program is killed at each step: afterwards the database opens with every row, and the
// backup, when there is one, too; the next close clears what the killed one left.
TEST_F(MaintenanceTest, AProgramKilledAtAnyStepLosesNothing) {
    AddSome(3, "Eerst");
    ASSERT_EQ(CloseAndCompact(), CloseOutcome::Success);
    std::vector<std::string> previous = ContentOf(Backup(), db.Password());
    Reopen();
    for (int step = 0; step <= static_cast<int>(MaintenanceStep::Finished); ++step) {
        AddSome(1, ("Stap" + std::to_string(step)).c_str());
        const std::vector<std::string> current = Snapshot(connection);
        main.Close();
        connection.Close();
        ASSERT_TRUE(CloseKilledAt(static_cast<MaintenanceStep>(step))) << "step " << step;

        EXPECT_EQ(ContentOf(db.Path(), db.Password()), current) << "killed at step " << step;
        if (FileExists(Backup())) {
            const std::vector<std::string> backup = ContentOf(Backup(), db.Password());
            EXPECT_TRUE(backup == previous || backup == current) << "killed at step " << step;
            // Never the database itself, which the next run would change through both names.
            EXPECT_NE(InodeOf(Backup()), InodeOf(db.Path())) << "killed at step " << step;
        }
        // The next close is a normal one and leaves only the two names.
        CUnicodeString error;
        ASSERT_EQ(BackUpAndCompactDatabase(db.PathText(), db.Password(), true, &error),
                  CloseOutcome::Success)
            << Utf8(error);
        EXPECT_EQ(FolderNames(db.Folder()),
                  (std::vector<std::string>{"velmora.dat", "velmora.dat.bak"}));
        EXPECT_EQ(ContentOf(db.Path(), db.Password()), current);
        EXPECT_EQ(ContentOf(Backup(), db.Password()), current) << "killed at step " << step;
        EXPECT_NE(InodeOf(Backup()), InodeOf(db.Path())) << "killed at step " << step;
        previous = current;
        Reopen();
    }
}

// A backup that is a second name of the database itself (as a crash of an earlier release left
// it between placing the backup and renaming the compacted copy) is repaired at start-up: the
// run then writes into the database only, and its close ends with every row in the database
// and a backup that is a file of its own holding the state before that close.
TEST_F(MaintenanceTest, ABackupLeftAsASecondNameOfTheDatabaseIsRepairedAndLosesNothing) {
    AddSome(2, "Eerst");
    const std::vector<std::string> before = Snapshot(connection);
    main.Close();
    connection.Close();
    ::unlink(Backup().c_str());
    ASSERT_EQ(::link(db.Path().c_str(), Backup().c_str()), 0);

    ASSERT_TRUE(RepairBackup(db.PathText()));
    EXPECT_NE(InodeOf(Backup()), InodeOf(db.Path()));
    EXPECT_EQ(ContentOf(Backup(), db.Password()), before);
    Reopen();
    AddSome(1, "Daarna");
    const std::vector<std::string> current = Snapshot(connection);
    main.Close();
    connection.Close();
    EXPECT_EQ(ContentOf(Backup(), db.Password()), before) << "the run changed its backup";

    // The close repairs it as well, for a run that did not repair at start-up.
    ::unlink(Backup().c_str());
    ASSERT_EQ(::link(db.Path().c_str(), Backup().c_str()), 0);
    Reopen();
    ASSERT_EQ(CloseAndCompact(), CloseOutcome::Success) << lastError;
    EXPECT_EQ(ContentOf(db.Path(), db.Password()), current);
    EXPECT_EQ(ContentOf(Backup(), db.Password()), current);
    EXPECT_NE(InodeOf(Backup()), InodeOf(db.Path()));
    EXPECT_EQ(FolderNames(db.Folder()),
              (std::vector<std::string>{"velmora.dat", "velmora.dat.bak"}));

    // And the run after that changes the database only.
    Reopen();
    AddSome(1, "Later");
    const std::vector<std::string> later = Snapshot(connection);
    ASSERT_EQ(CloseAndCompact(), CloseOutcome::Success) << lastError;
    EXPECT_EQ(ContentOf(db.Path(), db.Password()), later);
    EXPECT_EQ(ContentOf(Backup(), db.Password()), later);
    Reopen();
    EXPECT_EQ(Snapshot(connection), later);
}

// From the compaction until the compacted copy has the database's name, the file that
// becomes the backup stays locked: a program started meanwhile is refused, instead of opening
// that file and writing its changes into what is then the backup.
TEST_F(MaintenanceTest, AProgramStartedDuringTheCloseIsRefused) {
    AddSome(2);
    main.Close();
    connection.Close();
    std::vector<std::string> opened;
    SetMaintenanceHook([&](MaintenanceStep step) {
        // Once the compacted copy has the database's name, a program that starts opens that
        // new file, which is the database from then on.
        if (step == MaintenanceStep::Compact || step == MaintenanceStep::PlaceBackup ||
            step == MaintenanceStep::FlushFolder || step == MaintenanceStep::Finished)
            return true;
        const pid_t child = fork();
        if (child == 0) {
            CDbConnection other;
            _exit(other.Open(db.ConnectionString()) ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            opened.push_back("opened at step " + std::to_string(static_cast<int>(step)));
        return true;
    });
    CUnicodeString error;
    EXPECT_EQ(BackUpAndCompactDatabase(db.PathText(), db.Password(), true, &error),
              CloseOutcome::Success)
        << Utf8(error);
    SetMaintenanceHook({});
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_TRUE(connection.Open(db.ConnectionString())) << Utf8(connection.GetErrorText());
}

TEST(CreateDatabase, RefusesAnExistingFileAndKeepsTheFilePrivate) {
    DatabaseFolder db;
    struct stat info {};
    ASSERT_EQ(::stat(db.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string other = db.Folder() + "/other.dat";
    std::ofstream(other) << "not a database";
    CUnicodeString error;
    EXPECT_FALSE(CreateDatabase(CUnicodeString::FromUtf8(other), db.Password(), &error));
    EXPECT_FALSE(error.IsEmpty());
    std::ifstream in(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database");
    EXPECT_FALSE(CreateDatabase(db.PathText(), db.Password(), &error));
}

TEST_F(MaintenanceTest, CheckCountsAndFindsWhatIsWrong) {
    AddSome(3);
    ASSERT_TRUE(main.Find("Naam = 'Medewerker1'"));
    CRecordTable previous, next;
    main.ReadCurrentRecord(&previous);
    next = previous;
    CRecordTable kids = Children({"A", "B"});
    ASSERT_EQ(store.StoreMutation(&previous, &next, &kids), StoreOutcome::Ok);
    main.Close();
    connection.Close();

    DatabaseCheck check;
    CUnicodeString error;
    ASSERT_TRUE(CheckDatabase(db.ConnectionString(), &check, &error)) << Utf8(error);
    EXPECT_EQ(check.employees, 3);
    EXPECT_EQ(check.versions, 4);
    EXPECT_EQ(check.children, 5);
    EXPECT_TRUE(check.problems.empty());

    // A second current version of employee 1 and a child of no version.
    ASSERT_TRUE(connection.Open(db.ConnectionString()));
    CDbRecordset all;
    all.SetConnection(connection.GetConnection());
    ASSERT_TRUE(all.Open(CUnicodeString("select * from Werknemer")));
    CRecordTable extra;
    extra.SetColumns(CUnicodeStringArray{"ID_Aangever", "Historie"});
    extra.AddRow(CUnicodeStringArray{"1", "Nee"});
    ASSERT_TRUE(all.AddRecord(&extra));
    extra.SetColumns(CUnicodeStringArray{"ID_Aangever", "Historie"});
    extra.AddRow(CUnicodeStringArray{"2", "Ja"});
    ASSERT_TRUE(all.AddRecord(&extra));
    CRecordTable orphan = Children({"Wees"});
    ASSERT_TRUE(store.SaveChildren(999, &orphan));
    all.Close();
    connection.Close();

    ASSERT_TRUE(CheckDatabase(db.ConnectionString(), &check, &error));
    EXPECT_EQ(check.problems,
              (std::vector<std::string>{"employee 1 has 2 current versions instead of 1",
                                        "1 children belong to no version"}));
    const CUnicodeString wrong =
        MakeConnectionString(db.PathText(), CUnicodeString(std::string(64, 'd').c_str()));
    EXPECT_FALSE(CheckDatabase(wrong, &check, &error));
    EXPECT_NE(Utf8(error).find(dbmsg::WrongKey), std::string::npos);
}

} // namespace
} // namespace velmora::test
