// velmora-db create|demo|check|changes PROGRAM ...: makes the empty database and key file of a
// program, fills it with synthetic employees through the employee store, checks it, or prints
// the changes of a period as the mutation overview shows them.
// PROGRAM is a program file path; the database, key and settings file names follow from it.
#include "data/DatabaseMaintenance.h"
#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "overview/MutationCsv.h"
#include "overview/MutationOverview.h"
#include "posix/CoreDumps.h"
#include "support/AnsiCodePage.h"
#include "support/ProgramFiles.h"
#include "support/ResourceString.h"
#include "support/SettingsFile.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace velmora;

namespace {

// Runs one command on the database of a program. main checks the path, FilesOf derives the file
// names from it, and the command works with those. Create makes the files; the other commands get
// the password through LoadPassword, which looks at the access rights of the key file before
// reading it, and wipe it after use. Demo draws values from a Random for each employee and stores
// them through CEmployeeStore in one transaction; Changes prints what CMutationOverview reads.
// Errors go to standard error with exit code 1, so standard output carries only results.
constexpr char kUsage[] =
    "usage: velmora-db create PROGRAM\n"
    "       velmora-db demo PROGRAM N\n"
    "       velmora-db check PROGRAM\n"
    "       velmora-db changes PROGRAM --from DD-MM-YYYY --to DD-MM-YYYY [--csv]\n"
    "Creates the empty database and key file of the Velmora program at PROGRAM, adds N\n"
    "synthetic employees to it, checks it, or prints every change whose effective date lies\n"
    "in the period (both days included), one line per version, or as CSV with --csv. The\n"
    "files are named after the program and lie where the program keeps them (see\n"
    "velmora-db(1)).\n";

// Returns the exit code, so that a caller can report and leave with one `return Fail(...)`.
int Fail(const std::string& message) {
    std::fprintf(stderr, "velmora-db: %s\n", message.c_str());
    return 1;
}

std::string NoDataFolder(const char* program) {
    return std::string("no folder can be made for the files of ") + program +
           " (the user's data folder needs HOME or XDG_DATA_HOME)";
}

// Both names are UTF-8 and are set together by FilesOf, or not at all.
struct ProgramFiles {
    std::string database, key;
};

bool FilesOf(const char* program, ProgramFiles* files) {
    if (!program || !*program)
        return false;
    // Sets the program path for the whole process. ProgramFileName depends on it here, and so does
    // UseProgramFile in Demo and Changes, so it must come before them.
    SetProgramPath(program);
    // Where the program itself keeps them: beside it, or in the user's data folder when it
    // is an installed one (made only by the commands that write).
    CUnicodeString database, key;
    if (!ProgramFileName(".dat", &database) || !ProgramFileName(".key", &key))
        return false;
    files->database = database.ToUtf8();
    files->key = key.ToUtf8();
    return true;
}

// ---- create ----

int Create(const ProgramFiles& files) {
    CUnicodeString error;
    if (!CreateProgramDatabase(files.database, files.key, &error))
        return Fail(error.ToUtf8());
    std::printf("created %s and its key file %s\n", files.database.c_str(), files.key.c_str());
    return 0;
}

// ---- opening as the programs do ----

bool LoadPassword(const ProgramFiles& files, CUnicodeString* password, std::string* problem) {
    // Comes before the key is loaded, so that a refused file is never read. A tightened file gives
    // a warning and is still used.
    switch (SecureKeyFile()) {
    case KeyFileAccess::Tightened:
        std::fprintf(stderr,
                     "velmora-db: the key file %s was readable by other users; it is now "
                     "readable by its owner only (mode 0600)\n",
                     files.key.c_str());
        break;
    case KeyFileAccess::Refused:
        *problem = "the key file " + files.key +
                   " is readable by other users and is not yours, so it cannot be made "
                   "private; it is not used (its owner can make it mode 0600)";
        return false;
    case KeyFileAccess::Private:
        break;
    }
    CUnicodeResourceString entry;
    // A failed load and an empty result are different cases: the first means the key could not be
    // read, the second that there is no key file.
    if (!entry.Load(strings::DatabasePassword)) {
        *problem = "the key file " + files.key + " cannot be read";
        return false;
    }
    if (entry.IsEmpty()) {
        *problem = "there is no key file " + files.key;
        return false;
    }
    // The caller now holds the only copy kept here and must wipe it after use.
    password->SetString(entry.View());
    WipeText(&entry);
    return true;
}

// Opens the program's database with its key, as the programs do; `problem` says why not.
bool OpenDatabase(const ProgramFiles& files, CDbConnection* connection, std::string* problem) {
    CUnicodeString password;
    if (!LoadPassword(files, &password, problem))
        return false;
    const bool opened =
        connection->Open(MakeConnectionString(CUnicodeString::FromUtf8(files.database), password));
    // Wiped before the result is looked at, so it goes on failure as well as on success.
    WipeText(&password);
    if (!opened)
        *problem = connection->GetErrorText().ToUtf8();
    return opened;
}

// ---- demo data ----

// A small generator of our own: the same numbers on every system and library version.
class Random {
public:
    explicit Random(std::uint64_t start) : m_state(start) {}
    std::uint64_t Next() {
        // The SplitMix64 step. The state moves on by a fixed odd number and wraps at 64 bits, so
        // it passes through all values before it repeats; the shifts and multiplications mix a
        // copy and leave the state alone.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be above 0, as the remainder of a division by zero is undefined.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    int Between(int low, int high) { // inclusive
        // An empty or one-value range gives `low` without drawing a number. Between(4, 18) is 4 +
        // Below(15), so 4 to 18.
        return high <= low ? low : low + Below(high - low + 1);
    }
    // Chance(0) is never true and Chance(100) always is; both still draw a number.
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) {
        // The length comes from the array type, so a list can grow without a change here, though
        // the same draw may then pick another item.
        return items[Below(static_cast<int>(N))];
    }

private:
    std::uint64_t m_state;
};

