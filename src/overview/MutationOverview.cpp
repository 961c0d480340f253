/*
 * Turns the employee versions dated within a period into rows that tell what each changed against
 * the version stored before it. Read drives the work in a fixed order: ReadPeriod brings the
 * column names and the period's versions, ReadPrevious adds earlier versions still missing,
 * ReadChildren needs the IDs of both, and BuildRows then works from memory without the database.
 * These steps share the kept versions, their IDs and a map from ID to position, which must stay in
 * step. The free functions turn finished rows into text and check or propose a period.
 */
#include "MutationOverview.h"

#include "VersionComparison.h"
#include "data/DatabaseMessages.h"
#include "data/DbRecordset.h"
#include "data/EmployeeColumns.h"
#include "data/Schema.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr char kYes[] = "Ja";
constexpr char16_t kArrow[] = u" \u2192 ";
constexpr char16_t kChangeSeparator[] = u"; ";
constexpr char16_t kEmptyValue[] = u"(leeg)";
constexpr char kChildrenField[] = "Kinderen";
// A printf format: ParsePeriod fills the one %s with at most 40 bytes, so that the whole message
// fits its buffer of 160.
constexpr char kNoDate[] = "De datum \"%s\" is geen geldige datum (dd-mm-jjjj).";
constexpr char kReversed[] = "De datum \"Van\" ligt na de datum \"Tot en met\".";

std::string Quoted(const char* name) {
    return QuoteIdentifier(name);
}

// "Datum mutatie" as YYYYMMDD, so that texts compare as the dates do; a text that is no
// date of ten characters compares as something, and the reading passes it over.
std::string DateKey(const std::string& table) {
    const std::string date = table + "." + Quoted(col::DatumMutatie);
    // substr counts from 1: "05-03-2024" gives "2024", "03" and "05", together "20240305", the
    // form KeyOf gives the bounds.
    return "(substr(" + date + ", 7, 4) || substr(" + date + ", 4, 2) || substr(" + date +
           ", 1, 2))";
}

// The versions of the period (parameters 1 and 2: the first and last day as YYYYMMDD) with
// every value and, after them, the ID of the version stored before it for the same employee
// (none: NULL): one pass over the table, the earlier versions found through the index of the
// employee number.
CUnicodeString PeriodQuery() {
    const std::string werknemer = Quoted(kWerknemerTable);
    const std::string id = Quoted(col::ID);
    const std::string number = Quoted(col::IdAangever);
    // "Before" goes by ID, not by date: for an employee with versions 10, 14 and 20, version 20
    // gets 14 and version 10 gets NULL. The subquery must stay the last selected value, because
    // ReadPeriod finds it by that place. BETWEEN includes both the first and the last day.
    const std::string sql = "SELECT p.*, (SELECT max(q." + id + ") FROM " + werknemer +
                            " q WHERE q." + number + " = p." + number + " AND q." + id + " < p." +
                            id + ") FROM " + werknemer + " p WHERE " + DateKey("p") +
                            " BETWEEN ?1 AND ?2";
    return CUnicodeString::FromUtf8(sql);
}

// The rows of `table` whose `keyColumn` is one of the numbers of parameter 1, a JSON array:
// one statement for any number of keys, each found through the column's index. `extra` is
// added to the selected values.
CUnicodeString RowsByKeyQuery(const char* table, const char* keyColumn, const char* extra) {
    // `extra` brings its own leading comma, as in ", NULL". An empty array matches no row, so the
    // statement also runs when there is nothing to look up.
    const std::string sql = "SELECT *" + std::string(extra) + " FROM " + Quoted(table) + " WHERE " +
                            Quoted(keyColumn) + " IN (SELECT value FROM json_each(?1))";
    return CUnicodeString::FromUtf8(sql);
}

// {3, 15} becomes "[3,15]" and no keys become "[]", which is still valid JSON for json_each.
std::u16string JsonArray(const std::vector<long long>& keys) {
    std::string text = "[";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(keys[i]);
    }
    text += ']';
    // Widening char by char is correct here because the text holds nothing but ASCII digits,
    // signs, commas and brackets.
    return std::u16string(text.begin(), text.end());
}

