// The export run against a real headless LibreOffice (one instance for the whole program):
// employees stored in a real database, exported through the export window into a template of
// the test's own, and the cells read back from the workbook the run left open.
#include "ExportTestSupport.h"
#include "data/DbTestSupport.h"
#include "platform/uno/OfficeInstance.h"

#include <QRadioButton>

#include <cmath>

namespace velmora::test {
namespace {

// The spreadsheet's serial day number of a date (day 0 is 30 December 1899).
double Serial(int year, int month, int day) {
    // a is 1 for January and February and 0 from March on, so those two months are counted as the
    // last ones of the year before and a leap day falls at the year's end.
    const int a = (14 - month) / 12;
    // The 4800 keeps the year positive, so the integer divisions below round down.
    const int y = year + 4800 - a;
    // March becomes month 0 and February month 11; January 2007 gives a = 1, y = 6806 and m = 10.
    const int m = month + 12 * a - 3;
    // (153 * m + 2) / 5 is the number of days in the months before m, counted from March: 31 for m
    // = 1, 306 for m = 10. With y = 6806, 5 January 2007 comes to 2454106.
    const long julian = day + (153 * m + 2) / 5 + 365L * y + y / 4 - y / 100 + y / 400 - 32045;
    // 2415019 is the Julian day number of 30 December 1899, so 5 January 2007 gives 2454106 -
    // 2415019 = 39087.
    return static_cast<double>(julian - 2415019);
}

// One employee as the tests write it down: dates as dd-mm-yyyy and amounts with a decimal comma,
// passed to the store as text. An empty string stands for a field left blank.
struct Person {
    const char* naam;
    const char* sofi;
    const char* geboortedatum;
    const char* salaris;
    std::vector<const char*> kinderen;
    const char* aantalKinderen; // null: the number of children
};

// Joins the database of StoreFixture to a private folder for templates, settings and results. A
// test stores people, makes a template, calls Export and reads the open workbook through Cell,
// Shown and SheetNames.
class ExportOfficeTest : public StoreFixture {
protected:
    // The base fixture comes first here and last in TearDown, so the store exists for as long as
    // this class uses it.
    void SetUp() override {
        StoreFixture::SetUp();
        // With the hooks on, message boxes and file dialogs are recorded or answered by the test;
        // a real modal window would stop the run. Reset drops what an earlier test left behind.
        MessageBoxHook::Enable(true);
        MessageBoxHook::Reset();
        FileDialogHook::Enable(true);
        FileDialogHook::Reset();
        folder = CreateTempFolder("velmora-export-office-");
        ASSERT_FALSE(folder.empty());
        settingsPath = folder + "/velmora-server.ini";
        // Only a placeholder section: Export rewrites the same path with the settings of its run
        // before the dialog reads them.
        WriteFile(settingsPath, "[Defaults]\r\n");
        settings.SetFile(settingsPath.c_str());
    }

    void TearDown() override {
        // Without a running office instance there is no workbook to close, and the rest of the
        // cleanup still has to happen.
        if (CSpreadsheetApp* app = OfficeInstance::Get()) {
            // The office instance outlives the test, so workbooks left open would stay in it for
            // the tests after this one. A path that can't be attached, for instance after a failed
            // export, is skipped.
            for (const std::string& workbook : opened)
                if (app->AttachWorkbook(workbook))
                    app->CloseWorkbook();
        }
        FileDialogHook::Enable(false);
        MessageBoxHook::Enable(false);
        // The folder goes only after the workbooks in it have been closed.
        RemoveTempPath(folder);
        StoreFixture::TearDown();
    }