const char* const kSurnames[] = {
    "Jansen",   "Bakker", "Visser",    "Smit",     "Meijer",    "Mulder",   "Bos",
    "Vos",      "Peters", "Hendriks",  "Dekker",   "Brouwer",   "Dijkstra", "Koster",
    "Willems",  "Prins",  "Huisman",   "Kok",      "Verhoeven", "Kuipers",  "Post",
    "Schouten", "Jacobs", "Vermeulen", "Hoekstra", "Maas",      "Sanders",  "Wouters",
    "Kramer",   "Koning", "Verbeek",   "Hermans",  "Gerritsen", "Postma",   "Timmermans",
    "Groot",    "Evers",  "Bosman",    "Schipper", "Kuiper"};
// Surnames with their prefix (tussenvoegsel).
const char* const kPrefixedSurnames[][2] = {
    {"de", "Vries"},     {"de", "Jong"},   {"van", "Dijk"},        {"van den", "Berg"},
    {"van der", "Meer"}, {"de", "Boer"},   {"van", "Leeuwen"},     {"van der", "Linden"},
    {"de", "Graaf"},     {"van", "Beek"},  {"ter", "Horst"},       {"van den", "Broek"},
    {"de", "Haan"},      {"van", "Vliet"}, {"van der", "Heijden"}, {"in 't", "Veld"}};
const char* const kMen[] = {"Jan",   "Pieter", "Kees",  "Willem",  "Hendrik", "Johannes",
                            "Dirk",  "Gerrit", "Bram",  "Daan",    "Sem",     "Lucas",
                            "Thijs", "Ruben",  "Joost", "Maarten", "Sander",  "Bas"};
const char* const kWomen[] = {"Anna",    "Maria",  "Johanna", "Cornelia", "Sanne", "Emma",
                              "Julia",   "Sophie", "Lotte",   "Fleur",    "Anouk", "Eva",
                              "Marieke", "Ingrid", "Ellen",   "Femke",    "Noor",  "Lieke"};
// Both ends of the postcode range can occur. The area code has three digits, which SetAddress
// completes with seven more.
struct Town {
    const char* name;
    int postcodeFrom, postcodeTo;
    const char* areaCode;
};
const Town kTowns[] = {{"Amsterdam", 1011, 1109, "020"},  {"Rotterdam", 3011, 3089, "010"},
                       {"Den Haag", 2491, 2597, "070"},   {"Utrecht", 3511, 3585, "030"},
                       {"Eindhoven", 5611, 5658, "040"},  {"Groningen", 9711, 9747, "050"},
                       {"Tilburg", 5011, 5049, "013"},    {"Almere", 1311, 1365, "036"},
                       {"Breda", 4811, 4839, "076"},      {"Nijmegen", 6511, 6546, "024"},
                       {"Zwolle", 8011, 8047, "038"},     {"Leeuwarden", 8911, 8941, "058"},
                       {"Maastricht", 6211, 6229, "043"}, {"Haarlem", 2011, 2037, "023"},
                       {"Enschede", 7511, 7548, "053"},   {"Apeldoorn", 7311, 7339, "055"}};
