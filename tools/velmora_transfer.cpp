// velmora-transfer show FILE: prints what the import would take from a received transfer
// file, so that a file the import refuses can be looked into. The employee's columns come
// first under "[Werknemer]", then each child under "[Kind<n>]", one "Column=value" line per
// column in schema order, in UTF-8. Backslash, CR and LF in values are written as \\, \r and
// \n so that every value stays on its line.
#include "data/EmployeeColumns.h"
#include "data/RecordTable.h"
#include "exchange/TransferFile.h"
#include "support/AnsiCodePage.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

using namespace velmora;

namespace {

constexpr char kUsage[] = "Gebruik: velmora-transfer show BESTAND\n"
                          "Toont wat de import uit een ontvangen overdrachtsbestand overneemt.\n";
constexpr char kRefused[] = "Formaat van bestand is niet juist.\n";
constexpr char kNameNotUtf8[] =
    "velmora-transfer: the file name is not valid UTF-8; rename the file and try again\n";

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

CUnicodeStringArray ColumnNames(std::span<const ColumnDef> columns) {
    CUnicodeStringArray names;
    for (const ColumnDef& column : columns)
        names.Add(column.name);
    return names;
}

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void AppendRow(std::string* out, const CRecordTable& table, int row) {
    const CUnicodeStringArray& columns = table.Columns();
    const CUnicodeStringArray* values = table.RowAt(row);
    for (int i = 0; i < columns.GetCount(); ++i) {
        out->append(columns.ElementAt(i)->ToUtf8());
        out->push_back('=');
        out->append(Escaped(values->ElementAt(i)->ToUtf8()));
        out->push_back('\n');
    }
}

int Show(const char* file) {
    CRecordTable employee;
    CRecordTable children;
    employee.SetColumns(ColumnNames(WerknemerColumns()));
    children.SetColumns(ColumnNames(KinderenColumns()));

    // The name travels as text; one that is not UTF-8 would name another file on the way.
    if (!IsValidUtf8(file)) {
        std::fputs(kNameNotUtf8, stderr);
        return kExitRefused;
    }
    const CUnicodeString path = CUnicodeString::FromUtf8(file);
    if (!ReadTransferFile(&path, &employee, &children) || employee.GetRowCount() != 1) {
        std::fputs(kRefused, stderr);
        return kExitRefused;
    }

    std::string out = "[Werknemer]\n";
    AppendRow(&out, employee, 0);
    for (int row = 0; row < children.GetRowCount(); ++row) {
        out += "[Kind" + std::to_string(row + 1) + "]\n";
        AppendRow(&out, children, row);
    }
    // A full disk or a closed pipe must not look like a complete listing.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::perror("velmora-transfer");
        return kExitRefused;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3 || std::string_view(argv[1]) != "show" || argv[2][0] == '\0') {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    return Show(argv[2]);
}
