#include "MutationOverview.h"

#include "VersionComparison.h"
#include "data/DatabaseMessages.h"
#include "data/DbRecordset.h"
#include "data/EmployeeColumns.h"
#include "data/Schema.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr char kPersoneelsnummer[] = "Personeelsnummer";
constexpr char kTussenvoegsel[] = "Tussenvoegsel";
constexpr char kVoorletters[] = "Voorletters";
constexpr char kYes[] = "Ja";
constexpr char16_t kArrow[] = u" \u2192 ";
constexpr char16_t kChangeSeparator[] = u"; ";
constexpr char16_t kEmptyValue[] = u"(leeg)";
constexpr char kChildrenField[] = "Kinderen";
constexpr char kNoDate[] = "De datum \"%s\" is geen geldige datum (dd-mm-jjjj).";
constexpr char kReversed[] = "De datum \"Van\" ligt na de datum \"Tot en met\".";

std::string Quoted(const char* name) {
    return QuoteIdentifier(name);
}

// "Datum mutatie" as YYYYMMDD, so that texts compare as the dates do; a text that is no
// date of ten characters compares as something, and the reading passes it over.
std::string DateKey(const std::string& table) {
    const std::string date = table + "." + Quoted(col::DatumMutatie);
    return "(substr(" + date + ", 7, 4) || substr(" + date + ", 4, 2) || substr(" + date +
           ", 1, 2))";
}

// The IDs of the versions of the period (parameters 1 and 2: the first and last day as
// YYYYMMDD) and of the version stored before each of them for the same employee.
std::string PeriodVersionIds() {
    const std::string werknemer = Quoted(kWerknemerTable);
    const std::string id = Quoted(col::ID);
    const std::string number = Quoted(col::IdAangever);
    return "SELECT p." + id + " FROM " + werknemer + " p WHERE " + DateKey("p") +
           " BETWEEN ?1 AND ?2 UNION SELECT (SELECT max(q." + id + ") FROM " + werknemer +
           " q WHERE q." + number + " = p." + number + " AND q." + id + " < p." + id + ") FROM " +
           werknemer + " p WHERE " + DateKey("p") + " BETWEEN ?1 AND ?2";
}

CUnicodeString VersionsQuery() {
    const std::string sql = "SELECT * FROM " + Quoted(kWerknemerTable) + " WHERE " +
                            Quoted(col::ID) + " IN (" + PeriodVersionIds() + ") ORDER BY " +
                            Quoted(col::IdAangever) + ", " + Quoted(col::ID);
    return CUnicodeString::FromUtf8(sql);
}

CUnicodeString ChildrenQuery() {
    const std::string sql = "SELECT * FROM " + Quoted(kKinderenTable) + " WHERE " +
                            Quoted(col::IdAangever) + " IN (" + PeriodVersionIds() + ") ORDER BY " +
                            Quoted(col::IdAangever) + ", " + Quoted(col::ID);
    return CUnicodeString::FromUtf8(sql);
}

std::u16string KeyOf(const CCalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.GetYear(), date.GetMonth(),
                  date.GetDay());
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

long long NumberOf(const CUnicodeString* text) {
    return text ? LeadingLong(text->View()) : 0;
}

const CUnicodeString& At(const CUnicodeStringArray& row, int index) {
    static const CUnicodeString empty;
    const CUnicodeString* value = index >= 0 ? row.ElementAt(index) : nullptr;
    return value ? *value : empty;
}

bool IsYes(const CUnicodeString& value) {
    return value.StringCompareNoCaseA(kYes) == 0;
}

CUnicodeString Shown(const CUnicodeString& value) {
    return value.IsEmpty() ? CUnicodeString(kEmptyValue) : value;
}

// The children as the overview shows them: their count and names, "2 (Anna, Bram)".
CUnicodeString ChildrenText(const std::vector<CUnicodeString>& names) {
    CUnicodeString count;
    count.SetInt(static_cast<int>(names.size()));
    std::u16string text(count.View());
    if (!names.empty()) {
        text += u" (";
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                text += u", ";
            text += names[i].View();
        }
        text += u")";
    }
    CUnicodeString result;
    result.SetString(std::move(text));
    return result;
}

