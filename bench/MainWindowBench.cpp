// Start-up of the main window until its list is filled, on 10,000 employees against an empty
// database in the same run, and RefreshEmployeeList alone on 10,000 employees. The windows
// run on Qt's offscreen platform; the demo database is made once with velmora-db and kept in
// the build folder for later runs.
#include "CZPH_ClientDlg.h"
#include "data/DatabaseMaintenance.h"
#include "platform/qt/MessageBox.h"
#include "support/ProgramFiles.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace velmora {
namespace {

constexpr int kEmployees = 10000;

int RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), VELMORA_DB_TOOL);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, VELMORA_DB_TOOL, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        auto window = std::make_unique<CZPH_ClientDlg>();
        if (!window->OnInitDialog()) {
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

void BM_RefreshEmployeeList(benchmark::State& state) {
    SetProgramPath(PreparedProgram(kEmployees));
    SkipCompaction();
    {
        CZPH_ClientDlg window;
        if (!window.OnInitDialog()) {
            state.SkipWithError("the database did not open");
            return;
        }
        for (auto _ : state)
            window.RefreshEmployeeList();
        state.counters["rows"] = window.GetEmployeeList().GetRowCount();
    }
    MessageBoxHook::Reset();
    SetMaintenanceHook({});
}

BENCHMARK(BM_StartUpEmpty)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_StartUpFilled)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RefreshEmployeeList)
    ->Unit(benchmark::kMillisecond)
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
