// velmora-export-screenshots FOLDER: exports three demo employees one worksheet each into a
// template of its own making, with LibreOffice shown (run it under xvfb-run), and saves what
// the user sees as PNG files in FOLDER: the export window, then each employee's worksheet of
// the filled workbook. LibreOffice runs with a private profile in FOLDER/profile and is ended
// at the end.
#include "ExportDialog.h"
#include "ExportRun.h"
#include "ScreenCapture.h"
#include "platform/qt/Resources.h"
#include "platform/uno/SpreadsheetApp.h"
#include "posix/FileIo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QThread>

#include <cstdio>
#include <unistd.h>

using namespace velmora;

namespace {

// Makes a template and its cell map with a hidden LibreOffice, shows the export window filled in
// with them, then runs a real export on a copy and shoots the sheet of each employee. kLabels ties
// the steps together: its first column gives the label cells of the template and the keys of the
// cell map, so these names must equal column names in DemoEmployees. The office options are shared
// and must be set before the first CSpreadsheetApp starts. The template and map must be on disk
// before the export window and the job use their paths.
const char* const kLabels[][2] = {
    {"Naam", "B2"},
    {"Voornaam", "B3"},
    {"Sofi-nummer", "B4"},
    {"Geboortedatum", "B5"},
    {"Datum in dienst", "B6"},
    {"Salaris", "B7"},
    {"Parttime Percentage", "B8"},
    {"Aantal kinderen", "B9"},
};

CRecordTable DemoEmployees() {
    // The values of a row follow the order of the columns set here. The rows differ on purpose in
    // form: a salary with and without a thousands point, a leap day, a surname with a prefix.
    CRecordTable table;
    table.SetColumns(CUnicodeStringArray{"ID", "ID_Aangever", "Naam", "Voornaam", "Sofi-nummer",
                                         "Geboortedatum", "Datum in dienst", "Salaris",
                                         "Parttime Percentage", "Aantal kinderen"});
    table.AddRow(CUnicodeStringArray{"1", "1", "Bakker", "Anna", "111222333", "05-01-1970",
                                     "01-03-2001", "3.250,50", "100", "2"});
    table.AddRow(CUnicodeStringArray{"2", "2", "Jansen", "Pieter", "222333444", "17-11-1985",
                                     "15-08-2010", "2800,00", "80", "0"});
    table.AddRow(CUnicodeStringArray{"3", "3", "de Vries", "Sanne", "333444555", "29-02-1992",
                                     "01-01-2020", "4100,75", "60", "1"});
    return table;
}

// Keeps our own windows alive while LibreOffice draws. Time goes in steps of 50 ms, rounded up:
// Wait(120) sleeps three times, 150 ms, plus the time the events take.
void Wait(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
        QApplication::processEvents();
        QThread::msleep(50);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-export-screenshots FOLDER\n");
        return 2;
    }
    InitResources();
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    const std::string base = folder.toStdString();

    // A reference, so the settings below change the defaults themselves and not a copy.
    OfficeOptions& options = DefaultOfficeOptions();
    // The process number keeps two runs, or a LibreOffice the user has open, from meeting on the
    // same pipe.
    options.pipeName = "velmora_screenshots_" + std::to_string(::getpid());
    options.arguments = {"-env:UserInstallation=file://" + base + "/profile"};
    options.timeoutMilliseconds = 90000;

