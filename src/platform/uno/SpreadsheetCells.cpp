// The parts of the spreadsheet layer that need no UNO: the start options and the program's
// pipe, cell addresses and the grouping of cells into blocks.
#include "platform/uno/SpreadsheetApp.h"

#include "posix/Random.h"

#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora {

namespace {

// Calc's largest sheet has 16384 columns ("XFD") and 1048576 rows; an address beyond that
// names no cell anywhere.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

} // namespace

OfficeOptions& DefaultOfficeOptions() {
    // The pipe's socket lies in the shared /tmp under a name anyone could take first: a name
    // nobody can guess, and the owner check before each connection, keep the bridge private.
    static OfficeOptions options{{}, NewOfficePipeName(), {}, 30000};
    return options;
}

std::string NewOfficePipeName() {
    unsigned char bytes[16];
    if (!FillRandomBytes(bytes, sizeof bytes))
        return {};
    static const char kHex[] = "0123456789abcdef";
    std::string name = "velmora_";
    for (unsigned char byte : bytes) {
        name += kHex[byte >> 4];
        name += kHex[byte & 0x0f];
    }
    return name;
}

std::string OfficePipeSocketPath(const std::string& pipeName) {
    // Where the UNO runtime's pipes live, named for the user's id as the runtime names them.
    const char* folder = ::access("/tmp", W_OK) == 0 ? "/tmp" : "/var/tmp";
    return std::string(folder) + "/OSL_PIPE_" + std::to_string(::getuid()) + "_" + pipeName;
}

bool OfficePipeIsOwn(const std::string& pipeName, bool* exists) {
    struct stat st {};
    const bool found = ::lstat(OfficePipeSocketPath(pipeName).c_str(), &st) == 0;
    if (exists)
        *exists = found;
    return found && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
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
    // Usually handed over in this order already.
    const auto byRowAndColumn = [](const SheetCell& a, const SheetCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (!std::is_sorted(cells.begin(), cells.end(), byRowAndColumn))
        std::sort(cells.begin(), cells.end(), byRowAndColumn);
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
            blocks[index].values.push_back(std::move(cells[k].value));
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

} // namespace velmora
