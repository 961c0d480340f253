// The spreadsheet program the export fills: LibreOffice Calc, driven over UNO. This header
// offers what the export asks of its spreadsheet program (start it, open a workbook visibly,
// count, get, add and copy worksheets, name them, put values into cells, hand the program over
// to the user) in the program's own terms; no UNO type shows here.
//
// Sheets are numbered from 1, columns and rows from 0 (column 0 is "A", row 0 is "1").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// What went wrong in the spreadsheet program, in the kinds the export reports.
enum class SpreadsheetFailureKind {
    None,
    Automation,  // the call did not get through: a runtime error of the UNO bridge or the
                 // program, also a link that is gone (the program was closed or ended)
    Application, // the program refused the request and said why (a declared UNO exception)
    Support,     // this layer's own UNO support failed: no local UNO environment, or an
                 // object that lacks an interface it must have
    Unknown,
};

struct SpreadsheetFailure {
    SpreadsheetFailureKind kind = SpreadsheetFailureKind::None;
    std::uint32_t code = 0;     // status code in the automation's numbering
    std::u16string description; // the program's own text
    std::u16string source;      // the kind of error raised (its UNO type name)
};

// The status codes the failures carry.
namespace spreadsheet_code {
inline constexpr std::uint32_t Failed = 0x80004005;       // unspecified failure
inline constexpr std::uint32_t NoInterface = 0x80004002;  // an interface is missing
inline constexpr std::uint32_t Exception = 0x80020009;    // the program raised an error
inline constexpr std::uint32_t Disconnected = 0x80010108; // the program's object is gone
} // namespace spreadsheet_code

// Where the spreadsheet program is found and how it is started.
struct OfficeOptions {
    std::string program;                // empty: "soffice" on PATH, else the installation's
    std::string pipeName;               // the private pipe it accepts connections on
    std::vector<std::string> arguments; // more arguments for the program (profile, headless)
    int timeoutMilliseconds = 30000;    // how long to wait for it to answer
};

// The options every start uses unless given others: a pipe name of 128 random bits, made once
// per program run, so that later exports reach the same program and nobody else can guess it;
// tests point them at an instance of their own.
OfficeOptions& DefaultOfficeOptions();

// A new pipe name: "velmora_" and 128 random bits in hexadecimal; empty when the kernel gives
// no random bytes.
std::string NewOfficePipeName();

// The socket file through which the program accepts connections on pipe `pipeName` (the UNO
// runtime puts it in /tmp, or in /var/tmp when /tmp is not writable).
std::string OfficePipeSocketPath(const std::string& pipeName);

// Whether the socket file of `pipeName` may be spoken to: it is a socket itself (not a link)
// owned by this user. `exists` says whether there is anything at all.
bool OfficePipeIsOwn(const std::string& pipeName, bool* exists);

// The argument vector that starts the program of `options` (its path first).
std::vector<std::string> OfficeStartArguments(const std::string& programPath,
                                              const OfficeOptions& options);

// What one cell receives. A text goes in as it stands: the spreadsheet never reads it as
// input, so no text becomes a formula, a number or a date. A number goes in as its value, a
// date as its serial day number (day 0 is 30 December 1899) with the date format.
struct CellValue {
    enum class Kind { Text, Number, Date };
    CellValue() = default;
    CellValue(std::u16string content) : text(std::move(content)) {}
    CellValue(const char16_t* content) : text(content) {}
    static CellValue Number(double value) { return {Kind::Number, value}; }
    static CellValue Date(double serial) { return {Kind::Date, serial}; }

    Kind kind = Kind::Text;
    std::u16string text;
    double number = 0;

    bool operator==(const CellValue&) const = default;

private:
    CellValue(Kind k, double value) : kind(k), number(value) {}
};

// One cell's position and value.
struct SheetCell {
    int column = 0;
    int row = 0;
    CellValue value;
};

// One rectangle of cells, written in one call: `values` row by row.
struct CellBlock {
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;
    std::vector<CellValue> values;
};

// Groups cells (each position at most once) into as few rectangles as the simple rule finds:
// runs of neighbouring cells in a row, and runs of equal width stacked in neighbouring rows.
// Only the given cells are covered, so cells between them keep what the workbook holds.
std::vector<CellBlock> GroupIntoBlocks(std::vector<SheetCell> cells);

// Reads a cell address as the spreadsheet program reads one: column letters (either case)
// and a row number from 1, each optionally preceded by "$" ("B12", "$B$12", "b12"). False for
// anything else.
bool ParseCellAddress(std::u16string_view address, int* column, int* row);

// A cell read back.
struct CellReading {
    enum class Kind { Empty, Number, Text, Formula };
    Kind kind = Kind::Empty;
    double value = 0;
    std::u16string text;  // the content as typed (a formula with its "=", a text as it stands)
    std::u16string shown; // the text the cell shows
    bool isDate = false;  // a number with a date format
    std::u16string style;
};

