#include "platform/uno/SpreadsheetApp.h"
#include "platform/uno/OfficeInstance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

struct AddressCase {
    const char16_t* address;
    bool valid;
    int column;
    int row;
};

TEST(CellAddress, ReadsAsTheSpreadsheetDoes) {
    const AddressCase cases[] = {
        {u"A1", true, 0, 0},        {u"B12", true, 1, 11},
        {u"b12", true, 1, 11},      {u"$B$2", true, 1, 1},
        {u"$B2", true, 1, 1},       {u"B$2", true, 1, 1},
        {u"AA10", true, 26, 9},     {u"XFD1", true, 16383, 0},
        {u"XFE1", false, 0, 0},     {u"A1048576", true, 0, 1048575},
        {u"A1048577", false, 0, 0}, {u"A0", false, 0, 0},
        {u"5", false, 0, 0},        {u"B", false, 0, 0},
        {u"", false, 0, 0},         {u"B2 ", false, 0, 0},
        {u"B_2", false, 0, 0},      {u"$$B2", false, 0, 0},
        {u"B2:C3", false, 0, 0},
    };
    for (const AddressCase& c : cases) {
        int column = -1;
        int row = -1;
        const std::u16string address(c.address);
        EXPECT_EQ(ParseCellAddress(address, &column, &row), c.valid)
            << std::string(address.begin(), address.end());
        if (c.valid) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
    }
}

TEST(CellBlocks, CoverExactlyTheGivenCells) {
    // A column of three, a row of two beside a gap, and a lone cell further down.
    std::vector<SheetCell> cells = {{1, 1, u"b2"}, {1, 2, u"b3"}, {1, 3, u"b4"},
                                    {3, 1, u"d2"}, {4, 1, u"e2"}, {1, 9, u"b10"}};
    std::vector<CellBlock> blocks = GroupIntoBlocks(cells);
    ASSERT_EQ(blocks.size(), 3u);
    std::size_t covered = 0;
    for (const CellBlock& block : blocks) {
        ASSERT_EQ(block.texts.size(), static_cast<std::size_t>(block.columns * block.rows));
        covered += block.texts.size();
    }
    EXPECT_EQ(covered, cells.size());
    // Rows of equal width stack into one rectangle, in row order.
    std::vector<SheetCell> grid;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            grid.push_back({column, row, std::u16string(1, char16_t(u'a' + row * 2 + column))});
    blocks = GroupIntoBlocks(grid);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].columns, 2);
    EXPECT_EQ(blocks[0].rows, 3);
    EXPECT_EQ(blocks[0].texts, (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e", u"f"}));
    EXPECT_TRUE(GroupIntoBlocks({}).empty());
}

TEST(TypedInput, DatesAsCalcReadsThem) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"1/5/2007", true},   {u"01/05/2007", true},  {u"1/5/07", true},     {u"2007-01-05", true},
        {u"1/5", true},        {u"2/29/2008", true},   {u"2/29/2007", false}, {u"13/5/2007", false},
        {u"1/32/2007", false}, {u"05-01-2007", false}, {u"1.5.2007", false},  {u"1/5/207", false},
        {u"2500", false},      {u"", false},           {u"a/b/c", false},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(TypedInputIsDate(text), date) << std::u16string(text).size();
}

// What typed input makes of a text, written one cell at a time and as one block: both ways
// must agree, and no text may become a formula.
struct TypedCase {
    const char16_t* text;
    CellReading::Kind kind;
    double value; // for numbers
    bool date;
    const char16_t* shown; // for texts: exactly what the cell holds
};

const TypedCase kTypedCases[] = {
    {u"1/5/2007", CellReading::Kind::Number, 39087, true, nullptr},
    {u"2500.00", CellReading::Kind::Number, 2500, false, nullptr},
    {u"1,250.50", CellReading::Kind::Number, 1250.5, false, nullptr},
    {u"-5", CellReading::Kind::Number, -5, false, nullptr},
    {u"2500,00", CellReading::Kind::Text, 0, false, u"2500,00"},
    {u"05-01-2007", CellReading::Kind::Text, 0, false, u"05-01-2007"},
    {u"Jansen", CellReading::Kind::Text, 0, false, u"Jansen"},
    // Formulas and texts whose first character typed input would drop stay as they stand.
    {u"=1+1", CellReading::Kind::Text, 0, false, u"=1+1"},
    {u"=HYPERLINK(\"http://x\";\"klik\")", CellReading::Kind::Text, 0, false,
     u"=HYPERLINK(\"http://x\";\"klik\")"},
    {u"=", CellReading::Kind::Text, 0, false, u"="},
    {u"'abc", CellReading::Kind::Text, 0, false, u"'abc"},
    {u"'=1+1", CellReading::Kind::Text, 0, false, u"'=1+1"},
    {u"+A1", CellReading::Kind::Text, 0, false, u"+A1"},
    {u"-A1+1", CellReading::Kind::Text, 0, false, u"-A1+1"},
    {u"+1+2", CellReading::Kind::Text, 0, false, u"+1+2"},
    {u"@SUM(1;2)", CellReading::Kind::Text, 0, false, u"@SUM(1;2)"},
    {u" =1+1", CellReading::Kind::Text, 0, false, u" =1+1"},
};

