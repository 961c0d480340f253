// The mutation overview on a demo register of 10,000 employees (about 40,000 versions), each
// case beside its anchor in the same run: the plain SQL query that selects the versions of the
// period with their previous versions, every column's text of every row, straight from SQLite
// on a connection of its own with the program's page cache. Measured in pairs, overview then
// anchor, both connections open and warm; "anchor_ms" is the query's median, "ratio" the median of
// overview / anchor. Beside them, for reference, the same query on a connection whose page cache
// holds the whole file decrypted, so that it reads no page from the file ("cached_anchor_ms",
// "cached_ratio"): what the query costs beyond decrypting the register.
//   BM_MonthRows / BM_YearRows:     the rows of the busiest month / year (CMutationOverview);
//   BM_MonthWindow / BM_YearWindow: the window "Mutatieoverzicht" made, read, filled and
//                                   painted (Qt offscreen).
// The register is made once with velmora-db and kept in bench-data/ under the build folder; the
// anchor reads a copy of it, since the program's connection holds its file exclusively.
#include "MutationOverviewDialog.h"
#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "overview/MutationOverview.h"
#include "platform/sqlcipher/SqlCipher.h"
#include "posix/FileIo.h"
#include "posix/Process.h"
#include "support/ProgramFiles.h"
#include "support/ResourceString.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

constexpr char kEmployees[] = "10000";