class CSpreadsheetApp {
public:
    CSpreadsheetApp();
    ~CSpreadsheetApp();
    CSpreadsheetApp(const CSpreadsheetApp&) = delete;
    CSpreadsheetApp& operator=(const CSpreadsheetApp&) = delete;

    // Whether this build can drive the spreadsheet program at all.
    static bool IsAvailable();

    // Connects to the program on the options' pipe, starting it first when nothing answers
    // (a running LibreOffice of the user's takes the request over). False when the program is
    // missing or does not answer within the time limit.
    bool Start(const OfficeOptions& options = DefaultOfficeOptions());
    bool IsStarted() const;

    // Whether opened workbooks show in a window (Visible).
    void SetVisible(bool visible) { m_visible = visible; }
    // Opens the workbook file (Workbooks.Open), not adding it to the recent files.
    bool OpenWorkbook(const std::string& path);
    bool GetSheetCount(int* count);
    bool HasSheet(int sheet);
    bool GetSheetName(int sheet, std::u16string* name);
    // The size of a worksheet: how many columns and rows a cell address may reach.
    bool GetSheetLimits(int* columns, int* rows);
    // Adds a worksheet directly after sheet `after` with a default name, then names it `name`;
    // a refused name (a duplicate, a forbidden character) leaves the default name and still
    // succeeds.
    bool AddSheetAfter(int after, const std::u16string& name);
    // Adds a copy of worksheet `source` (its contents, formats and layout) directly after sheet
    // `after`, then names it `name`; a refused name leaves the default name and still succeeds.
    bool CopySheetAfter(int source, int after, const std::u16string& name);
    // Sets one cell to the standard style, then its content to `value`.
    bool WriteCell(int sheet, int column, int row, const CellValue& value);
    // The same for a rectangle of cells in a few calls. When the program refuses the block it
    // is written cell by cell, so that each refused cell is skipped on its own.
    bool WriteBlock(int sheet, const CellBlock& block);
    // The same for any set of cells (each position once), in as few calls as it can: one for
    // the rectangle around them when its other cells are empty, else one per block.
    bool WriteCells(int sheet, std::vector<SheetCell> cells);
    // Holds back (true) the standard style and the date format of the cells written from now
    // on, and puts them on all those cells at once, in one call each, when released (false):
    // the program does work for every change of a workbook that grows with its sheets. While
    // held, sheets are only to be added after the sheets written.
    bool DeferFormats(bool defer);
    // Lets go of the workbook and the program, which stay open under the user's control; the
    // workbook's window comes to the front.
    bool SetUserControl();

    const SpreadsheetFailure& LastFailure() const { return m_failure; }

    // For checks and tests.
    bool ReadCell(int sheet, int column, int row, CellReading* reading);
    // Only the values of a rectangle, in one call: no style, no date format (the cheapest write
    // there is, for comparisons).
    bool PutValues(int sheet, const CellBlock& block);
    // The contents of a rectangle as typed input would give them back, row by row (numbers
    // as numbers, formulas with their "="), in one call.
    bool ReadFormulas(int sheet, const CellBlock& area, std::vector<std::u16string>* formulas);
    // A formula of the workbook's own, as templates hold them.
    bool WriteFormula(int sheet, int column, int row, const std::u16string& formula);
    // A thin line below the cell, and whether the cell has one.
    bool SetBottomBorder(int sheet, int column, int row);
    bool HasBottomBorder(int sheet, int column, int row, bool* border);
    // Brings worksheet `sheet` to the front of the workbook's window.
    bool ShowSheet(int sheet);
    // Takes up a workbook the program already has open, found by its file.
    bool AttachWorkbook(const std::string& path);
    // A new empty workbook, hidden or not as SetVisible says; saved in the format its name's
    // extension asks for (.xls, .xlt, .xlsx, .xltx, .ods, .ots).
    bool NewWorkbook();
    bool SaveWorkbookAs(const std::string& path);
    bool CloseWorkbook();
    // Ends the program (tests end their own instance this way).
    bool Terminate();

private:
    struct Impl;
    // Writes the cells of `box` marked present (the others are left as they are) and gives
    // `areas`, the rectangles of the present cells, the standard style. Throws UNO's errors.
    void WriteArea(int sheet, const CellBlock& box, const std::vector<bool>& present,
                   const std::vector<CellBlock>& areas);
    // Which cells of `box` hold something a write would clear, row by row.
    bool FilledCells(int sheet, const CellBlock& box, std::vector<bool>* filled);
    std::unique_ptr<Impl> m_impl;
    SpreadsheetFailure m_failure;
    bool m_visible = true;
};

} // namespace velmora
