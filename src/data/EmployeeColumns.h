// The columns of the tables Werknemer (one row per version of an employee) and Kinderen (one
// row per child of a version). This table is the only list of columns in the program: the
// schema, the lists, the editor pages, the transfer file and the export all read it.
#pragma once

#include <span>

namespace velmora {

class CSettingsFile;
class CUnicodeStringArray;

enum class ColumnKind { Text, YesNo, Date, Number, Amount, Choice, Gender };

// The codes are the list view's column kinds: "0" text, "1" date, "2" number.
enum class SortKind { Text = 0, Date = 1, Number = 2 };

enum class NewValue {
    Empty,          // starts empty
    Fixed,          // starts with `newValue`
    Setting,        // section "Defaults", key = column name; `newValue` when that is empty
    EmployeeNumber, // NextEmployeeNumber()
};

struct ColumnDef {
    const char* name; // exact column name, also the transfer-file key
    ColumnKind kind;
    int limit; // characters; 0 = unlimited (stored as MEMO)
    NewValue newKind;
    const char* newValue; // for Fixed and Setting
    SortKind sort;
    bool insurance;             // switched by section "Verzekeringen" of the settings file
    const char* caption;        // list header when it differs from the name, else null
    const char* const* choices; // choice columns: the items, null-terminated; else null
    const char* shownAs;        // choice shown (and saved) while nothing is selected, else null
    int position;               // 1-based, the order of the schema and of the transfer file
    bool listed = false;        // shown in the employee list (insurance columns: when in use)
};

std::span<const ColumnDef> WerknemerColumns();
std::span<const ColumnDef> KinderenColumns();

// Lookup by name without regard to case (A-Z); null when the table has no such column.
const ColumnDef* FindColumn(std::span<const ColumnDef> columns, const char* name);
const ColumnDef* FindWerknemerColumn(const char* name);
const ColumnDef* FindKinderenColumn(const char* name);

// The header a list window shows for a column ("WAO-Gat" is headed "WGA-Gat").
const char* ColumnCaption(const ColumnDef& column);

// Whether the main window's employee list shows a Werknemer column. Insurance columns are
// shown only while switched on in the settings file as well (InsuranceInUse).
bool ShownInEmployeeList(const ColumnDef& column);

// Removes from `names` every Werknemer column the employee list does not show, and each
// insurance column not switched on in `settings`; `alsoShown` (when given) stays as well.
// Names that are no Werknemer column stay as they come.
void RemoveUnlistedColumns(CUnicodeStringArray* names, const CSettingsFile& settings,
                           const char* alsoShown = nullptr);

// Column names used by code that addresses a column on its own.
namespace col {
inline constexpr char ID[] = "ID";
inline constexpr char IdAangever[] = "ID_Aangever";
inline constexpr char Naam[] = "Naam";
inline constexpr char Tussenvoegsel[] = "Tussenvoegsel";
inline constexpr char Voorletters[] = "Voorletters";
inline constexpr char Voornaam[] = "Voornaam";
inline constexpr char Personeelsnummer[] = "Personeelsnummer";
inline constexpr char DatumInDienst[] = "Datum in dienst";
inline constexpr char Postcode[] = "Postcode";
inline constexpr char Banknummer[] = "Banknummer";
inline constexpr char SofiNummer[] = "Sofi-nummer";
inline constexpr char Historie[] = "Historie";
inline constexpr char DatumMutatie[] = "Datum mutatie";
inline constexpr char AantalKinderen[] = "Aantal kinderen";
inline constexpr char UitDienst[] = "Uit dienst";
inline constexpr char DatumUitDienst[] = "Datum uit dienst";
inline constexpr char Opmerkingen[] = "Opmerkingen";
inline constexpr char OpmerkingenLoonadm[] = "Opmerkingen loonadm";
inline constexpr char PeriodeDagen[] = "In-Uit dienst periode dagen";
inline constexpr char PeriodeUren[] = "In-Uit dienst periode uren";
inline constexpr char NieuweMedewerker[] = "Nieuwe medewerker";
inline constexpr char NaamKind[] = "Naam kind";
inline constexpr char Geboortedatum[] = "Geboortedatum";
inline constexpr char Geslacht[] = "Geslacht";
} // namespace col

inline constexpr char kWerknemerTable[] = "Werknemer";
inline constexpr char kKinderenTable[] = "Kinderen";

} // namespace velmora
