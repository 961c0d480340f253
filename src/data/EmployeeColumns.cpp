/*
 * Holds the layout of the two employee tables as compile-time arrays of ColumnDef, built by small
 * constexpr makers that fix the kind, size, sort order and starting value for a group of columns.
 * The arrays are handed out as spans over static data, so pointers to their entries stay valid for
 * the whole run. Name lookups go through FindColumn. RemoveUnlistedColumns joins that lookup with
 * the listed and insurance flags and the settings file to cut a list of names down to what the
 * employee list shows.
 */
#include "EmployeeColumns.h"

#include "support/SettingsFile.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <array>
#include <string_view>

namespace velmora {
namespace {

using K = ColumnKind;
using S = SortKind;
using N = NewValue;

// The choice lists end in a null pointer because ColumnDef carries a bare pointer without a
// length; a reader of a list without it would run past its end.
constexpr const char* kContract[] = {"Vast", "Contract", "Oproepkracht", nullptr};
constexpr const char* kBurgelijkeStaat[] = {"Ongehuwd", "Samenwonend", "Gehuwd",
                                            "Geregistreerd partner", nullptr};
constexpr const char* kSoortWerknemer[] = {
    "Standaard", "DGA", "Buitenlander", "Thuiswerker", "Artiest", "Herintreder", "WAO'er", nullptr};
constexpr const char* kFrequentie[] = {"Maand", "Vier weken", "Week", "Dag", "Uur", nullptr};
constexpr const char* kJaNee[] = {"Ja", "Nee", nullptr};
constexpr const char* kStandaardAfwijkend[] = {"Standaard", "Afwijkend namelijk", nullptr};

// Sizes where no edit limit exists: gender 1, choices 50 (the longest item has 21), the
// Sofi-nummer its 9 digits, amounts 20 as the other amount fields, counts 10.
constexpr int kChoice = 50;

constexpr ColumnDef Text(const char* name, int limit, int pos) {
    return {name,  K::Text, limit,   N::Empty, nullptr, S::Text,
            false, nullptr, nullptr, nullptr,  pos};
}
constexpr ColumnDef Date(const char* name, int pos) {
    return {name, K::Date, 10, N::Empty, nullptr, S::Date, false, nullptr, nullptr, nullptr, pos};
}
constexpr ColumnDef Number(const char* name, int limit, S sort, int pos) {
    return {name, K::Number, limit, N::Empty, nullptr, sort, false, nullptr, nullptr, nullptr, pos};
}
constexpr ColumnDef Amount(const char* name, S sort, int pos) {
    return {name, K::Amount, 20, N::Empty, nullptr, sort, false, nullptr, nullptr, nullptr, pos};
}
// A null `initial` gives NewValue::Empty, so the cell of a new row stays blank. That differs from
// starting with "Nee": Historie does the latter, Uit dienst the former.
constexpr ColumnDef YesNo(const char* name, const char* initial, int pos) {
    return {name,    K::YesNo, 0,  initial ? N::Fixed : N::Empty, initial, S::Text, false, nullptr,
            nullptr, nullptr,  pos};
}
// The insurance flag alone makes the column a candidate for the employee list, so these entries
// need no Listed around them.
constexpr ColumnDef Insurance(const char* name, const char* caption, int pos) {
    return {name, K::YesNo, 0, N::Fixed, "Ja", S::Text, true, caption, nullptr, nullptr, pos};
}
// `initial` is written into a new row, `shownAs` is not: Contract starts with the text "Vast",
// while Auto starts empty and has "Nee" as the item shown for that empty cell.
constexpr ColumnDef Choice(const char* name, const char* const* items, const char* initial,
                           const char* shownAs, int pos) {
    return {name,    K::Choice, kChoice, initial ? N::Fixed : N::Empty,
            initial, S::Text,   false,   nullptr,
            items,   shownAs,   pos};
}
constexpr ColumnDef Gender(const char* name, int pos) {
    return {name, K::Gender, 1, N::Empty, nullptr, S::Text, false, nullptr, nullptr, nullptr, pos};
}

// The employee list shows who someone is and where they stand; the rest is in the editor.
constexpr ColumnDef Listed(ColumnDef column) {
    // Changes a copy passed by value, so it can wrap the makers above inside a constant table.
    // Parttime Percentage is written out in full and sets the same flag with its trailing true.
    column.listed = true;
    return column;
}

// ID_Aangever is the employee number, shared by the versions of one employee, while ID tells the
// versions apart. Inserting a column means raising the array size and renumbering the positions
// after it.
constexpr std::array<ColumnDef, 85> kWerknemer = {{
    {"ID", K::Number, 0, N::Empty, nullptr, S::Text, false, nullptr, nullptr, nullptr, 1},
    {"ID_Aangever", K::Number, 0, N::EmployeeNumber, nullptr, S::Text, false, nullptr, nullptr,
     nullptr, 2},
    Listed(Text("Naam", 100, 3)),
    Listed(Text("Tussenvoegsel", 100, 4)),
    Listed(Text("Voorletters", 100, 5)),
    Listed(Text("Voornaam", 100, 6)),
    Text("Adres", 100, 7),
    Text("Postcode", 10, 8),
    Text("Woonplaats", 100, 9),
    Text("Telefoon", 30, 10),
    Gender("Geslacht", 11),
    Listed(Date("Geboortedatum", 12)),
    Amount("Salaris", S::Number, 13),
    Listed(Text("Functie", 100, 14)),
    Listed(Date("Datum in dienst", 15)),
    Choice("Contract", kContract, "Vast", nullptr, 16),
    {"Parttime Percentage", K::Number, 10, N::Fixed, "100", S::Number, false, nullptr, nullptr,
     nullptr, 17, true},
    Listed(Choice("Burgelijke staat", kBurgelijkeStaat, nullptr, nullptr, 18)),
    Date("Samenwonend sinds", 19),
    Text("Naam Partner", 100, 20),
    Text("Tussenvoegsel Partner", 100, 21),
    Text("Voorletters Partner", 100, 22),
    Text("Voornaam Partner", 100, 23),
    Date("Geboortedatum partner", 24),
    Gender("Geslacht partner", 25),
    Number("Aantal kinderen", 10, S::Number, 26),
    Text("Sofi-nummer", 9, 27),
    {"Nationaliteit", K::Text, 100, N::Fixed, "Nederlandse", S::Text, false, nullptr, nullptr,
     nullptr, 28},
    Text("Afdeling", 30, 29),
    Number("Personeelsnummer", 20, S::Number, 30),
    Text("Opmerkingen", 0, 31),
    YesNo("Historie", "Nee", 32),
    Listed(Date("Datum mutatie", 33)),
    YesNo("Uit dienst", nullptr, 34),
    Listed(Date("Datum uit dienst", 35)),
    Insurance("Pensioen", nullptr, 36),
    Insurance("ANW-Hiaat", nullptr, 37),
    Insurance("WAO-Gat", "WGA-Gat", 38),
    Insurance("WAO-Excedent", "WGA-Excedent", 39),
    Insurance("Spaarloon", nullptr, 40),
    Insurance("Premiespaarregeling", nullptr, 41),
    Insurance("Levensloop", nullptr, 42),
    Insurance("Ziektekosten", nullptr, 43),
    Insurance("Ongevallen", nullptr, 44),
    Text("Banknummer", 20, 45),
    Choice("Soort werknemer", kSoortWerknemer, nullptr, "Standaard", 46),
    YesNo("ZW", "Ja", 47),
    YesNo("WW", "Ja", 48),
    YesNo("WAO", "Ja", 49),
    YesNo("ZFW", "Ja", 50),
    Choice("Salaris frequentie", kFrequentie, nullptr, "Maand", 51),
    Choice("Reiskosten JN", kJaNee, nullptr, "Nee", 52),
    Choice("Reiskosten soort", kStandaardAfwijkend, nullptr, "Standaard", 53),
    Amount("Reiskosten bedrag", S::Text, 54),
    Amount("Vergoeding 1", S::Number, 55),
    Text("Vergoeding 1 Opm", 50, 56),
    Amount("Vergoeding 2", S::Number, 57),
    Text("Vergoeding 2 Opm", 50, 58),
    Amount("Vergoeding 3", S::Number, 59),
    Text("Vergoeding 3 Opm", 50, 60),
    Amount("Vergoeding 4", S::Number, 61),
    Text("Vergoeding 4 Opm", 50, 62),
    Amount("Inhoudingen 1", S::Number, 63),
    Text("Inhoudingen 1 Opm", 50, 64),
    Amount("Inhoudingen 2", S::Number, 65),
    Text("Inhoudingen 2 Opm", 50, 66),
    Amount("Inhoudingen 3", S::Number, 67),
    Text("Inhoudingen 3 Opm", 50, 68),
    Amount("Inhoudingen 4", S::Number, 69),
    Text("Inhoudingen 4 Opm", 50, 70),
    Listed(Choice("Auto", kJaNee, nullptr, "Nee", 71)),
    Choice("Auto soort", kStandaardAfwijkend, nullptr, "Standaard", 72),
    Amount("Auto bedrag", S::Number, 73),
    YesNo("Werknemer familie", nullptr, 74),
    YesNo("Werknemer exeigenaar", nullptr, 75),
    YesNo("Werknemer dga", nullptr, 76),
    YesNo("Werknemer oproepkracht", nullptr, 77),
    YesNo("Heffingskorting 2 werkgevers", nullptr, 78),
    YesNo("Heffingskorting deel uitkering", nullptr, 79),
    {"Dagen per week", K::Number, 10, N::Setting, "5", S::Number, false, nullptr, nullptr, nullptr,
     80},
    {"Uren per week", K::Number, 10, N::Setting, "40", S::Number, false, nullptr, nullptr, nullptr,
     81},
    Number("In-Uit dienst periode dagen", 10, S::Number, 82),
    Number("In-Uit dienst periode uren", 10, S::Number, 83),
    Listed(YesNo("Nieuwe medewerker", nullptr, 84)),
    Text("Opmerkingen loonadm", 0, 85),
}};

// ID_Aangever here holds the ID of a Werknemer row, thus of one version, and not the employee
// number that the same name holds in kWerknemer.
constexpr std::array<ColumnDef, 5> kKinderen = {{
    {"ID", K::Number, 0, N::Empty, nullptr, S::Text, false, nullptr, nullptr, nullptr, 1},
    {"ID_Aangever", K::Number, 0, N::Empty, nullptr, S::Text, false, nullptr, nullptr, nullptr, 2},
    Text("Naam kind", 100, 3),
    Date("Geboortedatum", 4),
    Gender("Geslacht", 5),
}};

// Element i must have position i + 1: ID at index 0 has 1, Opmerkingen loonadm at index 84 has 85.
// An array declared larger than its list of entries fails too, because the leftover elements are
// zero-filled and have position 0.
constexpr bool PositionsInOrder() {
    for (std::size_t i = 0; i < kWerknemer.size(); ++i) {
        if (kWerknemer[i].position != static_cast<int>(i + 1))
            return false;
    }
    for (std::size_t i = 0; i < kKinderen.size(); ++i) {
        if (kKinderen[i].position != static_cast<int>(i + 1))
            return false;
    }
    return true;
}
static_assert(PositionsInOrder(), "column positions must follow the table order");

} // namespace

// Linear scan that gives the first match. The pointer refers into the caller's array and is valid
// as long as that is; a null name gives null.
const ColumnDef* FindColumn(std::span<const ColumnDef> columns, const char* name) {
    if (!name)
        return nullptr;
    for (const ColumnDef& column : columns) {
        if (CompareNoCaseAZ(std::string_view(column.name), std::string_view(name)) == 0)
            return &column;
    }
    return nullptr;
}

std::span<const ColumnDef> WerknemerColumns() {
    return kWerknemer;
}
std::span<const ColumnDef> KinderenColumns() {
    return kKinderen;
}

const ColumnDef* FindWerknemerColumn(const char* name) {
    return FindColumn(kWerknemer, name);
}
const ColumnDef* FindKinderenColumn(const char* name) {
    return FindColumn(kKinderen, name);
}

const char* ColumnCaption(const ColumnDef& column) {
    return column.caption ? column.caption : column.name;
}

// Judges the column alone: an insurance column gives true even while it is switched off, and
// RemoveUnlistedColumns adds the test against the settings.
bool ShownInEmployeeList(const ColumnDef& column) {
    return column.insurance || column.listed;
}

void RemoveUnlistedColumns(CUnicodeStringArray* names, const CSettingsFile& settings,
                           const char* alsoShown) {
    if (!names)
        return;
    // Runs from the last name to the first, so that RemoveAt shifts only names already judged and
    // none is skipped.
    for (int i = names->GetCount() - 1; i >= 0; --i) {
        const CUnicodeString& name = *names->ElementAt(i);
        const ColumnDef* column = FindWerknemerColumn(name.GetStringA());
        if (!column)
            continue; // not a column of ours: shown as it comes
        // `alsoShown` replaces the listed test but not the insurance test. Postcode, which is not
        // listed, stays when it is named there; Pensioen goes while it is switched off, even when
        // it is named there.
        const bool extra = alsoShown && name.StringCompareNoCaseA(alsoShown) == 0;
        const bool shown = (ShownInEmployeeList(*column) || extra) &&
                           (!column->insurance || InsuranceInUse(settings, column->name));
        if (!shown)
            names->RemoveAt(i);
    }
}

} // namespace velmora