bool SortsBefore(const MutationRow& a, const MutationRow& b) {
    if (a.dayNumber != b.dayNumber)
        return a.dayNumber < b.dayNumber;
    for (const auto part :
         {&MutationRow::naam, &MutationRow::tussenvoegsel, &MutationRow::voorletters}) {
        const int order = (a.*part).StringCompareNoCase(b.*part);
        if (order != 0)
            return order < 0;
    }
    if (a.employeeNumber != b.employeeNumber)
        return a.employeeNumber < b.employeeNumber;
    return a.versionId < b.versionId;
}

} // namespace

const char* MutationKindText(MutationKind kind) {
    switch (kind) {
    case MutationKind::New:
        return "Nieuw";
    case MutationKind::Leaving:
        return "Uit dienst";
    case MutationKind::Change:
        break;
    }
    return "Mutatie";
}

const CUnicodeStringArray& MutationColumnCaptions() {
    static const CUnicodeStringArray captions{col::DatumMutatie, col::Naam,         kTussenvoegsel,
                                              kVoorletters,      kPersoneelsnummer, "Soort",
                                              "Wijzigingen"};
    return captions;
}

std::vector<CUnicodeString> RowTexts(const MutationRow& row) {
    return {row.datumMutatie,     row.naam,
            row.tussenvoegsel,    row.voorletters,
            row.personeelsnummer, CUnicodeString(MutationKindText(row.kind)),
            ChangesText(row)};
}

CUnicodeString ChangesText(const MutationRow& row) {
    std::u16string text;
    for (const FieldChange& change : row.changes) {
        if (!text.empty())
            text += kChangeSeparator;
        text += change.field.View();
        text += u' ';
        text += Shown(change.before).View();
        text += kArrow;
        text += Shown(change.after).View();
    }
    CUnicodeString result;
    result.SetString(std::move(text));
    return result;
}

CUnicodeString CountText(const std::vector<MutationRow>& rows) {
    const auto count = [&](MutationKind kind) {
        return std::count_if(rows.begin(), rows.end(),
                             [kind](const MutationRow& row) { return row.kind == kind; });
    };
    const std::string text = std::to_string(rows.size()) +
                             (rows.size() == 1 ? " mutatie, " : " mutaties, ") +
                             std::to_string(count(MutationKind::New)) + " nieuw, " +
                             std::to_string(count(MutationKind::Leaving)) + " uit dienst";
    return CUnicodeString::FromUtf8(text);
}

bool ParsePeriod(const std::string& from, const std::string& to, CCalendarDate* first,
                 CCalendarDate* last, CUnicodeString* message) {
    for (const auto& [text, date] : {std::pair{&from, first}, std::pair{&to, last}}) {
        // Parse wants exactly the ten characters; a day beyond the month is no date either.
        if (!date->Parse(text->c_str()) ||
            date->GetDay() > CCalendarDate::DaysInMonth(date->GetMonth(), date->GetYear())) {
            char buffer[160];
            std::snprintf(buffer, sizeof buffer, kNoDate, text->substr(0, 40).c_str());
            *message = CUnicodeString::FromUtf8(buffer);
            return false;
        }
    }
    return CheckPeriod(*first, *last, message);
}

bool CheckPeriod(const CCalendarDate& first, const CCalendarDate& last, CUnicodeString* message) {
    if (first.GetDayNumber() > last.GetDayNumber()) {
        *message = CUnicodeString(kReversed);
        return false;
    }
    return true;
}

void PreviousMonth(const CCalendarDate& today, CCalendarDate* first, CCalendarDate* last) {
    int month = today.GetMonth() - 1;
    int year = today.GetYear();
    if (month < 1) {
        month = 12;
        --year;
    }
    first->Set(1, month, year);
    last->Set(CCalendarDate::DaysInMonth(month, year), month, year);
}

