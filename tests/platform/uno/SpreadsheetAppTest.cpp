#include "platform/uno/SpreadsheetApp.h"
#include "platform/uno/OfficeInstance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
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
        ASSERT_EQ(block.values.size(), static_cast<std::size_t>(block.columns * block.rows));
        covered += block.values.size();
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
    EXPECT_EQ(blocks[0].values, (std::vector<CellValue>{u"a", u"b", u"c", u"d", u"e", u"f"}));
    EXPECT_TRUE(GroupIntoBlocks({}).empty());
}

// What arrives of a value, written one cell at a time and as one block: both ways must agree,
// a text must stay exactly the text it is (never a formula, a number or a date) and numbers
// and dates arrive as such.
struct ValueCase {
    CellValue value;
    CellReading::Kind kind;
    bool date;
};

std::string Label(const CellValue& value) {
    return value.kind == CellValue::Kind::Text ? std::string(value.text.begin(), value.text.end())
                                               : std::to_string(value.number);
}

const ValueCase kValueCases[] = {
    {CellValue::Date(39087), CellReading::Kind::Number, true},
    {CellValue::Number(1250.5), CellReading::Kind::Number, false},
    {CellValue::Number(-5), CellReading::Kind::Number, false},
    {u"Jansen", CellReading::Kind::Text, false},
    {u"0612345678", CellReading::Kind::Text, false},
    {u"00042", CellReading::Kind::Text, false},
    {u"1e5", CellReading::Kind::Text, false},
    {u"+31612345678", CellReading::Kind::Text, false},
    {u"2500.00", CellReading::Kind::Text, false},
    {u"1/5/2007", CellReading::Kind::Text, false},
    {u"TRUE", CellReading::Kind::Text, false},
    {u"12%", CellReading::Kind::Text, false},
    {u"=1+1", CellReading::Kind::Text, false},
    {u"=HYPERLINK(\"http://x\";\"klik\")", CellReading::Kind::Text, false},
    {u"=", CellReading::Kind::Text, false},
    {u"'abc", CellReading::Kind::Text, false},
    {u"'0123", CellReading::Kind::Text, false},
    {u"'=1+1", CellReading::Kind::Text, false},
    {u"+A1", CellReading::Kind::Text, false},
    {u"-A1+1", CellReading::Kind::Text, false},
    {u"+1+2", CellReading::Kind::Text, false},
    {u"@SUM(1;2)", CellReading::Kind::Text, false},
    {u" =1+1", CellReading::Kind::Text, false},
    {u"x", CellReading::Kind::Text, false},
};

void ExpectArrived(CSpreadsheetApp& app, int column, int row, const ValueCase& c) {
    CellReading reading;
    ASSERT_TRUE(app.ReadCell(1, column, row, &reading));
    const std::string label = Label(c.value);
    EXPECT_EQ(reading.kind, c.kind) << label;
    EXPECT_EQ(reading.style, u"Default") << label;
    if (c.kind == CellReading::Kind::Number) {
        EXPECT_DOUBLE_EQ(reading.value, c.value.number) << label;
        EXPECT_EQ(reading.isDate, c.date) << label;
    } else {
        EXPECT_EQ(reading.shown, c.value.text) << label;
    }
}

TEST(SpreadsheetApp, ValuesArriveAsTheyAreCellByCellAndInBlocks) {
    VELMORA_REQUIRE_OFFICE(app);
    ASSERT_TRUE(app->NewWorkbook());
    const int count = static_cast<int>(std::size(kValueCases));
    CellBlock block{1, 0, 1, count, {}};
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(app->WriteCell(1, 0, i, kValueCases[i].value));
        block.values.push_back(kValueCases[i].value);
    }
    EXPECT_TRUE(app->WriteBlock(1, block));
    for (int i = 0; i < count; ++i) {
        ExpectArrived(*app, 0, i, kValueCases[i]);
        ExpectArrived(*app, 1, i, kValueCases[i]);
    }
    app->CloseWorkbook();
}