const char* const kStreets[] = {
    "Dorpsstraat", "Kerkstraat", "Schoolstraat",  "Molenweg",    "Julianalaan", "Beatrixstraat",
    "Stationsweg", "Lindelaan",  "Prinsengracht", "Nieuwstraat", "Eikenlaan",   "Wilhelminastraat",
    "Marktplein",  "Havenkade",  "Parallelweg",   "Rozengracht"};
const char* const kJobs[] = {"Administratief medewerker",
                             "Verkoper",
                             "Magazijnmedewerker",
                             "Chauffeur",
                             "Boekhouder",
                             "Monteur",
                             "Receptioniste",
                             "Projectleider",
                             "Timmerman",
                             "Kok",
                             "Schoonmaker",
                             "Vertegenwoordiger",
                             "Office manager",
                             "Planner"};
const char* const kDepartments[] = {"Administratie", "Verkoop", "Magazijn", "Transport",
                                    "Productie",     "Inkoop",  "Directie", "Service"};
// Capital letters only, as Iban turns just A to Z into numbers.
const char* const kBanks[] = {"ABNA", "RABO", "INGB", "SNSB", "TRIO", "ASNB"};

std::string Date(int day, int month, int year) {
    char text[16];
    // The day, month and year have fixed widths, so the year starts at position 6, where YearOf
    // looks for it.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", day, month, year);
    return text;
}

std::string RandomDate(Random& r, int fromYear, int toYear) {
    // Days stop at 28, so that the date exists in every month, February included.
    return Date(r.Between(1, 28), r.Between(1, 12), r.Between(fromYear, toYear));
}

int YearOf(const std::string& date) {
    // "17-03-1990" gives 1990. The text must have the form made by Date: substr throws on a text
    // shorter than six characters and stoi on one without digits there.
    return std::stoi(date.substr(6, 4));
}

// Nine digits passing the eleven-test: 9*d1 + 8*d2 + ... + 2*d8 - d9 divisible by 11.
std::string SofiNummer(Random& r, std::set<std::string>& used) {
    // Starts again with new digits when the check digit would be 10 or when the number is already
    // in `used`. A number that is returned has been added to the set.
    for (;;) {
        int digits[9];
        int sum = 0;
        digits[0] = r.Between(1, 9);
        for (int i = 1; i < 8; ++i)
            digits[i] = r.Between(0, 9);
        for (int i = 0; i < 8; ++i)
            sum += digits[i] * (9 - i);
        // The weights run from 9 down to 2. Digits 12345678 give 9+16+21+24+25+24+21+16 = 156, and
        // 156 % 11 = 2, so the number is 123456782. A remainder of 10 does not fit in one digit
        // and is thrown away.
        digits[8] = sum % 11;
        if (digits[8] == 10)
            continue;
        std::string text;
        for (int d : digits)
            text.push_back(static_cast<char>('0' + d));
        if (used.insert(text).second)
            return text;
    }
}

// A Dutch IBAN with its check digits (ISO 13616: mod 97 of the rearranged number).
std::string Iban(Random& r) {
    const std::string bank = r.Pick(kBanks);
    std::string account;
    for (int i = 0; i < 10; ++i)
        account.push_back(static_cast<char>('0' + r.Below(10)));
    std::string digits;
    // For the check the country code and two zeros go behind the account, and each letter becomes
    // two digits, A = 10 to Z = 35; "NL" becomes 2321.
    for (char c : bank + account + "NL00") {
        if (c >= 'A' && c <= 'Z')
            digits += std::to_string(c - 'A' + 10);
        else
            digits.push_back(c);
    }
    // The number has 24 digits, too many for a 64-bit integer, so the remainder is carried along
    // digit by digit. It never goes above 96 * 10 + 9 before the division.
    int rest = 0;
    for (char c : digits)
        rest = (rest * 10 + (c - '0')) % 97;
    // The remainder is 0 to 96, so the check number is 2 to 98. A remainder of 91 gives 7, printed
    // as "07".
    const int check = 98 - rest;
    char head[8];
    std::snprintf(head, sizeof head, "NL%02d", check);
    return head + bank + account;
}

std::string Amount(int euros, int cents) {
    char text[32];
    // Uses a decimal comma and no thousands point: Amount(2500, 5) gives "2500,05". Change reads
    // the euros back from this form.
    std::snprintf(text, sizeof text, "%d,%02d", euros, cents);
    return text;
}