// Runs velmora-db on the register; its exit code.
int RunTool(const char* command, const std::string& program, const char* count) {
    std::vector<std::string> args{VELMORA_DB_TOOL, command, program};
    if (count)
        args.push_back(count);
    return RunProgram(args).exitCode;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "Datum mutatie" as YYYYMMDD, as the anchor's condition compares it.
constexpr char kDateKey[] = "(substr(w.\"Datum mutatie\", 7, 4) || substr(w.\"Datum mutatie\", 4, "
                            "2) || substr(w.\"Datum mutatie\", 1, 2))";

struct Register {
    std::string program = std::string(VELMORA_BENCH_DATA) + "/velmora-overview-bench";
    CUnicodeString password;
    CDbConnection connection; // the overview's, as the program's
    SqlDatabase raw;          // the anchor's
    SqlDatabase cached;       // the reference anchor's, the whole file in its page cache
    CCalendarDate monthFirst, monthLast, yearFirst, yearLast;
    bool ready = false;

    Register() {
        ::mkdir(VELMORA_BENCH_DATA, 0700);
        const std::string database = program + ".dat";
        struct stat info {};
        if (::stat(database.c_str(), &info) != 0 || RunTool("check", program, nullptr) != 0) {
            std::fprintf(stderr, "making the register of %s employees...\n", kEmployees);
            ::unlink(database.c_str());
            ::unlink((program + ".key").c_str());
            if (RunTool("create", program, nullptr) != 0 ||
                RunTool("demo", program, kEmployees) != 0)
                return;
        }
        SetProgramPath(program);
        CUnicodeResourceString key;
        if (!key.Load(strings::DatabasePassword) || key.IsEmpty())
            return;
        password.SetString(key.View());
        if (!connection.Open(MakeConnectionString(CUnicodeString::FromUtf8(database), password)))
            return;
        // The program holds its database exclusively: the anchor reads a copy of the file.
        const std::string copy = program + "-anchor.dat";
        std::string error;
        ::unlink(copy.c_str());
        if (!CopyWholeFile(database, copy, 0600, &error))
            return;
        // The anchor's page cache is the program's: a query on a connection that holds the
        // whole file decrypted would measure a cost no user meets.
        const std::string cacheSize = ProgramCacheSize();
        if (cacheSize.empty() || raw.Open(copy, false) != SqlStatus::Ok ||
            raw.SetKey("x'" + password.ToUtf8() + "'") != SqlStatus::Ok ||
            raw.Execute(("PRAGMA cache_size = " + cacheSize).c_str()) != SqlStatus::Ok ||
            cached.Open(copy, false) != SqlStatus::Ok ||
            cached.SetKey("x'" + password.ToUtf8() + "'") != SqlStatus::Ok ||
            cached.Execute("PRAGMA cache_size = -65536") != SqlStatus::Ok)
            return;
        ready = Busiest("substr(w.\"Datum mutatie\", 4, 7)", &monthFirst, &monthLast) &&
                Busiest("substr(w.\"Datum mutatie\", 7, 4)", &yearFirst, &yearLast);
    }

    // The page cache the program's connection was given, as it tells it.
    std::string ProgramCacheSize() {
        CDbRecordset pragma;
        pragma.SetConnection(connection.GetConnection());
        CUnicodeStringArray columns;
        std::vector<CUnicodeStringArray> rows;
        if (!pragma.Open(CUnicodeString("SELECT * FROM pragma_cache_size")) ||
            !pragma.ReadRecords(&columns, &rows) || rows.empty() || !rows[0].ElementAt(0))
            return std::string();
        return rows[0].ElementAt(0)->ToUtf8();
    }

    // The month ("MM-YYYY") or year ("YYYY") with the most versions.
    bool Busiest(const std::string& part, CCalendarDate* first, CCalendarDate* last) {
        SqlStatement select;
        if (raw.Prepare("SELECT " + part +
                            " AS p FROM Werknemer w GROUP BY p ORDER BY count(*) "
                            "DESC LIMIT 1",
                        &select) != SqlStatus::Ok ||
            select.Step() != SqlStatus::Row)
            return false;
        const std::string text(select.ColumnText(0));
        select.Finalize();
        if (text.size() == 7) {
            const int month = std::stoi(text.substr(0, 2)), year = std::stoi(text.substr(3));
            first->Set(1, month, year);
            last->Set(CCalendarDate::DaysInMonth(month, year), month, year);
        } else {
            const int year = std::stoi(text);
            first->Set(1, 1, year);
            last->Set(31, 12, year);
        }
        return true;
    }

    // The anchor: the versions of the period, each beside the version stored before it.
    int Anchor(SqlDatabase& db, const CCalendarDate& first, const CCalendarDate& last) {
        const auto key = [](const CCalendarDate& d) {
            char text[16];
            std::snprintf(text, sizeof text, "%04d%02d%02d", d.GetYear(), d.GetMonth(), d.GetDay());
            return std::string(text);
        };
        SqlStatement select;
        const std::string sql =
            std::string("SELECT w.*, p.* FROM Werknemer w LEFT JOIN Werknemer p ON p.ID = "
                        "(SELECT max(q.ID) FROM Werknemer q WHERE q.ID_Aangever = w.ID_Aangever "
                        "AND q.ID < w.ID) WHERE ") +
            kDateKey + " BETWEEN ?1 AND ?2";
        if (db.Prepare(sql, &select) != SqlStatus::Ok)
            return -1;
        select.BindText(1, key(first));
        select.BindText(2, key(last));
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
        return rows;
    }
};

Register& TheRegister() {
    static Register reg;
    return reg;
}

// One measured overview: the rows only, or the whole window until it is painted.
int Overview(Register& reg, const CCalendarDate& first, const CCalendarDate& last, bool window) {
    CSettingsFile settings;
    if (!window) {
        CMutationOverview overview;
        if (!overview.Read(reg.connection, first, last, settings))
            return -1;
        return static_cast<int>(overview.Rows().size());
    }
    MutationOverviewDialog dialog(reg.connection);
    dialog.SetSettingsFile(&settings);
    dialog.SetPeriod(first, last);
    if (!dialog.OnVernieuwen())
        return -1;
    dialog.show();
    QApplication::processEvents();
    dialog.repaint(); // painted now, not at some later turn of the event loop
    return static_cast<int>(dialog.Overview().Rows().size());
}

void Pairs(benchmark::State& state, bool year, bool window) {
    Register& reg = TheRegister();
    if (!reg.ready) {
        state.SkipWithError("no register");
        return;
    }
    const CCalendarDate& first = year ? reg.yearFirst : reg.monthFirst;
    const CCalendarDate& last = year ? reg.yearLast : reg.monthLast;
    // Both warm before the first pair.
    Overview(reg, first, last, window);
    reg.Anchor(reg.raw, first, last);
    reg.Anchor(reg.cached, first, last);
    std::vector<double> anchors, ratios, cachedAnchors, cachedRatios;
    int rows = 0, anchorRows = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        rows = Overview(reg, first, last, window);
        const auto b = Clock::now();
        state.PauseTiming();
        anchorRows = reg.Anchor(reg.raw, first, last);
        const auto c = Clock::now();
        const int cachedRows = reg.Anchor(reg.cached, first, last);
        const auto d = Clock::now();
        anchors.push_back(Milliseconds(c - b));
        ratios.push_back(Milliseconds(b - a) / std::max(Milliseconds(c - b), 1e-6));
        cachedAnchors.push_back(Milliseconds(d - c));
        cachedRatios.push_back(Milliseconds(b - a) / std::max(Milliseconds(d - c), 1e-6));
        if (cachedRows != anchorRows)
            anchorRows = -1;
        state.ResumeTiming();
        if (rows < 0 || anchorRows < 0) {
            state.SkipWithError("a read failed");
            return;
        }
    }
    state.counters["rows"] = rows;
    state.counters["anchor_rows"] = anchorRows;
    state.counters["anchor_ms"] = Median(anchors);
    state.counters["ratio"] = Median(ratios);
    state.counters["cached_anchor_ms"] = Median(cachedAnchors);
    state.counters["cached_ratio"] = Median(cachedRatios);
    state.SetLabel(first.ToText() + " - " + last.ToText());
}

void BM_MonthRows(benchmark::State& state) {
    Pairs(state, false, false);
}
void BM_MonthWindow(benchmark::State& state) {
    Pairs(state, false, true);
}
void BM_YearRows(benchmark::State& state) {
    Pairs(state, true, false);
}
void BM_YearWindow(benchmark::State& state) {
    Pairs(state, true, true);
}

BENCHMARK(BM_MonthRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MonthWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_YearRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_YearWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notices say nothing about costs.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
