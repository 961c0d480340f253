// The export's rules that need no spreadsheet: the default cell map, cell addresses and their
// row offsets, the conversions of dates and numbers, sheet names and the failure messages.
#include "ExportRun.h"

#include "support/AnsiCodePage.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Makes the library's string from a UTF-16 literal, so that test values may hold characters
// outside ASCII, such as the euro sign.
CUnicodeString Text(const char16_t* text) {
    return CUnicodeString(text);
}

// Fixes the whole text of the default map, line ends and blank lines included. The row of a field
// is its column index, and the children follow after one blank row.
TEST(DefaultCellMap, LayoutByteForByte) {
    // The two ID columns, index 0 and 1, get no line, so Naam at index 2 starts at B2. With five
    // columns the children start at row 6, and Kind5 at 6 + 4 * 3 = 18.
    const CUnicodeStringArray columns{"ID", "ID_Aangever", "Naam", "Geboortedatum", "Salaris"};
    const std::string expected =
        "[Cellen]\r\n"
        "Naam=B2\r\n"
        "Geboortedatum=B3\r\n"
        "Salaris=B4\r\n"
        "\r\n"
        "Kind1 Naam kind=B6\r\nKind1 Geboortedatum=B7\r\nKind1 Geslacht=B8\r\n\r\n"
        "Kind2 Naam kind=B9\r\nKind2 Geboortedatum=B10\r\nKind2 Geslacht=B11\r\n\r\n"
        "Kind3 Naam kind=B12\r\nKind3 Geboortedatum=B13\r\nKind3 Geslacht=B14\r\n\r\n"
        "Kind4 Naam kind=B15\r\nKind4 Geboortedatum=B16\r\nKind4 Geslacht=B17\r\n\r\n"
        "Kind5 Naam kind=B18\r\nKind5 Geboortedatum=B19\r\nKind5 Geslacht=B20\r\n\r\n";
    EXPECT_EQ(DefaultCellMapText(columns), expected);
}

// The map is written in the ANSI code page and not in UTF-8, so the euro sign must be a single
// byte.
TEST(DefaultCellMap, NamesInTheAnsiCodePage) {
    CUnicodeStringArray columns{"ID", "ID_Aangever"};
    columns.Add(Text(u"Toeslag \u20ac"));
    const std::string text = DefaultCellMapText(columns);
    // 0x80 is the euro sign in Windows-1252. The escape ends at "=", which is no hex digit, so the
    // literal holds just that byte before "=B2".
    EXPECT_NE(text.find("Toeslag \x80=B2\r\n"), std::string::npos);
}

// The extension is added behind the template's own and doesn't replace it, so templates that
// differ only in .xls or .xlt keep separate maps.
TEST(CellMapFile, IsTheTemplatePathWithIni) {
    EXPECT_EQ(CellMapPath("/data/loon.xls"), "/data/loon.xls.ini");
    EXPECT_EQ(CellMapPath("/data/rapport.xlt"), "/data/rapport.xlt.ini");
}

// Splits an address into leading letters and a row number, then adds an offset to the row. These
// rules decide where the second and later employees land below one another.
TEST(CellAddresses, SplitAndShift) {
    struct Case {
        const char16_t* address;
        const char16_t* letters;
        long long row;
        int offset;
        const char16_t* shifted;
    };
    // An offset of 0 returns the address untouched, so "$B$2" still works for the first employee.
    // A missing row counts as 0, so "B" moved by 4 becomes "B4", and reading stops at the first
    // character after the digits: "B12x7" is row 12.
    const Case cases[] = {
        {u"B2", u"B", 2, 3, u"B5"},
        {u"B2", u"B", 2, 0, u"B2"},
        {u"AB12", u"AB", 12, 1, u"AB13"},
        {u"b7", u"b", 7, 2, u"b9"},
        // "$" is no letter: the address turns into a bare number and names no cell.
        {u"$B$2", u"", 0, 2, u"2"},
        {u"$B$2", u"", 0, 0, u"$B$2"},
        {u"B", u"B", 0, 4, u"B4"},
        {u"B12x7", u"B", 12, 1, u"B13"},
        {u"[2", u"[", 2, 1, u"[3"},
    };
    for (const Case& c : cases) {
        const CellAddressParts parts = SplitCellAddress(c.address);
        EXPECT_EQ(parts.letters, c.letters);
        EXPECT_EQ(parts.row, c.row);
        EXPECT_EQ(ShiftCellAddress(c.address, c.offset), c.shifted);
    }
    // Only the first 99 characters count.
    std::u16string longAddress(98, u'A');
    // 98 letters and "12" make 100 characters; the last one is cut off, so only the "1" remains of
    // the row.
    longAddress += u"12";
    EXPECT_EQ(SplitCellAddress(longAddress).row, 1);
    int column = 0;
    int row = 0;
    // "$B$2" splits into no letters and row 0, so moving it by 1 gives "1", which names no column
    // and must be refused.
    EXPECT_FALSE(ParseCellAddress(ShiftCellAddress(u"$B$2", 1), &column, &row));
}