// An item of a choice column, from the column table's own list.
const char* Choice(Random& r, const char* column) {
    // The list ends with a null pointer, which the loop counts up to. An unknown column, or one
    // without choices, gives an empty text and draws no number.
    const ColumnDef* def = FindWerknemerColumn(column);
    int count = 0;
    while (def && def->choices && def->choices[count])
        ++count;
    return count ? def->choices[r.Below(count)] : "";
}

// Children are counted again with each version, because every version is stored with its own child
// rows: two children over three versions count as 6.
struct Generated {
    long long versions = 0;
    long long children = 0;
};

void SetValue(CRecordTable& table, const char* column, const std::string& value) {
    table.SetValue(0, column, CUnicodeString(value.c_str()));
}

std::string ValueOf(const CRecordTable& table, const char* column) {
    CUnicodeString value;
    table.GetValue(0, column, &value);
    return value.GetStringA();
}

// Has the columns but no rows yet. AddChild looks up its positions by name in these columns.
CRecordTable ChildrenTable() {
    CRecordTable table;
    CUnicodeStringArray columns;
    for (const ColumnDef& column : KinderenColumns())
        columns.Add(column.name);
    table.SetColumns(&columns);
    return table;
}

void AddChild(Random& r, CRecordTable& children, const std::string& surname, int fromYear) {
    const bool boy = r.Chance(50);
    CUnicodeStringArray row;
    // The row gets its full width first, as SetAt writes to places that must exist; columns not
    // named below are left unset.
    row.SetSize(children.GetColumnCount());
    const std::string name = std::string(boy ? r.Pick(kMen) : r.Pick(kWomen)) + " " + surname;
    row.SetAt(children.GetColumnIndex(col::NaamKind), name.c_str());
    // Born within 14 years from fromYear, but not after 2023: 2002 gives 2002 to 2016.
    row.SetAt(children.GetColumnIndex(col::Geboortedatum),
              RandomDate(r, fromYear, std::min(fromYear + 14, 2023)).c_str());
    row.SetAt(children.GetColumnIndex(col::Geslacht), boy ? "M" : "V");
    children.AddRow(&row);
}

void SetPartner(Random& r, CRecordTable& e, bool employeeIsMan, int birthYear) {
    // Reads the marital status from the row, so that value must be set before this is called. Each
    // partner column is written in either case, so a change to "Ongehuwd" also clears an earlier
    // partner.
    const std::string staat = ValueOf(e, "Burgelijke staat");
    const bool partner = staat != "Ongehuwd" && !staat.empty();
    const bool partnerIsMan = r.Chance(8) ? employeeIsMan : !employeeIsMan;
    SetValue(e, "Naam Partner", partner ? r.Pick(kSurnames) : "");
    SetValue(e, "Tussenvoegsel Partner", "");
    SetValue(e, "Voornaam Partner", partner ? (partnerIsMan ? r.Pick(kMen) : r.Pick(kWomen)) : "");
    // Takes the first letter of the first name set just above, so the order of these two calls
    // matters.
    SetValue(e, "Voorletters Partner",
             partner ? std::string(1, ValueOf(e, "Voornaam Partner")[0]) + "." : "");
    // At most five years older or younger, and not born after 2002: an employee from 2000 gets a
    // partner from 1995 to 2002.
    SetValue(e, "Geboortedatum partner",
             partner ? RandomDate(r, birthYear - 5, std::min(birthYear + 5, 2002)) : "");
    SetValue(e, "Geslacht partner", partner ? (partnerIsMan ? "M" : "V") : "");
    SetValue(e, "Samenwonend sinds",
             staat == "Samenwonend" ? RandomDate(r, std::min(birthYear + 20, 2022), 2023) : "");
}

void SetAddress(Random& r, CRecordTable& e) {
    // One draw for the town, so that the postcode, the place name and the area code belong
    // together.
    const Town& town = r.Pick(kTowns);
    std::string postcode = std::to_string(r.Between(town.postcodeFrom, town.postcodeTo)) + " ";
    postcode.push_back(static_cast<char>('A' + r.Below(26)));
    postcode.push_back(static_cast<char>('A' + r.Below(26)));
    SetValue(e, "Adres", std::string(r.Pick(kStreets)) + " " + std::to_string(r.Between(1, 250)));
    SetValue(e, "Postcode", postcode);
    SetValue(e, "Woonplaats", town.name);
    // Either form has ten digits: "06" with eight more, or a three-digit area code with seven
    // more.
    SetValue(e, "Telefoon",
             r.Chance(60)
                 ? "06-" + std::to_string(r.Between(10000000, 99999999))
                 : std::string(town.areaCode) + "-" + std::to_string(r.Between(1000000, 9999999)));
}

