// velmora-overview-screenshots FOLDER: the window "Mutatieoverzicht" on a demo register for
// September 2023 (the demo's changes and leavings, two employees hired that month and a salary
// raise) and the first page of its printed report, saved as PNG files in FOLDER the way the
// user sees them (run it under xvfb-run; pdftoppm draws the page). The report itself is kept
// as mutatieoverzicht.pdf beside them.
#include "MutationOverviewDialog.h"
#include "ScreenCapture.h"
#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"
#include "posix/FileIo.h"
#include "posix/Process.h"
#include "support/ProgramFiles.h"
#include "support/ResourceString.h"

#include <QApplication>
#include <QDir>
#include <QPdfWriter>

#include <cstdio>
#include <string>

using namespace velmora;

namespace {

// Adds two hirings and a raise to a demo database, shows the overview of that month in its window,
// prints the same window to a PDF and has pdftoppm draw the first page. The dates in
// AddMonthsChanges must lie between kFirst and kLast, or the added changes fall outside the period
// shown. The database is filled before the window reads it, and the connection outlives the
// window. Up to the filling a failure returns at once; after it, printing and drawing record their
// failure in `status`, so that the clean-up still runs.
constexpr char kFirst[] = "01-09-2023";
constexpr char kLast[] = "30-09-2023";

// Writes to row 0, so the table must already have a row.
void Set(CRecordTable& table, const char* column, const char* value) {
    table.SetValue(0, column, CUnicodeString(value));
}

// Two employees hired in the month and a raise of the first employee of the list.
bool AddMonthsChanges(CDbConnection& connection) {
    CDbRecordset main;
    main.SetConnection(connection.GetConnection());
    if (!main.Open(CurrentEmployeeQuery()))
        return false;
    CEmployeeStore store(connection, main);
    CSettingsFile settings;
    CUnicodeStringArray columns;
    // The new rows take their columns from the open query, so they have the same fields as the
    // stored employees.
    main.GetFieldNames(&columns);
    const char* hired[][5] = {{"Jong", "de", "S.", "04-09-2023", "Verkoper"},
                              {"Yilmaz", "", "A.", "18-09-2023", "Planner"}};
    for (const auto& [naam, tussenvoegsel, voorletters, date, functie] : hired) {
        CRecordTable employee;
        employee.SetColumns(&columns);
        // Makes the row that the Set calls below fill in, so it has to come first.
        if (store.NewEmployeeRow(&employee, settings) != StoreOutcome::Ok)
            return false;
        Set(employee, col::Naam, naam);
        Set(employee, "Tussenvoegsel", tussenvoegsel);
        Set(employee, "Voorletters", voorletters);
        // The first version takes effect on the day of hiring, so both dates are the same.
        Set(employee, col::DatumMutatie, date);
        Set(employee, "Datum in dienst", date);
        Set(employee, "Functie", functie);
        Set(employee, "Salaris", "2850,00");
        // Left empty: these employees have no children.
        CRecordTable children;
        if (store.StoreNewEmployee(&employee, &children) != StoreOutcome::Ok)
            return false;
    }
    CRecordTable previous;
    if (!main.ReadRecordAt(0, &previous))
        return false;
    // A copy, so that the new version differs from the old one only in the three values set below.
    // The children of the old version are loaded by its number and stored again with the new one.
    CRecordTable next(previous), children;
    CUnicodeString id;
    previous.GetValue(0, col::ID, &id);
    long long versionId = 0;
    ParseRecordNumber(id, &versionId);
    store.LoadChildren(versionId, &children);
    Set(next, col::DatumMutatie, "25-09-2023");
    Set(next, "Salaris", "3475,00");
    Set(next, "Functie", "Teamleider");
    return store.StoreMutation(&previous, &next, &children) == StoreOutcome::Ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-overview-screenshots FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    InitResources();
    MessageBoxHook::Enable(true);

    const std::string programFolder = MakeDemoProgramFolder(VELMORA_DB_TOOL, "400");
    if (programFolder.empty())
        return 1;
    const std::string program = programFolder + "/velmora-server";
    CUnicodeResourceString key;
    CDbConnection connection;
    // The order matters: the key gives the password, the password opens the database, and only an
    // open database can be filled. The first failure skips the rest.
    if (!key.Load(strings::DatabasePassword) ||
        !connection.Open(MakeConnectionString(CUnicodeString::FromUtf8(program + ".dat"),
                                              CUnicodeString(key.GetString()))) ||
        !AddMonthsChanges(connection)) {
        std::fprintf(stderr, "cannot open or fill the demo database\n");
        return 1;
    }

    int status = 0;
    {
        MutationOverviewDialog window(connection);
        window.SetProgramTitle(QStringLiteral("Velmora Server"));
        CCalendarDate first, last;
        first.Parse(kFirst);
        last.Parse(kLast);
        // The period must be set before OnVernieuwen, which is called here directly in place of a
        // click.
        window.SetPeriod(first, last);
        window.OnVernieuwen();
        window.resize(1100, 560);
        window.show();
        SaveScreen(folder, "mutatieoverzicht");

        const QString pdf = folder + "/mutatieoverzicht.pdf";
        {
            // The PDF is complete only once the writer is destroyed, so this block must end before
            // pdftoppm reads the file.
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setResolution(300);
            if (!window.PrintTo(writer))
                status = 1;
        }
        const std::string page = (folder + "/mutatieoverzicht-afdruk").toStdString();
        // With -singlefile pdftoppm adds just ".png" to the name, without a page number, which is
        // the name printed below. At 110 dots per inch a landscape A4 page becomes about 1286 by
        // 909 pixels.
        if (status == 0 && !RunProgram({"pdftoppm", "-png", "-r", "110", "-f", "1", "-l", "1",
                                        "-singlefile", pdf.toStdString(), page})
                                .Succeeded()) {
            std::fprintf(stderr, "pdftoppm could not draw the report (poppler-utils)\n");
            status = 1;
        } else if (status == 0) {
            std::printf("%s.png\n", page.c_str());
        }
        window.hide();
    }
    // The window used this connection and went with the block above, so it can be closed now.
    connection.Close();
    RemoveTempPath(programFolder);
    return status;
}
