// What a large register costs, at 1,000 and 10,000 employees (and 50,000 with --large), each
// figure beside an anchor measured in the same run:
//  - start-up of the main window until its list is filled, paired in every iteration with a
//    raw prepared SELECT of the same rows on the same file (the "ratio" counter);
//  - the peak memory of a process that starts the main window, against one on an empty
//    database (a child process per figure, its VmHWM);
//  - store operations (a new employee, a change) on a copy of the register, whose cost is to
//    stay the same whatever the register's size;
//  - `velmora-db demo N` as a whole process, per employee;
//  - whole processes that start the program on the register and on an empty one, each until
//    its filled list is painted, in pairs: the time and the peak memory of both;
//  - a stored change until the list is repainted, paired with the store alone;
//  - one key in "Zoeken:" until the list is repainted, paired with the Left key there.
// The demo databases are made once with velmora-db and kept under the build folder.
//
//   bench_large_register                 1,000 and 10,000 employees
//   bench_large_register --large         50,000 as well (making it once takes a while)
#include "EmployeeEditor.h"
#include "MainWindow.h"
#include "data/DatabaseMaintenance.h"
#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/EmployeeStore.h"
#include "platform/qt/MessageBox.h"
#include "platform/sqlcipher/SqlCipher.h"
#include "posix/Process.h"
#include "support/ProgramFiles.h"
#include "support/ResourceString.h"
#include "support/SettingsFile.h"
#include "support/TempFiles.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

#include <unistd.h>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

std::string g_self; // this program, for the child processes that measure memory

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs a program with its output thrown away (or kept, when `output` is given); its exit code.
int Run(const std::vector<std::string>& args, std::string* output = nullptr) {
    const ProcessResult result = RunProgram(args);
    if (output && result.exitCode >= 0)
        *output = result.output;
    return result.exitCode;
}

int RunTool(const std::string& command, const std::string& program, int count = -1) {
    std::vector<std::string> args{VELMORA_DB_TOOL, command, program};
    if (count >= 0)
        args.push_back(std::to_string(count));
    return Run(args);
}

// The program path of a register of `employees` demo employees (0: an empty database).
const std::string& Register(int employees) {
    static std::map<int, std::string> made; // checked once per run
    if (auto found = made.find(employees); found != made.end())
        return found->second;
    const std::string folder =
        std::string(VELMORA_BINARY_DIR) + "/bench-large/" + std::to_string(employees);
    const std::string program = folder + "/velmora-server";
    if (RunTool("check", program) != 0) {
        std::fprintf(stderr, "making a register of %d employees in %s...\n", employees,
                     folder.c_str());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (RunTool("create", program) != 0 ||
            (employees > 0 && RunTool("demo", program, employees) != 0)) {
            std::fprintf(stderr, "cannot make the register in %s\n", folder.c_str());
            std::exit(1);
        }
    }
    return made[employees] = program;
}

CUnicodeString Password(const std::string& program) {
    SetProgramPath(program);
    CUnicodeResourceString key;
    key.Load(strings::DatabasePassword);
    return CUnicodeString(key.GetString());
}

// The closing compaction is not part of start-up: it is refused before it writes anything.
struct NoCompaction {
    NoCompaction() {
        SetMaintenanceHook([](MaintenanceStep step) { return step != MaintenanceStep::Compact; });
    }
    ~NoCompaction() { SetMaintenanceHook({}); }
};

// The anchor: the current employees straight from SQLite, every column's text of every row,
// with the page cache the connection sets.
int RawSelect(const std::string& database, const std::string& key) {
    SqlDatabase db;
    if (db.Open(database, false) != SqlStatus::Ok || db.SetKey(key) != SqlStatus::Ok)
        return -1;
    db.Execute(kPageCacheStatement);
    SqlStatement select;
    if (db.Prepare("SELECT * FROM Werknemer WHERE Historie = 0 ORDER BY Naam", &select) !=
        SqlStatus::Ok)
        return -1;
    const int columns = select.ColumnCount();
    std::size_t bytes = 0;
    int rows = 0;
    while (select.Step() == SqlStatus::Row) {
        for (int c = 0; c < columns; ++c)
            bytes += select.ColumnText(c).size();
        ++rows;
    }
    benchmark::DoNotOptimize(bytes);
    select.Finalize();
    db.Close();
    return rows;
}