    // The template: labels in column A, the values go to column B.
    CSpreadsheetApp maker;
    maker.SetVisible(false);
    if (!maker.Start()) {
        std::fprintf(stderr, "LibreOffice does not start\n");
        return 1;
    }
    const std::string templatePath = base + "/personeel.xls";
    std::string cellMap = "[Cellen]\r\n";
    maker.NewWorkbook();
    maker.WriteCell(1, 0, 0, u"Personeelsgegevens");
    // Columns and rows count from 0 here but cell names count rows from 1. For i = 0 the label
    // "Naam" goes to row 1, which is A2, and the map gets "Naam=B2", the cell to its right.
    for (int i = 0; i < 8; ++i) {
        const std::string label = kLabels[i][0];
        // Widens byte by byte, which is right only for ASCII labels.
        maker.WriteCell(1, 0, i + 1, std::u16string(label.begin(), label.end()));
        cellMap += label + "=" + kLabels[i][1] + "\r\n";
    }
    // Rows 10 to 12 are A11 to A13, beside the cells B11 to B13 named in the map.
    maker.WriteCell(1, 0, 10, u"Kind 1");
    maker.WriteCell(1, 0, 11, u"Geboortedatum kind 1");
    maker.WriteCell(1, 0, 12, u"Kind 2");
    cellMap += "Kind1 Naam kind=B11\r\nKind1 Geboortedatum=B12\r\nKind2 Naam kind=B13\r\n";
    maker.SaveWorkbookAs(templatePath);
    maker.CloseWorkbook();
    std::string error;
    ReplaceFileAtomically(CellMapPath(templatePath), cellMap, 0644, &error);

    // The export window as the user fills it in.
    const CRecordTable employees = DemoEmployees();
    ExportDialog dialog;
    dialog.SetAllEmployees(employees);
    dialog.SetCurrentIndex(0);
    // Comes before the clicks and the template path, so that those have the last word over
    // settings read here.
    dialog.ReadExportSettings();
    dialog.findChild<QAbstractButton*>(QStringLiteral("selectieRadio"))->click();
    dialog.findChild<QAbstractButton*>(QStringLiteral("nieuwTabbladRadio"))->click();
    dialog.findChild<QLineEdit*>(QStringLiteral("template2Edit"))
        ->setText(QString::fromStdString(templatePath));
    dialog.show();
    SaveScreen(folder, "export-window");
    dialog.hide();

    // The run itself, with LibreOffice shown.
    const std::string workbook = base + "/personeel-gevuld.xls";
    std::string content;
    // The job fills a copy, so the template keeps its empty value cells. At most 64 MiB is read.
    ReadWholeFile(templatePath, 64 << 20, &content, &error);
    ReplaceFileAtomically(workbook, content, 0600, &error);
    ExportJob job;
    job.workbookPath = workbook;
    job.cellMapPath = CellMapPath(templatePath);
    job.employees = employees;
    job.oneSheetEach = true;
    // Called with an employee's row, whose first value is the ID. Employee 1 gets two children,
    // one for each of Kind1 and Kind2 in the map.
    job.loadChildren = [](const CUnicodeStringArray& row, CRecordTable* children) {
        children->SetColumns(
            CUnicodeStringArray{"ID", "ID_Aangever", "Naam kind", "Geboortedatum", "Geslacht"});
        if (row.ElementAt(0)->ToUtf8() == "1") {
            children->AddRow(CUnicodeStringArray{"1", "1", "Lotte", "12-06-2004", "V"});
            children->AddRow(CUnicodeStringArray{"2", "1", "Daan", "03-09-2007", "M"});
        } else {
            children->AddRow(CUnicodeStringArray{"3", "3", "Mila", "21-04-2021", "V"});
        }
    };
    CSpreadsheetApp app;
    SpreadsheetFailure failure;
    if (RunExportJob(app, job, &failure) != ExportResult::Done) {
        CUnicodeString text, caption;
        FailureMessage(failure, &text, &caption);
        std::fprintf(stderr, "export failed: %s\n", text.ToUtf8().c_str());
        return 1;
    }
    Wait(3000);
    CSpreadsheetApp viewer;
    viewer.Start();
    viewer.AttachWorkbook(workbook);
    // Sheet 1 is the template's own sheet, so the three employees are on sheets 2 to 4. The wait
    // gives LibreOffice time to draw the sheet before the shot.
    for (int sheet = 2; sheet <= 4; ++sheet) {
        viewer.ShowSheet(sheet);
        Wait(1500);
        const std::string name = "workbook-sheet" + std::to_string(sheet);
        SaveScreen(folder, name.c_str());
    }
    viewer.CloseWorkbook();
    viewer.Terminate();
    return 0;
}
