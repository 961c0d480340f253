// The export run into LibreOffice Calc (headless, a private profile), 1000 employees of all
// columns with a cell map of one row per employee, each case beside its anchor measured in the
// same run:
//  - below one another, in blocks, against one typed data array of the same cells;
//  - one worksheet each, for 1000 and 200 employees, against copying the template's sheet,
//    naming it and writing one typed array per sheet (the time per sheet must not grow with
//    the workbook);
//  - the first export including the start of a fresh LibreOffice (new profile, new pipe),
//    against that start alone plus the block anchor;
//  - for comparison, cell by cell: one UNO call per cell (takes a few minutes).
// Run by hand: ./build/bin/bench_export (--benchmark_filter=-CellByCell leaves out the slow
// comparison).
#include "ExportRun.h"
#include "data/EmployeeColumns.h"
#include "platform/uno/OfficeInstance.h"
#include "posix/FileIo.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <string>
#include <unistd.h>

using namespace velmora;

namespace {

std::string ColumnLetters(int index) {
    std::string letters;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

struct BenchData {
    // The workbooks of all runs go when the benchmark ends.
    ~BenchData() {
        if (!folder.empty())
            RemoveTempPath(folder);
    }
    std::string folder;
    std::string templatePath;
    CRecordTable employees;
    CRecordTable children;
};

// Every Werknemer column with a value of its kind; two children for every other employee.
BenchData& Data(CSpreadsheetApp& app) {
    static BenchData data;
    if (!data.folder.empty())
        return data;
    data.folder = CreateTempFolder("velmora-export-bench-");
    data.templatePath = data.folder + "/loon.xls";
    app.NewWorkbook();
    app.WriteCell(1, 0, 0, u"Loonlijst");
    app.SaveWorkbookAs(data.templatePath);
    app.CloseWorkbook();

    CUnicodeStringArray columns;
    std::string cellMap = "[Cellen]\r\n";
    int cell = 0;
    for (const ColumnDef& column : WerknemerColumns()) {
        columns.Add(column.name);
        if (std::string(column.name) != col::ID && std::string(column.name) != col::IdAangever)
            cellMap += std::string(column.name) + "=" + ColumnLetters(cell++) + "2\r\n";
    }
    for (int child = 1; child <= 2; ++child)
        for (const char* field : {"Naam kind", "Geboortedatum", "Geslacht"})
            cellMap += "Kind" + std::to_string(child) + " " + field + "=" + ColumnLetters(cell++) +
                       "2\r\n";
    std::string error;
    ReplaceFileAtomically(CellMapPath(data.templatePath), cellMap, 0644, &error);

    data.employees.SetColumns(columns);
    for (int i = 0; i < 1000; ++i) {
        CUnicodeStringArray row;
        for (const ColumnDef& column : WerknemerColumns()) {
            std::string value;
            if (std::string(column.name) == col::ID || std::string(column.name) == col::IdAangever)
                value = std::to_string(i + 1);
            else if (std::string(column.name) == col::AantalKinderen)
                value = i % 2 ? "2" : "0";
            else if (column.kind == ColumnKind::Date)
                value = "05-01-2007";
            else if (column.kind == ColumnKind::Amount || column.kind == ColumnKind::Number)
                value = "2500,50";
            else if (column.kind == ColumnKind::YesNo)
                value = "Ja";
            else
                value = std::string(column.name).substr(0, 4) + " " + std::to_string(i);
            row.Add(value.c_str());
        }
        data.employees.AddRow(row);
    }
    CUnicodeStringArray childColumns;
    for (const ColumnDef& column : KinderenColumns())
        childColumns.Add(column.name);
    data.children.SetColumns(childColumns);
    for (const char* name : {"Anna", "Bram"}) {
        CUnicodeStringArray row{"0", "0", name, "01-02-2003", "V"};
        data.children.AddRow(row);
    }
    return data;
}

ExportJob Job(BenchData& data, int employees, bool oneSheetEach, bool cellByCell,
              const std::string& workbook) {
    ExportJob job;
    job.workbookPath = workbook;
    job.cellMapPath = CellMapPath(data.templatePath);
    job.employees.SetColumns(data.employees.Columns());
    for (int i = 0; i < employees; ++i)
        job.employees.AddRow(*data.employees.RowAt(i));
    job.oneSheetEach = oneSheetEach;
    job.cellByCell = cellByCell;
    job.loadChildren = [&data](const CUnicodeStringArray&, CRecordTable* children) {
        *children = data.children;
    };
    return job;
}

void RunExport(benchmark::State& state, bool oneSheetEach, bool cellByCell) {
    CSpreadsheetApp* shared = test::OfficeInstance::Get();
    if (!shared) {
        state.SkipWithError("no LibreOffice");
        return;
    }
    BenchData& data = Data(*shared);
    const int employees = static_cast<int>(state.range(0));
    std::string content, error;
    ReadWholeFile(data.templatePath, 64 << 20, &content, &error);
    int run = 0;
    long long cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string workbook = data.folder + "/run" + std::to_string(run++) + ".xls";
        ReplaceFileAtomically(workbook, content, 0600, &error);
        ExportJob job = Job(data, employees, oneSheetEach, cellByCell, workbook);
        CSpreadsheetApp app;
        state.ResumeTiming();
        SpreadsheetFailure failure;
        if (RunExportJob(app, job, &failure) != ExportResult::Done)
            state.SkipWithError("export failed");
        state.PauseTiming();
        if (shared->AttachWorkbook(workbook))
            shared->CloseWorkbook();
        // Every column but the two keys, and six children's cells for every other employee.
        cells = employees * (static_cast<long long>(data.employees.GetColumnCount()) - 2) +
                employees / 2 * 6;
        state.ResumeTiming();
    }
    state.counters["employees"] = employees;
    state.counters["cells"] = static_cast<double>(cells);
}

// The cells employee `i` of the data fills, as the run converts them: its row of the cell map
// (every column but the two keys, then two children's three cells), empty where the employee
// has no children.
std::vector<CellValue> EmployeeRow(const BenchData& data, int i) {
    std::vector<CellValue> row;
    const CUnicodeStringArray& columns = data.employees.Columns();
    const CUnicodeStringArray& values = *data.employees.RowAt(i);
    for (int c = 2; c < columns.GetCount(); ++c) {
        const CUnicodeString& name = *columns.ElementAt(c);
        const CUnicodeString& value = *values.ElementAt(c);
        if (IsExportDateColumn(name))
            row.push_back(SheetDateValue(value));
        else if (IsExportNumberColumn(name))
            row.push_back(SheetNumberValue(value));
        else
            row.push_back(std::u16string(value.View()));
    }
    for (int child = 0; child < 2; ++child)
        for (const char* field : {"Naam kind", "Geboortedatum", "Geslacht"}) {
            CUnicodeString value;
            if (i % 2)
                data.children.GetValue(child, field, &value);
            row.push_back(std::string(field) == "Geboortedatum" && i % 2
                              ? SheetDateValue(value)
                              : CellValue(std::u16string(value.View())));
        }
    return row;
}

// A copy of the template to write into, opened in the shared instance as the run opens it.
bool OpenCopy(CSpreadsheetApp& app, BenchData& data, const std::string& name) {
    std::string content, error;
    ReadWholeFile(data.templatePath, 64 << 20, &content, &error);
    const std::string workbook = data.folder + "/" + name;
    ReplaceFileAtomically(workbook, content, 0600, &error);
    app.SetVisible(true);
    const bool opened = app.OpenWorkbook(workbook);
    app.SetVisible(false);
    return opened;
}

// Anchor: the employees' cells below one another as one typed data array, in one call.
void BM_Anchor_OneTypedArray(benchmark::State& state) {
    CSpreadsheetApp* app = test::OfficeInstance::Get();
    if (!app) {
        state.SkipWithError("no LibreOffice");
        return;
    }
    BenchData& data = Data(*app);
    const int employees = static_cast<int>(state.range(0));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!OpenCopy(*app, data, "array" + std::to_string(run++) + ".xls"))
            state.SkipWithError("cannot open");
        CellBlock block{0, 1, 0, employees, {}};
        for (int i = 0; i < employees; ++i) {
            std::vector<CellValue> row = EmployeeRow(data, i);
            block.columns = static_cast<int>(row.size());
            block.values.insert(block.values.end(), row.begin(), row.end());
        }
        state.ResumeTiming();
        if (!app->PutValues(1, block))
            state.SkipWithError("write failed");
        state.PauseTiming();
        app->CloseWorkbook();
        state.ResumeTiming();
    }
    state.counters["employees"] = employees;
}

