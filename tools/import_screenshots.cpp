// Pictures of the receiving windows as a user sees them, for looking at by eye: the drop
// window ready and busy, and the import window with the matching stored employee selected,
// whose Sofi-nummer is not the file's (the red line above the stored employees).
// Run under an X server, for example:
//   xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb velmora-import-screenshots DIR
// (QT_SCALE_FACTOR=2 for the pictures at twice the size).
#include "ScreenCapture.h"
#include "data/EmployeeColumns.h"
#include "editing/EmployeeListColumns.h"
#include "import/DropWindow.h"
#include "import/ImportDialog.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

using namespace velmora;

CRecordTable Employees(std::initializer_list<std::initializer_list<const char*>> rows) {
    CUnicodeStringArray names;
    for (const ColumnDef& column : WerknemerColumns())
        names.Add(column.name);
    CRecordTable table;
    table.SetColumns(names);
    CUnicodeStringArray shown(names);
    RemoveUnlistedColumns(&shown, CSettingsFile());
    table.SetShownColumns(&shown);
    for (const auto& values : rows) {
        CUnicodeStringArray row;
        row.SetSize(names.GetCount());
        const char* columns[] = {"ID",
                                 "ID_Aangever",
                                 "Naam",
                                 "Voorletters",
                                 "Voornaam",
                                 "Geboortedatum",
                                 "Functie",
                                 "Parttime Percentage",
                                 "Datum in dienst",
                                 "Sofi-nummer"};
        int i = 0;
        for (const char* value : values)
            row.SetAt(names.Find(columns[i++]), value);
        row.SetAt(names.Find("Historie"), "Nee");
        table.AddRow(row);
    }
    return table;
}

// Saves the part of the screen where `window` is, with a small margin.
bool Save(QWidget& window, const QString& file) {
    QTest::qWait(200);
    Settle();
    const QPixmap picture = window.screen()->grabWindow(
        0, window.x() - 8, window.y(), window.width() + 16, window.frameGeometry().height() + 8);
    return picture.save(file);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora-import-screenshots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);

    DropWindow drop;
    if (!drop.Create())
        return 1;
    const QRect area = drop.screen()->geometry();
    drop.move(area.center().x() - drop.width() / 2, 1);
    drop.show();
    bool saved = QTest::qWaitForWindowExposed(&drop);
    saved = Save(drop, folder + "/drop-ready.png") && saved;
    drop.SetReady(false);
    saved = Save(drop, folder + "/drop-busy.png") && saved;

    ImportDialog import;
    import.SetImportedEmployee(Employees(
        {{ "913",
           "12",
           "Jansen",
           "J.",
           "Jan",
           "01-02-1970",
           "Magazijnmedewerker",
           "80",
           "01-03-2001",
           "123456782" }}));
    import.SetStoredEmployees(Employees({
        {"1", "3", "Aarts", "P.", "Piet", "15-08-1985", "Chauffeur", "100", "01-01-2010"},
        {"2", "5", "Bakker", "A.M.", "Anna", "31-12-1969", "Administratie", "50", "15-06-1999",
         "123456782"},
        {"3", "12", "Jansen", "J.", "Jan", "01-02-1970", "Magazijn", "100", "01-03-2001",
         "111222333"},
        {"4", "9", "de Vries", "K.", "Kees", "10-10-1990", "Verkoop", "100,5", "01-09-2015"},
        {"5", "14", "Visser", "M.", "Marie", "29-02-1988", "Inkoop", "60", "01-04-2012"},
    }));
    import.FillLists();
    import.move(100, 80);
    import.show();
    saved = QTest::qWaitForWindowExposed(&import) && saved;
    saved = Save(import, folder + "/import.png") && saved;
    return saved ? 0 : 1;
}
