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

// Base64 of 8-bit text with the "=" padding removed.
std::string EncodeBytes(std::string_view bytes) {
    CBase64Coder coder;
    coder.Encode(bytes);
    std::string text = coder.GetText();
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

// "ID" and "ID_Aangever" of a child are the database's keys; the receiving side assigns its
// own, so only the child's own data travels.
bool IsTransferredChildColumn(const ColumnDef& column) {
    return CompareNoCaseAZ(std::string_view(column.name), std::string_view(col::ID)) != 0 &&
           CompareNoCaseAZ(std::string_view(column.name), std::string_view(col::IdAangever)) != 0;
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

    // Without the file no insurance is in use, as with a missing entry.
    const CSettingsFile settings = CSettingsFile::ProgramFile();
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

} // namespace

bool EncodeTransferValue(CUnicodeString* text) {
    return RecodeInPlace(text, [](const std::string& bytes) { return EncodeBytes(bytes); });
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

} // namespace velmora
