// The mutation overview of a period: one row per stored version whose "Datum mutatie" lies in
// the period, with what kind of change it is and the fields it changed against the version
// stored before it of the same employee (a deleted version is passed over, so the one before
// it takes its place). Read on the program's connection in one pass over the versions and
// lookups by key, the values kept where the recordset holds them: texts are made only for the
// fields that changed and for what a row shows; shows no window.
#pragma once

#include "data/CalendarDate.h"
#include "data/DbConnection.h"
#include "data/DbValue.h"
#include "data/RecordRow.h"
#include "data/RecordTable.h"
#include "support/SettingsFile.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <map>
#include <string>
#include <vector>

namespace velmora {

// "Nieuw" for an employee's first version, "Uit dienst" when this version sets "Uit dienst"
// where the one before did not, "Mutatie" otherwise.
enum class MutationKind { New, Change, Leaving };
const char* MutationKindText(MutationKind kind);

// One changed field: its caption and both values as a comparison shows them.
struct FieldChange {
    CUnicodeString field;
    CUnicodeString before;
    CUnicodeString after;
};

struct MutationRow {
    long long versionId = 0;
    long long previousId = 0; // 0: the employee's first version
    long long employeeNumber = 0;
    int dayNumber = 0; // of "Datum mutatie"
    CUnicodeString datumMutatie, naam, tussenvoegsel, voorletters, personeelsnummer;
    MutationKind kind = MutationKind::Change;
    std::vector<FieldChange> changes; // empty for a new employee
};

// The captions of the overview's columns, in order; RowTexts gives a row's texts in it (not
// as a string array, which keeps its texts to the ANSI code page: the arrow is not in it).
const CUnicodeStringArray& MutationColumnCaptions();
std::vector<CUnicodeString> RowTexts(const MutationRow& row);
// "Salaris 3000,00 → 3250,00; Functie Kok → Chef", an empty value as "(leeg)".
CUnicodeString ChangesText(const MutationRow& row);
// "12 mutaties, 3 nieuw, 1 uit dienst".
CUnicodeString CountText(const std::vector<MutationRow>& rows);

// False, with the message the user is shown, when `first` lies after `last`.
bool CheckPeriod(const CCalendarDate& first, const CCalendarDate& last, CUnicodeString* message);
// A period "DD-MM-YYYY" to "DD-MM-YYYY", both days included. False, with the Dutch message
// the user is shown, for a date that is no date or a start after the end.
bool ParsePeriod(const std::string& from, const std::string& to, CCalendarDate* first,
                 CCalendarDate* last, CUnicodeString* message);
// The month before the one of `today`: its first and last day.
void PreviousMonth(const CCalendarDate& today, CCalendarDate* first, CCalendarDate* last);

class CMutationOverview {
public:
    // Reads the rows of `first` to `last` (both included), sorted by date, then Naam,
    // Tussenvoegsel and Voorletters. False with the database's error text when it cannot.
    bool Read(CDbConnection& connection, const CCalendarDate& first, const CCalendarDate& last,
              const CSettingsFile& settings);

    const std::vector<MutationRow>& Rows() const { return m_rows; }
    const CUnicodeString& GetErrorText() const { return m_errorText; }

    // The versions read (those of the rows and the ones before them), for the windows that
    // show one: the Werknemer columns, and a version's values and children. False for a
    // version that was not read.
    const CUnicodeStringArray& VersionColumns() const { return m_columns; }
    bool VersionValues(long long versionId, CUnicodeStringArray* values) const;
    bool VersionTable(long long versionId, CRecordTable* table) const;
    bool Children(long long versionId, CRecordTable* children) const;

private:
    struct PeriodVersion {
        long long id = 0;
        long long previousId = 0; // 0: none
    };

    bool Failed(const CUnicodeString& errorText);
    void ForgetVersions();
    bool ReadPeriod(CDbConnection& connection, const CCalendarDate& first,
                    const CCalendarDate& last, std::vector<PeriodVersion>* period);
    bool ReadPrevious(CDbConnection& connection, const std::vector<PeriodVersion>& period);
    bool ReadChildren(CDbConnection& connection);
    void KeepVersions(std::vector<CRecordRow>&& rows);
    void BuildRows(const std::vector<PeriodVersion>& period, const CCalendarDate& first,
                   const CCalendarDate& last, const CSettingsFile& settings);
    void PlanColumns(const CSettingsFile& settings);
    MutationRow RowOf(int index, int previous, int dayNumber) const;
    std::vector<FieldChange> Changes(int index, int previous) const;
    std::vector<CUnicodeString> ChildNames(long long versionId) const;

    // A column the comparison takes part in: its place, its name and the caption it is shown by.
    struct ComparedColumn {
        int index;
        CUnicodeString name;
        CUnicodeString caption;
    };
    // Where the columns of the versions read stand.
    struct ColumnPlan {
        int number = -1, date = -1, naam = -1, tussenvoegsel = -1, voorletters = -1,
            personeelsnummer = -1, uitDienst = -1, childName = -1;
        std::vector<ComparedColumn> compared;
    };

    CUnicodeString m_errorText;
    CUnicodeStringArray m_columns;
    // The period's versions and the ones before them, each with one value more after the
    // Werknemer columns: the ID of the version before it (NULL for those read as previous).
    std::vector<CRecordRow> m_versions;
    std::vector<long long> m_ids; // ID of each of m_versions
    std::map<long long, int> m_indexOfId;
    CUnicodeStringArray m_childColumns;
    std::map<long long, std::vector<CRecordRow>> m_children; // by version ID, in the order of ID
    ColumnPlan m_plan;
    std::vector<MutationRow> m_rows;
};

} // namespace velmora