// The first version of an employee: every value a realistic text of its column's kind.
void FillEmployee(Random& r, CRecordTable& e, std::set<std::string>& sofi) {
    const bool man = r.Chance(50);
    std::string surname = r.Pick(kSurnames), prefix;
    if (r.Chance(30)) {
        const auto& pair = r.Pick(kPrefixedSurnames);
        prefix = pair[0];
        surname = pair[1];
    }
    const std::string first = man ? r.Pick(kMen) : r.Pick(kWomen);
    // Serves only for the second initial that 40 percent of the employees get.
    const std::string second = man ? r.Pick(kMen) : r.Pick(kWomen);
    const std::string birth = RandomDate(r, 1955, 2000);
    const int birthYear = YearOf(birth);
    // Starts no earlier than the year of the 18th birthday and no earlier than 1990. Born in 1965
    // gives 1990 to 2020, born in 2000 gives 2018 to 2020, so the range is never empty.
    const std::string start = RandomDate(r, std::max(birthYear + 18, 1990), 2020);
    SetValue(e, "Naam", surname);
    SetValue(e, "Tussenvoegsel", prefix);
    SetValue(e, "Voornaam", first);
    SetValue(e, "Voorletters",
             r.Chance(40) ? std::string(1, first[0]) + "." + std::string(1, second[0]) + "."
                          : std::string(1, first[0]) + ".");
    SetAddress(r, e);
    SetValue(e, "Geslacht", man ? "M" : "V");
    SetValue(e, "Geboortedatum", birth);
    SetValue(e, "Salaris", Amount(r.Between(1900, 6500), r.Chance(70) ? 0 : r.Between(1, 99)));
    SetValue(e, "Functie", r.Pick(kJobs));
    SetValue(e, "Datum in dienst", start);
    SetValue(e, "Contract", Choice(r, "Contract"));
    // Part-timers get 20 to 90 percent in steps of five.
    SetValue(e, "Parttime Percentage", r.Chance(60) ? "100" : std::to_string(r.Between(4, 18) * 5));
    // Has to come before SetPartner, which decides from this value whether there is a partner.
    SetValue(e, "Burgelijke staat", Choice(r, "Burgelijke staat"));
    SetPartner(r, e, man, birthYear);
    SetValue(e, "Sofi-nummer", SofiNummer(r, sofi));
    SetValue(e, "Nationaliteit",
             r.Chance(92) ? "Nederlandse" : (r.Chance(50) ? "Belgische" : "Duitse"));
    SetValue(e, "Afdeling", r.Pick(kDepartments));
    SetValue(e, "Personeelsnummer", std::to_string(r.Between(1000, 99999)));
    SetValue(e, "Opmerkingen", r.Chance(20) ? "Heeft een vrije woensdagmiddag." : "");
    // The first version takes effect on the first working day. Demo counts the years of the later
    // versions from here.
    SetValue(e, col::DatumMutatie, start);
    SetValue(e, "Uit dienst", "Nee");
    SetValue(e, "Banknummer", Iban(r));
    SetValue(e, "Soort werknemer", r.Chance(85) ? "Standaard" : Choice(r, "Soort werknemer"));
    SetValue(e, "Salaris frequentie", r.Chance(85) ? "Maand" : Choice(r, "Salaris frequentie"));
    const bool travel = r.Chance(40);
    SetValue(e, "Reiskosten JN", travel ? "Ja" : "Nee");
    // A different travel allowance needs an allowance in the first place; without one the kind
    // stays "Standaard" and the amount empty.
    const bool otherTravel = travel && r.Chance(30);
    SetValue(e, "Reiskosten soort", otherTravel ? "Afwijkend namelijk" : "Standaard");
    SetValue(e, "Reiskosten bedrag", otherTravel ? Amount(r.Between(20, 250), 0) : "");
    // The amount and its description are set together. Otherwise both keep what the new row
    // already had.
    if (r.Chance(15)) {
        SetValue(e, "Vergoeding 1", Amount(r.Between(10, 150), 0));
        SetValue(e, "Vergoeding 1 Opm", "Telefoonkosten");
    }
    if (r.Chance(10)) {
        SetValue(e, "Inhoudingen 1", Amount(r.Between(5, 80), 0));
        SetValue(e, "Inhoudingen 1 Opm", "Personeelsvereniging");
    }
    const bool car = r.Chance(12);
    SetValue(e, "Auto", car ? "Ja" : "Nee");
    SetValue(e, "Auto soort", "Standaard");
    for (const char* yesNo :
         {"Werknemer familie", "Werknemer exeigenaar", "Werknemer dga", "Werknemer oproepkracht",
          "Heffingskorting 2 werkgevers", "Heffingskorting deel uitkering"})
        SetValue(e, yesNo, r.Chance(5) ? "Ja" : "Nee");
    SetValue(e, "Nieuwe medewerker", "Nee");
}

