// Start-up of the main window until its list is filled, on 10,000 employees against an empty
// database in the same run, and RefreshEmployeeList alone on 10,000 employees. Against that
// refresh: a stored change with the list brought up to date (the View command as the user
// runs it), and one key press in the search field. The history window of an employee with
// 50 versions against one with a single version. The import window opened on the 10,000
// employees, and a dropped transfer file until the import window shows. The windows run on
// Qt's offscreen platform; the demo database is made once with velmora-db and kept in the
// build folder for later runs.
#include "EmployeeEditor.h"
#include "HistoryDialog.h"
#include "MainWindow.h"
#include "data/DatabaseMaintenance.h"
#include "data/EmployeeStore.h"
#include "exchange/TransferFile.h"
#include "import/DropWindow.h"
#include "import/ImportDialog.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"
#include "posix/FileIo.h"
#include "posix/Process.h"
#include "support/ProgramFiles.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int kEmployees = 10000;

int RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), VELMORA_DB_TOOL);
    return RunProgram(args).exitCode;
}

// A program path whose database holds `employees` demo employees (none: an empty database).
std::string PrepareProgram(int employees) {
    const std::string folder =
        std::string(VELMORA_BINARY_DIR) + "/bench-main-window/" + std::to_string(employees);
    const std::string program = folder + "/velmora-server";
    if (RunTool({"check", program}) == 0)
        return program;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (RunTool({"create", program}) != 0 ||
        (employees > 0 && RunTool({"demo", program, std::to_string(employees)}) != 0)) {
        std::fprintf(stderr, "cannot make the database in %s\n", folder.c_str());
        std::exit(1);
    }
    return program;
}

std::string PreparedProgram(int employees) {
    static std::map<int, std::string> prepared; // checked once per run
    if (auto found = prepared.find(employees); found != prepared.end())
        return found->second;
    return prepared[employees] = PrepareProgram(employees);
}

// The closing compaction is not part of start-up: it is refused before it writes anything.
void SkipCompaction() {
    SetMaintenanceHook([](MaintenanceStep step) { return step != MaintenanceStep::Compact; });
}

void StartUp(benchmark::State& state, int employees) {
    SetProgramPath(PreparedProgram(employees));
    SkipCompaction();
    int rows = 0;
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>();
        if (!window->Open()) {
            state.SkipWithError("the database did not open");
            break;
        }
        rows = window->GetEmployeeList().GetRowCount();
        state.PauseTiming();
        window.reset();
        MessageBoxHook::Reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    SetMaintenanceHook({});
}

void BM_StartUpFilled(benchmark::State& state) {
    StartUp(state, kEmployees);
}
void BM_StartUpEmpty(benchmark::State& state) {
    StartUp(state, 0);
}

// Runs `body` with the main window opened on the register of `program` (its closing compaction
// skipped); the benchmark is skipped when the database does not open.
void WithMainWindow(benchmark::State& state, const std::string& program,
                    const std::function<void(MainWindow&)>& body) {
    SetProgramPath(program);
    SkipCompaction();
    {
        MainWindow window;
        // Every employee in the list: the rest of a large register is otherwise still being
        // read on a worker thread, which owns the main recordset until then.
        if (window.Open() && window.WaitForEmployees())
            body(window);
        else
            state.SkipWithError("the database did not open");
    }
    MessageBoxHook::Reset();
    SetMaintenanceHook({});
}

void BM_RefreshEmployeeList(benchmark::State& state) {
    WithMainWindow(state, PreparedProgram(kEmployees), [&](MainWindow& window) {
        for (auto _ : state)
            window.RefreshEmployeeList();
        state.counters["rows"] = window.GetEmployeeList().GetRowCount();
    });
}

// A copy of the prepared register, for the benchmarks that change it.
std::string ChangeableCopy(int employees) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(PreparedProgram(employees)).parent_path();
    const fs::path to = fs::path(VELMORA_BINARY_DIR) / "bench-main-window" /
                        (std::to_string(employees) + "-changed");
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    return (to / "velmora-server").string();
}

