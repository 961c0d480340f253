#include "TransferFile.h"
#include "TransferFormat.h"

#include "data/EmployeeColumns.h"
#include "data/RecordTable.h"
#include "posix/FileIo.h"
#include "support/AnsiCodePage.h"
#include "support/Base64Coder.h"
#include "support/SettingsFile.h"
#include "support/UnicodeString.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace velmora {
namespace {

using namespace transfer;

// The bytes a Base64 text stands for, up to the first zero byte.
std::string DecodeBytes(std::string_view text) {
    CBase64Coder coder;
    coder.Decode(text.data(), text.size());
    std::string bytes = coder.GetBytes();
    const std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

CUnicodeString DataValue(const IniText& ini, const std::string& key) {
    CUnicodeString value;
    if (const std::string* coded = ini.Find(kDataSection, key))
        value.SetString(AnsiToWideReplacingUndefined(DecodeBytes(*coded)));
    return value;
}

bool ReadTables(const std::string& bytes, CRecordTable* employee, CRecordTable* children) {
    // The text ends at the first zero byte, the decoded text at its first zero byte.
    const std::string_view text(bytes.data(), std::strlen(bytes.c_str()));
    const IniText ini(DecodeBytes(text));

    const std::string* version = ini.Find(kVersionSection, kVersionKey);
    if (!version || *version != kVersion)
        return false;

    CUnicodeStringArray values;
    const CUnicodeStringArray& employeeColumns = employee->Columns();
    for (int i = 0; i < employeeColumns.GetCount(); ++i) {
        if (values.Add(DataValue(ini, WideToAnsi(employeeColumns.ElementAt(i)->View()))) < 0)
            return false;
    }
    if (employee->AddRow(values) < 0)
        return false;

    // The list of children ends at the first child without a name; a table without that
    // column could never see one, so it gets no children rather than an endless list.
    const int nameColumn = children->GetColumnIndex(col::NaamKind);
    if (nameColumn < 0)
        return true;
    const CUnicodeStringArray& childColumns = children->Columns();
    for (long n = 1;; ++n) {
        const std::string prefix = kChildPrefix + std::to_string(n) + " ";
        values.RemoveAll();
        for (int i = 0; i < childColumns.GetCount(); ++i) {
            const std::string key = prefix + WideToAnsi(childColumns.ElementAt(i)->View());
            if (values.Add(DataValue(ini, key)) < 0)
                return false;
        }
        if (values.ElementAt(nameColumn)->IsEmpty())
            return true;
        if (children->AddRow(values) < 0)
            return false;
    }
}

} // namespace

bool DecodeTransferValue(CUnicodeString* text) {
    return RecodeInPlace(text, [](const std::string& bytes) { return DecodeBytes(bytes); });
}

bool ReadTransferFile(const CUnicodeString* path, CRecordTable* employee, CRecordTable* children) {
    if (!path || path->IsEmpty() || !employee || !children)
        return false;
    if (employee->GetColumnCount() == 0 || children->GetColumnCount() == 0)
        return false;
    try {
        std::string bytes;
        if (!ReadWholeFile(path->ToUtf8(), kMaxTransferFileSize, &bytes, nullptr))
            return false;
        return ReadTables(bytes, employee, children);
    } catch (const CUnicodeStringException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace velmora