// One change ("mutatie") after the version `e`, effective at `date`.
void Change(Random& r, CRecordTable& e, CRecordTable& children, const std::string& date,
            bool last) {
    // Edits `e` and `children` in place, so the caller must copy the old version first if it still
    // needs it.
    SetValue(e, col::DatumMutatie, date);
    switch (r.Below(5)) {
    case 0:
        SetAddress(r, e);
        break;
    case 1: {
        // Only the whole euros are carried over: "2500,75" with a raise of 120 becomes "2620,00".
        const long euros = LeadingLong(std::string_view(ValueOf(e, "Salaris")));
        SetValue(e, "Salaris", Amount(static_cast<int>(euros + r.Between(50, 400)), 0));
        break;
    }
    case 2: {
        // The draw may give the same status again; the partner is drawn anew all the same.
        SetValue(e, "Burgelijke staat", Choice(r, "Burgelijke staat"));
        SetPartner(r, e, ValueOf(e, "Geslacht") == "M", YearOf(ValueOf(e, "Geboortedatum")));
        break;
    }
    case 3:
        // No more than four children. With four already there, this version differs only in its
        // date.
        if (children.GetRowCount() < 4)
            AddChild(r, children, ValueOf(e, "Naam"), std::min(YearOf(date), 2023));
        break;
    default:
        SetValue(e, "Parttime Percentage", std::to_string(r.Between(10, 20) * 5));
        break;
    }
    // Only the last version may be a leaving, so that no change follows after the employee has
    // left.
    if (last && r.Chance(10)) {
        SetValue(e, "Uit dienst", "Ja");
        SetValue(e, "Datum uit dienst", date);
    }
    // Done after every kind of change, so that the stored number agrees with the child rows.
    SetValue(e, col::AantalKinderen, std::to_string(children.GetRowCount()));
}

bool ParseCount(const char* text, long* count) {
    if (!text)
        return false;
    const std::string_view view(text);
    // The whole text must be a number: "12x" stops before the end and is refused, as are an empty
    // text, a plus sign and a number too large for a long. `count` may already be written when the
    // limits refuse it.
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), *count);
    return error == std::errc() && end == view.data() + view.size() && *count >= 0 &&
           *count <= 1000000;
}

