/*
 * Turns an ExportJob into cells of an open workbook. RunExportJob loads the cell map, resolves it
 * once into a CEmployeeLayout and passes each employee to WriteEmployeeToSheet, which converts the
 * texts to dates or numbers and shifts the addresses. CSheetWriter collects these cells per sheet
 * and sends them as blocks in Flush, so Flush has to follow the last write; in cell-by-cell mode
 * it sends them directly. The default cell map is produced here too, with the same key names that
 * the layout looks up.
 */
#include "ExportRun.h"

#include "data/CalendarDate.h"
#include "data/EmployeeColumns.h"
#include "posix/FileIo.h"
#include "support/AnsiCodePage.h"
#include "support/SettingsFile.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace velmora {

namespace {

constexpr char kCellMapExtension[] = ".ini";
constexpr char kCellMapSection[] = "Cellen";
constexpr char kChildPrefix[] = "Kind";
constexpr int kDefaultChildren = 5;
constexpr std::size_t kMaxAddressLength = 99;
constexpr std::size_t kMaxCellMapBytes = 4 * 1024 * 1024;
constexpr int kSheetNameLength = 20;

// The child fields of the cell map, in the order they are written.
const char* const kChildFields[] = {col::NaamKind, col::Geboortedatum, col::Geslacht};

// The export converts the columns the lists sort as dates and as numbers.
bool HasSortKind(const CUnicodeString& name, SortKind kind) {
    // A name that is not among the known employee columns has no sort kind, so its values are
    // exported as text.
    const ColumnDef* column = FindWerknemerColumn(name.GetStringA());
    return column && column->sort == kind;
}

// Children count from 1 here: child 2 gives "Kind2 " followed by the field name. The default map
// and the lookup both use this function, so their keys cannot drift apart.
std::string ChildKey(int child, const char* field) {
    return std::string(kChildPrefix) + std::to_string(child) + " " + field;
}

// Value `index` of a row; empty when the row is shorter.
CUnicodeString ValueAt(const CUnicodeStringArray& values, int index) {
    const CUnicodeString* value = values.ElementAt(index);
    return value ? *value : CUnicodeString();
}

// The status codes' meanings, as the system describes them.
const char* CodeMeaning(std::uint32_t code) {
    switch (code) {
    case spreadsheet_code::Failed:
        return "Unspecified error";
    case spreadsheet_code::NoInterface:
        return "No such interface supported";
    case spreadsheet_code::Exception:
        return "Exception occurred.";
    case spreadsheet_code::Disconnected:
        return "The object invoked has disconnected from its clients.";
    default:
        return "Unknown error";
    }
}

// Always eight lower-case digits with leading zeros: 255 gives "000000ff".
std::u16string Hex8(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(code));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

// The extension is added, not exchanged: "brief.xls" has the map "brief.xls.ini", so "brief.ods"
// in the same folder keeps a map of its own.
std::string CellMapPath(const std::string& templatePath) {
    return templatePath + kCellMapExtension;
}

// With 10 columns, positions 2 to 9 go to B2 to B9 and B10 stays empty. The children start in row
// 11: child 1 takes B11 to B13, child 2 B14 to B16 and child 5 B23 to B25.
std::string DefaultCellMapText(const CUnicodeStringArray& columns) {
    const std::string lineEnd = "\r\n";
    std::string text = std::string("[") + kCellMapSection + "]" + lineEnd;
    // The first two columns are the keys "ID" and "ID_Aangever": position p goes to row p.
    for (int p = 2; p < columns.GetCount(); ++p)
        text += WideToAnsi(columns.ElementAt(p)->View()) + "=B" + std::to_string(p) + lineEnd;
    text += lineEnd;
    // One row stays empty below the last column; each child takes three rows.
    const int firstChildRow = columns.GetCount() + 1;
    for (int child = 1; child <= kDefaultChildren; ++child) {
        const int row = firstChildRow + 3 * (child - 1);
        for (int field = 0; field < 3; ++field)
            text +=
                ChildKey(child, kChildFields[field]) + "=B" + std::to_string(row + field) + lineEnd;
        text += lineEnd;
    }
    return text;
}

// "AB12" gives the letters "AB" and row 12. Reading stops at the first character that fits neither
// part, so "B5:C7" gives "B" and 5.
CellAddressParts SplitCellAddress(std::u16string_view address) {
    if (address.size() > kMaxAddressLength)
        address = address.substr(0, kMaxAddressLength);
    CellAddressParts parts;
    std::size_t i = 0;
    while (i < address.size() && address[i] >= u'A' && address[i] <= u'z')
        parts.letters.push_back(address[i++]);
    // 99 characters hold at most 99 digits: the row saturates rather than overflows.
    constexpr long long kLimit = 1000000000000LL;
    while (i < address.size() && address[i] >= u'0' && address[i] <= u'9') {
        // A row below the limit takes one more digit and so stays under ten times the limit, well
        // inside a long long. Further digits are skipped but still consumed.
        if (parts.row < kLimit)
            parts.row = parts.row * 10 + (address[i] - u'0');
        ++i;
    }
    return parts;
}

// An offset of 3 turns "B5" into "B8". With an offset below 1 the address is returned unparsed,
// exactly as the map has it; a shifted one keeps only its letters and row.
std::u16string ShiftCellAddress(std::u16string_view address, int rowOffset) {
    if (rowOffset < 1)
        return std::u16string(address);
    const CellAddressParts parts = SplitCellAddress(address);
    const std::string row = std::to_string(parts.row + rowOffset);
    return parts.letters + std::u16string(row.begin(), row.end());
}

bool IsExportDateColumn(const CUnicodeString& name) {
    return HasSortKind(name, SortKind::Date);
}

bool IsExportNumberColumn(const CUnicodeString& name) {
    return HasSortKind(name, SortKind::Number);
}

namespace {

// The value of the decimal digits text[from, to); -1 unless there are 1 to `maxDigits` of
// them.
int DigitsValue(std::u16string_view text, std::size_t from, std::size_t to, std::size_t maxDigits) {
    // Callers allow at most four digits, so the value cannot overflow an int. An empty range is
    // refused as well.
    if (to <= from || to - from > maxDigits)
        return -1;
    int value = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return -1;
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

// The spreadsheet's serial day number (day 0 is 30 December 1899) of a day that exists.
double SerialDay(int year, int month, int day) {
    // DayNumber takes day, month, year, the reverse of this function's own order. 1 January 1900
    // gives 2, since 31 December 1899 is day 1.
    static const int kDayZero = CCalendarDate::DayNumber(30, 12, 1899);
    return static_cast<double>(CCalendarDate::DayNumber(day, month, year) - kDayZero);
}

constexpr std::size_t kMaxNumberDigits = 15; // what a spreadsheet number holds exactly

} // namespace

// Expects day-month-year with hyphens: "5-3-2020" becomes serial day 43895. Anything else is
// handed over unchanged as text, so no value is lost by a failed conversion.
CellValue SheetDateValue(const CUnicodeString& value) {
    const std::u16string_view text = value.View();
    const std::size_t first = text.find(u'-');
    const std::size_t second =
        first == std::u16string_view::npos ? first : text.find(u'-', first + 1);
    if (second == std::u16string_view::npos)
        return CellValue(std::u16string(text));
    const int day = DigitsValue(text, 0, first, 2);
    const int month = DigitsValue(text, first + 1, second, 2);
    // The year needs exactly four digits: "5-3-20" stays text rather than having its century
    // guessed. A third hyphen ends up in this part and is refused too.
    const int year =
        text.size() - second - 1 == 4 ? DigitsValue(text, second + 1, text.size(), 4) : -1;
    // The month is checked before DaysInMonth is called with it. The lower bounds also catch the
    // -1 from DigitsValue, and "31-4-2020" stays text because April has 30 days.
    if (day < 1 || month < 1 || month > 12 || year < 1 ||
        day > CCalendarDate::DaysInMonth(month, year))
        return CellValue(std::u16string(text));
    return CellValue::Date(SerialDay(year, month, day));
}

// Builds a plain number text and converts that: "1.234,50" becomes "1234.50" and then 1234.5. Any
// departure from the expected form returns the original text, so a code or remark keeps its exact
// spelling.
CellValue SheetNumberValue(const CUnicodeString& value) {
    const std::u16string_view text = value.View();
    const CellValue asText{std::u16string(text)};
    // An optional minus, digits in groups of three after a point, a decimal comma.
    std::string number;
    std::size_t i = 0;
    if (i < text.size() && text[i] == u'-')
        number += text[i++];
    // Skips the minus, which is in the number text but must not count as a digit.
    const std::size_t integerStart = number.size();
    std::size_t group = 0; // digits since the last point
    bool grouped = false;
    for (; i < text.size() && text[i] != u','; ++i) {
        if (text[i] == u'.') {
            // The first group may have one to three digits, each later one exactly three.
            // "1234.567" fails at its point with four digits, "1.23.456" at the second point with
            // two.
            if (group == 0 || group > 3 || (grouped && group != 3))
                return asText;
            grouped = true;
            group = 0;
        } else if (text[i] >= u'0' && text[i] <= u'9') {
            number += static_cast<char>(text[i]);
            ++group;
        } else {
            return asText;
        }
    }
    const std::size_t integerDigits = number.size() - integerStart;
    // Checks the last group, which no point closed: "12.5" stays text, because a point only
    // separates thousands. A group of zero also refuses an empty text, a lone "-" and ",5".
    if (group == 0 || (grouped && group != 3))
        return asText;
    // Digits with a leading zero are a code ("0042", a Sofi-nummer), not an amount.
    if (integerDigits > 1 && number[integerStart] == '0')
        return asText;
    if (i < text.size()) {
        number += '.';
        // Steps over the comma. A second comma is refused in the loop as a non-digit, and "5,"
        // because no digit follows.
        const std::size_t fractionStart = ++i;
        for (; i < text.size(); ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return asText;
            number += static_cast<char>(text[i]);
        }
        if (i == fractionStart)
            return asText;
    }
    // Minus and decimal point are left out of the count: "1234.50" has six digits. Longer numbers
    // stay text, so that no digit is rounded away.
    const std::size_t digits =
        number.size() - integerStart - (number.find('.') != std::string::npos);
    if (digits > kMaxNumberDigits)
        return asText;
    double result = 0;
    // from_chars ignores the locale, so the point written above is read as the decimal sign under
    // Dutch settings as well.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    if (error != std::errc() || end != number.data() + number.size())
        return asText;
    return CellValue::Number(result);
}

CCellMap::CCellMap() = default;
CCellMap::~CCellMap() = default;

bool CCellMap::Load(const std::string& path) {
    std::string content;
    std::string error;
    const bool read = ReadWholeFile(path, kMaxCellMapBytes, &content, &error);
    // Set even after a failed read, so the return value is the only sign that the file could not
    // be read.
    m_ini = std::make_unique<IniText>(content);
    return read;
}

// An empty result means that the map gives no address, either because the key is absent or because
// nothing was loaded. Callers take it as "do not export this field".
std::u16string CCellMap::Find(const CUnicodeString& key) const {
    if (!m_ini)
        return {};
    const std::string* found = m_ini->Find(kCellMapSection, WideToAnsi(key.View()));
    return found ? AnsiToWide(*found) : std::u16string();
}

CSheetWriter::CSheetWriter(CSpreadsheetApp& app, bool cellByCell)
    : m_app(app), m_cellByCell(cellByCell) {}

bool CSheetWriter::HasSheet(int sheet) {
    if (m_cellByCell)
        return m_app.HasSheet(sheet);
    // Block mode asks for the count once and keeps it; -1 means unknown. After a failed call the
    // answer is no, and the next call asks again. Because of this kept count, AddNamedSheet has to
    // report new sheets through SheetAdded.
    if (m_sheetCount < 0 && !m_app.GetSheetCount(&m_sheetCount))
        m_sheetCount = -1;
    return sheet >= 1 && sheet <= m_sheetCount;
}

void CSheetWriter::WriteCell(int sheet, std::u16string_view address, CellValue value) {
    int column = 0;
    int row = 0;
    if (!ParseCellAddress(address, &column, &row))
        return; // names no cell: the spreadsheet would refuse it
    ++m_cellsWritten;
    if (m_cellByCell) {
        ++m_blocksWritten;
        m_app.WriteCell(sheet, column, row, value);
        return;
    }
    // Asked once, with zero columns meaning unknown. If the call fails, both limits stay zero, the
    // cell is dropped by the next check and the following cell asks again.
    if (m_maxColumns == 0 && !m_app.GetSheetLimits(&m_maxColumns, &m_maxRows))
        m_maxColumns = m_maxRows = 0;
    if (column >= m_maxColumns || row >= m_maxRows)
        return; // beyond this workbook's sheets
    // A second value for the same cell replaces the first, as a later write on the sheet itself
    // would.
    m_cells[sheet][{row, column}] = std::move(value);
}

void CSheetWriter::Flush() {
    for (auto& [sheet, cells] : m_cells) {
        std::vector<SheetCell> list;
        list.reserve(cells.size());
        // The key holds row before column, SheetCell takes the column first; hence the swap. The
        // values are moved out, so the map must be cleared afterwards.
        for (auto& [position, value] : cells)
            list.push_back({position.second, position.first, std::move(value)});
        ++m_blocksWritten;
        m_app.WriteCells(sheet, std::move(list)); // refused cells are skipped, as single ones are
    }
    m_cells.clear();
}

// Searches the map once per column, not once per employee. Columns without an address are left
// out, so each entry keeps its original index for finding its value in a row. The layout refers to
// the cell map for later child lookups, so the map must outlive it.
CEmployeeLayout::CEmployeeLayout(const CCellMap& cellMap, const CUnicodeStringArray& columns)
    : m_cellMap(cellMap) {
    for (int i = 0; i < columns.GetCount(); ++i) {
        const CUnicodeString& name = *columns.ElementAt(i);
        Column column;
        column.index = i;
        column.address = cellMap.Find(name);
        if (column.address.empty())
            continue;
        if (IsExportDateColumn(name))
            column.conversion = Conversion::Date;
        else if (IsExportNumberColumn(name))
            column.conversion = Conversion::Number;
        m_columns.push_back(std::move(column));
    }
}

// `child` counts from 0, the keys from 1: child 0 reads the "Kind1" entries. Addresses are looked
// up on first use and kept for later employees. Use the returned list before asking for another
// child, since that call may extend m_children.
const std::vector<std::u16string>& CEmployeeLayout::ChildAddresses(int child) const {
    while (static_cast<int>(m_children.size()) <= child) {
        std::vector<std::u16string> addresses;
        for (const char* field : kChildFields)
            addresses.push_back(m_cellMap.Find(
                CUnicodeString(ChildKey(static_cast<int>(m_children.size()) + 1, field).c_str())));
        m_children.push_back(std::move(addresses));
    }
    return m_children[static_cast<std::size_t>(child)];
}

void WriteEmployeeToSheet(CSheetWriter& writer, int sheet, const CEmployeeLayout& layout,
                          const CUnicodeStringArray& values, const CRecordTable* children,
                          bool convertNumbers, int rowOffset) {
    // Covers a sheet that could not be added: the employee is skipped and the caller goes on.
    if (!writer.HasSheet(sheet))
        return;
    for (const CEmployeeLayout::Column& column : layout.Columns()) {
        const CUnicodeString value = ValueAt(values, column.index);
        CellValue cell{std::u16string(value.View())};
        // An empty value skips the conversion but is still written, as empty text.
        if (!value.IsEmpty()) {
            // Dates are converted whatever the user chose; convertNumbers governs the number
            // columns alone.
            if (column.conversion == CEmployeeLayout::Conversion::Date)
                cell = SheetDateValue(value);
            else if (convertNumbers && column.conversion == CEmployeeLayout::Conversion::Number)
                cell = SheetNumberValue(value);
        }
        writer.WriteCell(sheet, ShiftCellAddress(column.address, rowOffset), std::move(cell));
    }
    if (!children)
        return;
    int fieldIndex[std::size(kChildFields)];
    for (std::size_t f = 0; f < std::size(kChildFields); ++f)
        fieldIndex[f] = children->GetColumnIndex(kChildFields[f]);
    // The row number picks the child's addresses. A child beyond those in the map finds only empty
    // addresses and leaves no cells; the default map has room for five.
    for (int r = 0; r < children->GetRowCount(); ++r) {
        const CUnicodeStringArray& child = *children->RowAt(r);
        const std::vector<std::u16string>& addresses = layout.ChildAddresses(r);
        for (std::size_t f = 0; f < std::size(kChildFields); ++f) {
            if (addresses[f].empty())
                continue;
            const CUnicodeString value = ValueAt(child, fieldIndex[f]);
            CellValue cell{std::u16string(value.View())};
            if (!value.IsEmpty() && std::string_view(kChildFields[f]) == col::Geboortedatum)
                cell = SheetDateValue(value);
            writer.WriteCell(sheet, ShiftCellAddress(addresses[f], rowOffset), std::move(cell));
        }
    }
}

// Copies worksheet 1, which therefore has to stay unfilled as the pattern for all employees.
// SheetAdded is called only after a successful copy, to keep the writer's count in step.
bool AddNamedSheet(CSpreadsheetApp& app, CSheetWriter& writer, int after,
                   const CUnicodeString& name) {
    constexpr int kTemplateSheet = 1;
    if (!app.CopySheetAfter(kTemplateSheet, after, std::u16string(name.View())))
        return false;
    writer.SheetAdded();
    return true;
}

CUnicodeString EmployeeSheetName(const CRecordTable& employees, int row) {
    CUnicodeString naam;
    CUnicodeString sofi;
    employees.GetValue(row, col::Naam, &naam);
    employees.GetValue(row, col::SofiNummer, &sofi);
    // Only the Naam is shortened, so the Sofi-nummer that tells namesakes apart stays whole: 20
    // characters, a blank and nine digits make 30.
    std::u16string name(naam.View().substr(0, kSheetNameLength));
    name += u' ';
    name += sofi.View();
    CUnicodeString result;
    result.SetString(name);
    return result;
}

ExportResult RunExportJob(CSpreadsheetApp& app, const ExportJob& job, SpreadsheetFailure* failure) {
    // Use it directly after the call that failed, while LastFailure still describes that call.
    auto failed = [&] {
        if (failure)
            *failure = app.LastFailure();
        return ExportResult::Failed;
    };
    // An application that is already running is used as it is.
    if (!app.IsStarted() && !app.Start())
        return ExportResult::CannotStart;
    app.SetVisible(true);
    if (!app.OpenWorkbook(job.workbookPath))
        return failed();

    CCellMap cellMap;
    cellMap.Load(job.cellMapPath);
    CSheetWriter writer(app, job.cellByCell);
    // Built once for all employees, as they share the same columns and cell map.
    const CEmployeeLayout layout(cellMap, job.employees.Columns());
    // Every employee's sheet is added after the last: the style and date format of all their
    // cells go on in one call each at the end.
    if (job.oneSheetEach && !job.cellByCell)
        app.DeferFormats(true);
    const int kinderen = job.employees.GetColumnIndex(col::AantalKinderen);
    for (int i = 0; i < job.employees.GetRowCount(); ++i) {
        const CUnicodeStringArray& values = *job.employees.RowAt(i);
        CRecordTable children;
        // The count in the employee's own row decides whether children are loaded at all, which
        // saves the store a query. Without that column nobody has children.
        const bool hasChildren = kinderen >= 0 && LeadingLong(ValueAt(values, kinderen).View()) > 0;
        if (hasChildren && job.loadChildren)
            job.loadChildren(values, &children);
        const CRecordTable* childTable = hasChildren ? &children : nullptr;
        if (!job.oneSheetEach) {
            // Employee i is shifted down i rows: an address B5 is filled at B5, B6, B7 and so on.
            // The cells wait for the Flush after the loop.
            WriteEmployeeToSheet(writer, 1, layout, values, childTable, job.convertNumbers, i);
            continue;
        }
        int count = 0;
        // The count gives both the place of the copy and the number of the new sheet. With one
        // sheet at the start, the first employee goes to sheet 2.
        if (!app.GetSheetCount(&count))
            return failed();
        // If no copy is made, sheet count + 1 does not exist; WriteEmployeeToSheet then writes
        // nothing and the loop goes on with the next employee.
        AddNamedSheet(app, writer, count, EmployeeSheetName(job.employees, i));
        WriteEmployeeToSheet(writer, count + 1, layout, values, childTable, job.convertNumbers, 0);
        // Sends one employee at a time, so the queue holds no more than one sheet's cells.
        writer.Flush();
    }
    writer.Flush();
    // Has to come after the last Flush, since it ends the deferral for the cells written by then.
    if (job.oneSheetEach && !job.cellByCell && !app.DeferFormats(false))
        return failed();
    // The last step, taken only when the workbook is filled: from here on it belongs to the user.
    if (!app.SetUserControl())
        return failed();
    return ExportResult::Done;
}

// Each kind has its own wording, and the caption carries its title. Both outputs are set in every
// case and must not be null.
void FailureMessage(const SpreadsheetFailure& failure, CUnicodeString* text,
                    CUnicodeString* caption) {
    std::u16string message;
    switch (failure.kind) {
    case SpreadsheetFailureKind::Automation:
        message = u"COleException. SCODE: " + Hex8(failure.code) + u".";
        caption->SetString("COleException");
        break;
    case SpreadsheetFailureKind::Application:
        message = u"COleDispatchException. SCODE: " + Hex8(failure.code) + u",Description: \"" +
                  failure.description + u"\".";
        caption->SetString("COleDispatchException");
        break;
    case SpreadsheetFailureKind::Support: {
        // The meanings are plain ASCII, so they can be widened character by character below.
        const std::string meaning = CodeMeaning(failure.code);
        message = u"Error\n  Code = " + Hex8(failure.code) + u"\n  Code meaning = " +
                  std::u16string(meaning.begin(), meaning.end()) + u"\n  Source = " +
                  failure.source + u"\n  Description = " + failure.description + u"\n";
        caption->SetString("Fout");
        break;
    }
    default:
        message = u"Onbekende fout opgetreden";
        caption->SetString("Fout");
        break;
    }
    text->SetString(message);
}

} // namespace velmora
