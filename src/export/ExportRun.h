// The export run without its window: the cell map beside a template, the conversions of
// dates and numbers into the spreadsheet's dates and numbers, the cells each employee fills,
// and the writing of those cells into the opened workbook.
//
// Each sheet's cells are first collected in memory, by the run's own rules (a later write to a
// cell replaces an earlier one), and then handed to the spreadsheet in contiguous blocks, a
// few calls each, instead of one call per cell over the UNO bridge.
#pragma once

#include "data/RecordTable.h"
#include "platform/uno/SpreadsheetApp.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class IniText;

// The cell map of a template: the template's full path with ".ini" appended.
std::string CellMapPath(const std::string& templatePath);

// The text of the default cell map for the employee columns `columns`, in Windows-1252 with
// CR LF line ends: section "Cellen", every column but the first two in column B from row 2,
// an empty line, then five children of three rows each.
std::string DefaultCellMapText(const CUnicodeStringArray& columns);

// The leading column letters (characters "A" to "z") and the row number of the decimal digits
// that follow them (0 when there are none); the rest is ignored. At most 99 characters of the
// address count.
struct CellAddressParts {
    std::u16string letters;
    long long row = 0;
};
CellAddressParts SplitCellAddress(std::u16string_view address);
// The address `rowOffset` rows lower: for an offset of 1 or more, the letters followed by the
// row plus the offset; otherwise the address as it stands.
std::u16string ShiftCellAddress(std::u16string_view address, int rowOffset);

// The date columns and number columns of the export.
bool IsExportDateColumn(const CUnicodeString& name);
bool IsExportNumberColumn(const CUnicodeString& name);
// A stored date (dd-mm-yyyy, day and month of one or two digits) as the spreadsheet's date;
// anything else, a day that does not exist as well, stays text exactly as it stands.
CellValue SheetDateValue(const CUnicodeString& value);
// A stored number in its Dutch form ("2500,00", "1.250,50", "-12") as the spreadsheet's
// number; anything else stays text exactly as it stands. So do digits with a leading zero
// ("0042") and numbers of more than 15 digits: they are codes, which a number would change.
CellValue SheetNumberValue(const CUnicodeString& value);

// A template's cell map, read once: the address of a column or child key ("Kind1 Naam kind"),
// keys matched without regard to case. Empty when the key is missing or empty.
class CCellMap {
public:
    CCellMap();
    ~CCellMap();
    bool Load(const std::string& path);
    std::u16string Find(const CUnicodeString& key) const;

private:
    std::unique_ptr<IniText> m_ini;
};

// Where the run's cells go. Collecting (the normal way): cells are kept per sheet and written
// in blocks by Flush. Cell by cell: each cell is written at once with a call of its own, as a
// spreadsheet driven one cell at a time is; kept to compare the two.
class CSheetWriter {
public:
    explicit CSheetWriter(CSpreadsheetApp& app, bool cellByCell = false);

    // Whether worksheet `sheet` (from 1) exists.
    bool HasSheet(int sheet);
    // After a sheet was added.
    void SheetAdded() {
        if (m_sheetCount >= 0)
            ++m_sheetCount;
    }
    // Puts `value` at `address` of worksheet `sheet`. An address that names no cell of a
    // worksheet is skipped, as a refused cell is.
    void WriteCell(int sheet, std::u16string_view address, CellValue value);
    // Hands the collected cells to the spreadsheet, block by block; refused cells are
    // skipped. Nothing to do cell by cell.
    void Flush();

    int CellsWritten() const { return m_cellsWritten; }
    int CallsMade() const { return m_blocksWritten; }

private:
    CSpreadsheetApp& m_app;
    bool m_cellByCell;
    int m_sheetCount = -1; // read once from the workbook
    int m_maxColumns = 0;
    int m_maxRows = 0;
    std::map<int, std::map<std::pair<int, int>, CellValue>> m_cells; // sheet, (row, col)
    int m_cellsWritten = 0;
    int m_blocksWritten = 0;
};

// The cell map applied to the employee columns, worked out once per run instead of once per
// employee: each mapped column's address and conversion, and the children's addresses.
class CEmployeeLayout {
public:
    CEmployeeLayout(const CCellMap& cellMap, const CUnicodeStringArray& columns);

    enum class Conversion { None, Date, Number };
    struct Column {
        int index = 0;
        std::u16string address;
        Conversion conversion = Conversion::None;
    };
    const std::vector<Column>& Columns() const { return m_columns; }
    // The addresses of child `child` (from 0) in the order of the child fields; empty where
    // the cell map has none.
    const std::vector<std::u16string>& ChildAddresses(int child) const;

private:
    const CCellMap& m_cellMap;
    std::vector<Column> m_columns;
    mutable std::vector<std::vector<std::u16string>> m_children;
};

// Writes one employee: its values at the cell map's addresses, shifted down by `rowOffset`
// rows, dates always and numbers when `convertNumbers` as the spreadsheet's dates and numbers,
// every other value as text, then its children (`children` may be null). Writes nothing when
// the sheet does not exist.
void WriteEmployeeToSheet(CSheetWriter& writer, int sheet, const CEmployeeLayout& layout,
                          const CUnicodeStringArray& values, const CRecordTable* children,
                          bool convertNumbers, int rowOffset);

// Adds a copy of the template's sheet (the first, which this layout leaves as the template
// has it) after sheet `after` and names it (a refused name keeps the default one), so that
// every employee's sheet carries the template's headings, layout and formulas.
bool AddNamedSheet(CSpreadsheetApp& app, CSheetWriter& writer, int after,
                   const CUnicodeString& name);

// The name of an employee's own worksheet: the first 20 characters of "Naam", a space and
// "Sofi-nummer".
CUnicodeString EmployeeSheetName(const CRecordTable& employees, int row);

// Everything the run writes after the template was copied.
struct ExportJob {
    std::string workbookPath; // the copy of the template
    std::string cellMapPath;
    CRecordTable employees; // the rows to write, in order, with the employee columns
    bool oneSheetEach = false;
    bool convertNumbers = true;
    bool cellByCell = false; // for comparison: one call per cell
    // The children of an employee row; called only for rows with "Aantal kinderen" above 0.
    std::function<void(const CUnicodeStringArray& row, CRecordTable* children)> loadChildren;
};

enum class ExportResult { Done, CannotStart, Failed };

// Starts the spreadsheet (or connects to it), opens the workbook visibly, writes the employees
// and hands the program over to the user. On Failed, `failure` says what the spreadsheet
// raised.
ExportResult RunExportJob(CSpreadsheetApp& app, const ExportJob& job, SpreadsheetFailure* failure);

// The message box of a failure raised by the spreadsheet during the run.
void FailureMessage(const SpreadsheetFailure& failure, CUnicodeString* text,
                    CUnicodeString* caption);

} // namespace velmora