    // Turns a Person into an employee record plus child rows and saves both. It returns void
    // because ASSERT_EQ needs that; on failure it leaves only this helper, and the calling test
    // goes on.
    void Store(const Person& person) {
        CRecordTable employee = NewEmployee(person.naam);
        employee.SetValue(0, "Sofi-nummer", CUnicodeString(person.sofi));
        employee.SetValue(0, "Geboortedatum", CUnicodeString(person.geboortedatum));
        employee.SetValue(0, "Salaris", CUnicodeString(person.salaris));
        // By default the count agrees with the child rows. A Person may set another text, such as
        // "0" beside one child, to make the two disagree.
        CUnicodeString count;
        count.SetInt(static_cast<int>(person.kinderen.size()));
        employee.SetValue(0, "Aantal kinderen",
                          person.aantalKinderen ? CUnicodeString(person.aantalKinderen) : count);
        CRecordTable children = Children({});
        for (const char* name : person.kinderen) {
            CUnicodeStringArray row;
            // The row needs a place for each column before the SetValue calls below can fill it by
            // name.
            row.SetSize(children.GetColumnCount());
            children.AddRow(row);
            // Taken after AddRow, so r is the index of the row just added: 0 for the first child,
            // 1 for the second.
            const int r = children.GetRowCount() - 1;
            children.SetValue(r, "Naam kind", CUnicodeString(name));
            // All children share this birth date and the "V" below, which is why the tests expect
            // Serial(2003, 2, 1) and "V" without giving them per child.
            children.SetValue(r, "Geboortedatum", CUnicodeString("01-02-2003"));
            children.SetValue(r, "Geslacht", CUnicodeString("V"));
        }
        ASSERT_EQ(store.StoreNewEmployee(&employee, &children), StoreOutcome::Ok)
            << Utf8(store.GetErrorText());
    }

    // Every current employee, in the order of the main list (by name).
    CRecordTable AllEmployees() {
        // Reads through the main list after a fresh query, so rows stored just before are
        // included. EXPECT is used since ASSERT can't leave a function that returns a value.
        CRecordTable table;
        EXPECT_TRUE(main.Requery());
        EXPECT_TRUE(main.ReadAll(&table));
        return table;
    }

    // A template of one sheet with a heading of its own in A1.
    std::string MakeTemplate(CSpreadsheetApp& app, const std::string& cellMap,
                             const char* name = "loon.xls") {
        // Sheets are numbered from 1 but columns and rows from 0, so WriteCell(1, 0, 0, ...) below
        // fills A1 of the first sheet.
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(app.NewWorkbook());
        EXPECT_TRUE(app.WriteCell(1, 0, 0, u"Loonlijst"));
        EXPECT_TRUE(app.SaveWorkbookAs(path));
        // The template is closed again once it is on disk, so only its path is handed to the
        // export.
        app.CloseWorkbook();
        // An empty map leaves the template without a map file, for a test that has the export
        // window write the default one.
        if (!cellMap.empty())
            WriteFile(CellMapPath(path), cellMap);
        return path;
    }

    // The choices of one export. The defaults export the first employee of the list onto the
    // template's own sheet, convert numbers and don't ask for cell-by-cell writing.
    struct Run {
        bool selection = false;
        bool oneSheetEach = false;
        bool convert = true;
        bool cellByCell = false;
        int current = 0;
    };

    // Exports through the window into `destination`; the message boxes it showed.
    std::vector<MessageBoxHook::Shown> Export(const std::string& templatePath,
                                              const std::string& destination, const Run& run,
                                              const CRecordTable* employees = nullptr) {
        // The settings must be on disk before ReadExportSettings. The template goes under both
        // template keys, so the run gets the same path from either of them.
        WriteFile(settingsPath, "[Defaults]\r\nExportSelected=" +
                                    std::string(run.selection ? "Selection" : "Single") +
                                    "\r\nExportTemplate1=" + templatePath +
                                    "\r\nExportTemplate2=" + templatePath + "\r\n");
        ExportDialog dialog;
        dialog.SetSettingsFile(&settings);
        // Without a table of its own the test exports what the store holds now; a given table can
        // carry values that were never stored.
        dialog.SetAllEmployees(employees ? *employees : AllEmployees());
        dialog.SetCurrentIndex(run.current);
        dialog.SetEmployeeStore(&store);
        dialog.SetCellByCell(run.cellByCell);
        dialog.ReadExportSettings();
        // The controls are set after ReadExportSettings, so that reading the settings can't
        // replace the choices of this run.
        Child<QRadioButton>(&dialog, run.oneSheetEach ? "nieuwTabbladRadio" : "onderElkaarRadio")
            ->setChecked(true);
        Child<QAbstractButton>(&dialog, "converteerCheck")->setChecked(run.convert);
        // The answer has to wait in the hook before RunExport asks for the destination file.
        FileDialogHook::PrepareAnswer(destination);
        dialog.RunExport();
        // Noted whatever the outcome, so TearDown can close the workbook even when the checks
        // after the run fail.
        opened.push_back(destination);
        // Taking the boxes also lets the test report their text: each box becomes a failure of its
        // own below, while the caller checks that the returned list is empty.
        const auto boxes = MessageBoxHook::TakeShown();
        for (const auto& box : boxes)
            ADD_FAILURE() << CUnicodeString(box.caption.c_str()).ToUtf8() << ": "
                          << CUnicodeString(box.text.c_str()).ToUtf8();
        return boxes;
    }