void ExpectTyped(CSpreadsheetApp& app, int column, int row, const TypedCase& c) {
    CellReading reading;
    ASSERT_TRUE(app.ReadCell(1, column, row, &reading));
    const std::u16string text(c.text);
    const std::string label(text.begin(), text.end());
    EXPECT_EQ(reading.kind, c.kind) << label;
    EXPECT_EQ(reading.style, u"Default") << label;
    if (c.kind == CellReading::Kind::Number) {
        EXPECT_DOUBLE_EQ(reading.value, c.value) << label;
        EXPECT_EQ(reading.isDate, c.date) << label;
    } else {
        EXPECT_EQ(reading.shown, c.shown) << label;
    }
}

TEST(SpreadsheetApp, TypedInputCellByCellAndInBlocks) {
    VELMORA_REQUIRE_OFFICE(app);
    ASSERT_TRUE(app->NewWorkbook());
    const int count = static_cast<int>(std::size(kTypedCases));
    CellBlock block{1, 0, 1, count, {}};
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(app->WriteCell(1, 0, i, kTypedCases[i].text));
        block.texts.push_back(kTypedCases[i].text);
    }
    EXPECT_TRUE(app->WriteBlock(1, block));
    for (int i = 0; i < count; ++i) {
        ExpectTyped(*app, 0, i, kTypedCases[i]);
        ExpectTyped(*app, 1, i, kTypedCases[i]);
    }
    app->CloseWorkbook();
}

TEST(SpreadsheetApp, BlockLeavesCellsAroundIt) {
    VELMORA_REQUIRE_OFFICE(app);
    ASSERT_TRUE(app->NewWorkbook());
    ASSERT_TRUE(app->WriteCell(1, 0, 0, u"keep"));
    ASSERT_TRUE(app->WriteCell(1, 2, 2, u"keep too"));
    for (const CellBlock& block : GroupIntoBlocks({{1, 0, u"x"}, {1, 1, u"y"}, {2, 1, u"z"}}))
        ASSERT_TRUE(app->WriteBlock(1, block));
    CellReading reading;
    ASSERT_TRUE(app->ReadCell(1, 0, 0, &reading));
    EXPECT_EQ(reading.shown, u"keep");
    ASSERT_TRUE(app->ReadCell(1, 2, 2, &reading));
    EXPECT_EQ(reading.shown, u"keep too");
    ASSERT_TRUE(app->ReadCell(1, 2, 0, &reading));
    EXPECT_EQ(reading.kind, CellReading::Kind::Empty);
    ASSERT_TRUE(app->ReadCell(1, 2, 1, &reading));
    EXPECT_EQ(reading.shown, u"z");
    app->CloseWorkbook();
}

TEST(SpreadsheetApp, CellsWithGapsLeaveTheGapsAsTheyWere) {
    VELMORA_REQUIRE_OFFICE(app);
    ASSERT_TRUE(app->NewWorkbook());
    // Rows of different lengths: one call for the rectangle, its empty gaps untouched.
    std::vector<SheetCell> cells;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < (row % 2 ? 4 : 2); ++column)
            cells.push_back({column, row, u"=" + std::u16string(1, char16_t(u'a' + column))});
    cells.push_back({1, 6, u"1/5/2007"});
    ASSERT_TRUE(app->WriteCells(1, cells));
    CellReading reading;
    ASSERT_TRUE(app->ReadCell(1, 3, 1, &reading));
    EXPECT_EQ(reading.shown, u"=d");
    EXPECT_EQ(reading.style, u"Default");
    ASSERT_TRUE(app->ReadCell(1, 1, 6, &reading));
    EXPECT_TRUE(reading.isDate);
    ASSERT_TRUE(app->ReadCell(1, 3, 0, &reading)); // a gap
    EXPECT_EQ(reading.kind, CellReading::Kind::Empty);
    // A gap that holds something of the workbook's own keeps it.
    ASSERT_TRUE(app->WriteCell(1, 3, 2, u"keep"));
    ASSERT_TRUE(app->WriteCells(1, cells));
    ASSERT_TRUE(app->ReadCell(1, 3, 2, &reading));
    EXPECT_EQ(reading.shown, u"keep");
    ASSERT_TRUE(app->ReadCell(1, 3, 3, &reading));
    EXPECT_EQ(reading.shown, u"=d");
    app->CloseWorkbook();
}

