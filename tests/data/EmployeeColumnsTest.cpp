/*
 * Checks the two column tables, one for employees and one for children, against names, positions,
 * kinds, limits, defaults, choice items and sort kinds written out here by hand. A change to
 * either table therefore has to be made in these expectations too. Some tests walk a whole table
 * and demand the plain value from each column missing from their expected map, while others pick
 * out single columns by name through the lookup functions. The tests only read the definitions and
 * pass nothing on to each other, so their order does not matter.
 */
#include "data/EmployeeColumns.h"

#include "support/UnicodeString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A missing name is recorded as a non-fatal failure and the caller gets an empty definition, so
// the test runs on without a null dereference. That definition is static because the function
// returns a reference, which has to stay valid after the return.
const ColumnDef& Werknemer(const char* name) {
    const ColumnDef* column = FindWerknemerColumn(name);
    EXPECT_NE(column, nullptr) << name;
    static const ColumnDef none{};
    return column ? *column : none;
}

// Walks the choices as an array of C strings that ends with a null pointer. A column without
// choices has a null array and gives an empty vector, so callers need no check of their own.
std::vector<std::string> Items(const ColumnDef& column) {
    std::vector<std::string> items;
    for (const char* const* item = column.choices; item && *item; ++item)
        items.emplace_back(*item);
    return items;
}

TEST(WerknemerColumns, EightyFiveColumnsNumberedInOrder) {
    const auto columns = WerknemerColumns();
    // Fatal on purpose: with another size the loop would only repeat the same fault for many
    // columns. Positions count from 1, so columns[0] must say 1 and columns[84] must say 85.
    ASSERT_EQ(columns.size(), 85u);
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i].position, static_cast<int>(i + 1)) << columns[i].name;
}

TEST(WerknemerColumns, NamesAtTheirPositions) {
    const std::map<int, std::string> expected = {
        {1, "ID"},
        {2, "ID_Aangever"},
        {3, "Naam"},
        {11, "Geslacht"},
        {17, "Parttime Percentage"},
        {18, "Burgelijke staat"},
        {24, "Geboortedatum partner"},
        {27, "Sofi-nummer"},
        {32, "Historie"},
        {33, "Datum mutatie"},
        {38, "WAO-Gat"},
        {39, "WAO-Excedent"},
        {54, "Reiskosten bedrag"},
        {57, "Vergoeding 2"},
        {70, "Inhoudingen 4 Opm"},
        {78, "Heffingskorting 2 werkgevers"},
        {82, "In-Uit dienst periode dagen"},
        {84, "Nieuwe medewerker"},
        {85, "Opmerkingen loonadm"},
    };
    const auto columns = WerknemerColumns();
    // Must stop the test on a wrong size, because the loop indexes the table directly with
    // position - 1; the last entry, 85, reads columns[84].
    ASSERT_EQ(columns.size(), 85u);
    for (const auto& [position, name] : expected)
        EXPECT_EQ(columns[static_cast<std::size_t>(position - 1)].name, name) << position;
}

TEST(WerknemerColumns, NamesAreUniqueIgnoringCase) {
    // Each table gets a set of its own, since names such as "ID" and "Geslacht" occur in both.
    // Within one table two names differing only in case would be ambiguous, as the lookup ignores
    // case.
    for (const auto columns : {WerknemerColumns(), KinderenColumns()}) {
        std::set<std::string> seen;
        for (const ColumnDef& column : columns) {
            std::string folded = column.name;
            // Folds the ASCII letters only and leaves the other characters as they are: "WAO-Gat"
            // becomes "wao-gat". insert() then reports false for a name already seen.
            for (char& c : folded) {
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            }
            EXPECT_TRUE(seen.insert(folded).second) << column.name;
        }
    }
}

TEST(WerknemerColumns, LookupIgnoresCase) {
    const ColumnDef* column = FindWerknemerColumn("burgelijke STAAT");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->position, 18);
    // The column's name is spelled "Burgelijke staat", without the second r, and the lookup
    // accepts no near match. "Naam kind" exists only in the children table, so it is not found
    // among the employee columns, and a null name gives null.
    EXPECT_EQ(FindWerknemerColumn("Burgerlijke staat"), nullptr);
    EXPECT_EQ(FindWerknemerColumn("Naam kind"), nullptr);
    EXPECT_EQ(FindWerknemerColumn(nullptr), nullptr);
}

TEST(WerknemerColumns, ListCaptionsDifferOnlyForTheDisabilityInsurances) {
    // The caption shown to the user may differ from the stored column name. Code that looks up a
    // column must use the name: "WGA-Gat" is only what is displayed for "WAO-Gat".
    for (const ColumnDef& column : WerknemerColumns()) {
        const std::string name = column.name;
        const std::string caption = ColumnCaption(column);
        if (name == "WAO-Gat")
            EXPECT_EQ(caption, "WGA-Gat");
        else if (name == "WAO-Excedent")
            EXPECT_EQ(caption, "WGA-Excedent");
        else
            EXPECT_EQ(caption, name);
    }
}