    // Reads one cell by its address, such as B3 for column 1 and row 2. The checks don't stop the
    // test, so after a failed step the caller may get a default reading.
    CellReading Cell(CSpreadsheetApp& app, const std::string& workbook, int sheet,
                     const char16_t* address) {
        CellReading reading;
        int column = 0;
        int row = 0;
        EXPECT_TRUE(ParseCellAddress(address, &column, &row));
        // Attaches on each call, because a test may hold several workbooks open and ReadCell has
        // no workbook argument: it reads the attached one.
        EXPECT_TRUE(app.AttachWorkbook(workbook)) << workbook;
        EXPECT_TRUE(app.ReadCell(sheet, column, row, &reading));
        return reading;
    }

    // The displayed text of a cell as UTF-8, for comparison with plain literals. Tests that care
    // about type or value use Cell instead.
    std::string Shown(CSpreadsheetApp& app, const std::string& workbook, int sheet,
                      const char16_t* address) {
        const std::u16string shown = Cell(app, workbook, sheet, address).shown;
        return CUnicodeString(shown.c_str()).ToUtf8();
    }

    std::vector<std::string> SheetNames(CSpreadsheetApp& app, const std::string& workbook) {
        std::vector<std::string> names;
        EXPECT_TRUE(app.AttachWorkbook(workbook));
        int count = 0;
        EXPECT_TRUE(app.GetSheetCount(&count));
        // Sheet numbers start at 1 and include count, so the name of sheet n ends up at names[n -
        // 1].
        for (int sheet = 1; sheet <= count; ++sheet) {
            std::u16string name;
            EXPECT_TRUE(app.GetSheetName(sheet, &name));
            names.push_back(CUnicodeString(name.c_str()).ToUtf8());
        }
        return names;
    }