// A cell has one kind of line break: CR LF, and a lone CR or LF, arrive as it, and what
// follows the break stays text.
TEST(SpreadsheetApp, LineBreaksArriveAsTheCellsLineBreak) {
    VELMORA_REQUIRE_OFFICE(app);
    ASSERT_TRUE(app->NewWorkbook());
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"\r\n=1+1", u"\n=1+1"}, {u"regel 1\r\nregel 2", u"regel 1\nregel 2"}, {u"a\nb", u"a\nb"}};
    int row = 0;
    for (const auto& [text, shown] : cases) {
        ASSERT_TRUE(app->WriteCells(1, {{0, row, text}}));
        CellReading reading;
        ASSERT_TRUE(app->ReadCell(1, 0, row++, &reading));
        EXPECT_EQ(reading.kind, CellReading::Kind::Text);
        EXPECT_EQ(reading.shown, shown);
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

// A block whose values do not fill it is refused by both writes, and the workbook keeps
// what it held: nothing is read beyond the values given.
TEST(SpreadsheetApp, BlockWithoutAValueForEachCellIsRefused) {
    VELMORA_REQUIRE_OFFICE(app);
    ASSERT_TRUE(app->NewWorkbook());
    ASSERT_TRUE(app->WriteCell(1, 0, 0, u"keep"));
    const CellBlock blocks[] = {
        {0, 0, 2, 2, {u"a", u"b", u"c"}}, // one short
        {0, 0, 1, 1, {u"a", u"b"}},       // one too many
        {0, 0, 0, 1, {}},                 // no cells at all
    };
    for (const CellBlock& block : blocks) {
        const std::string label = std::to_string(block.columns) + "x" + std::to_string(block.rows) +
                                  " with " + std::to_string(block.values.size()) + " values";
        EXPECT_FALSE(app->PutValues(1, block)) << label;
        EXPECT_FALSE(app->WriteBlock(1, block)) << label;
    }
    CellReading reading;
    ASSERT_TRUE(app->ReadCell(1, 0, 0, &reading));
    EXPECT_EQ(reading.shown, u"keep");
    ASSERT_TRUE(app->ReadCell(1, 1, 1, &reading));
    EXPECT_EQ(reading.kind, CellReading::Kind::Empty);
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
    cells.push_back({1, 6, CellValue::Date(39087)});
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

TEST(OfficePipe, ANewNameOfRandomBitsEachTime) {
    const std::string name = NewOfficePipeName();
    EXPECT_EQ(name.size(), 8u + 32u);
    EXPECT_EQ(name.rfind("velmora_", 0), 0u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 8), std::string::npos);
    EXPECT_NE(name, NewOfficePipeName());
    EXPECT_EQ(DefaultOfficeOptions().pipeName.size(), name.size());
}

// Only a socket of this user's own at the pipe's path is spoken to.
TEST(OfficePipe, OnlyAnOwnSocketIsSpokenTo) {
    const std::string pipe = NewOfficePipeName();
    const std::string path = OfficePipeSocketPath(pipe);
    const std::string own = path + "_own";
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    own.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    bool exists = true;
    EXPECT_FALSE(OfficePipeIsOwn(pipe, &exists));
    EXPECT_FALSE(exists);
    ASSERT_EQ(::rename(own.c_str(), path.c_str()), 0);
    EXPECT_TRUE(OfficePipeIsOwn(pipe, &exists));
    ASSERT_EQ(::rename(path.c_str(), own.c_str()), 0);
    // A link to that socket, and a plain file, are not the program's socket.
    ASSERT_EQ(::symlink(own.c_str(), path.c_str()), 0);
    EXPECT_FALSE(OfficePipeIsOwn(pipe, &exists));
    EXPECT_TRUE(exists);
    ::unlink(path.c_str());
    { std::ofstream(path) << "x"; }
    EXPECT_FALSE(OfficePipeIsOwn(pipe, &exists));
    ::unlink(path.c_str());
    // A socket of another user.
    if (::geteuid() == 0) {
        ASSERT_EQ(::rename(own.c_str(), path.c_str()), 0);
        ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(OfficePipeIsOwn(pipe, &exists));
        ::rename(path.c_str(), own.c_str());
    }
    ::close(socketFd);
    ::unlink(own.c_str());
}

// Run by the test below in a program of its own: starts the shared instance, tells its pipe
// and profile, then ends normally or is killed.
TEST(OfficeInstanceChild, StartsAndEnds) {
    const char* mode = std::getenv("VELMORA_OFFICE_CHILD");
    if (!mode)
        GTEST_SKIP() << "run by OfficeInstance.NothingOutlivesATestProgram";
    VELMORA_REQUIRE_OFFICE(app);
    std::printf("office pipe=%s profile=%s\n", DefaultOfficeOptions().pipeName.c_str(),
                test::OfficeInstance::Profile().c_str());
    std::fflush(stdout);
    if (std::string(mode) == "die")
        ::raise(SIGKILL);
}

// A test program leaves no LibreOffice of its own running and no profile behind, whether it
// ends or is killed.
TEST(OfficeInstance, NothingOutlivesATestProgram) {
    VELMORA_REQUIRE_OFFICE(app);
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    for (const char* mode : {"end", "die"}) {
        SCOPED_TRACE(mode);
        const ProcessResult run = RunProgram({"env", std::string("VELMORA_OFFICE_CHILD=") + mode,
                                              self, "--gtest_filter=OfficeInstanceChild.*"});
        const std::size_t at = run.output.find("office pipe=");
        ASSERT_NE(at, std::string::npos) << run.output << run.errorOutput;
        const std::size_t space = run.output.find(" profile=", at);
        const std::string pipe = run.output.substr(at + 12, space - at - 12);
        const std::string profile =
            run.output.substr(space + 9, run.output.find('\n', space) - space - 9);
        ASSERT_EQ(profile.rfind("/", 0), 0u) << run.output;
        // Ended normally, it cleans up before it exits; killed, its watchdog does it soon.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::seconds(std::string(mode) == "end" ? 0 : 20);
        while ((!test::OfficeProcessesOf(pipe).empty() || ::access(profile.c_str(), F_OK) == 0) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(test::OfficeProcessesOf(pipe).empty());
        EXPECT_NE(::access(profile.c_str(), F_OK), 0) << profile;
    }
}

TEST(SpreadsheetApp, NoProgramMeansNoStart) {
    CSpreadsheetApp app;
    OfficeOptions options;
    options.program = "/nonexistent/soffice";
    options.pipeName = NewOfficePipeName();
    options.timeoutMilliseconds = 2000;
    EXPECT_FALSE(app.Start(options));
    EXPECT_FALSE(app.IsStarted());
}

} // namespace
} // namespace velmora