TEST(WerknemerColumns, TheNineInsuranceColumnsAre36To44) {
    const std::vector<std::string> expected = {
        "Pensioen",     "ANW-Hiaat",    "WAO-Gat",
        "WAO-Excedent", "Spaarloon",    "Premiespaarregeling",
        "Levensloop",   "Ziektekosten", "Ongevallen"};
    std::vector<std::string> insurance;
    for (const ColumnDef& column : WerknemerColumns()) {
        if (!column.insurance)
            continue;
        insurance.emplace_back(column.name);
        // Together with the list of nine names below, these bounds fix the range exactly: nine
        // columns with distinct positions between 36 and 44 leave no gap. The names are collected
        // in table order, so the final comparison checks their order too.
        EXPECT_GE(column.position, 36) << column.name;
        EXPECT_LE(column.position, 44) << column.name;
        EXPECT_EQ(column.kind, ColumnKind::YesNo) << column.name;
    }
    EXPECT_EQ(insurance, expected);
}

TEST(WerknemerColumns, NewEmployeeDefaults) {
    struct Start {
        NewValue kind;
        std::string value;
    };
    // The eleven defaults that do not come from the insurance flag. ID_Aangever has no text here
    // because its value is a number worked out when the row is made, so only its kind is compared.
    std::map<std::string, Start> expected = {
        {"ID_Aangever", {NewValue::EmployeeNumber, ""}},
        {"Historie", {NewValue::Fixed, "Nee"}},
        {"Nationaliteit", {NewValue::Fixed, "Nederlandse"}},
        {"Parttime Percentage", {NewValue::Fixed, "100"}},
        {"Contract", {NewValue::Fixed, "Vast"}},
        {"ZW", {NewValue::Fixed, "Ja"}},
        {"WW", {NewValue::Fixed, "Ja"}},
        {"WAO", {NewValue::Fixed, "Ja"}},
        {"ZFW", {NewValue::Fixed, "Ja"}},
        {"Uren per week", {NewValue::Setting, "40"}},
        {"Dagen per week", {NewValue::Setting, "5"}},
    };
    for (const ColumnDef& column : WerknemerColumns()) {
        // The nine insurance columns all start as "Ja", which brings the map to 11 + 9 = 20
        // entries. emplace() keeps an existing entry, so a column both listed above and flagged as
        // insurance would make the total fall short of 20.
        if (column.insurance)
            expected.emplace(column.name, Start{NewValue::Fixed, "Ja"});
    }
    ASSERT_EQ(expected.size(), 20u);
    for (const ColumnDef& column : WerknemerColumns()) {
        SCOPED_TRACE(column.name);
        const auto it = expected.find(column.name);
        if (it == expected.end()) {
            // Also "Nieuwe medewerker" and the choices that are only shown as an item.
            EXPECT_EQ(column.newKind, NewValue::Empty);
            continue;
        }
        EXPECT_EQ(column.newKind, it->second.kind);
        if (it->second.kind == NewValue::Fixed || it->second.kind == NewValue::Setting) {
            ASSERT_NE(column.newValue, nullptr);
            // Comparing with a std::string compares the text and not the pointers. The null check
            // before it has to be fatal for that reason.
            EXPECT_EQ(column.newValue, it->second.value);
        }
    }
}

// These columns are stored empty for a new employee, as the defaults test shows, yet have an item
// to display in that state. shownAs is therefore separate from newValue and must not be read as a
// stored value.
TEST(WerknemerColumns, ChoicesShownAsAnItemWhileEmpty) {
    const std::map<std::string, std::string> expected = {
        {"Soort werknemer", "Standaard"},
        {"Salaris frequentie", "Maand"},
        {"Reiskosten JN", "Nee"},
        {"Reiskosten soort", "Standaard"},
        {"Auto", "Nee"},
        {"Auto soort", "Standaard"},
    };
    for (const ColumnDef& column : WerknemerColumns()) {
        SCOPED_TRACE(column.name);
        const auto it = expected.find(column.name);
        if (it == expected.end()) {
            EXPECT_EQ(column.shownAs, nullptr);
            continue;
        }
        ASSERT_NE(column.shownAs, nullptr);
        EXPECT_EQ(column.shownAs, it->second);
        const auto items = Items(column);
        // The displayed item must be one of the column's own choices, or there would be nothing in
        // the list to select.
        EXPECT_NE(std::find(items.begin(), items.end(), it->second), items.end());
    }
}