// Anchor: per employee a copy of the template's sheet after the last, named, and its cells as
// one typed array.
void BM_Anchor_CopyNameArrayPerSheet(benchmark::State& state) {
    CSpreadsheetApp* app = test::OfficeInstance::Get();
    if (!app) {
        state.SkipWithError("no LibreOffice");
        return;
    }
    BenchData& data = Data(*app);
    const int employees = static_cast<int>(state.range(0));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!OpenCopy(*app, data, "copies" + std::to_string(run++) + ".xls"))
            state.SkipWithError("cannot open");
        std::vector<CellBlock> blocks;
        for (int i = 0; i < employees; ++i) {
            std::vector<CellValue> row = EmployeeRow(data, i);
            blocks.push_back({0, 1, static_cast<int>(row.size()), 1, std::move(row)});
        }
        state.ResumeTiming();
        for (int i = 0; i < employees; ++i) {
            if (!app->CopySheetAfter(1, i + 1,
                                     std::u16string(EmployeeSheetName(data.employees, i).View())))
                state.SkipWithError("copy failed");
            if (!app->PutValues(i + 2, blocks[static_cast<std::size_t>(i)]))
                state.SkipWithError("write failed");
        }
        state.PauseTiming();
        app->CloseWorkbook();
        state.ResumeTiming();
    }
    state.counters["employees"] = employees;
}

