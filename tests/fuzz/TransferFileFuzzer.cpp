// Reading a received transfer file, as the import does, into tables with every employee and
// child column, then the import's check of the values. What was read is written again and
// read back unchanged. Built twice: fuzz_transfer_file takes the file's bytes as they are;
// fuzz_transfer_text (FUZZ_DECODED_TEXT) takes the INI text inside and codes it first, so
// that the fuzzer works on the structure beneath the outer Base64 layer.
#include "FuzzCheck.h"

#include "exchange/TransferTables.h"

#include "data/EmployeeColumns.h"
#include "data/RecordTable.h"
#include "exchange/ImportedValues.h"
#include "exchange/TransferFile.h"
#include "posix/FileIo.h"
#include "support/Base64Coder.h"
#include "support/SettingsFile.h"
#include "support/UnicodeString.h"

#include <cstdio>
#include <span>
#include <string>

namespace {

using namespace velmora;

using test::Tables;

const std::string& ReceivedPath() {
    static const std::string path = CreateTempFolder("fuzz_transfer_") + "/received.txt";
    return path;
}

bool Read(const std::string& path, Tables* tables) {
    const CUnicodeString unicodePath = CUnicodeString::FromUtf8(path);
    return ReadTransferFile(&unicodePath, &tables->employee, &tables->children);
}

// The columns the writer carries: all but the insurances (off without a settings file) and
// the children's own ids.
bool Carried(const ColumnDef& column, bool employee) {
    if (column.insurance)
        return false;
    const std::string_view name = column.name;
    return employee || (name != col::ID && name != col::IdAangever);
}

void CheckSameValues(const CRecordTable& a, const CRecordTable& b, int rowA, int rowB,
                     std::span<const ColumnDef> columns, bool employee) {
    for (const ColumnDef& column : columns) {
        if (!Carried(column, employee))
            continue;
        CUnicodeString left, right;
        FUZZ_CHECK(a.GetValue(rowA, column.name, &left));
        FUZZ_CHECK(b.GetValue(rowB, column.name, &right));
        if (left.View() != right.View()) {
            std::fprintf(stderr, "column %s differs after the round trip\n", column.name);
            FUZZ_CHECK(left.View() == right.View());
        }
    }
}

// Writes what was read and reads it back: every carried value comes back as it was.
void CheckRoundTrip(const Tables& read) {
    CUnicodeString naam, sofi;
    read.employee.GetValue(0, col::Naam, &naam);
    read.employee.GetValue(0, col::SofiNummer, &sofi);
    CUnicodeString path, attachment, subject;
    if (!WriteTransferFile(&read.employee, &read.children, &path, &attachment, &subject)) {
        FUZZ_CHECK(naam.IsEmpty() || sofi.IsEmpty());
        return;
    }
    const std::string file = path.ToUtf8();
    Tables again;
    const bool ok = Read(file, &again);
    RemoveTempPath(file.substr(0, file.rfind('/')));
    FUZZ_CHECK(ok);
    FUZZ_CHECK(again.employee.GetRowCount() == 1);
    FUZZ_CHECK(again.children.GetRowCount() == read.children.GetRowCount());
    CheckSameValues(read.employee, again.employee, read.employee.GetRowCount() - 1, 0,
                    WerknemerColumns(), true);
    for (int r = 0; r < read.children.GetRowCount(); ++r)
        CheckSameValues(read.children, again.children, r, r, KinderenColumns(), false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string file(reinterpret_cast<const char*>(data), size);
#ifdef FUZZ_DECODED_TEXT
    CBase64Coder coder;
    coder.Encode(file);
    file = coder.GetText();
    while (!file.empty() && file.back() == '=')
        file.pop_back();
#endif
    const std::string& path = ReceivedPath();
    std::remove(path.c_str());
    FUZZ_CHECK(WriteWholeFile(path, file, 0600, nullptr));

    Tables tables;
    if (!Read(path, &tables))
        return 0;
    FUZZ_CHECK(tables.employee.GetRowCount() == 1);
    for (int r = 0; r < tables.children.GetRowCount(); ++r) {
        CUnicodeString name;
        FUZZ_CHECK(tables.children.GetValue(r, col::NaamKind, &name));
        FUZZ_CHECK(!name.IsEmpty());
    }
    CUnicodeString column;
    int limit = 0;
    if (!ImportedValuesFit(tables.employee, tables.children, &column, &limit))
        FUZZ_CHECK(!column.IsEmpty() && limit > 0);
    CheckRoundTrip(tables);
    return 0;
}