TEST(WerknemerColumns, ChoiceItemsInListOrder) {
    // The order matters: a page selects the first item that begins with the stored value.
    EXPECT_EQ(
        Items(Werknemer("Burgelijke staat")),
        (std::vector<std::string>{"Ongehuwd", "Samenwonend", "Gehuwd", "Geregistreerd partner"}));
    // With matching on the beginning of an item, a stored "G" in the list above would pick
    // "Gehuwd" and not "Geregistreerd partner", because it comes first. Reordering items can thus
    // change what existing data shows.
    EXPECT_EQ(Items(Werknemer("Contract")),
              (std::vector<std::string>{"Vast", "Contract", "Oproepkracht"}));
    EXPECT_EQ(Items(Werknemer("Soort werknemer")),
              (std::vector<std::string>{"Standaard", "DGA", "Buitenlander", "Thuiswerker",
                                        "Artiest", "Herintreder", "WAO'er"}));
    EXPECT_EQ(Items(Werknemer("Salaris frequentie")),
              (std::vector<std::string>{"Maand", "Vier weken", "Week", "Dag", "Uur"}));
    // Holds in both directions: a choice column must have a list, and a column of another kind
    // must not have one.
    for (const ColumnDef& column : WerknemerColumns())
        EXPECT_EQ(column.kind == ColumnKind::Choice, column.choices != nullptr) << column.name;
}

TEST(WerknemerColumns, SortKinds) {
    const std::set<std::string> dates = {"Geboortedatum",     "Datum in dienst",
                                         "Samenwonend sinds", "Geboortedatum partner",
                                         "Datum mutatie",     "Datum uit dienst"};
    const std::set<std::string> numbers = {"Salaris",
                                           "Parttime Percentage",
                                           "Aantal kinderen",
                                           "Personeelsnummer",
                                           "Vergoeding 1",
                                           "Vergoeding 2",
                                           "Vergoeding 3",
                                           "Vergoeding 4",
                                           "Inhoudingen 1",
                                           "Inhoudingen 2",
                                           "Inhoudingen 3",
                                           "Inhoudingen 4",
                                           "Auto bedrag",
                                           "Dagen per week",
                                           "Uren per week",
                                           "In-Uit dienst periode dagen",
                                           "In-Uit dienst periode uren"};
    for (const ColumnDef& column : WerknemerColumns()) {
        // A column named in neither set must sort as text, so a new date or number column fails
        // here until it is added to its set.
        const SortKind expected = dates.count(column.name)     ? SortKind::Date
                                  : numbers.count(column.name) ? SortKind::Number
                                                               : SortKind::Text;
        EXPECT_EQ(column.sort, expected) << column.name;
    }
    // An amount, but sorted as text in the lists; so are the keys.
    EXPECT_EQ(Werknemer("Reiskosten bedrag").sort, SortKind::Text);
    // Both keys hold numbers but compare as text, which puts "10" before "9".
    EXPECT_EQ(Werknemer("ID").sort, SortKind::Text);
    EXPECT_EQ(Werknemer("ID_Aangever").sort, SortKind::Text);
}

// Kind and sort are independent settings: "Reiskosten bedrag" is an Amount here and still sorts as
// text. The limit is 0 for the two remarks columns as well as for the yes/no columns, so 0 does
// not by itself tell what kind a column is.
TEST(WerknemerColumns, KindsAndLimits) {
    struct Case {
        const char* name;
        ColumnKind kind;
        int limit;
    };
    const Case cases[] = {
        {"Naam", ColumnKind::Text, 100},
        {"Postcode", ColumnKind::Text, 10},
        {"Telefoon", ColumnKind::Text, 30},
        {"Afdeling", ColumnKind::Text, 30},
        {"Sofi-nummer", ColumnKind::Text, 9},
        {"Banknummer", ColumnKind::Text, 20},
        {"Vergoeding 3 Opm", ColumnKind::Text, 50},
        {"Opmerkingen", ColumnKind::Text, 0},
        {"Opmerkingen loonadm", ColumnKind::Text, 0},
        {"Personeelsnummer", ColumnKind::Number, 20},
        {"Parttime Percentage", ColumnKind::Number, 10},
        {"Reiskosten bedrag", ColumnKind::Amount, 20},
        {"Geboortedatum", ColumnKind::Date, 10},
        {"Geslacht partner", ColumnKind::Gender, 1},
        {"Historie", ColumnKind::YesNo, 0},
        {"Nieuwe medewerker", ColumnKind::YesNo, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColumnDef& column = Werknemer(c.name);
        EXPECT_EQ(column.kind, c.kind);
        EXPECT_EQ(column.limit, c.limit);
    }
}

TEST(KinderenColumns, FiveColumnsInOrder) {
    std::vector<std::string> names;
    for (const ColumnDef& column : KinderenColumns()) {
        names.emplace_back(column.name);
        // The name has just been added, so the size of the list is the 1-based position expected
        // for this column.
        EXPECT_EQ(column.position, static_cast<int>(names.size()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ID", "ID_Aangever", "Naam kind", "Geboortedatum",
                                               "Geslacht"}));
    const ColumnDef* birth = FindKinderenColumn("GEBOORTEDATUM");
    ASSERT_NE(birth, nullptr);
    EXPECT_EQ(birth->kind, ColumnKind::Date);
    // The whole name has to match. "Naam" is only the beginning of "Naam kind" and is a column of
    // the employee table, not of this one.
    EXPECT_EQ(FindKinderenColumn("Naam"), nullptr);
}

} // namespace
} // namespace velmora