// Anchor: a fresh LibreOffice (new profile, new pipe) until it answers; with an argument of 1
// also until it opened a copy of the template (what a first export does besides the writing).
void BM_Anchor_OfficeStart(benchmark::State& state) {
    CSpreadsheetApp* shared = test::OfficeInstance::Get();
    if (!shared) {
        state.SkipWithError("no LibreOffice");
        return;
    }
    BenchData& data = Data(*shared);
    std::string content, error;
    ReadWholeFile(data.templatePath, 64 << 20, &content, &error);
    const bool open = state.range(0) != 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string profile = CreateTempFolder("velmora-export-bench-profile-");
        OfficeOptions options = DefaultOfficeOptions();
        options.pipeName = NewOfficePipeName();
        options.arguments = {"--headless", "--invisible",
                             "-env:UserInstallation=file://" + profile};
        const std::string workbook = data.folder + "/start" + std::to_string(run++) + ".xls";
        ReplaceFileAtomically(workbook, content, 0600, &error);
        state.ResumeTiming();
        CSpreadsheetApp app;
        if (!app.Start(options))
            state.SkipWithError("no start");
        if (open && !app.OpenWorkbook(workbook))
            state.SkipWithError("cannot open");
        state.PauseTiming();
        app.Terminate();
        test::EndOfficeProcessesOf(options.pipeName, 10);
        RemoveTempPath(profile);
        state.ResumeTiming();
    }
}

void BM_BelowOneAnother_Blocks(benchmark::State& state) {
    RunExport(state, false, false);
}
void BM_BelowOneAnother_CellByCell(benchmark::State& state) {
    RunExport(state, false, true);
}
void BM_OneSheetEach_Blocks(benchmark::State& state) {
    RunExport(state, true, false);
}
void BM_OneSheetEach_CellByCell(benchmark::State& state) {
    RunExport(state, true, true);
}

// A fresh LibreOffice (new profile, new pipe) started by the export itself, 1000 employees
// below one another, until the program is handed over to the user.
void BM_FirstExportIncludingStart(benchmark::State& state) {
    CSpreadsheetApp* shared = test::OfficeInstance::Get();
    if (!shared) {
        state.SkipWithError("no LibreOffice");
        return;
    }
    BenchData& data = Data(*shared);
    std::string content, error;
    ReadWholeFile(data.templatePath, 64 << 20, &content, &error);
    const OfficeOptions saved = DefaultOfficeOptions();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string profile = CreateTempFolder("velmora-export-bench-profile-");
        OfficeOptions& options = DefaultOfficeOptions();
        options.pipeName = NewOfficePipeName();
        options.arguments = {"--headless", "--invisible",
                             "-env:UserInstallation=file://" + profile};
        const std::string workbook = data.folder + "/first" + std::to_string(run++) + ".xls";
        ReplaceFileAtomically(workbook, content, 0600, &error);
        ExportJob job = Job(data, 1000, false, false, workbook);
        state.ResumeTiming();
        {
            CSpreadsheetApp app;
            SpreadsheetFailure failure;
            if (RunExportJob(app, job, &failure) != ExportResult::Done)
                state.SkipWithError("export failed");
        }
        state.PauseTiming();
        CSpreadsheetApp ender;
        if (ender.Start(options))
            ender.Terminate();
        test::EndOfficeProcessesOf(options.pipeName, 10);
        options = saved;
        RemoveTempPath(profile);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_Anchor_OneTypedArray)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BelowOneAnother_Blocks)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Anchor_CopyNameArrayPerSheet)
    ->Arg(1000)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_BelowOneAnother_CellByCell)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OneSheetEach_Blocks)
    ->Arg(1000)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_OneSheetEach_CellByCell)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Anchor_OfficeStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstExportIncludingStart)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