// Only a real calendar date with a four-digit year becomes a date cell. Other texts come back
// unchanged as text, so nothing the user typed is lost.
TEST(Conversions, StoredDatesBecomeDates) {
    // Day and month may have one digit. 1-3-1900 is 61 because day 0 is 30 December 1899 and
    // February 1900 has 28 days: 2 for 1 January, then 31 and 28 more.
    const std::pair<const char16_t*, double> dates[] = {{u"05-01-2007", 39087},
                                                        {u"31-12-1899", 1},
                                                        {u"1-3-1900", 61},
                                                        {u"29-02-2024", 45351},
                                                        {u"31-12-9999", 2958465}};
    for (const auto& [stored, serial] : dates)
        EXPECT_EQ(SheetDateValue(Text(stored)), CellValue::Date(serial)) << Text(stored).ToUtf8();
    // Anything else stays the text it is.
    const char16_t* const texts[] = {u"2007-01-05", u"05-01-07",   u"005-01-2007", u"05/01/2007",
                                     u"morgen",     u"=1-2-3",     u"05-01",       u"05--2007",
                                     u"29-02-2023", u"31-04-2007", u"00-01-2007",  u"05-13-2007"};
    // Covers wrong order, separators and digit counts, and dates that don't exist, such as 29
    // February 2023 and 31 April.
    for (const char16_t* text : texts)
        EXPECT_EQ(SheetDateValue(Text(text)), CellValue(text)) << Text(text).ToUtf8();
}

// An amount becomes a number only in the strict Dutch notation. Anything that could be a code,
// with leading zeros or too many digits, must keep its exact characters.
TEST(Conversions, StoredNumbersBecomeNumbersCodesStayText) {
    // Dots may only separate groups of three digits and the comma starts the decimals. A zero is
    // accepted alone or before a comma, and the longest whole number here has 15 digits.
    const std::pair<const char16_t*, double> numbers[] = {
        {u"2500,00", 2500},    {u"1.250,50", 1250.5},
        {u"3.250,50", 3250.5}, {u"100", 100},
        {u"-12,5", -12.5},     {u"0", 0},
        {u"0,75", 0.75},       {u"1.000.000", 1e6},
        {u"42", 42},           {u"999999999999999", 999999999999999.0}};
    for (const auto& [stored, number] : numbers)
        EXPECT_EQ(SheetNumberValue(Text(stored)), CellValue::Number(number))
            << Text(stored).ToUtf8();
    // Near misses: "0042" has leading zeros, 16 digits are too many for a double to hold exactly
    // in general, "12.34" and "1.2345,00" have wrong groups, and "2500," and ",5" lack digits
    // beside the comma.
    const char16_t* const texts[] = {u"0042",       u"00042",
                                     u"0612345678", u"1234567890123456",
                                     u"1e5",        u"+31612345678",
                                     u"1,2,3",      u"12.34",
                                     u"1.2345,00",  u"2500,",
                                     u",5",         u"=1+1",
                                     u"1 000",      u"-",
                                     u"abc",        u"2.500.00",
                                     u"1..000"};
    for (const char16_t* text : texts)
        EXPECT_EQ(SheetNumberValue(Text(text)), CellValue(text)) << Text(text).ToUtf8();
}

// The column's name alone decides which conversion applies, and upper and lower case don't matter.
// Naam and Salaris show that a column of one kind isn't taken for another.
TEST(Conversions, ColumnsByName) {
    EXPECT_TRUE(IsExportDateColumn(CUnicodeString("datum IN dienst")));
    EXPECT_TRUE(IsExportNumberColumn(CUnicodeString("In-Uit dienst periode uren")));
    EXPECT_FALSE(IsExportNumberColumn(CUnicodeString("Naam")));
    EXPECT_FALSE(IsExportDateColumn(CUnicodeString("Salaris")));
}

// The name is cut to 20 characters, then a space and the number follow. "Van den
// Heuvel-Schoonhoven" keeps "Van den Heuvel-Schoo", so with nine digits the title is 20 + 1 + 9 =
// 30 characters long.
TEST(SheetNames, TwentyCharactersOfTheNameAndTheNumber) {
    CRecordTable employees;
    // Only the two columns the title is built from are present.
    employees.SetColumns(CUnicodeStringArray{"Naam", "Sofi-nummer"});
    employees.AddRow(CUnicodeStringArray{"Van den Heuvel-Schoonhoven", "123456782"});
    employees.AddRow(CUnicodeStringArray{"Bakker", "987654321"});
    EXPECT_EQ(EmployeeSheetName(employees, 0).ToUtf8(), "Van den Heuvel-Schoo 123456782");
    EXPECT_EQ(EmployeeSheetName(employees, 1).ToUtf8(), "Bakker 987654321");
}

TEST(FailureMessages, OneBoxPerKind) {
    struct Case {
        SpreadsheetFailure failure;
        const char* text;
        const char* caption;
    };
    // The kind picks the layout, not the code. Automation shows only the code, Application adds
    // the description in quotes, Support spells out code, meaning, source and description, and
    // Unknown shows a fixed text. Codes appear in hex without "0x".
    const Case cases[] = {
        {{SpreadsheetFailureKind::Automation, 0x80010108, u"gone", u"x"},
         "COleException. SCODE: 80010108.",
         "COleException"},
        {{SpreadsheetFailureKind::Application, 0x80020009, u"Datei kaputt", u"x"},
         "COleDispatchException. SCODE: 80020009,Description: \"Datei kaputt\".",
         "COleDispatchException"},
        {{SpreadsheetFailureKind::Support, 0x80004002, u"missing interface: XNamed",
          u"Velmora UNO"},
         "Error\n  Code = 80004002\n  Code meaning = No such interface supported\n"
         "  Source = Velmora UNO\n  Description = missing interface: XNamed\n",
         "Fout"},
        {{SpreadsheetFailureKind::Unknown, 0x80004005, u"", u""},
         "Onbekende fout opgetreden",
         "Fout"},
    };
    for (const Case& c : cases) {
        CUnicodeString text, caption;
        // Fills both outputs in one call, so text and caption are checked as a pair.
        FailureMessage(c.failure, &text, &caption);
        EXPECT_EQ(text.ToUtf8(), c.text);
        EXPECT_EQ(caption.ToUtf8(), c.caption);
    }
}

} // namespace
} // namespace velmora