// The View command with a change saved in the editor: StoreMutation, then the list shows the
// new version in place of the old one.
void BM_StoreMutationAndListUpdate(benchmark::State& state) {
    WithMainWindow(state, ChangeableCopy(kEmployees), [&](MainWindow& window) {
        SetEmployeeEditorHook([](EmployeeEditorSession& session) {
            session.saved = session.hasMutation = true;
            session.mutationEmployee = session.employee;
            session.mutationEmployee.SetValue(0, "Datum mutatie", CUnicodeString("01-07-2025"));
            session.mutationChildren = session.children;
        });
        int row = 0;
        for (auto _ : state) {
            state.PauseTiming();
            window.GetEmployeeList().SelectRow(row);
            row = (row + 997) % kEmployees;
            state.ResumeTiming();
            window.OnView();
        }
        SetEmployeeEditorHook({});
        if (window.GetEmployeeList().GetRowCount() != kEmployees)
            state.SkipWithError("the list lost or gained rows");
        state.counters["rows"] = window.GetEmployeeList().GetRowCount();
    });
}

// One key press in the search field: the list shows the employees that contain the text.
void BM_SearchKeyPress(benchmark::State& state) {
    WithMainWindow(state, PreparedProgram(kEmployees), [&](MainWindow& window) {
        auto* field = window.findChild<QLineEdit*>("zoekenEdit");
        // Typing "de vries" and taking it back again, one key at a time.
        const std::string typed = "de vries";
        std::vector<QString> texts;
        for (std::size_t n = 1; n <= typed.size(); ++n)
            texts.push_back(QString::fromStdString(typed.substr(0, n)));
        for (std::size_t n = typed.size(); n-- > 0;)
            texts.push_back(QString::fromStdString(typed.substr(0, n)));
        std::size_t next = 0;
        long shown = 0;
        for (auto _ : state) {
            field->setText(texts[next]);
            next = (next + 1) % texts.size();
            shown += window.GetEmployeeList().GetRowCount();
        }
        state.counters["rows"] =
            benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
    });
}

// The history window opened (its versions read and listed) and closed, for an employee with
// `state.range(0)` versions, each with two children.
void BM_OpenHistory(benchmark::State& state) {
    const int versions = static_cast<int>(state.range(0));
    const std::string folder =
        std::string(VELMORA_BINARY_DIR) + "/bench-history/" + std::to_string(versions);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/velmora-server";
    if (RunTool({"create", program}) != 0) {
        state.SkipWithError("cannot make the database");
        return;
    }
    WithMainWindow(state, program, [&](MainWindow& window) {
        CEmployeeStore store(window.GetDatabase(), window.GetMainRecordset());
        CSettingsFile settings;
        CRecordTable employee, children;
        CUnicodeStringArray names;
        window.GetMainRecordset().GetFieldNames(&names);
        employee.SetColumns(names);
        store.NewEmployeeRow(&employee, settings);
        employee.SetValue(0, "Naam", CUnicodeString("Jansen"));
        store.LoadChildren(0, &children);
        for (const char* kid : {"Anna", "Bram"}) {
            CUnicodeStringArray row;
            row.SetSize(children.GetColumnCount());
            const int at = children.AddRow(row);
            children.SetValue(at, "Naam kind", CUnicodeString(kid));
        }
        store.StoreNewEmployee(&employee, &children);
        for (int v = 1; v < versions; ++v) {
            CRecordTable previous;
            window.GetMainRecordset().ReadRecordAt(0, &previous);
            CRecordTable next(previous);
            CRecordTable kids(children);
            store.StoreMutation(&previous, &next, &kids);
        }
        int rows = 0;
        for (auto _ : state) {
            HistoryDialog history(window.GetDatabase(), &window);
            history.SetEmployeeNumber(1);
            history.ReadVersions();
            rows = history.GetList().GetRowCount();
        }
        state.counters["rows"] = rows;
        if (rows != versions)
            state.SkipWithError("the history does not list every version");
    });
}