int Demo(const ProgramFiles& files, long count) {
    CDbConnection connection;
    std::string problem;
    if (!OpenDatabase(files, &connection, &problem))
        return Fail(problem);
    CDbRecordset main;
    main.SetConnection(connection.GetConnection());
    if (!main.Open(CurrentEmployeeQuery()))
        return Fail(main.GetErrorText().ToUtf8());
    CEmployeeStore store(connection, main);
    CSettingsFile settings;
    // Finds the settings by the program path set in FilesOf.
    settings.UseProgramFile();
    CUnicodeStringArray columns;
    main.GetFieldNames(&columns);

    // Employees already in the database keep their Sofi-nummers to themselves.
    std::set<std::string> sofi;
    {
        CDbRecordset all;
        all.SetConnection(connection.GetConnection());
        // The column name needs its double quotes because of the hyphen, which SQL would otherwise
        // read as a minus.
        if (all.Open(CUnicodeString("select \"Sofi-nummer\" from Werknemer"))) {
            CRecordTable numbers;
            all.ReadAll(&numbers);
            for (int i = 0; i < numbers.GetRowCount(); ++i)
                sofi.insert(numbers.RowAt(i)->ElementAt(0)->GetStringA());
        }
    }

    // One transaction for the whole run: nothing of a run that fails stays behind, and the
    // file is written once.
    if (!connection.BeginTransaction())
        return Fail(connection.GetErrorText().ToUtf8());
    Generated made;
    // From here on each failure must leave through this function and not through Fail alone, so
    // that the transaction is rolled back.
    const auto failed = [&](const char* what, const CUnicodeString& error) {
        connection.RollbackTransaction();
        return Fail(std::string(what) + ": " + error.ToUtf8());
    };
    for (long index = 0; index < count; ++index) {
        // Each employee has a generator seeded from its index, so extra draws for one, such as for
        // a repeated Sofi-nummer, do not shift the next. A second run on the same database starts
        // from the same seeds, and SofiNummer draws on past the numbers already used.
        Random r(0x7A11ull * 1000003ull + static_cast<std::uint64_t>(index));
        CRecordTable employee;
        employee.SetColumns(&columns);
        if (store.NewEmployeeRow(&employee, settings) != StoreOutcome::Ok)
            return failed("cannot make a new employee row", store.GetErrorText());
        FillEmployee(r, employee, sofi);
        CRecordTable children = ChildrenTable();
        const int kids = r.Below(5); // 0 to 4
        const int birthYear = YearOf(ValueOf(employee, "Geboortedatum"));
        for (int k = 0; k < kids && children.GetRowCount() < 4; ++k)
            AddChild(r, children, ValueOf(employee, "Naam"), std::min(birthYear + 22, 2015));
        // Set before storing, so that the first version already has the right number.
        SetValue(employee, col::AantalKinderen, std::to_string(children.GetRowCount()));
        if (store.StoreNewEmployee(&employee, &children) != StoreOutcome::Ok)
            return failed("cannot store an employee", store.GetErrorText());
        made.versions += 1;
        made.children += children.GetRowCount();

        // 1 to 5 versions (most employees have some history), each change later than the
        // one before.
        static const int kVersionShare[] = {5, 10, 15, 25, 45}; // percent for 1 .. 5
        int versions = 1;
        // Takes off the shares one by one until the roll falls within one. A roll of 32 becomes
        // 27, 17 and then 2, which is below 25, so 4 versions. The shares add up to 100, so the
        // highest roll, 99, ends as 44 in the last one and the index stays inside the list.
        for (int roll = r.Below(100); roll >= kVersionShare[versions - 1]; ++versions)
            roll -= kVersionShare[versions - 1];
        int year = YearOf(ValueOf(employee, col::DatumMutatie));
        for (int v = 1; v < versions; ++v) {
            year = std::min(year + r.Between(1, 3), 2023);
            // Copied before Change edits `employee`, because the store needs both the old and the
            // new version.
            CRecordTable previous(employee);
            Change(r, employee, children, RandomDate(r, year, year), v == versions - 1);
            if (store.StoreMutation(&previous, &employee, &children) != StoreOutcome::Ok)
                return failed("cannot store a change", store.GetErrorText());
            made.versions += 1;
            made.children += children.GetRowCount();
        }
    }
    if (!connection.CommitTransaction())
        return failed("cannot save", connection.GetErrorText());
    std::printf("added %ld employees (%lld versions, %lld children)\n", count, made.versions,
                made.children);
    return 0;
}

int Check(const ProgramFiles& files) {
    CUnicodeString password;
    std::string problem;
    if (!LoadPassword(files, &password, &problem))
        return Fail(problem);
    DatabaseCheck check;
    CUnicodeString error;
    // False means the check could not be done; problems found by a check that was done come back
    // in `check`. Both end with exit code 1.
    const bool read = CheckDatabase(
        MakeConnectionString(CUnicodeString::FromUtf8(files.database), password), &check, &error);
    WipeText(&password);
    if (!read) {
        std::string text = error.ToUtf8();
        // Fail adds its own line end, so those of the message are taken off.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return Fail(text);
    }
    if (!check.problems.empty()) {
        for (const std::string& line : check.problems)
            std::fprintf(stderr, "velmora-db: %s: %s\n", files.database.c_str(), line.c_str());
        return 1;
    }
    std::printf("ok: %lld employees, %lld versions, %lld children\n", check.employees,
                check.versions, check.children);
    return 0;
}

// ---- changes ----

struct ChangesOptions {
    std::string from, to;
    bool csv = false;
};