// The zeros in front matter because the query compares texts: 5 March 2024 must be "20240305", as
// DateKey builds it, and not "202435".
std::u16string KeyOf(const CCalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.GetYear(), date.GetMonth(),
                  date.GetDay());
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Gives 0 for a column that was not found (a negative index); ReadPrevious takes 0 as "no earlier
// version".
long long NumberAt(const CRecordRow& row, int index) {
    CUnicodeString scratch;
    return index >= 0 ? LeadingLong(row.View(index, scratch)) : 0;
}

// A column the table lacks reads as an empty text, so callers can pass the result of FindNoCase
// unchecked.
CUnicodeString At(const CRecordRow& row, int index) {
    return index >= 0 ? row.GetAt(index) : CUnicodeString();
}

// Unlike At, this takes no negative index; Changes passes positions that PlanColumns took from the
// column list itself. Each value has its own scratch string because both views are in use at once.
bool SameAt(const CRecordRow& a, const CRecordRow& b, int index) {
    CUnicodeString scratchA, scratchB;
    return a.View(index, scratchA) == b.View(index, scratchB);
}

// Upper or lower case makes no difference; a value other than "Ja", the empty one included, counts
// as no.
bool IsYes(const CUnicodeString& value) {
    return value.StringCompareNoCaseA(kYes) == 0;
}

// Makes an emptied or newly filled field visible in ChangesText, where nothing would otherwise
// stand beside the arrow.
CUnicodeString Shown(const CUnicodeString& value) {
    return value.IsEmpty() ? CUnicodeString(kEmptyValue) : value;
}

