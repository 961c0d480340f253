// The parts of the spreadsheet layer that need no UNO: the start options, cell addresses, the
// grouping of cells into blocks and the rule for texts that typed input would not keep.
#include "platform/uno/SpreadsheetApp.h"

#include <algorithm>
#include <map>
#include <utility>

namespace velmora {

namespace {

// Calc's largest sheet has 16384 columns ("XFD") and 1048576 rows; an address beyond that
// names no cell anywhere.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

} // namespace

OfficeOptions& DefaultOfficeOptions() {
    // The program's pipe lives in a folder of the user's own, so one name per program is
    // private to the user.
    static OfficeOptions options{{}, "velmora_export", {}, 30000};
    return options;
}

std::vector<std::string> OfficeStartArguments(const std::string& programPath,
                                              const OfficeOptions& options) {
    std::vector<std::string> argv{
        programPath, "--accept=pipe,name=" + options.pipeName + ";urp;StarOffice.ComponentContext",
        "--norestore", "--nologo", "--nodefault"};
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    return argv;
}

std::vector<CellBlock> GroupIntoBlocks(std::vector<SheetCell> cells) {
    std::sort(cells.begin(), cells.end(), [](const SheetCell& a, const SheetCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::vector<CellBlock> blocks;
    // Blocks still growing downwards, by their column span; each ends on the previous row.
    std::map<std::pair<int, int>, std::size_t> open;
    std::map<std::pair<int, int>, std::size_t> next;
    int currentRow = -1;
    std::size_t i = 0;
    while (i < cells.size()) {
        const int row = cells[i].row;
        if (row != currentRow) {
            // Only blocks that ended on the row just finished may grow into this one.
            if (row == currentRow + 1)
                open = std::move(next);
            else
                open.clear();
            next.clear();
            currentRow = row;
        }
        std::size_t end = i + 1;
        while (end < cells.size() && cells[end].row == row &&
               cells[end].column == cells[end - 1].column + 1)
            ++end;
        const std::pair<int, int> span{cells[i].column, cells[end - 1].column};
        auto found = open.find(span);
        std::size_t index;
        if (found != open.end()) {
            index = found->second;
            ++blocks[index].rows;
        } else {
            index = blocks.size();
            CellBlock block;
            block.column = span.first;
            block.row = row;
            block.columns = span.second - span.first + 1;
            block.rows = 1;
            blocks.push_back(std::move(block));
        }
        for (std::size_t k = i; k < end; ++k)
            blocks[index].texts.push_back(std::move(cells[k].text));
        next[span] = index;
        i = end;
    }
    return blocks;
}

bool ParseCellAddress(std::u16string_view address, int* column, int* row) {
    std::size_t i = 0;
    if (i < address.size() && address[i] == u'$')
        ++i;
    long long columnNumber = 0;
    const std::size_t lettersStart = i;
    while (i < address.size()) {
        char16_t c = address[i];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c < u'A' || c > u'Z')
            break;
        columnNumber = columnNumber * 26 + (c - u'A' + 1);
        if (columnNumber > kMaxColumns)
            return false;
        ++i;
    }
    if (i == lettersStart)
        return false;
    if (i < address.size() && address[i] == u'$')
        ++i;
    long long rowNumber = 0;
    const std::size_t digitsStart = i;
    while (i < address.size() && address[i] >= u'0' && address[i] <= u'9') {
        rowNumber = rowNumber * 10 + (address[i] - u'0');
        if (rowNumber > kMaxRows)
            return false;
        ++i;
    }
    if (i == digitsStart || i != address.size() || rowNumber < 1)
        return false;
    if (column)
        *column = static_cast<int>(columnNumber - 1);
    if (row)
        *row = static_cast<int>(rowNumber - 1);
    return true;
}

bool TypedInputAltersText(std::u16string_view text) {
    if (text.size() < 2)
        return false;
    // "=" starts a formula and a leading "'" marks text (and is dropped); a lone character is
    // kept as it is.
    return text[0] == u'=' || text[0] == u'\'';
}

namespace {

// The decimal number of text[from, to); -1 unless it is 1 to `maxDigits` digits.
int Digits(std::u16string_view text, std::size_t from, std::size_t to, std::size_t maxDigits) {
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

bool DayExists(int year, int month, int day) {
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day < 29 || leap;
}

} // namespace

bool TypedInputIsDate(std::u16string_view text) {
    const std::size_t first = text.find_first_of(u"/-");
    if (first == std::u16string_view::npos)
        return false;
    const char16_t separator = text[first];
    const std::size_t second = text.find(separator, first + 1);
    if (separator == u'-') {
        // year-month-day
        if (second == std::u16string_view::npos || first != 4)
            return false;
        const int year = Digits(text, 0, first, 4);
        const int month = Digits(text, first + 1, second, 2);
        const int day = Digits(text, second + 1, text.size(), 2);
        return year >= 0 && month >= 0 && day >= 0 && DayExists(year, month, day);
    }
    const int month = Digits(text, 0, first, 2);
    if (second == std::u16string_view::npos) {
        // month/day of the current year; a 29 February is left out rather than guessed
        const int day = Digits(text, first + 1, text.size(), 2);
        return month >= 0 && day >= 0 && DayExists(2001, month, day);
    }
    const int day = Digits(text, first + 1, second, 2);
    const std::size_t yearDigits = text.size() - second - 1;
    if (yearDigits != 2 && yearDigits != 4)
        return false;
    int year = Digits(text, second + 1, text.size(), 4);
    if (year < 0 || month < 0 || day < 0)
        return false;
    if (yearDigits == 2)
        year += year < 30 ? 2000 : 1900; // Calc's two-digit years run from 1930 to 2029
    return DayExists(year, month, day);
}

} // namespace velmora
