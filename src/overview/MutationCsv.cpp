#include "MutationCsv.h"

#include <string_view>

namespace velmora {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kSeparator = ';';
constexpr char kLineEnd[] = "\r\n";

constexpr char kTextMarker = '\'';

// A "+" or "-" and then only digits and the marks of an amount or a phone number
// ("-1.234,56", "-5", "+31 6 12345678", "+31 (0)20-1234567"): a spreadsheet reads it as the
// number it is or as text, and no formula can be spelled without letters or operators.
bool IsSignedNumberOrPhone(std::string_view value) {
    if (value.size() < 2 || value[1] < '0' || value[1] > '9')
        return false;
    return value.find_first_not_of("0123456789.,-()/ ", 1) == std::string_view::npos;
}

// A value a spreadsheet would run as a formula when it opens the file: one that begins with
// "=", "@", a tab, a CR, or a "+" or "-" that starts no number or phone number.
bool RunsAsFormula(std::string_view value) {
    if (value.empty())
        return false;
    switch (value[0]) {
    case '=':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '+':
    case '-':
        return !IsSignedNumberOrPhone(value);
    default:
        return false;
    }
}

// A field in double quotes when it holds the separator, a quote or a line break (a quote
// doubled), else as it is; a value that would run as a formula gets a "'" before it, which
// makes it text in a spreadsheet, and is read back as the value with that mark.
void AppendField(std::string* line, const std::string& given) {
    const std::string value = RunsAsFormula(given) ? kTextMarker + given : given;
    if (value.find_first_of(";\"\r\n") == std::string::npos) {
        *line += value;
        return;
    }
    *line += '"';
    for (char c : value) {
        if (c == '"')
            *line += '"';
        *line += c;
    }
    *line += '"';
}

void AppendLine(std::string* file, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            *file += kSeparator;
        AppendField(file, fields[i]);
    }
    *file += kLineEnd;
}

} // namespace

const CUnicodeStringArray& MutationCsvCaptions() {
    static const CUnicodeStringArray captions = [] {
        CUnicodeStringArray list;
        const CUnicodeStringArray& columns = MutationColumnCaptions();
        // Every column but the last, "Wijzigingen", which the three below take apart.
        for (int i = 0; i + 1 < columns.GetCount(); ++i)
            list.Add(*columns.ElementAt(i));
        for (const char* part : {"Veld", "Oud", "Nieuw"})
            list.Add(part);
        return list;
    }();
    return captions;
}

std::string MutationCsv(const std::vector<MutationRow>& rows) {
    std::string file = kByteOrderMark;
    std::vector<std::string> header;
    const CUnicodeStringArray& captions = MutationCsvCaptions();
    for (int i = 0; i < captions.GetCount(); ++i)
        header.push_back(captions.ElementAt(i)->ToUtf8());
    AppendLine(&file, header);
    for (const MutationRow& row : rows) {
        const std::vector<std::string> head = {
            row.datumMutatie.ToUtf8(),     row.naam.ToUtf8(),
            row.tussenvoegsel.ToUtf8(),    row.voorletters.ToUtf8(),
            row.personeelsnummer.ToUtf8(), MutationKindText(row.kind)};
        if (row.changes.empty()) {
            std::vector<std::string> line = head;
            line.resize(head.size() + 3);
            AppendLine(&file, line);
            continue;
        }
        for (const FieldChange& change : row.changes) {
            std::vector<std::string> line = head;
            line.push_back(change.field.ToUtf8());
            line.push_back(change.before.ToUtf8());
            line.push_back(change.after.ToUtf8());
            AppendLine(&file, line);
        }
    }
    return file;
}

} // namespace velmora