// The children as the overview shows them: their count and names, "2 (Anna, Bram)".
CUnicodeString ChildrenText(const std::vector<CUnicodeString>& names) {
    // Without names the text is just "0", with no brackets after it.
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

// Orders by day, then by the parts of the name without regard to case, then by employee number.
// The version ID settles what is left, so two versions of one employee with the same day and name
// stand in the order of their IDs. Equal rows give false, as std::sort requires.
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

// Change leaves the switch and shares the last return, which also gives a value outside the enum a
// text.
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

// The order is relied on elsewhere: RowTexts and MutationCsv give their values in it, and
// MutationCsvCaptions drops the last caption to put three others in its place. A new column has to
// be added in those places too, and before "Wijzigingen".
const CUnicodeStringArray& MutationColumnCaptions() {
    static const CUnicodeStringArray captions{
        col::DatumMutatie,     col::Naam, col::Tussenvoegsel, col::Voorletters,
        col::Personeelsnummer, "Soort",   "Wijzigingen"};
    return captions;
}

// One text per caption of MutationColumnCaptions, in the same order.
std::vector<CUnicodeString> RowTexts(const MutationRow& row) {
    return {row.datumMutatie,     row.naam,
            row.tussenvoegsel,    row.voorletters,
            row.personeelsnummer, CUnicodeString(MutationKindText(row.kind)),
            ChangesText(row)};
}

// Two changes read as "Naam Jansen → Bakker; Tussenvoegsel (leeg) → de". A new employee has no
// changes and gets an empty text.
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

// Plain changes are counted in the total alone: three rows of which one is new and one leaves give
// "3 mutaties, 1 nieuw, 1 uit dienst". No rows give the plural, "0 mutaties".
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

// Checks `from` before `to` and stops at the first that is no date, so the message names that one.
// After false, *first and *last may already have been written and should not be used; *message is
// set only on failure.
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

// A period of one day, with both dates equal, is valid. *message stays as it was when the period
// is good.
bool CheckPeriod(const CCalendarDate& first, const CCalendarDate& last, CUnicodeString* message) {
    if (first.GetDayNumber() > last.GetDayNumber()) {
        *message = CUnicodeString(kReversed);
        return false;
    }
    return true;
}

// For 15 January 2025 the month becomes 0, so it turns into 12 and the year into 2024: 1 to 31
// December 2024. For 31 March 2024 the result ends on 29 February, the last day being taken from
// the month found and not from today.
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

// Forgets the result and error of an earlier read first, so the same object can be read again. A
// period without versions gives true and no rows; a failure gives false, no rows and an error
// text, so the return value is what tells them apart.
bool CMutationOverview::Read(CDbConnection& connection, const CCalendarDate& first,
                             const CCalendarDate& last, const CSettingsFile& settings) {
    m_errorText = CUnicodeString();
    ForgetVersions();
    std::vector<PeriodVersion> period;
    if (!ReadPeriod(connection, first, last, &period) || !ReadPrevious(connection, period) ||
        !ReadChildren(connection)) {
        ForgetVersions(); // a half read keeps no version a window could ask for
        return false;
    }
    BuildRows(period, first, last, settings);
    return true;
}

// The ID map holds positions in m_versions and m_ids, so these must be emptied together. The
// column lists stay; the next successful read replaces them.
void CMutationOverview::ForgetVersions() {
    m_rows.clear();
    m_versions.clear();
    m_ids.clear();
    m_indexOfId.clear();
    m_children.clear();
}

// Returns false in every case, so that a reading step can store its error and leave in one
// statement.
bool CMutationOverview::Failed(const CUnicodeString& errorText) {
    // Without a connection the recordset has no error text of its own.
    m_errorText = errorText.IsEmpty() ? CUnicodeString(dbmsg::NotConnected) : errorText;
    return false;
}

bool CMutationOverview::ReadPeriod(CDbConnection& connection, const CCalendarDate& first,
                                   const CCalendarDate& last, std::vector<PeriodVersion>* period) {
    CDbRecordset versions;
    versions.SetConnection(connection.GetConnection());
    CUnicodeStringArray columns;
    std::vector<CRecordRow> rows;
    if (!versions.Open(PeriodQuery(), {DbValue::Text(KeyOf(first)), DbValue::Text(KeyOf(last))}) ||
        !versions.ReadRecords(&columns, &rows))
        return Failed(versions.GetErrorText());
    // The Werknemer columns: all but the previous version's ID after them.
    m_columns = columns;
    // Only the name is removed: the rows keep the extra value at their end, and VersionValues
    // takes it off when it hands a version out.
    m_columns.RemoveAt(m_columns.GetCount() - 1);
    const int idIndex = m_columns.FindNoCase(col::ID);
    // With 30 table columns the rows hold 31 values, and the count of 30 is the position of the
    // last one.
    const int previousIndex = m_columns.GetCount();
    period->reserve(rows.size());
    for (const CRecordRow& row : rows)
        period->push_back({NumberAt(row, idIndex), NumberAt(row, previousIndex)});
    // This has to come after `period` is filled, because it moves the rows away.
    KeepVersions(std::move(rows));
    return true;
}

// Rows must have the period's shape: the values of m_columns and one more. The first row with an
// ID is kept and a later one with the same ID is passed over, so that m_ids and m_versions hold
// one entry per ID at the same position.
void CMutationOverview::KeepVersions(std::vector<CRecordRow>&& rows) {
    const int idIndex = m_columns.FindNoCase(col::ID);
    for (CRecordRow& row : rows) {
        const long long id = NumberAt(row, idIndex);
        if (!m_indexOfId.emplace(id, static_cast<int>(m_versions.size())).second)
            continue;
        m_ids.push_back(id);
        m_versions.push_back(std::move(row));
    }
}

bool CMutationOverview::ReadPrevious(CDbConnection& connection,
                                     const std::vector<PeriodVersion>& period) {
    // Only the versions before that are not of the period themselves.
    std::vector<long long> ids;
    // If the period holds versions 14 and 20 of one employee, with 10 and 14 before them, only 10
    // has to be fetched; 14 is already kept.
    for (const PeriodVersion& version : period) {
        if (version.previousId != 0 && m_indexOfId.count(version.previousId) == 0)
            ids.push_back(version.previousId);
    }
    // std::unique drops only equal neighbours, so the IDs are sorted first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    CDbRecordset recordset;
    recordset.SetConnection(connection.GetConnection());
    // Filled but not used further: both queries select the columns of the same table, so m_columns
    // describes these rows as well.
    CUnicodeStringArray columns;
    std::vector<CRecordRow> rows;
    // The same shape as the period's rows: a NULL where their previous version's ID stands.
    if (!recordset.Open(RowsByKeyQuery(kWerknemerTable, col::ID, ", NULL"),
                        {DbValue::Text(JsonArray(ids))}) ||
        !recordset.ReadRecords(&columns, &rows))
        return Failed(recordset.GetErrorText());
    KeepVersions(std::move(rows));
    return true;
}

// In this table the IdAangever column is matched with version IDs, not with employee numbers as in
// the Werknemer query: each version has child rows of its own. Children of the earlier versions
// are read too, since Changes compares both sides.
bool CMutationOverview::ReadChildren(CDbConnection& connection) {
    CDbRecordset recordset;
    recordset.SetConnection(connection.GetConnection());
    std::vector<CRecordRow> rows;
    if (!recordset.Open(RowsByKeyQuery(kKinderenTable, col::IdAangever, ""),
                        {DbValue::Text(JsonArray(m_ids))}) ||
        !recordset.ReadRecords(&m_childColumns, &rows))
        return Failed(recordset.GetErrorText());
    const int versionIndex = m_childColumns.FindNoCase(col::IdAangever);
    // Needed for the sort below: the query promises no order, and Changes compares the names place
    // by place, so a different order alone would show as a change.
    const int idIndex = m_childColumns.FindNoCase(col::ID);
    for (CRecordRow& row : rows)
        m_children[NumberAt(row, versionIndex)].push_back(std::move(row));
    // Each version's children in the order they were stored, as the editor lists them.
    for (auto& [version, children] : m_children)
        std::stable_sort(children.begin(), children.end(),
                         [idIndex](const CRecordRow& a, const CRecordRow& b) {
                             return NumberAt(a, idIndex) < NumberAt(b, idIndex);
                         });
    return true;
}

void CMutationOverview::BuildRows(const std::vector<PeriodVersion>& period,
                                  const CCalendarDate& first, const CCalendarDate& last,
                                  const CSettingsFile& settings) {
    PlanColumns(settings);
    for (const PeriodVersion& version : period) {
        const auto found = m_indexOfId.find(version.id);
        if (found == m_indexOfId.end())
            continue; // deleted between the two reads
        CCalendarDate date;
        const CUnicodeString dateText =
            At(m_versions[static_cast<std::size_t>(found->second)], m_plan.date);
        // The query compares texts; only a real date of the period counts.
        if (!date.Parse(dateText.GetStringA()))
            continue;
        const int day = date.GetDayNumber();
        if (day < first.GetDayNumber() || day > last.GetDayNumber())
            continue;
        // An ID the map does not hold gives -1, which RowOf takes as a new employee; the 0 of a
        // version with none before it arrives this way.
        const auto previous = m_indexOfId.find(version.previousId);
        m_rows.push_back(
            RowOf(found->second, previous == m_indexOfId.end() ? -1 : previous->second, day));
    }
    std::sort(m_rows.begin(), m_rows.end(), SortsBefore);
}

// Needs the column lists of both ReadPeriod and ReadChildren. A column that is not found keeps a
// negative position, which At turns into an empty text.
void CMutationOverview::PlanColumns(const CSettingsFile& settings) {
    // Found once per read: a row looks its columns up by position only.
    m_plan = ColumnPlan();
    m_plan.number = m_columns.FindNoCase(col::IdAangever);
    m_plan.date = m_columns.FindNoCase(col::DatumMutatie);
    m_plan.naam = m_columns.FindNoCase(col::Naam);
    m_plan.tussenvoegsel = m_columns.FindNoCase(col::Tussenvoegsel);
    m_plan.voorletters = m_columns.FindNoCase(col::Voorletters);
    m_plan.personeelsnummer = m_columns.FindNoCase(col::Personeelsnummer);
    m_plan.uitDienst = m_columns.FindNoCase(col::UitDienst);
    m_plan.childName = m_childColumns.FindNoCase(col::NaamKind);
    for (int c = 0; c < m_columns.GetCount(); ++c) {
        const CUnicodeString& name = *m_columns.ElementAt(c);
        // The date of the change is the row's own column.
        if (SkippedInDifferences(name, settings) || c == m_plan.date)
            continue;
        // A column without a definition is still compared, under its database name. The name is
        // kept beside the caption because ComparedValueText asks for it.
        const ColumnDef* column = FindWerknemerColumn(name.GetStringA());
        m_plan.compared.push_back(
            {c, name, column ? CUnicodeString(ColumnCaption(*column)) : name});
    }
}

// `index` and `previous` are positions in m_versions, not IDs; a negative `previous` means there
// is no earlier version.
MutationRow CMutationOverview::RowOf(int index, int previous, int dayNumber) const {
    const CRecordRow& values = m_versions[static_cast<std::size_t>(index)];
    MutationRow row;
    row.versionId = m_ids[static_cast<std::size_t>(index)];
    row.employeeNumber = NumberAt(values, m_plan.number);
    row.dayNumber = dayNumber;
    row.datumMutatie = At(values, m_plan.date);
    row.naam = At(values, m_plan.naam);
    row.tussenvoegsel = At(values, m_plan.tussenvoegsel);
    row.voorletters = At(values, m_plan.voorletters);
    row.personeelsnummer = At(values, m_plan.personeelsnummer);
    // Comes before the test for leaving, so a first version that already says "Ja" counts as new.
    // Its list of changes stays empty, for which MutationCsv writes one line with empty fields.
    if (previous < 0) {
        row.kind = MutationKind::New;
        return row;
    }
    const CRecordRow& before = m_versions[static_cast<std::size_t>(previous)];
    row.previousId = m_ids[static_cast<std::size_t>(previous)];
    // Only the step to "Ja" counts as leaving. A further version of someone who had already left
    // is a plain change, and so is one that takes the "Ja" back.
    row.kind = IsYes(At(values, m_plan.uitDienst)) && !IsYes(At(before, m_plan.uitDienst))
                   ? MutationKind::Leaving
                   : MutationKind::Change;
    row.changes = Changes(index, previous);
    return row;
}

// A version without children has no entry in the map and gives an empty list. The names follow the
// order of the child IDs, set by ReadChildren.
std::vector<CUnicodeString> CMutationOverview::ChildNames(long long versionId) const {
    std::vector<CUnicodeString> names;
    const auto found = m_children.find(versionId);
    if (found != m_children.end()) {
        for (const CRecordRow& child : found->second)
            names.push_back(At(child, m_plan.childName));
    }
    return names;
}

// Changes come in the order of the table's columns, with the children last.
std::vector<FieldChange> CMutationOverview::Changes(int index, int previous) const {
    const CRecordRow& after = m_versions[static_cast<std::size_t>(index)];
    const CRecordRow& before = m_versions[static_cast<std::size_t>(previous)];
    std::vector<FieldChange> changes;
    for (const ComparedColumn& column : m_plan.compared) {
        // Exact: a change of case is a change of the value. Texts only for what changed.
        if (SameAt(before, after, column.index))
            continue;
        changes.push_back({column.caption, ComparedValueText(column.name, At(before, column.index)),
                           ComparedValueText(column.name, At(after, column.index))});
    }
    const std::vector<CUnicodeString> namesBefore =
        ChildNames(m_ids[static_cast<std::size_t>(previous)]);
    const std::vector<CUnicodeString> namesAfter =
        ChildNames(m_ids[static_cast<std::size_t>(index)]);
    // Names and their order are what is compared: Anna, Bram against Bram, Anna is a change, while
    // a different value in another child column gives no entry.
    if (namesBefore != namesAfter)
        changes.push_back(
            {CUnicodeString(kChildrenField), ChildrenText(namesBefore), ChildrenText(namesAfter)});
    return changes;
}

// Also answers for the earlier versions that ReadPrevious added, not just those of the period. An
// unknown ID gives false and leaves *values as it was.
bool CMutationOverview::VersionValues(long long versionId, CUnicodeStringArray* values) const {
    const auto found = m_indexOfId.find(versionId);
    if (found == m_indexOfId.end())
        return false;
    *values = m_versions[static_cast<std::size_t>(found->second)].ToArray();
    // Without this the row would have one value more than m_columns has names, and VersionTable
    // would add it to a table of fewer columns.
    values->RemoveAt(values->GetCount() - 1); // the previous version's ID
    return true;
}

bool CMutationOverview::VersionTable(long long versionId, CRecordTable* table) const {
    CUnicodeStringArray values;
    // Looked up before the table is cleared, so an unknown ID leaves the caller's table untouched.
    if (!VersionValues(versionId, &values))
        return false;
    table->Clear();
    table->SetColumns(&m_columns);
    table->AddRow(std::move(values));
    return true;
}

// An unknown version gives false and leaves the table alone; a known version without children
// gives true and a table with columns but no rows.
bool CMutationOverview::Children(long long versionId, CRecordTable* children) const {
    if (m_indexOfId.find(versionId) == m_indexOfId.end())
        return false;
    children->Clear();
    CUnicodeStringArray columns = m_childColumns;
    children->SetColumns(&columns);
    const auto found = m_children.find(versionId);
    if (found != m_children.end()) {
        for (const CRecordRow& child : found->second)
            children->AddRow(child.ToArray());
    }
    // The two key columns are left out of what is shown, but their values stay in the table's
    // rows.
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