bool ParseChangesOptions(int argc, char** argv, ChangesOptions* options) {
    bool haveFrom = false, haveTo = false;
    // The options start after the command and the program path and may come in any order; of a
    // repeated one the last counts. "--from" or "--to" as the very last word has no value and is
    // refused. Whether the values are dates is left to ParsePeriod.
    for (int i = 3; i < argc; ++i) {
        const std::string_view option(argv[i]);
        if (option == "--csv") {
            options->csv = true;
        } else if ((option == "--from" || option == "--to") && i + 1 < argc) {
            (option == "--from" ? options->from : options->to) = argv[++i];
            (option == "--from" ? haveFrom : haveTo) = true;
        } else {
            return false;
        }
    }
    return haveFrom && haveTo;
}

// A value on one line of the text output: backslash, tab, CR and LF written as "\\", "\t",
// "\r" and "\n", so that every version stays one line of tab-separated fields.
std::string OneLine(const CUnicodeString& value) {
    std::string line;
    for (char c : value.ToUtf8()) {
        switch (c) {
        // The backslash is doubled as well, so that a typed "\n" and a real line break stay
        // different in the output. Going byte by byte does not break UTF-8, since the bytes of a
        // longer character never equal these four.
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\n':
            line += "\\n";
            break;
        default:
            line += c;
        }
    }
    return line;
}

void PrintLine(const std::vector<CUnicodeString>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A tab goes between fields and not after the last one; an empty field still keeps its
        // place.
        if (i > 0)
            line += '\t';
        line += OneLine(fields[i]);
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);
}

int Changes(const ProgramFiles& files, const ChangesOptions& options) {
    CCalendarDate first, last;
    CUnicodeString message;
    // Comes before the database is opened, so a wrong period is reported without reading the key.
    if (!ParsePeriod(options.from, options.to, &first, &last, &message))
        return Fail(message.ToUtf8());
    CDbConnection connection;
    std::string problem;
    if (!OpenDatabase(files, &connection, &problem))
        return Fail(problem);
    CSettingsFile settings;
    settings.UseProgramFile();
    CMutationOverview overview;
    if (!overview.Read(connection, first, last, settings))
        return Fail(overview.GetErrorText().ToUtf8());
    if (options.csv) {
        const std::string csv = MutationCsv(overview.Rows());
        // Written by length and as it is, with no header, count or line end added here.
        std::fwrite(csv.data(), 1, csv.size(), stdout);
    } else {
        const CUnicodeStringArray& captions = MutationColumnCaptions();
        std::vector<CUnicodeString> header;
        for (int i = 0; i < captions.GetCount(); ++i)
            header.push_back(*captions.ElementAt(i));
        PrintLine(header);
        for (const MutationRow& row : overview.Rows())
            PrintLine(RowTexts(row));
        // The count is the last line of the text form only.
        std::printf("%s\n", CountText(overview.Rows()).ToUtf8().c_str());
    }
    // Pushes out the buffered text while the exit code can still change, so that a full disk met
    // here is reported.
    return std::fflush(stdout) == 0 ? 0 : Fail("the output cannot be written");
}

} // namespace

int main(int argc, char** argv) {
    // The tool reads the key and the register: a crash must leave neither in a file.
    DisableCoreDumps();
    // Has to come before the test for too few arguments, which would send the same text to
    // standard error with exit code 1.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const std::string command = argv[1];
    ProgramFiles files;
    if (!*argv[2]) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    // The file names travel as text; a path that is not UTF-8 would name other files.
    if (!IsValidUtf8(argv[2]))
        return Fail("the program path is not valid UTF-8; rename its folder or file and try "
                    "again");
    if (!FilesOf(argv[2], &files))
        return Fail(NoDataFolder(argv[2]));
    // The data folder is made only for "create" and "demo", so "check" and "changes" leave the
    // disk without a new folder. A known command with the wrong number of arguments falls through
    // to the usage text at the end.
    if (command == "create" && argc == 3)
        return MakeProgramDataFolder() ? Create(files) : Fail(NoDataFolder(argv[2]));
    if (command == "check" && argc == 3)
        return Check(files);
    if (command == "changes") {
        ChangesOptions options;
        if (!ParseChangesOptions(argc, argv, &options)) {
            std::fputs(kUsage, stderr);
            return 1;
        }
        return Changes(files, options);
    }
    if (command == "demo" && argc == 4) {
        long count = 0;
        // Comes before the folder is made, so a wrong N leaves nothing behind.
        if (!ParseCount(argv[3], &count))
            return Fail(std::string("N must be a number from 0 to 1000000: ") + argv[3]);
        return MakeProgramDataFolder() ? Demo(files, count) : Fail(NoDataFolder(argv[2]));
    }
    std::fputs(kUsage, stderr);
    return 1;
}
