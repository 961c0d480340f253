// The employee editor on a full employee with four children (Qt offscreen): opening it until
// it is on screen, split into its parts (building the window and both pages from their
// layout files; loading and refreshing the pages; showing), and validate-and-store of both pages.
// The anchor is the smallest window of the editor, the worked days/hours dialog, opened and
// shown the same way in the same run.
#include "DaysHoursDialog.h"
#include "EmployeeEditorDialog.h"
#include "GeneralPage.h"
#include "PayrollPage.h"
#include "editing/DemoEmployee.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace velmora {
namespace {

// Measures opening an editor window as a whole and stage by stage, and a validation pass on one
// that is already open. Most cases build a fresh editor in each iteration through `NewEditor`,
// with the demo tables made once before the loop. What a case does not measure, teardown included,
// sits between `PauseTiming` and `ResumeTiming`. The validation case instead keeps one shown
// editor for its whole loop. `main` has to create the `QApplication` before any case runs, because
// every case creates widgets.
CSettingsFile& Settings() {
    static CSettingsFile settings; // no file: the insurance boxes stay hidden
    return settings;
}

// Configures the editor without preparing or showing it, so each case decides which later stage is
// timed. The settings pointer refers to a function static and therefore stays valid for the
// editor's whole life.
std::unique_ptr<EmployeeEditorDialog> NewEditor(const CRecordTable& employee,
                                                const CRecordTable& children) {
    auto editor = std::make_unique<EmployeeEditorDialog>();
    editor->SetEmployeeTable(employee);
    editor->SetChildrenTable(children);
    editor->SetEmployeeNumber(3);
    editor->SetEditable(true);
    editor->SetMutationAllowed(true);
    editor->SetSettingsFile(&Settings());
    return editor;
}

void Shown(QWidget* window) {
    window->show();
    // `show()` leaves paint work queued; without this call that work would fall outside the
    // measured time.
    QApplication::processEvents(); // layout, polish and the first paint
}

void BM_EditorOpenUntilShown(benchmark::State& state) {
    const CRecordTable employee = test::DemoEmployee();
    const CRecordTable children = test::DemoChildren();
    for (auto _ : state) {
        auto editor = NewEditor(employee, children);
        Shown(editor.get());
        state.PauseTiming();
        editor.reset();
        // Drains what the closed window left in the queue while the clock is stopped, so that the
        // next iteration's `Shown` does not pay for it.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The parts of opening, each on its own.
void BM_EditorConstruct(benchmark::State& state) {
    const CRecordTable employee = test::DemoEmployee();
    const CRecordTable children = test::DemoChildren();
    for (auto _ : state) {
        auto editor = NewEditor(employee, children);
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

void BM_EditorPreparePages(benchmark::State& state) {
    const CRecordTable employee = test::DemoEmployee();
    const CRecordTable children = test::DemoChildren();
    for (auto _ : state) {
        // Construction is paused here, which leaves `Prepare()` as the only timed call.
        state.PauseTiming();
        auto editor = NewEditor(employee, children);
        state.ResumeTiming();
        editor->Prepare();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

void BM_EditorShowPrepared(benchmark::State& state) {
    const CRecordTable employee = test::DemoEmployee();
    const CRecordTable children = test::DemoChildren();
    for (auto _ : state) {
        // The pages are prepared off the clock, so the time covers only showing and the events
        // that follow.
        state.PauseTiming();
        auto editor = NewEditor(employee, children);
        editor->Prepare();
        state.ResumeTiming();
        Shown(editor.get());
        state.PauseTiming();
        editor.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_EditorValidateAndStoreBothPages(benchmark::State& state) {
    auto editor = NewEditor(test::DemoEmployee(), test::DemoChildren());
    editor->SetDaysHoursFeature(false);
    Shown(editor.get());
    for (auto _ : state) {
        // The `&&` skips the payroll page when the general page fails, so a failed pass would time
        // only half the work; it is reported as an error instead.
        const bool stored =
            editor->General()->ValidateAndStore() && editor->Payroll()->ValidateAndStore();
        if (!stored)
            state.SkipWithError("the demo employee did not pass the checks");
    }
}

void BM_AnchorDagenUrenOpenUntilShown(benchmark::State& state) {
    for (auto _ : state) {
        // Timed from construction to paint, with the same untimed teardown as
        // `BM_EditorOpenUntilShown`, so the two figures can be divided.
        auto dialog = std::make_unique<DaysHoursDialog>();
        dialog->SetLabel(CUnicodeString(kFirstPeriodLabel));
        dialog->SetEditable(true);
        Shown(dialog.get());
        state.PauseTiming();
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// With six cases this gives 6 x 5 = 30 runs, of which only the aggregates, such as mean and
// median, are reported.
constexpr int kRepetitions = 5;

BENCHMARK(BM_AnchorDagenUrenOpenUntilShown)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorOpenUntilShown)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorConstruct)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorPreparePages)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorShowPrepared)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
// Reported in microseconds, unlike the others: 1 ms there reads as 1000 here.
BENCHMARK(BM_EditorValidateAndStoreBothPages)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    // Must come before the `QApplication` constructor, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velmora::InitResources();
    velmora::MessageBoxHook::Enable(true);
    // Parses what is left after `QApplication` has removed Qt's own options from `argc` and
    // `argv`.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
