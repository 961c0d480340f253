// A small register built through the store for the mutation overview's tests, with the period
// 01-03-2026 to 31-03-2026: a new employee on the first day, two changes of one employee (the
// second adds a child), a leaving on the last day, a change whose previous version was
// deleted, a deleted employee, a new employee after the period, and on one date two employees
// whose numbers run against their names.
#pragma once

#include "data/DbTestSupport.h"
#include "data/EmployeeStore.h"
#include "posix/FileIo.h"
#include "support/ResourceString.h"

#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

// The rows the overview shows for the period, in order: Datum mutatie, Naam, Soort,
// Wijzigingen.
struct ExpectedMutation {
    const char* date;
    const char* naam;
    const char* soort;
    const char* changes;
};

inline const std::vector<ExpectedMutation>& ExpectedMarchRows() {
    static const std::vector<ExpectedMutation> rows = {
        {"01-03-2026", "Aarts", "Nieuw", ""},
        {"05-03-2026", "Bakker", "Mutatie",
         "Salaris 3000,00 \u2192 3250,00; Functie Kok \u2192 Chef"},
        {"20-03-2026", "Abels", "Nieuw", ""},
        {"20-03-2026", "Bakker", "Mutatie",
         "Aantal kinderen 1 \u2192 2; Kinderen 1 (Anna) \u2192 2 (Anna, Bram)"},
        {"25-03-2026", "Dekker", "Mutatie",
         "Functie Kok \u2192 Chef; Opmerkingen 0 Tekens \u2192 9 Tekens"},
        {"31-03-2026", "Claes", "Uit dienst",
         "Uit dienst Nee \u2192 Ja; Datum uit dienst (leeg) \u2192 31-03-2026"},
    };
    return rows;
}

inline constexpr char kMarchFirst[] = "01-03-2026";
inline constexpr char kMarchLast[] = "31-03-2026";
inline constexpr char kMarchCount[] = "6 mutaties, 2 nieuw, 1 uit dienst";

class MutationRegisterFixture : public StoreFixture {
protected:
    using Values = std::vector<std::pair<const char*, const char*>>;

    // A new employee with "Datum mutatie" `date`, the values given and its children.
    long long Hire(const char* naam, const char* date, const Values& values,
                   std::initializer_list<const char*> kids = {}) {
        CRecordTable employee = NewEmployee(naam);
        employee.SetValue(0, col::DatumMutatie, CUnicodeString(date));
        employee.SetValue(0, col::UitDienst, CUnicodeString("Nee"));
        for (const auto& [column, value] : values)
            employee.SetValue(0, column, CUnicodeString(value));
        CRecordTable children = Children(kids);
        long long id = 0;
        EXPECT_EQ(store.StoreNewEmployee(&employee, &children, &id), StoreOutcome::Ok)
            << Utf8(store.GetErrorText());
        return id;
    }

    // A change of the current version of `naam` effective at `date`; the children stay those
    // of the version before unless given. Gives the new version's ID.
    long long Change(const char* naam, const char* date, const Values& values,
                     const CRecordTable* newChildren = nullptr) {
        EXPECT_TRUE(main.Find((std::string("Naam = '") + naam + "'").c_str())) << naam;
        CRecordTable previous;
        main.ReadCurrentRecord(&previous);
        CRecordTable next(previous);
        next.SetValue(0, col::DatumMutatie, CUnicodeString(date));
        for (const auto& [column, value] : values)
            next.SetValue(0, column, CUnicodeString(value));
        CRecordTable children;
        if (newChildren)
            children = *newChildren;
        else
            store.LoadChildren(std::stoll(ValueOf(previous, col::ID)), &children);
        EXPECT_EQ(store.StoreMutation(&previous, &next, &children), StoreOutcome::Ok)
            << Utf8(store.GetErrorText());
        EXPECT_TRUE(main.Find((std::string("Naam = '") + naam + "'").c_str()));
        CRecordTable stored;
        main.ReadCurrentRecord(&stored);
        return std::stoll(ValueOf(stored, col::ID));
    }

    void DeleteVersion(long long employeeNumber, long long versionId) {
        CDbRecordset versions;
        versions.SetConnection(connection.GetConnection());
        ASSERT_TRUE(versions.Open(EmployeeVersionsQuery(), {DbValue::Int(vt::I8, employeeNumber)}));
        bool found = false;
        ASSERT_EQ(store.DeleteVersion(&versions, versionId, &found), StoreOutcome::Ok);
        ASSERT_TRUE(found);
    }

    static std::string NumberOf(const CRecordTable& table) {
        return ValueOf(table, col::IdAangever);
    }

    // The register as the database of a program `velmora` beside it, for velmora-db: its key
    // file is written and the test's connection closed (the program opens it exclusively).
    std::string HandToProgram() {
        const std::string program = db.Folder() + "/velmora";
        std::string error;
        EXPECT_TRUE(WriteWholeFile(program + ".key", PackText(kTestKey) + "\n", 0600, &error))
            << error;
        main.Close();
        connection.Close();
        return program;
    }

    void BuildMarchRegister() {
        Hire("Aarts", kMarchFirst, {{"Personeelsnummer", "101"}});
        Hire("Bakker", "10-01-2025",
             {{"Salaris", "3000,00"},
              {"Functie", "Kok"},
              {"Aantal kinderen", "1"},
              {"Personeelsnummer", "102"},
              {"Pensioen", "Ja"}},
             {"Anna"});
        Hire("Claes", "01-06-2024", {{"Tussenvoegsel", "de"}, {"Personeelsnummer", "103"}});
        Hire("Dekker", "01-02-2026", {{"Functie", "Kok"}, {"Personeelsnummer", "104"}});
        Hire("Evers", "03-03-2026", {});
        Hire("Abels", "20-03-2026", {{"Personeelsnummer", "106"}});
        Hire("Fokker", "01-04-2026", {});

        // An unused insurance changes too: the overview leaves it out.
        Change("Bakker", "05-03-2026",
               {{"Salaris", "3250,00"}, {"Functie", "Chef"}, {"Pensioen", "Nee"}});
        const CRecordTable twoChildren = Children({"Anna", "Bram"});
        Change("Bakker", "20-03-2026", {{"Aantal kinderen", "2"}}, &twoChildren);
        const long long deleted = Change("Dekker", "15-03-2026", {{"Functie", "Sous-chef"}});
        Change("Dekker", "25-03-2026", {{"Functie", "Chef"}, {"Opmerkingen", "Goed werk"}});
        DeleteVersion(4, deleted);
        Change("Claes", kMarchLast, {{"Uit dienst", "Ja"}, {"Datum uit dienst", kMarchLast}});
        ASSERT_TRUE(main.Find("Naam = 'Evers'"));
        CRecordTable evers;
        main.ReadCurrentRecord(&evers);
        ASSERT_EQ(store.DeleteEmployee(CUnicodeString(NumberOf(evers).c_str())), StoreOutcome::Ok);
    }
};

} // namespace velmora::test