bool CMutationOverview::Read(CDbConnection& connection, const CCalendarDate& first,
                             const CCalendarDate& last, const CSettingsFile& settings) {
    m_errorText = CUnicodeString();
    m_rows.clear();
    m_versions.clear();
    m_ids.clear();
    m_indexOfId.clear();
    m_children.clear();
    const std::vector<DbValue> period = {DbValue::Text(KeyOf(first)), DbValue::Text(KeyOf(last))};
    if (!ReadVersions(connection, period) || !ReadChildren(connection, period)) {
        m_versions.clear();
        m_children.clear();
        return false;
    }
    BuildRows(first, last, settings);
    return true;
}

bool CMutationOverview::Failed(const CUnicodeString& errorText) {
    // Without a connection the recordset has no error text of its own.
    m_errorText = errorText.IsEmpty() ? CUnicodeString(dbmsg::NotConnected) : errorText;
    return false;
}

bool CMutationOverview::ReadVersions(CDbConnection& connection,
                                     const std::vector<DbValue>& period) {
    CDbRecordset versions;
    versions.SetConnection(connection.GetConnection());
    if (!versions.Open(VersionsQuery(), period) || !versions.ReadRecords(&m_columns, &m_versions)) {
        return Failed(versions.GetErrorText());
    }
    const int idIndex = m_columns.FindNoCase(col::ID);
    m_ids.reserve(m_versions.size());
    for (std::size_t i = 0; i < m_versions.size(); ++i) {
        m_ids.push_back(NumberOf(m_versions[i].ElementAt(idIndex)));
        m_indexOfId.emplace(m_ids.back(), static_cast<int>(i));
    }
    return true;
}

bool CMutationOverview::ReadChildren(CDbConnection& connection,
                                     const std::vector<DbValue>& period) {
    CDbRecordset children;
    children.SetConnection(connection.GetConnection());
    std::vector<CUnicodeStringArray> rows;
    if (!children.Open(ChildrenQuery(), period) || !children.ReadRecords(&m_childColumns, &rows)) {
        return Failed(children.GetErrorText());
    }
    const int versionIndex = m_childColumns.FindNoCase(col::IdAangever);
    for (CUnicodeStringArray& row : rows)
        m_children[NumberOf(row.ElementAt(versionIndex))].push_back(std::move(row));
    return true;
}

void CMutationOverview::BuildRows(const CCalendarDate& first, const CCalendarDate& last,
                                  const CSettingsFile& settings) {
    const int numberIndex = m_columns.FindNoCase(col::IdAangever);
    const int dateIndex = m_columns.FindNoCase(col::DatumMutatie);
    for (int i = 0; i < static_cast<int>(m_versions.size()); ++i) {
        CCalendarDate date;
        const CUnicodeString& dateText = At(m_versions[i], dateIndex);
        if (!date.Parse(dateText.GetStringA()))
            continue;
        const int day = date.GetDayNumber();
        if (day < first.GetDayNumber() || day > last.GetDayNumber())
            continue; // a version read only as the one before another
        // The versions come by employee number, then ID, and the one before each version of
        // the period was read with it: the row just above, when it is the same employee's.
        const bool hasPrevious = i > 0 && NumberOf(m_versions[i - 1].ElementAt(numberIndex)) ==
                                              NumberOf(m_versions[i].ElementAt(numberIndex));
        m_rows.push_back(RowOf(i, hasPrevious ? i - 1 : -1, day, settings));
    }
    std::sort(m_rows.begin(), m_rows.end(), SortsBefore);
}

