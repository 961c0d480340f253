// The database layer on a demo database of 10,000 employees (about 40,000 versions):
//  (a) opening it, running the current-employee query and reading every record by position
//      into a one-row record table, as the main list is filled, against a raw prepared
//      SELECT of the same rows on the same file;
//  (b) storing a change (StoreMutation);
//  (c) the close-time backup and compaction.
// The demo database is made once with velmora-db and kept under the build folder.
#include "data/DatabaseMaintenance.h"
#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/EmployeeStore.h"
#include "data/RecordTable.h"
#include "platform/sqlcipher/SqlCipher.h"
#include "posix/FileIo.h"
#include "support/ProgramFiles.h"
#include "support/ResourceString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;

namespace {

constexpr int kEmployees = 10000;

// Exit code 127 means the tool could not be started and -1 that a signal ended it; callers only
// compare with 0. A null count ends the argument list early, so "check" gets just the command and
// the program path; with a count, the explicit null after it ends the list.
int RunTool(const std::string& command, const std::string& program, const char* count) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, 1);
        execl(VELMORA_DB_TOOL, VELMORA_DB_TOOL, command.c_str(), program.c_str(), count,
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers the child
        // copied from the parent, which a plain exit would run and flush a second time.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The cached demo database: made on first use, made again when it does not check out.
struct DemoDatabase {
    std::string program = std::string(VELMORA_BENCH_DATA) + "/velmora-bench";
    // Built from program, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string database = program + ".dat";
    CUnicodeString password;
    bool ready = false;

    DemoDatabase() {
        ::mkdir(VELMORA_BENCH_DATA, 0700);
        const std::string count = std::to_string(kEmployees);
        // The check runs only when the file exists. It is not told the number of employees, so a
        // database that passes is kept after kEmployees changes; delete it to get one of the new
        // size.
        if (!Exists(database) || RunTool("check", program, nullptr) != 0) {
            std::fprintf(stderr, "making the demo database of %d employees...\n", kEmployees);
            ::unlink(database.c_str());
            ::unlink((program + ".key").c_str());
            if (RunTool("create", program, nullptr) != 0 ||
                RunTool("demo", program, count.c_str()) != 0)
                return;
        }
        SetProgramPath(program);
        CUnicodeResourceString key;
        if (!key.Load(strings::DatabasePassword) || key.IsEmpty())
            return;
        password.SetString(key.View());
        // Set last, so that each early return above leaves it false and the benchmarks skip with
        // an error instead of measuring.
        ready = true;
    }

    CUnicodeString ConnectionString(const std::string& path) const {
        return MakeConnectionString(CUnicodeString::FromUtf8(path), password);
    }
};

// Made at the first call, not at program start, and shared by the benchmarks of the run; they call
// it before their loops, so making the database is not timed.
const DemoDatabase& Demo() {
    static const DemoDatabase demo;
    return demo;
}

// A private copy of the demo database, for the benchmarks that change it.
class WorkingCopy {
public:
    WorkingCopy() {
        m_folder = CreateTempFolder("velmora-bench-");
        m_path = m_folder + "/velmora-bench.dat";
        std::ifstream in(Demo().database, std::ios::binary);
        std::ofstream out(m_path, std::ios::binary);
        out << in.rdbuf();
    }
    ~WorkingCopy() { RemoveTempPath(m_folder); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_folder, m_path;
};

void BM_OpenQueryReadEveryRecord(benchmark::State& state) {
    if (!Demo().ready) {
        state.SkipWithError("no demo database");
        return;
    }
    const CUnicodeString connectionString = Demo().ConnectionString(Demo().database);
    int count = 0;
    for (auto _ : state) {
        CDbConnection connection;
        if (!connection.Open(connectionString)) {
            state.SkipWithError("cannot open");
            return;
        }
        CDbRecordset main;
        main.SetConnection(connection.GetConnection());
        main.Open(CurrentEmployeeQuery());
        count = main.GetRecordCount();
        CRecordTable row;
        for (int i = 0; i < count; ++i)
            main.ReadRecordAt(i, &row);
        benchmark::DoNotOptimize(row.GetRowCount());
        main.Close();
        connection.Close();
    }
    state.counters["records"] = count;
}
BENCHMARK(BM_OpenQueryReadEveryRecord)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The same rows straight from SQLite: open, key, prepared SELECT, every column of every row.
// Argument 0: SQLite's default page cache; 1: the page cache the connection sets.
void BM_RawPreparedSelect(benchmark::State& state) {
    if (!Demo().ready) {
        state.SkipWithError("no demo database");
        return;
    }
    // SQLCipher takes a key written as x'...' as hexadecimal key bytes instead of a passphrase.
    const std::string key = "x'" + Demo().password.ToUtf8() + "'";
    int count = 0;
    for (auto _ : state) {
        SqlDatabase db;
        if (db.Open(Demo().database, false) != SqlStatus::Ok || db.SetKey(key) != SqlStatus::Ok) {
            state.SkipWithError("cannot open");
            return;
        }
        // A negative cache_size counts KiB, so -32768 is 32 MiB. It is set after the key and
        // before the SELECT, so that the whole read runs with it.
        if (state.range(0) == 1)
            db.Execute("PRAGMA cache_size = -32768");
        SqlStatement select;
        db.Prepare("SELECT * FROM Werknemer WHERE Historie = 0 ORDER BY Naam", &select);
        const int columns = select.ColumnCount();
        std::size_t bytes = 0;
        count = 0;
        while (select.Step() == SqlStatus::Row) {
            for (int c = 0; c < columns; ++c)
                bytes += select.ColumnText(c).size();
            ++count;
        }
        benchmark::DoNotOptimize(bytes);
        select.Finalize();
        db.Close();
    }
    state.counters["records"] = count;
}
BENCHMARK(BM_RawPreparedSelect)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_StoreMutation(benchmark::State& state) {
    if (!Demo().ready) {
        state.SkipWithError("no demo database");
        return;
    }
    // Declared before the connection and so destroyed after it: the folder is removed only once
    // the connection is gone.
    WorkingCopy copy;
    CDbConnection connection;
    if (!connection.Open(Demo().ConnectionString(copy.Path()))) {
        state.SkipWithError("cannot open");
        return;
    }
    CDbRecordset main;
    main.SetConnection(connection.GetConnection());
    main.Open(CurrentEmployeeQuery());
    CEmployeeStore store(connection, main);
    const int count = main.GetRecordCount();
    // 7919 is prime, so the positions run through all records before one comes back, unless count
    // is a multiple of it. With a count of 10000 they go 0, 7919, 5838, 3757.
    long step = 0;
    for (auto _ : state) {
        // A different employee each time, read as the editor gets it.
        const int position = static_cast<int>((step++ * 7919) % count);
        CRecordTable previous, children;
        main.ReadRecordAt(position, &previous);
        CUnicodeString id;
        previous.GetValue(0, "ID", &id);
        store.LoadChildren(id.ToLong(), &children);
        // previous keeps the record as read and next starts as its copy, so the two differ only in
        // the date and address set below. Nothing pauses the timer, so reading the record and its
        // children counts as well.
        CRecordTable next(previous);
        next.SetValue(0, "Datum mutatie", CUnicodeString("01-01-2024"));
        next.SetValue(0, "Adres", CUnicodeString("Benchmarkstraat 1"));
        if (store.StoreMutation(&previous, &next, &children) != StoreOutcome::Ok) {
            state.SkipWithError("StoreMutation failed");
            return;
        }
    }
}
BENCHMARK(BM_StoreMutation)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One copy serves the three iterations of a repetition: the first gets an untouched copy of the
// demo database, the second and third the file as the round before left it. No connection to the
// copy is opened here.
void BM_CloseTimeBackupAndCompaction(benchmark::State& state) {
    if (!Demo().ready) {
        state.SkipWithError("no demo database");
        return;
    }
    WorkingCopy copy;
    const CUnicodeString path = CUnicodeString::FromUtf8(copy.Path());
    for (auto _ : state) {
        CUnicodeString error;
        if (BackUpAndCompactDatabase(path, Demo().password, true, &error) !=
            CloseOutcome::Success) {
            state.SkipWithError("compaction failed");
            return;
        }
    }
}
// The fixed count keeps the library from choosing its own number of rounds: 5 repetitions of 3
// make 15 calls.
BENCHMARK(BM_CloseTimeBackupAndCompaction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

// Defines main, so it must stand outside the anonymous namespace.
BENCHMARK_MAIN();