TEST(SpreadsheetApp, SheetsAddedAfterAndNamed) {
    VELMORA_REQUIRE_OFFICE(app);
    ASSERT_TRUE(app->NewWorkbook());
    int count = 0;
    ASSERT_TRUE(app->GetSheetCount(&count));
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(app->AddSheetAfter(1, u"Jansen 123456782"));
    // A duplicate and a forbidden name leave the program's default name.
    EXPECT_TRUE(app->AddSheetAfter(2, u"Jansen 123456782"));
    EXPECT_TRUE(app->AddSheetAfter(3, u"a/b"));
    ASSERT_TRUE(app->GetSheetCount(&count));
    ASSERT_EQ(count, 4);
    std::u16string name;
    ASSERT_TRUE(app->GetSheetName(2, &name));
    EXPECT_EQ(name, u"Jansen 123456782");
    ASSERT_TRUE(app->GetSheetName(3, &name));
    EXPECT_EQ(name, u"Sheet3");
    ASSERT_TRUE(app->GetSheetName(4, &name));
    EXPECT_EQ(name, u"Sheet4");
    // Between two sheets, not at the end.
    EXPECT_TRUE(app->AddSheetAfter(1, u"Tussen"));
    ASSERT_TRUE(app->GetSheetName(2, &name));
    EXPECT_EQ(name, u"Tussen");
    app->CloseWorkbook();
}

TEST(SpreadsheetApp, FailuresKeepTheirKind) {
    VELMORA_REQUIRE_OFFICE(app);
    ASSERT_TRUE(app->NewWorkbook());
    EXPECT_FALSE(app->HasSheet(2));
    EXPECT_FALSE(app->WriteCell(2, 0, 0, u"x"));
    EXPECT_EQ(app->LastFailure().kind, SpreadsheetFailureKind::Application);
    EXPECT_EQ(app->LastFailure().code, spreadsheet_code::Exception);
    EXPECT_EQ(app->LastFailure().source, u"com.sun.star.lang.IndexOutOfBoundsException");
    int columns = 0;
    int rows = 0;
    ASSERT_TRUE(app->GetSheetLimits(&columns, &rows));
    EXPECT_FALSE(app->WriteCell(1, columns, 0, u"x"));
    EXPECT_NE(app->LastFailure().kind, SpreadsheetFailureKind::None);
    EXPECT_FALSE(app->OpenWorkbook("/nonexistent/velmora/none.xls"));
    EXPECT_NE(app->LastFailure().kind, SpreadsheetFailureKind::None);
    app->CloseWorkbook();
}

// Each export connects anew; the program takes down the link of the one before while the next
// is being made, which must not fail the start (nor end this process).
TEST(SpreadsheetApp, ConnectsAgainRightAfterAnEarlierConnectionWentAway) {
    VELMORA_REQUIRE_OFFICE(app);
    for (int i = 0; i < 20; ++i) {
        CSpreadsheetApp other;
        ASSERT_TRUE(other.Start()) << i << ": "
                                   << std::string(other.LastFailure().description.begin(),
                                                  other.LastFailure().description.end());
        int count = 0;
        ASSERT_TRUE(other.NewWorkbook());
        EXPECT_TRUE(other.GetSheetCount(&count));
        other.CloseWorkbook();
    }
}

TEST(SpreadsheetApp, NoProgramMeansNoStart) {
    CSpreadsheetApp app;
    OfficeOptions options;
    options.program = "/nonexistent/soffice";
    options.pipeName = "velmora_test_none_" + std::to_string(::getpid());
    options.timeoutMilliseconds = 2000;
    EXPECT_FALSE(app.Start(options));
    EXPECT_FALSE(app.IsStarted());
}

} // namespace
} // namespace velmora