MutationRow CMutationOverview::RowOf(int index, int previous, int dayNumber,
                                     const CSettingsFile& settings) const {
    const CUnicodeStringArray& values = m_versions[static_cast<std::size_t>(index)];
    const auto value = [&](const char* column) -> const CUnicodeString& {
        return At(values, m_columns.FindNoCase(column));
    };
    MutationRow row;
    row.versionId = m_ids[static_cast<std::size_t>(index)];
    row.employeeNumber = NumberOf(&value(col::IdAangever));
    row.dayNumber = dayNumber;
    row.datumMutatie = value(col::DatumMutatie);
    row.naam = value(col::Naam);
    row.tussenvoegsel = value(kTussenvoegsel);
    row.voorletters = value(kVoorletters);
    row.personeelsnummer = value(kPersoneelsnummer);
    if (previous < 0) {
        row.kind = MutationKind::New;
        return row;
    }
    const CUnicodeStringArray& before = m_versions[static_cast<std::size_t>(previous)];
    const int leftIndex = m_columns.FindNoCase(col::UitDienst);
    row.previousId = m_ids[static_cast<std::size_t>(previous)];
    row.kind = IsYes(At(values, leftIndex)) && !IsYes(At(before, leftIndex)) ? MutationKind::Leaving
                                                                             : MutationKind::Change;
    row.changes = Changes(index, previous, settings);
    return row;
}

std::vector<FieldChange> CMutationOverview::Changes(int index, int previous,
                                                    const CSettingsFile& settings) const {
    const CUnicodeStringArray& after = m_versions[static_cast<std::size_t>(index)];
    const CUnicodeStringArray& before = m_versions[static_cast<std::size_t>(previous)];
    std::vector<FieldChange> changes;
    for (int c = 0; c < m_columns.GetCount(); ++c) {
        const CUnicodeString& name = *m_columns.ElementAt(c);
        // The date of the change is the row's own column.
        if (SkippedInDifferences(name, settings) ||
            name.StringCompareNoCaseA(col::DatumMutatie) == 0)
            continue;
        const CUnicodeString& a = At(before, c);
        const CUnicodeString& b = At(after, c);
        if (a == b) // exact: a change of case is a change of the value
            continue;
        const ColumnDef* column = FindWerknemerColumn(name.GetStringA());
        changes.push_back({column ? CUnicodeString(ColumnCaption(*column)) : name,
                           ComparedValueText(name, a), ComparedValueText(name, b)});
    }
    const auto names = [&](long long versionId) {
        std::vector<CUnicodeString> list;
        const auto found = m_children.find(versionId);
        const int nameIndex = m_childColumns.FindNoCase(col::NaamKind);
        if (found != m_children.end()) {
            for (const CUnicodeStringArray& child : found->second)
                list.push_back(At(child, nameIndex));
        }
        return list;
    };
    const std::vector<CUnicodeString> namesBefore =
        names(m_ids[static_cast<std::size_t>(previous)]);
    const std::vector<CUnicodeString> namesAfter = names(m_ids[static_cast<std::size_t>(index)]);
    if (namesBefore != namesAfter)
        changes.push_back(
            {CUnicodeString(kChildrenField), ChildrenText(namesBefore), ChildrenText(namesAfter)});
    return changes;
}

bool CMutationOverview::VersionValues(long long versionId, CUnicodeStringArray* values) const {
    const auto found = m_indexOfId.find(versionId);
    if (found == m_indexOfId.end())
        return false;
    *values = m_versions[static_cast<std::size_t>(found->second)];
    return true;
}

bool CMutationOverview::VersionTable(long long versionId, CRecordTable* table) const {
    CUnicodeStringArray values;
    if (!VersionValues(versionId, &values))
        return false;
    table->Clear();
    table->SetColumns(&m_columns);
    table->AddRow(std::move(values));
    return true;
}

bool CMutationOverview::Children(long long versionId, CRecordTable* children) const {
    if (m_indexOfId.find(versionId) == m_indexOfId.end())
        return false;
    children->Clear();
    CUnicodeStringArray columns = m_childColumns;
    children->SetColumns(&columns);
    const auto found = m_children.find(versionId);
    if (found != m_children.end()) {
        for (const CUnicodeStringArray& child : found->second)
            children->AddRow(child);
    }
    CUnicodeStringArray shown = columns;
    for (const char* hidden : {col::ID, col::IdAangever}) {
        const int at = shown.FindNoCase(hidden);
        if (at >= 0)
            shown.RemoveAt(at);
    }
    children->SetShownColumns(&shown);
    return true;
}

} // namespace velmora