// Processor time of the whole process so far, every thread's.
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Start-up until the list is shown, against the raw SELECT, in pairs: the iteration's time is
// the start-up's; "anchor_ms" is the SELECT's and "ratio" start-up / SELECT over all pairs
// ("cpu_ratio" the same in processor time).
void BM_StartUpAgainstRawSelect(benchmark::State& state) {
    const std::string& program = Register(static_cast<int>(state.range(0)));
    const std::string key = "x'" + Password(program).ToUtf8() + "'";
    const std::string database = program + ".dat";
    SetProgramPath(program);
    NoCompaction noCompaction;
    double startUp = 0, anchor = 0, startUpCpu = 0, anchorCpu = 0;
    int rows = 0;
    for (auto _ : state) {
        const double aCpu = ProcessSeconds();
        const auto a = Clock::now();
        const int selected = RawSelect(database, key);
        const auto b = Clock::now();
        const double bCpu = ProcessSeconds();
        auto window = std::make_unique<MainWindow>();
        if (!window->Open() || selected < 0) {
            state.SkipWithError("the database did not open");
            break;
        }
        window->WaitForEmployees(); // every row, not only the first screen
        const auto c = Clock::now();
        startUpCpu += ProcessSeconds() - bCpu;
        anchorCpu += bCpu - aCpu;
        rows = window->GetEmployeeList().GetRowCount();
        if (rows != selected) {
            state.SkipWithError("the list does not hold the selected rows");
            break;
        }
        window.reset();
        MessageBoxHook::Reset();
        anchor += Seconds(b - a);
        startUp += Seconds(c - b);
        state.SetIterationTime(Seconds(c - b));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["anchor_ms"] = n > 0 ? anchor / n * 1000 : 0;
    state.counters["ratio"] = anchor > 0 ? startUp / anchor : 0;
    // Processor time of the whole process (every thread), which a busy machine disturbs less.
    state.counters["cpu_ratio"] = anchorCpu > 0 ? startUpCpu / anchorCpu : 0;
}

// Where start-up spends its time, phase by phase on an open window, in ms per pass: the
// query ("query_ms": the statement runs and its result is kept), reading the records for the
// list ("read_ms") and filling the list ("fill_ms"), beside the raw SELECT ("anchor_ms", run
// before the window takes the file for itself).
void BM_StartUpPhases(benchmark::State& state) {
    const std::string& program = Register(static_cast<int>(state.range(0)));
    const std::string key = "x'" + Password(program).ToUtf8() + "'";
    double anchor = 0;
    for (int i = 0; i < 3; ++i) {
        const auto a = Clock::now();
        RawSelect(program + ".dat", key);
        anchor += Seconds(Clock::now() - a) / 3;
    }
    SetProgramPath(program);
    NoCompaction noCompaction;
    MainWindow window;
    if (!window.Open()) {
        state.SkipWithError("the database did not open");
        return;
    }
    window.WaitForEmployees();
    double query = 0, read = 0, fill = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        window.GetMainRecordset().Open(CurrentEmployeeQuery());
        const auto b = Clock::now();
        MainWindow::EmployeeRecords records = window.ReadEmployeeRecords();
        const auto c = Clock::now();
        window.FillEmployeeList(std::move(records));
        const auto d = Clock::now();
        query += Seconds(b - a);
        read += Seconds(c - b);
        fill += Seconds(d - c);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["anchor_ms"] = anchor * 1000;
    state.counters["query_ms"] = query / n * 1000;
    state.counters["read_ms"] = read / n * 1000;
    state.counters["fill_ms"] = fill / n * 1000;
    MessageBoxHook::Reset();
}

// The peak memory of a child process that starts the main window on the register, and of one
// on an empty database: "peak_MiB", "empty_MiB" and the "KiB_per_employee" between them.
std::size_t PeakKiB(const std::string& program) {
    std::string output;
    if (Run({g_self, "--measure-peak", program}, &output) != 0)
        return 0;
    return static_cast<std::size_t>(std::strtoull(output.c_str(), nullptr, 10));
}

void BM_PeakMemoryListed(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    const std::string& program = Register(employees);
    const std::string& empty = Register(0);
    std::size_t peak = 0, emptyPeak = 0;
    for (auto _ : state) {
        peak = PeakKiB(program);
        emptyPeak = PeakKiB(empty);
        if (peak == 0 || emptyPeak == 0) {
            state.SkipWithError("the measuring process failed");
            break;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["empty_MiB"] = static_cast<double>(emptyPeak) / 1024;
    state.counters["KiB_per_employee"] =
        employees > 0 ? (static_cast<double>(peak) - static_cast<double>(emptyPeak)) / employees
                      : 0;
}

// A private copy of a register, for the benchmarks that change it.
class WorkingCopy {
public:
    explicit WorkingCopy(const std::string& program) {
        m_folder = CreateTempFolder("velmora-bench-");
        const std::string copy = m_folder + "/velmora-server";
        std::filesystem::copy_file(program + ".dat", copy + ".dat");
        std::filesystem::copy_file(program + ".key", copy + ".key");
        m_program = copy;
    }
    ~WorkingCopy() { RemoveTempPath(m_folder); }
    const std::string& Program() const { return m_program; }

private:
    std::string m_folder, m_program;
};

// The store on a copy of the register, the main recordset on the current-employee query as in
// the program.
struct OpenRegister {
    explicit OpenRegister(const std::string& program) : copy(program), store(connection, main) {
        const CUnicodeString password = Password(copy.Program());
        ok = connection.Open(
            MakeConnectionString(CUnicodeString::FromUtf8(copy.Program() + ".dat"), password));
        main.SetConnection(connection.GetConnection());
        ok = ok && main.Open(CurrentEmployeeQuery());
    }
    WorkingCopy copy;
    CDbConnection connection;
    CDbRecordset main;
    CEmployeeStore store;
    bool ok = false;
};

void BM_StoreNewEmployee(benchmark::State& state) {
    OpenRegister reg(Register(static_cast<int>(state.range(0))));
    if (!reg.ok) {
        state.SkipWithError("cannot open the register");
        return;
    }
    CSettingsFile settings;
    CUnicodeStringArray columns;
    reg.main.GetFieldNames(&columns);
    for (auto _ : state) {
        CRecordTable employee, children;
        employee.SetColumns(&columns);
        if (reg.store.NewEmployeeRow(&employee, settings) != StoreOutcome::Ok) {
            state.SkipWithError("NewEmployeeRow failed");
            return;
        }
        employee.SetValue(0, "Naam", CUnicodeString("Benchmark"));
        if (reg.store.StoreNewEmployee(&employee, &children) != StoreOutcome::Ok) {
            state.SkipWithError("StoreNewEmployee failed");
            return;
        }
    }
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The anchor of a stored change: the same rows written straight with SQL on a copy of its
// own (the new version copied from the current one, its children copied under it, the
// current one marked as history, in one transaction), with the page cache the connection sets.
class RawMutation {
public:
    explicit RawMutation(const std::string& program) : m_copy(program) {
        const std::string key = "x'" + Password(m_copy.Program()).ToUtf8() + "'";
        m_ok = m_db.Open(m_copy.Program() + ".dat", false) == SqlStatus::Ok &&
               m_db.SetKey(key) == SqlStatus::Ok &&
               m_db.Execute(kPageCacheStatement) == SqlStatus::Ok;
        const std::string werknemer = Columns("Werknemer", {"ID"});
        const std::string kinderen = Columns("Kinderen", {"ID", "ID_Aangever"});
        m_ok = m_ok &&
               Prepare("INSERT INTO Werknemer (" + werknemer + ") SELECT " + werknemer +
                           " FROM Werknemer WHERE ID = ?",
                       &m_version) &&
               Prepare("INSERT INTO Kinderen (" + kinderen + ", ID_Aangever) SELECT " + kinderen +
                           ", ? FROM Kinderen WHERE ID_Aangever = ?",
                       &m_children) &&
               Prepare("UPDATE Werknemer SET Historie = 1 WHERE ID = ?", &m_history);
    }
    bool Ok() const { return m_ok; }

    bool Store(std::int64_t previousId) {
        if (m_db.Execute("BEGIN") != SqlStatus::Ok)
            return false;
        m_version.BindInt64(1, previousId);
        bool ok = m_version.Step() == SqlStatus::Done;
        m_version.Reset();
        const std::int64_t newId = m_db.LastInsertRowId();
        m_children.BindInt64(1, newId);
        m_children.BindInt64(2, previousId);
        ok = ok && m_children.Step() == SqlStatus::Done;
        m_children.Reset();
        m_history.BindInt64(1, previousId);
        ok = ok && m_history.Step() == SqlStatus::Done;
        m_history.Reset();
        return m_db.Execute(ok ? "COMMIT" : "ROLLBACK") == SqlStatus::Ok && ok;
    }

private:
    bool Prepare(const std::string& sql, SqlStatement* statement) {
        return m_db.Prepare(sql, statement) == SqlStatus::Ok;
    }
    // The table's columns but `left`, quoted, in table order.
    std::string Columns(const std::string& table, std::initializer_list<const char*> left) {
        SqlStatement info;
        std::string list;
        if (m_db.Prepare("PRAGMA table_info(" + table + ")", &info) != SqlStatus::Ok)
            return list;
        while (info.Step() == SqlStatus::Row) {
            const std::string name(info.ColumnText(1));
            bool skip = false;
            for (const char* l : left)
                skip = skip || name == l;
            if (!skip)
                list += (list.empty() ? "\"" : ", \"") + name + "\"";
        }
        info.Finalize();
        return list;
    }

    WorkingCopy m_copy;
    SqlDatabase m_db;
    SqlStatement m_version, m_children, m_history;
    bool m_ok = false;
};

// A stored change (StoreMutation, the children read first as the editor does), paired in each
// iteration with the raw anchor on a copy of its own: processor time per change of both
// ("cpu_us", "anchor_cpu_us") and their "ratio"; the iteration time is the store's wall time,
// most of it the file being flushed at the commit.
void BM_StoreMutation(benchmark::State& state) {
    const std::string& program = Register(static_cast<int>(state.range(0)));
    OpenRegister reg(program);
    RawMutation raw(program);
    if (!reg.ok || !raw.Ok()) {
        state.SkipWithError("cannot open the register");
        return;
    }
    const int count = reg.main.GetRecordCount();
    long step = 0;
    double cpu = 0, anchorCpu = 0;
    for (auto _ : state) {
        // A different employee each time, read as the editor gets it.
        const int position = static_cast<int>((step++ * 7919) % count);
        const double a = ThreadSeconds();
        CRecordTable previous, children;
        reg.main.ReadRecordAt(position, &previous);
        CUnicodeString id;
        previous.GetValue(0, "ID", &id);
        reg.store.LoadChildren(id.ToLong(), &children);
        CRecordTable next(previous);
        next.SetValue(0, "Datum mutatie", CUnicodeString("01-01-2024"));
        next.SetValue(0, "Adres", CUnicodeString("Benchmarkstraat 1"));
        if (reg.store.StoreMutation(&previous, &next, &children) != StoreOutcome::Ok) {
            state.SkipWithError("StoreMutation failed");
            return;
        }
        const double b = ThreadSeconds();
        state.PauseTiming();
        const double c = ThreadSeconds();
        if (!raw.Store(id.ToLong())) {
            state.SkipWithError("the raw change failed");
            return;
        }
        anchorCpu += ThreadSeconds() - c;
        cpu += b - a;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_us"] = cpu / n * 1e6;
    state.counters["anchor_cpu_us"] = anchorCpu / n * 1e6;
    state.counters["ratio"] = anchorCpu > 0 ? cpu / anchorCpu : 0;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The peak resident size of this process so far, in KiB.
std::size_t OwnPeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return static_cast<std::size_t>(std::strtoull(line.c_str() + 6, nullptr, 10));
    }
    return 0;
}

// The full current-employee read with each plan and page cache, each on a new connection:
// "index_ms" through the (Historie, Naam) index, "scan_ms" a full scan with the sort in
// memory (NOT INDEXED); "_32" with the 32 MiB page cache, "_fit" with a cache as large as the
// file; "pages" the file's pages.
double TimedFullRead(const std::string& database, const std::string& key, bool scan, bool fitCache,
                     int* pages) {
    SqlDatabase db;
    if (db.Open(database, false) != SqlStatus::Ok || db.SetKey(key) != SqlStatus::Ok)
        return -1;
    SqlStatement count;
    if (db.Prepare("PRAGMA page_count", &count) != SqlStatus::Ok || count.Step() != SqlStatus::Row)
        return -1;
    *pages = static_cast<int>(count.ColumnInt64(0));
    count.Finalize();
    const std::string cache = fitCache ? "PRAGMA cache_size = " + std::to_string(*pages + 64)
                                       : "PRAGMA cache_size = -32768";
    db.Execute(cache.c_str());
    const std::string sql = std::string("SELECT Werknemer.rowid, * FROM Werknemer") +
                            (scan ? " NOT INDEXED" : "") +
                            " WHERE (Historie = 0) ORDER BY Naam, ID_Aangever, Werknemer.rowid";
    const auto start = Clock::now();
    SqlStatement select;
    if (db.Prepare(sql, &select) != SqlStatus::Ok)
        return -1;
    const int columns = select.ColumnCount();
    std::size_t bytes = 0;
    while (select.Step() == SqlStatus::Row) {
        for (int c = 0; c < columns; ++c)
            bytes += select.ColumnText(c).size();
    }
    benchmark::DoNotOptimize(bytes);
    const double ms = Seconds(Clock::now() - start) * 1000;
    select.Finalize();
    db.Close();
    return ms;
}

void BM_FullReadPlans(benchmark::State& state) {
    const std::string& program = Register(static_cast<int>(state.range(0)));
    const std::string key = "x'" + Password(program).ToUtf8() + "'";
    const std::string database = program + ".dat";
    std::vector<double> times[4];
    int pages = 0;
    for (auto _ : state) {
        for (int v = 0; v < 4; ++v)
            times[v].push_back(TimedFullRead(database, key, v & 1, v & 2, &pages));
    }
    state.counters["index_32_ms"] = Median(times[0]);
    state.counters["scan_32_ms"] = Median(times[1]);
    state.counters["index_fit_ms"] = Median(times[2]);
    state.counters["scan_fit_ms"] = Median(times[3]);
    state.counters["pages"] = pages;
}

// One whole process that starts the program's main window on `program` until its list has
// been painted (with rows, unless the register is empty): the wall time from its start until
// that paint, and its peak memory once every employee is in the list.
struct PaintedStart {
    double ms = 0;
    std::size_t peakKiB = 0;
};

bool StartUntilPainted(const std::string& program, bool withRows, PaintedStart* result) {
    std::string output;
    const auto start = Clock::now();
    if (Run({g_self, "--start-until-painted", program, withRows ? "1" : "0"}, &output) != 0)
        return false;
    // The child's steady clock at the paint (the same clock as ours), then its peak.
    char* rest = nullptr;
    const long long paintedNs = std::strtoll(output.c_str(), &rest, 10);
    result->ms =
        static_cast<double>(paintedNs - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            start.time_since_epoch())
                                            .count()) /
        1e6;
    result->peakKiB = static_cast<std::size_t>(std::strtoull(rest, nullptr, 10));
    return result->peakKiB > 0 && result->ms > 0;
}

// Whole-process start-up until the filled list is painted, paired in every iteration with the
// same program on an empty register and the raw SELECT in this process: the iteration time is
// the register's start-up; "empty_ms", "raw_ms" and "ratio" (register / empty, pair by pair)
// are medians of the pairs, as are "peak_MiB" and "empty_peak_MiB" (VmHWM with every employee
// listed) and "extra_MiB".
void BM_WholeProcessStartUp(benchmark::State& state) {
    const std::string& program = Register(static_cast<int>(state.range(0)));
    const std::string& empty = Register(0);
    const std::string key = "x'" + Password(program).ToUtf8() + "'";
    std::vector<double> full, bare, raw, peak, emptyPeak, ratios;
    for (auto _ : state) {
        PaintedStart listed, none;
        if (!StartUntilPainted(program, true, &listed) || !StartUntilPainted(empty, false, &none)) {
            state.SkipWithError("the program did not paint its list");
            return;
        }
        const auto a = Clock::now();
        if (RawSelect(program + ".dat", key) < 0) {
            state.SkipWithError("the raw SELECT failed");
            return;
        }
        raw.push_back(Seconds(Clock::now() - a) * 1000);
        full.push_back(listed.ms);
        bare.push_back(none.ms);
        ratios.push_back(listed.ms / none.ms);
        peak.push_back(static_cast<double>(listed.peakKiB) / 1024);
        emptyPeak.push_back(static_cast<double>(none.peakKiB) / 1024);
        state.SetIterationTime(listed.ms / 1000);
    }
    state.counters["median_ms"] = Median(full);
    state.counters["empty_ms"] = Median(bare);
    state.counters["raw_ms"] = Median(raw);
    state.counters["ratio"] = Median(ratios);
    state.counters["peak_MiB"] = Median(peak);
    state.counters["empty_peak_MiB"] = Median(emptyPeak);
    state.counters["extra_MiB"] = Median(peak) - Median(emptyPeak);
}

// The main window shown on a copy of a register, as the user has it.
struct ShownWindow {
    explicit ShownWindow(const std::string& program) : copy(program) {
        SetProgramPath(copy.Program());
        window = std::make_unique<MainWindow>();
        ok = window->Open();
        if (ok) {
            window->WaitForEmployees();
            window->show();
            window->activateWindow();
            QApplication::processEvents();
        }
    }
    ~ShownWindow() {
        if (window)
            window->CloseDatabase();
        MessageBoxHook::Reset();
    }
    // What the user waits for after a key or a store: the paints it made due, run as the
    // event loop runs them next.
    void PaintPending() { QApplication::processEvents(); }
    // A paint of the whole list that nothing made due, in ms: what timing a forced repaint
    // of the list after the pending paints adds.
    double RepaintListMs() {
        QTreeView* view = window->GetEmployeeList().GetControl();
        const auto a = Clock::now();
        view->viewport()->repaint();
        return Seconds(Clock::now() - a) * 1000;
    }
    WorkingCopy copy;
    NoCompaction noCompaction;
    std::unique_ptr<MainWindow> window;
    bool ok = false;
};

// A stored change through the main window ("&Bekijken...", the editor answered by a hook),
// from the editor's confirmation until the list's pending paints are done, paired in every
// iteration with the same change stored alone (StoreMutation on a copy of its own):
// "median_ms", "store_ms" and their "ratio"; "command_ms" the whole command from the click
// (the editor's opening too) and "list_repaint_ms" a forced repaint of the whole list after
// it, which the user does not wait for.
void BM_StoreUntilRepainted(benchmark::State& state) {
    const std::string& program = Register(static_cast<int>(state.range(0)));
    ShownWindow shown(program);
    OpenRegister reg(program);
    if (!shown.ok || !reg.ok) {
        state.SkipWithError("cannot open the register");
        return;
    }
    // The moment the user confirms the change in the editor: the store starts there.
    Clock::time_point confirmed;
    SetEmployeeEditorHook([&confirmed](EmployeeEditorSession& session) {
        session.saved = session.hasMutation = true;
        session.mutationEmployee = session.employee;
        session.mutationEmployee.SetValue(0, "Datum mutatie", CUnicodeString("01-01-2024"));
        session.mutationEmployee.SetValue(0, "Adres", CUnicodeString("Benchmarkstraat 1"));
        session.mutationChildren = session.children;
        confirmed = Clock::now();
    });
    CRecordListView& list = shown.window->GetEmployeeList();
    const int count = list.GetRowCount();
    long step = 0;
    std::vector<double> window, alone, forced, command;
    for (auto _ : state) {
        const int position = static_cast<int>((step++ * 7919) % count);
        list.SelectRow(position);
        shown.PaintPending(); // the user sees the row selected (scrolled to) before the click
        const auto a = Clock::now();
        shown.window->OnView();
        shown.PaintPending();
        const auto b = Clock::now();
        forced.push_back(shown.RepaintListMs());
        state.PauseTiming();
        CRecordTable previous, children;
        reg.main.ReadRecordAt(position, &previous);
        CUnicodeString id;
        previous.GetValue(0, "ID", &id);
        reg.store.LoadChildren(id.ToLong(), &children);
        CRecordTable next(previous);
        next.SetValue(0, "Datum mutatie", CUnicodeString("01-01-2024"));
        next.SetValue(0, "Adres", CUnicodeString("Benchmarkstraat 1"));
        const auto c = Clock::now();
        if (reg.store.StoreMutation(&previous, &next, &children) != StoreOutcome::Ok) {
            state.SkipWithError("StoreMutation failed");
            break;
        }
        alone.push_back(Seconds(Clock::now() - c) * 1000);
        window.push_back(Seconds(b - confirmed) * 1000);
        command.push_back(Seconds(b - a) * 1000);
        state.ResumeTiming();
    }
    SetEmployeeEditorHook({});
    if (list.GetRowCount() != count)
        state.SkipWithError("the list lost or gained rows");
    state.counters["median_ms"] = Median(window);
    state.counters["store_ms"] = Median(alone);
    state.counters["ratio"] = Median(alone) > 0 ? Median(window) / Median(alone) : 0;
    state.counters["list_repaint_ms"] = Median(forced);
    state.counters["command_ms"] = Median(command);
}

// A key to the focused widget, as the user types it.
void PressKey(Qt::Key key, const QString& text) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// One key typed in "Zoeken:" until the paints it made due are done ("j", then Backspace, both
// measured), paired with the Left key in the same field: "median_ms", "left_ms", "ratio";
// "list_repaint_ms" a forced repaint of the whole list after it, which the user does not wait
// for.
void BM_SearchKeyUntilRepainted(benchmark::State& state) {
    const std::string& program = Register(static_cast<int>(state.range(0)));
    ShownWindow shown(program);
    auto* field = shown.window->findChild<QLineEdit*>("zoekenEdit");
    if (!shown.ok || !field) {
        state.SkipWithError("cannot open the register");
        return;
    }
    field->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != field) {
        state.SkipWithError("the search field takes no focus");
        return;
    }
    std::vector<double> typed, left, forced;
    const auto timed = [&](Qt::Key key, const QString& text) {
        const auto a = Clock::now();
        PressKey(key, text);
        shown.PaintPending();
        const double ms = Seconds(Clock::now() - a) * 1000;
        forced.push_back(shown.RepaintListMs());
        return ms;
    };
    for (auto _ : state) {
        typed.push_back(timed(Qt::Key_J, QStringLiteral("j")));
        typed.push_back(timed(Qt::Key_Backspace, QString()));
        left.push_back(timed(Qt::Key_Left, QString()));
    }
    state.counters["median_ms"] = Median(typed);
    state.counters["left_ms"] = Median(left);
    state.counters["ratio"] = Median(left) > 0 ? Median(typed) / Median(left) : 0;
    state.counters["list_repaint_ms"] = Median(forced);
}

// `velmora-db demo N` into a new database, as a whole process: "ms_per_employee".
void BM_DemoTool(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    double elapsed = 0;
    for (auto _ : state) {
        const std::string folder = CreateTempFolder("velmora-bench-demo-");
        const std::string program = folder + "/velmora-server";
        if (RunTool("create", program) != 0) {
            state.SkipWithError("velmora-db create failed");
            RemoveTempPath(folder);
            break;
        }
        const auto start = Clock::now();
        const int exitCode = RunTool("demo", program, employees);
        const double seconds = Seconds(Clock::now() - start);
        state.SetIterationTime(seconds);
        elapsed += seconds;
        RemoveTempPath(folder);
        if (exitCode != 0) {
            state.SkipWithError("velmora-db demo failed");
            break;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ms_per_employee"] = runs > 0 ? elapsed * 1000 / runs / employees : 0;
}

void AddBenchmarks(const std::vector<long>& sizes) {
    for (long n : sizes) {
        benchmark::RegisterBenchmark("BM_StartUpAgainstRawSelect", BM_StartUpAgainstRawSelect)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(n > 10000 ? 3 : 5)
            ->Repetitions(3)
            ->ReportAggregatesOnly();
        benchmark::RegisterBenchmark("BM_StartUpPhases", BM_StartUpPhases)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(n > 10000 ? 3 : 5);
        benchmark::RegisterBenchmark("BM_PeakMemoryListed", BM_PeakMemoryListed)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_StoreNewEmployee", BM_StoreNewEmployee)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(200);
        benchmark::RegisterBenchmark("BM_StoreMutation", BM_StoreMutation)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(200);
        benchmark::RegisterBenchmark("BM_FullReadPlans", BM_FullReadPlans)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("BM_WholeProcessStartUp", BM_WholeProcessStartUp)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(11);
        benchmark::RegisterBenchmark("BM_StoreUntilRepainted", BM_StoreUntilRepainted)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(15);
        benchmark::RegisterBenchmark("BM_SearchKeyUntilRepainted", BM_SearchKeyUntilRepainted)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(15);
        benchmark::RegisterBenchmark("BM_DemoTool", BM_DemoTool)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

// The child process of BM_PeakMemoryListed: starts the main window on the program's database,
// then prints its peak resident size in KiB.
int MeasurePeak(int argc, char** argv, const std::string& program) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MessageBoxHook::Enable(true);
    SetProgramPath(program);
    NoCompaction noCompaction;
    {
        MainWindow window;
        if (!window.Open())
            return 1;
        window.WaitForEmployees(); // the peak with every employee listed
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::printf("%llu\n", std::strtoull(line.c_str() + 6, nullptr, 10));
            return 0;
        }
    }
    return 1;
}

// The child process of BM_WholeProcessStartUp: the program's start on its database, as
// main() runs it, until the list's first paint (with rows when `withRows`) is finished; prints
// its steady clock then, waits for every employee, prints its peak resident size in KiB and ends at
// once, without the closing work.
class PaintWatch : public QObject {
public:
    PaintWatch(MainWindow* window, bool withRows) : m_window(window), m_withRows(withRows) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool done = event->type() == QEvent::Paint && !m_seen && !m_painting &&
                          (!m_withRows || m_window->GetEmployeeList().GetRowCount() > 0);
        if (!done)
            return QObject::eventFilter(watched, event);
        // The list paints itself here, so that the time taken is that of the finished paint,
        // which is what the user waits for.
        m_painting = true;
        QCoreApplication::sendEvent(watched, event);
        m_painting = false;
        m_seen = true;
        const long long now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                .count();
        std::printf("%lld\n", now);
        // Once this paint is over.
        QMetaObject::invokeMethod(
            qApp,
            [window = m_window] {
                window->WaitForEmployees();
                std::printf("%zu\n", OwnPeakKiB());
                std::fflush(stdout);
                ::_exit(0);
            },
            Qt::QueuedConnection);
        return true; // painted above
    }

private:
    MainWindow* m_window;
    bool m_withRows;
    bool m_seen = false;
    bool m_painting = false;
};

int StartUntilPaintedChild(int argc, char** argv, const std::string& program, bool withRows) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MessageBoxHook::Enable(true);
    SetProgramPath(program);
    MainWindow window;
    PaintWatch watch(&window, withRows);
    window.findChild<QTreeView*>("employeeList")->viewport()->installEventFilter(&watch);
    window.Run();
    return 1; // ended without painting
}

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    using namespace velmora;
    // The offscreen platform's notices (it cannot raise windows) say nothing about costs.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    if (argc == 4 && std::strcmp(argv[1], "--start-until-painted") == 0) {
        int childArgc = 1;
        return StartUntilPaintedChild(childArgc, argv, argv[2], std::strcmp(argv[3], "1") == 0);
    }
    if (argc == 3 && std::strcmp(argv[1], "--measure-peak") == 0) {
        int childArgc = 1;
        return MeasurePeak(childArgc, argv, argv[2]);
    }
    bool large = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large") == 0)
            large = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(count, args.data());
    MessageBoxHook::Enable(true);
    std::vector<long> sizes{1000, 10000};
    if (large)
        sizes.push_back(50000);
    AddBenchmarks(sizes);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