// Runs `body` with the main window open on the demo employees (the closing compaction
// skipped); the benchmark is skipped when the database does not open.
void WithMainWindow(benchmark::State& state, const std::function<void(MainWindow&)>& body) {
    SetProgramPath(PreparedProgram(kEmployees));
    SkipCompaction();
    {
        MainWindow window;
        if (window.Open() && window.WaitForEmployees() && window.GetDropWindow())
            body(window);
        else
            state.SkipWithError("the database did not open");
    }
    MessageBoxHook::Reset();
    SetMaintenanceHook({});
}

// The import window opened on every stored employee, as the import command does it: a copy of
// all rows of the main list, the two lists filled, the columns sized and marked and the match
// selected. Its anchor is RefreshEmployeeList on the same employees.
void BM_OpenImportWindow(benchmark::State& state) {
    WithMainWindow(state, [&](MainWindow& window) {
        CRecordTable imported;
        window.GetEmployeeList().GetSelectedRows(&imported);
        CUnicodeStringArray names, shown;
        window.GetEmployeeList().GetColumnNames(&names, &shown);
        imported.SetShownColumns(&shown);
        for (auto _ : state) {
            ImportDialog dialog(&window);
            CRecordTable stored;
            window.GetEmployeeList().GetAllRows(&stored);
            dialog.SetImportedEmployee(imported);
            dialog.SetStoredEmployees(stored);
            dialog.FillLists();
            benchmark::DoNotOptimize(dialog.GetStoredList().GetRowCount());
        }
        state.counters["rows"] = window.GetEmployeeList().GetRowCount();
    });
}

// A typical transfer file (one employee, two children) from its drop on the drop window until
// the import window shows, on 10,000 stored employees; the window is then cancelled.
void BM_ImportFromDropToWindow(benchmark::State& state) {
    WithMainWindow(state, [&](MainWindow& window) {
        CRecordTable employee, children;
        window.GetEmployeeList().GetSelectedRows(&employee);
        employee.SetValue(0, "Sofi-nummer", CUnicodeString("123456782"));
        CEmployeeStore store(window.GetDatabase(), window.GetMainRecordset());
        store.LoadChildren(0, &children);
        for (const char* naam : {"Anna", "Bram"}) {
            CUnicodeStringArray row;
            row.SetSize(children.GetColumnCount());
            row.SetAt(children.GetColumnIndex("Naam kind"), naam);
            children.AddRow(row);
        }
        CUnicodeString path, attachment, subject;
        if (!WriteTransferFile(&employee, &children, &path, &attachment, &subject)) {
            state.SkipWithError("no transfer file");
            return;
        }
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.ToUtf8()))});
        DropWindow* drop = window.GetDropWindow();
        for (auto _ : state) {
            QElapsedTimer clock;
            double shownAfter = 0;
            QTimer probe;
            QObject::connect(&probe, &QTimer::timeout, [&] {
                if (auto* dialog = dynamic_cast<ImportDialog*>(QApplication::activeModalWidget())) {
                    shownAfter = static_cast<double>(clock.nsecsElapsed()) / 1e9;
                    dialog->reject();
                }
            });
            probe.start(0);
            clock.start();
            QDragEnterEvent enter(drop->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(drop, &enter);
            QDropEvent dropped(drop->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                               Qt::NoModifier);
            QApplication::sendEvent(drop, &dropped);
            QCoreApplication::processEvents(); // the import, after the drop
            probe.stop();
            state.SetIterationTime(shownAfter);
        }
        RemoveTempPath(FolderOfPath(path.ToUtf8()));
    });
}

BENCHMARK(BM_StartUpEmpty)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_StartUpFilled)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RefreshEmployeeList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_StoreMutationAndListUpdate)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SearchKeyPress)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_OpenHistory)
    ->Arg(1)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

BENCHMARK(BM_OpenImportWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ImportFromDropToWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    velmora::MessageBoxHook::Enable(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
