#include "TransferFile.h"

#include "data/EmployeeColumns.h"
#include "data/RecordTable.h"
#include "platform/posix/FileIo.h"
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

constexpr char kVersionSection[] = "Version";
constexpr char kVersionKey[] = "Version";
constexpr char kVersion[] = "1.1";
constexpr char kDataSection[] = "Data";
constexpr char kChildPrefix[] = "Kind";
constexpr char kLineEnd[] = "\r\n";

// Base64 of 8-bit text with the "=" padding removed.
std::string EncodeBytes(std::string_view bytes) {
    CBase64Coder coder;
    coder.Encode(bytes);
    std::string text = coder.GetText();
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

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

// "ID" and "ID_Aangever" of a child are the database's keys; the receiving side assigns its
// own, so only the child's own data travels.
bool IsTransferredChildColumn(const ColumnDef& column) {
    return CompareNoCaseAZ(std::string_view(column.name), std::string_view(col::ID)) != 0 &&
           CompareNoCaseAZ(std::string_view(column.name), std::string_view(col::IdAangever)) != 0;
}

// Whether `text` can take a new content of `length` characters under its maximum length; a
// refused assignment would empty it, so a text that cannot take the result keeps its own.
bool Fits(const CUnicodeString& text, std::size_t length) {
    return text.GetMaxLength() == 0 || length < text.GetMaxLength();
}

// The first bytes of a UTF-8 text, at most `max`, never ending inside a character.
std::string Utf8Prefix(const std::string& text, std::size_t max) {
    if (text.size() <= max)
        return text;
    while (max > 0 && (static_cast<unsigned char>(text[max]) & 0xC0) == 0x80)
        --max;
    return text.substr(0, max);
}

// Naam + "_" + Sofi-nummer + ".txt" as a file name. A file name holds at most 255 bytes, so
// a longer one loses the end of its Naam (whole characters only); the file can then still be
// written, and the mail keeps the full Naam in its subject.
std::string AttachmentFileName(const std::string& naam, const std::string& sofi) {
    constexpr std::size_t kMaxFileName = 255;
    constexpr std::string_view kExtension = ".txt";
    const std::string tail = Utf8Prefix("_" + sofi, kMaxFileName - kExtension.size() - 1);
    const std::string head = Utf8Prefix(naam, kMaxFileName - kExtension.size() - tail.size());
    return SafeFileName(head + tail + std::string(kExtension));
}

void AppendLine(std::string* text, std::string_view key, std::string_view codedValue) {
    text->append(key);
    text->push_back('=');
    text->append(codedValue);
    text->append(kLineEnd);
}

std::string BuildPlainText(const CRecordTable& employee, const CRecordTable& children) {
    std::string text;
    text.append("[").append(kVersionSection).append("]").append(kLineEnd);
    AppendLine(&text, kVersionKey, kVersion);
    text.append("[").append(kDataSection).append("]").append(kLineEnd);

    CSettingsFile settings;
    settings.UseProgramFile(); // without it no insurance is in use, as with a missing entry
    CUnicodeString value;
    for (const ColumnDef& column : WerknemerColumns()) {
        if (column.insurance && !InsuranceInUse(settings, column.name))
            continue;
        if (!employee.GetValue(0, column.name, &value))
            continue;
        AppendLine(&text, column.name, EncodeBytes(WideToAnsi(value.View())));
    }

    for (int row = 0; row < children.GetRowCount(); ++row) {
        const std::string prefix = kChildPrefix + std::to_string(row + 1) + " ";
        for (const ColumnDef& column : KinderenColumns()) {
            if (!IsTransferredChildColumn(column) || !children.GetValue(row, column.name, &value))
                continue;
            AppendLine(&text, prefix + column.name, EncodeBytes(WideToAnsi(value.View())));
        }
    }
    return text;
}

CUnicodeString DataValue(const IniText& ini, const std::string& key) {
    CUnicodeString value;
    if (const std::string* coded = ini.Find(kDataSection, key))
        value.SetString(AnsiToWide(DecodeBytes(*coded)));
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

bool EncodeTransferValue(CUnicodeString* text) {
    if (!text)
        return false;
    if (text->IsEmpty())
        return true;
    try {
        const std::u16string coded = AnsiToWide(EncodeBytes(WideToAnsi(text->View())));
        if (!Fits(*text, coded.size()))
            return false;
        text->SetString(coded);
    } catch (const CUnicodeStringException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DecodeTransferValue(CUnicodeString* text) {
    if (!text)
        return false;
    if (text->IsEmpty())
        return true;
    try {
        const std::u16string plain = AnsiToWide(DecodeBytes(WideToAnsi(text->View())));
        if (!Fits(*text, plain.size()))
            return false;
        text->SetString(plain);
    } catch (const CUnicodeStringException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool WriteTransferFile(const CRecordTable* employee, const CRecordTable* children,
                       CUnicodeString* path, CUnicodeString* attachmentName,
                       CUnicodeString* subject) {
    if (!employee || !children || !path || !attachmentName || !subject)
        return false;
    try {
        CUnicodeString naam;
        CUnicodeString sofi;
        if (!employee->GetValue(0, col::Naam, &naam) || naam.IsEmpty() ||
            !employee->GetValue(0, col::SofiNummer, &sofi) || sofi.IsEmpty())
            return false;

        const std::string outer = EncodeBytes(BuildPlainText(*employee, *children));

        const std::string fileName = AttachmentFileName(naam.ToUtf8(), sofi.ToUtf8());
        CUnicodeString subjectText(u"Informatie (");
        subjectText.ConcatenateString(naam);
        subjectText.ConcatenateString(u" - ");
        subjectText.ConcatenateString(sofi);
        subjectText.ConcatenateString(u")");

        const std::string folder = CreateTempFolder("VL");
        if (folder.empty())
            return false;
        // Until the outputs name the file, any failure takes the folder away again.
        struct FolderGuard {
            const std::string& folder;
            bool keep = false;
            ~FolderGuard() {
                if (!keep)
                    RemoveTempPath(folder);
            }
        } guard{folder};

        const std::string filePath = folder + "/" + fileName;
        if (!WriteWholeFile(filePath, outer, 0600, nullptr))
            return false;
        const CUnicodeString newPath = CUnicodeString::FromUtf8(filePath);
        const CUnicodeString newName = CUnicodeString::FromUtf8(fileName);
        if (!Fits(*path, newPath.View().size()) || !Fits(*attachmentName, newName.View().size()) ||
            !Fits(*subject, subjectText.View().size()))
            return false;
        path->SetString(newPath.View());
        attachmentName->SetString(newName.View());
        subject->SetString(subjectText.View());
        guard.keep = true;
        return true;
    } catch (const CUnicodeStringException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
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