    std::string folder;
    std::string settingsPath;
    // The dialog gets a pointer to this object, which therefore has to outlive the dialog; as a
    // fixture member it does.
    CSettingsFile settings;
    // The destinations of this test's exports, which TearDown closes.
    std::vector<std::string> opened;
};

// All fields but one sit in row 2, so below one another employee i lands in row 2 + i. Voornaam
// has a "$" address, which can't be shifted and serves to test that case.
constexpr char kRowMap[] = "[Cellen]\r\n"
                           "Naam=A2\r\nSofi-nummer=B2\r\nSalaris=C2\r\nGeboortedatum=D2\r\n"
                           "Kind1 Naam kind=E2\r\nKind1 Geboortedatum=F2\r\nKind2 Naam kind=G2\r\n"
                           "Voornaam=$B$9\r\n";

// A single export fills only the current employee's cells and leaves the rest of the template
// alone. The map mixes in a lower-case key and address and a field without an address; none of
// them may raise a message box.
TEST_F(ExportOfficeTest, CurrentEmployeeOnTheFirstSheet) {
    VELMORA_REQUIRE_OFFICE(app);
    Store({"Bakker", "111222333", "05-01-2007", "1.250,50", {}, nullptr});
    Store({"Jansen", "222333444", "17-03-1980", "2500,00", {"Anna", "Bram"}, nullptr});
    const std::string templatePath =
        MakeTemplate(*app, "[Cellen]\r\nNaam=B2\r\ngeboortedatum=b3\r\n"
                           "Salaris=B4\r\nKind2 Naam kind=B6\r\n"
                           "Kind2 Geboortedatum=B7\r\nKind2 Geslacht=B8\r\n"
                           "Sofi-nummer=\r\n");
    const std::string destination = folder + "/jansen.xls";
    Run run;
    // The list is ordered by name, so index 0 is Bakker and index 1 is Jansen.
    run.current = 1; // Jansen
    EXPECT_TRUE(Export(templatePath, destination, run).empty());

    EXPECT_EQ(Shown(*app, destination, 1, u"A1"), "Loonlijst"); // the template's own
    EXPECT_EQ(Shown(*app, destination, 1, u"B2"), "Jansen");
    // The map says "geboortedatum=b3", so a date found here also shows that upper and lower case
    // make no difference.
    const CellReading birth = Cell(*app, destination, 1, u"B3");
    EXPECT_EQ(birth.kind, CellReading::Kind::Number);
    EXPECT_TRUE(birth.isDate);
    // A date without a time is a whole serial number, so exact equality is fine here.
    EXPECT_EQ(birth.value, Serial(1980, 3, 17));
    // The date format has to arrive without moving the cell to another named style.
    EXPECT_EQ(birth.style, u"Default");
    const CellReading salary = Cell(*app, destination, 1, u"B4");
    EXPECT_EQ(salary.kind, CellReading::Kind::Number);
    EXPECT_DOUBLE_EQ(salary.value, 2500.0);
    // Kind2 is the second child in stored order: Anna is Kind1 and has no cell in this map, Bram
    // is Kind2.
    EXPECT_EQ(Shown(*app, destination, 1, u"B6"), "Bram");
    EXPECT_EQ(Cell(*app, destination, 1, u"B7").value, Serial(2003, 2, 1));
    EXPECT_EQ(Shown(*app, destination, 1, u"B8"), "V");
    // B5 is not in the map, so nothing may be written between the salary and the child.
    EXPECT_EQ(Cell(*app, destination, 1, u"B5").kind, CellReading::Kind::Empty);
    EXPECT_EQ(SheetNames(*app, destination).size(), 1u);
    // The workbook stays unsaved: the file is the template's copy.
    EXPECT_EQ(ReadFile(destination), ReadFile(templatePath));
}

// With a selection on one sheet, the employee's index is added to the row of each address: index 1
// turns A2 into A3 and G2 into G3. Fields without a value leave their cell empty.
TEST_F(ExportOfficeTest, OneBelowTheOther) {
    VELMORA_REQUIRE_OFFICE(app);
    Store({"Bakker", "111222333", "05-01-2007", "1.250,50", {"Anna"}, nullptr});
    Store({"Jansen", "222333444", "17-03-1980", "2500,00", {"Bram", "Cor"}, nullptr});
    // Children rows, but no children counted: none exported.
    Store({"Visser", "333444555", "", "", {"Dirk"}, "0"});
    const std::string templatePath = MakeTemplate(*app, kRowMap);
    const std::string destination = folder + "/lijst.xls";
    Run run;
    run.selection = true;
    EXPECT_TRUE(Export(templatePath, destination, run).empty());

    // The empty strings matter as much as the names: E4 stays blank because Visser counts no
    // children, G2 because Bakker has only one.
    const std::pair<const char16_t*, const char*> texts[] =
        {
            {u"A2", "Bakker"}, {u"A3", "Jansen"}, {u"A4", "Visser"}, {u"E2", "Anna"},
            {u"E3", "Bram"},   {u"G3", "Cor"},    {u"E4", ""},       {u"G2", ""},
            {u"B9", "Jan"}, // "$B$2"-like address: the first employee only, the others fail
        };
    for (const auto& [address, text] : texts)
        EXPECT_EQ(Shown(*app, destination, 1, address), text) << text;
    // B10 is where "$B$9" would end up for the second employee if the offset were applied to it.
    EXPECT_EQ(Cell(*app, destination, 1, u"B10").kind, CellReading::Kind::Empty);
    // The Sofi-nummer is a code: text, exactly as stored.
    EXPECT_EQ(Cell(*app, destination, 1, u"B2").kind, CellReading::Kind::Text);
    EXPECT_EQ(Shown(*app, destination, 1, u"B2"), "111222333");
    // In "1.250,50" the dot groups thousands and the comma starts the decimals, which gives
    // 1250.5.
    EXPECT_DOUBLE_EQ(Cell(*app, destination, 1, u"C2").value, 1250.5);
    EXPECT_DOUBLE_EQ(Cell(*app, destination, 1, u"C3").value, 2500.0);
    EXPECT_EQ(Cell(*app, destination, 1, u"D2").value, Serial(2007, 1, 5));
    // F3 is Kind1's birth date in F2 moved down one row for Jansen, so child fields shift along
    // with the employee's own.
    EXPECT_EQ(Cell(*app, destination, 1, u"F3").value, Serial(2003, 2, 1));
    // Visser has no birth date; an empty text must not turn into a date.
    EXPECT_EQ(Cell(*app, destination, 1, u"D4").kind, CellReading::Kind::Empty);
}

// With one sheet per employee the sheets follow the template's own, so employee i is on sheet i +
// 2. All use the map's addresses unchanged.
TEST_F(ExportOfficeTest, OneWorksheetEach) {
    VELMORA_REQUIRE_OFFICE(app);
    // The name has 23 characters, three more than a sheet name takes, so the test also sees it cut
    // to "Aalbers-Van Wijngaar".
    Store({"Aalbers-Van Wijngaarden", "111222333", "05-01-2007", "100", {"Anna"}, nullptr});
    Store({"Bakker", "222333444", "17-03-1980", "200", {}, nullptr});
    Store({"Bakker", "222333444", "18-03-1980", "300", {}, nullptr}); // the same sheet name
    const std::string templatePath = MakeTemplate(*app, kRowMap);
    const std::string destination = folder + "/tabbladen.xls";
    Run run;
    run.selection = true;
    run.oneSheetEach = true;
    EXPECT_TRUE(Export(templatePath, destination, run).empty());

    // The template's own sheet keeps the name LibreOffice gave it in its language.
    std::vector<std::string> names = SheetNames(*app, destination);
    // One sheet of the template plus three employees. This has to be an ASSERT, since the erase
    // below needs at least one name.
    ASSERT_EQ(names.size(), 4u);
    names.erase(names.begin());
    // The second Bakker has the same name and number as the first, so its sheet can't take the
    // same title and keeps the default "Sheet4".
    EXPECT_EQ(names, (std::vector<std::string>{"Aalbers-Van Wijngaar 111222333", "Bakker 222333444",
                                               "Sheet4"}));
    // The template's sheet serves as the source of the copies and gets no employee.
    EXPECT_EQ(Cell(*app, destination, 1, u"A2").kind, CellReading::Kind::Empty);
    EXPECT_EQ(Shown(*app, destination, 2, u"A2"), "Aalbers-Van Wijngaarden");
    EXPECT_EQ(Shown(*app, destination, 2, u"E2"), "Anna");
    EXPECT_EQ(Shown(*app, destination, 3, u"A2"), "Bakker");
    EXPECT_DOUBLE_EQ(Cell(*app, destination, 3, u"C2").value, 200.0);
    // The sheet that kept its default name is filled all the same, without an offset.
    EXPECT_DOUBLE_EQ(Cell(*app, destination, 4, u"C2").value, 300.0);
    // Only birth date and salary tell the two Bakkers apart; 18 March shows that this sheet holds
    // the second one.
    EXPECT_EQ(Cell(*app, destination, 4, u"D2").value, Serial(1980, 3, 18));
    EXPECT_EQ(Shown(*app, destination, 4, u"B9"), "Jan"); // "$B$9" without an offset
}

// With the conversion box off, "2500,00" must arrive as that very text and not as the number 2500.
TEST_F(ExportOfficeTest, WithoutConvertingNumbersAmountsKeepTheirComma) {
    VELMORA_REQUIRE_OFFICE(app);
    Store({"Bakker", "111222333", "05-01-2007", "2500,00", {}, nullptr});
    const std::string templatePath = MakeTemplate(*app, kRowMap);
    const std::string destination = folder + "/komma.xls";
    Run run;
    run.convert = false;
    EXPECT_TRUE(Export(templatePath, destination, run).empty());
    const CellReading salary = Cell(*app, destination, 1, u"C2");
    EXPECT_EQ(salary.kind, CellReading::Kind::Text);
    EXPECT_EQ(salary.shown, u"2500,00");
    // Dates are converted whatever the box says.
    EXPECT_TRUE(Cell(*app, destination, 1, u"D2").isDate);
}

// Texts that a spreadsheet could take for a formula must arrive as literal text in columns of
// different kinds. Between them the values start with "=", an apostrophe, "+", "-" and "@".
TEST_F(ExportOfficeTest, FormulasFromOutsideStayText) {
    VELMORA_REQUIRE_OFFICE(app);
    const char* const values[] = {
        "=1+1",  "=HYPERLINK(\"http://x.invalid\";\"klik\")", "'=2*3", "+A1", "-A1+1", "@SUM(1;2)",
        "=1-2-3"};
    CRecordTable employees;
    Store({"Bakker", "111222333", "05-01-2007", "100", {}, nullptr});
    // The table is a copy in memory: the texts below replace its fields after reading, so they
    // reach the export without going through the store.
    employees = AllEmployees();
    // As a received transfer file could bring them: in text, amount and date columns.
    employees.SetValue(0, "Naam", CUnicodeString(values[0]));
    employees.SetValue(0, "Voornaam", CUnicodeString(values[1]));
    employees.SetValue(0, "Adres", CUnicodeString(values[2]));
    employees.SetValue(0, "Woonplaats", CUnicodeString(values[3]));
    // Salaris is a number column, so this text first meets the number conversion and must be left
    // as it is.
    employees.SetValue(0, "Salaris", CUnicodeString(values[4]));
    employees.SetValue(0, "Telefoon", CUnicodeString(values[5]));
    // A date column gets "=1-2-3", which has two dashes like a real date but no valid day part.
    employees.SetValue(0, "Geboortedatum", CUnicodeString(values[6]));
    const std::string templatePath = MakeTemplate(
        *app, "[Cellen]\r\nNaam=A1\r\nVoornaam=A2\r\nAdres=A3\r\nWoonplaats=A4\r\nSalaris=A5\r\n"
              "Telefoon=A6\r\nGeboortedatum=A7\r\n");
    const std::string destination = folder + "/formules.xls";
    // Run{} leaves the conversion on, so the number and date rules are really applied to these
    // texts.
    EXPECT_TRUE(Export(templatePath, destination, Run{}, &employees).empty());
    const char16_t* const addresses[] = {u"A1", u"A2", u"A3", u"A4", u"A5", u"A6", u"A7"};
    // values[i], the column it was put in and addresses[i] share one order: values[4] went into
    // Salaris, which the map sends to A5. A change to one of the lists must be made in all of
    // them.
    for (int i = 0; i < 7; ++i) {
        const CellReading cell = Cell(*app, destination, 1, addresses[i]);
        EXPECT_EQ(cell.kind, CellReading::Kind::Text) << values[i];
        EXPECT_EQ(CUnicodeString(cell.shown.c_str()).ToUtf8(), values[i]);
    }
}

// Values as a register holds them, read back from the workbook as type and content: texts
// stay the texts they are, also where a number column holds a code, amounts become numbers.
TEST_F(ExportOfficeTest, ValuesArriveAsStored) {
    VELMORA_REQUIRE_OFFICE(app);
    // One column, the text put in it and the cell expected from it. Only one of number and shown
    // counts, depending on kind.
    struct ValueCase {
        const char* column;
        const char16_t* stored;
        CellReading::Kind kind;
        double number;         // for numbers
        const char16_t* shown; // for texts: what the cell holds
    };
    // Number columns convert only plain amounts: "3.250,50" becomes 3250.5, but "0042" and the
    // 16-digit value stay text, as does the impossible date 31-02-2007. In texts a "\r\n" comes
    // back as "\n". A column may appear only once, since all cases share one employee.
    const ValueCase cases[] = {
        {"Telefoon", u"0612345678", CellReading::Kind::Text, 0, u"0612345678"},
        {"Personeelsnummer", u"00042", CellReading::Kind::Text, 0, u"00042"},
        {"Banknummer", u"1e5", CellReading::Kind::Text, 0, u"1e5"},
        {"Voornaam", u"+31612345678", CellReading::Kind::Text, 0, u"+31612345678"},
        {"Adres", u"\r\n=1+1", CellReading::Kind::Text, 0, u"\n=1+1"},
        {"Woonplaats", u"=1+1", CellReading::Kind::Text, 0, u"=1+1"},
        {"Postcode", u"'0123", CellReading::Kind::Text, 0, u"'0123"},
        {"Opmerkingen", u"Regel een\r\nRegel twee", CellReading::Kind::Text, 0,
         u"Regel een\nRegel twee"},
        {"Salaris", u"3.250,50", CellReading::Kind::Number, 3250.5, nullptr},
        {"Vergoeding 1", u"0042", CellReading::Kind::Text, 0, u"0042"},
        {"Vergoeding 2", u"1234567890123456", CellReading::Kind::Text, 0, u"1234567890123456"},
        {"Aantal kinderen", u"0", CellReading::Kind::Number, 0, nullptr},
        {"Functie", u"12", CellReading::Kind::Text, 0, u"12"},
        {"Datum mutatie", u"31-02-2007", CellReading::Kind::Text, 0, u"31-02-2007"},
    };
    Store({"Bakker", "111222333", "05-01-2007", "100", {}, nullptr});
    CRecordTable employees = AllEmployees();
    std::string cellMap = "[Cellen]\r\n";
    int row = 1;
    for (const ValueCase& c : cases) {
        employees.SetValue(0, c.column, CUnicodeString(c.stored));
        // Case n gets row n of column A: Telefoon becomes A1, Personeelsnummer A2. The reading
        // loop below starts at 1 again and walks the same order.
        cellMap += std::string(c.column) + "=A" + std::to_string(row++) + "\r\n";
    }
    const std::string templatePath = MakeTemplate(*app, cellMap);
    const std::string destination = folder + "/waarden.xls";
    EXPECT_TRUE(Export(templatePath, destination, Run{}, &employees).empty());
    row = 1;
    for (const ValueCase& c : cases) {
        const std::string a = "A" + std::to_string(row);
        // The address is plain ASCII, so widening it character by character is enough. The
        // temporary string lives until the call to Cell has ended.
        const CellReading cell =
            Cell(*app, destination, 1, std::u16string(a.begin(), a.end()).c_str());
        ++row;
        EXPECT_EQ(cell.kind, c.kind) << c.column;
        // Number cases have a null shown, which must not be compared with a string; the branch
        // keeps it out.
        if (c.kind == CellReading::Kind::Number)
            EXPECT_DOUBLE_EQ(cell.value, c.number) << c.column;
        else
            EXPECT_EQ(cell.shown, c.shown) << c.column;
    }
}

// With one sheet each, every employee's sheet is a copy of the template's: its heading, its
// border and its formula come along, and only the employee's cells differ.
TEST_F(ExportOfficeTest, EverySheetCarriesTheTemplate) {
    VELMORA_REQUIRE_OFFICE(app);
    Store({"Aalbers", "111222333", "05-01-2007", "100", {}, nullptr});
    Store({"Bakker", "222333444", "17-03-1980", "200", {}, nullptr});
    Store({"Claassen", "333444555", "18-03-1980", "300", {}, nullptr});
    const std::string templatePath = folder + "/opmaak.xls";
    ASSERT_TRUE(app->NewWorkbook());
    ASSERT_TRUE(app->WriteCell(1, 0, 0, u"Loonstrook"));
    // Column 2 and row 2 counted from 0 are C3. The formula refers to B3, the cell the map gives
    // to Salaris, so it gets a new result on each employee's sheet.
    ASSERT_TRUE(app->WriteFormula(1, 2, 2, u"=B3*2"));
    ASSERT_TRUE(app->SetBottomBorder(1, 0, 0));
    ASSERT_TRUE(app->SaveWorkbookAs(templatePath));
    app->CloseWorkbook();
    // The map names only B2 and B3, so the heading in A1 and the formula in C3 are not
    // overwritten.
    WriteFile(CellMapPath(templatePath), "[Cellen]\r\nNaam=B2\r\nSalaris=B3\r\n");
    const std::string destination = folder + "/strook.xls";
    Run run;
    run.selection = true;
    run.oneSheetEach = true;
    EXPECT_TRUE(Export(templatePath, destination, run).empty());
    const std::vector<std::string> names = SheetNames(*app, destination);
    ASSERT_EQ(names.size(), 4u);
    const char* const naam[] = {"Aalbers", "Bakker", "Claassen"};
    for (int sheet = 2; sheet <= 4; ++sheet) {
        SCOPED_TRACE(names[sheet - 1]);
        EXPECT_EQ(Shown(*app, destination, sheet, u"A1"), "Loonstrook");
        // Sheet 2 holds the first employee, hence sheet - 2 as the index into naam.
        EXPECT_EQ(Shown(*app, destination, sheet, u"B2"), naam[sheet - 2]);
        // The salaries are 100, 200 and 300 and the formula doubles them: sheet 3 has 200 * 2 =
        // 400, which is 200.0 * (3 - 1). A copied value instead of a live formula would not match.
        EXPECT_DOUBLE_EQ(Cell(*app, destination, sheet, u"C3").value, 200.0 * (sheet - 1));
        // Starts at false on each sheet, so a border found on one sheet can't count for the next.
        bool border = false;
        ASSERT_TRUE(app->HasBottomBorder(sheet, 0, 0, &border));
        EXPECT_TRUE(border);
    }
    // The template's own sheet stays as the template has it.
    EXPECT_EQ(Cell(*app, destination, 1, u"B2").kind, CellReading::Kind::Empty);
}

// Runs the same export twice for each layout, with and without cell-by-cell writing, and compares
// the sheets cell by cell. Any difference between the two ways of writing shows up here.
TEST_F(ExportOfficeTest, BlocksWriteWhatCellByCellWrites) {
    VELMORA_REQUIRE_OFFICE(app);
    Store({"Bakker", "111222333", "05-01-2007", "1.250,50", {"Anna"}, nullptr});
    Store({"Jansen", "222333444", "17-03-1980", "2500,00", {"Bram", "Cor"}, nullptr});
    // Includes blank fields and a formula-like salary, so the comparison covers more than ordinary
    // values.
    Store({"Visser", "333444555", "", "=1+1", {}, nullptr});
    const std::string templatePath = MakeTemplate(*app, "");
    // The default cell map, written by the window, read back by the run.
    ExportDialog writer;
    // The default map is built from the column names of the employee table, so the writer needs
    // that table first.
    writer.SetAllEmployees(AllEmployees());
    ASSERT_TRUE(writer.WriteDefaultCellMap(CUnicodeString::FromUtf8(CellMapPath(templatePath))));
    const int columns = AllEmployees().GetColumnCount();
    // The default map ends at row columns + 15, after five children of three rows; the third
    // employee moves that down by 2, to columns + 17. The area of columns + 20 rows therefore
    // covers the whole output.
    const CellBlock area{0, 0, 3, columns + 20, {}};
    for (bool oneSheetEach : {false, true}) {
        SCOPED_TRACE(oneSheetEach ? "one sheet each" : "below one another");
        Run run;
        run.selection = true;
        run.oneSheetEach = oneSheetEach;
        // Four different files, because the workbooks stay open until TearDown and are compared
        // with each other while open.
        const std::string blocks = folder + (oneSheetEach ? "/blokken2.xls" : "/blokken1.xls");
        const std::string cells = folder + (oneSheetEach ? "/cellen2.xls" : "/cellen1.xls");
        EXPECT_TRUE(Export(templatePath, blocks, run).empty());
        run.cellByCell = true;
        EXPECT_TRUE(Export(templatePath, cells, run).empty());
        const std::vector<std::string> names = SheetNames(*app, blocks);
        // Equal names also mean equal sheet counts, so the loop can use one sheet number for both
        // workbooks.
        EXPECT_EQ(names, SheetNames(*app, cells));
        for (int sheet = 1; sheet <= static_cast<int>(names.size()); ++sheet) {
            std::vector<std::u16string> fromBlocks, fromCells;
            // ReadFormulas works on the attached workbook, so the attachment has to change before
            // each of the two reads.
            ASSERT_TRUE(app->AttachWorkbook(blocks));
            ASSERT_TRUE(app->ReadFormulas(sheet, area, &fromBlocks));
            ASSERT_TRUE(app->AttachWorkbook(cells));
            ASSERT_TRUE(app->ReadFormulas(sheet, area, &fromCells));
            EXPECT_EQ(fromBlocks, fromCells) << sheet;
        }
        // Dates and the style as well, on the birth date of the first employee.
        const CellReading a = Cell(*app, blocks, oneSheetEach ? 2 : 1, u"B11");
        // One sheet each puts the first employee on sheet 2; below one another he is on sheet 1
        // without an offset.
        const CellReading b = Cell(*app, cells, oneSheetEach ? 2 : 1, u"B11");
        EXPECT_EQ(a.isDate, b.isDate);
        EXPECT_EQ(a.style, b.style);
    }
    // Below one another with the default map, later employees overwrite the rows they share:
    // row p + i holds column p of employee i where no later employee wrote it.
    ASSERT_TRUE(app->AttachWorkbook(folder + "/blokken1.xls"));
    EXPECT_EQ(Shown(*app, folder + "/blokken1.xls", 1, u"B2"),
              Shown(*app, folder + "/cellen1.xls", 1, u"B2"));
    const CRecordTable all = AllEmployees();
    // Column 2 of the last employee lands on row 2 + 2 = 4; row 2 keeps the first one's.
    EXPECT_EQ(Shown(*app, folder + "/blokken1.xls", 1, u"B2"),
              all.RowAt(0)->ElementAt(2)->ToUtf8());
    // Row 4 is written by column 4 of the first employee, column 3 of the second and column 2 of
    // the third; the last one written remains.
    EXPECT_EQ(Shown(*app, folder + "/blokken1.xls", 1, u"B4"),
              all.RowAt(2)->ElementAt(2)->ToUtf8());
}

} // namespace
} // namespace velmora::test
