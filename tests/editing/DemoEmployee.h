// A complete employee version with four children, as the editor's tests, benchmark and
// screenshots use it: every General and Payroll column filled with a plausible value.
#pragma once

#include "EditorTables.h"

namespace velmora::test {

inline CRecordTable DemoEmployee() {
    return EmployeeTable({
        {"ID", "7"},
        {"ID_Aangever", "3"},
        {"Naam", "Vries"},
        {"Tussenvoegsel", "de"},
        {"Voorletters", "J.P."},
        {"Voornaam", "Jan"},
        {"Adres", "Kerkstraat 12"},
        {"Postcode", "3511 AB"},
        {"Woonplaats", "Utrecht"},
        {"Telefoon", "030-1234567"},
        {"Geslacht", "M"},
        {"Geboortedatum", "17-03-1975"},
        {"Salaris", "3250,00"},
        {"Functie", "Boekhouder"},
        {"Datum in dienst", "01-09-2001"},
        {"Contract", "Vast"},
        {"Parttime Percentage", "80"},
        {"Burgelijke staat", "Gehuwd"},
        {"Naam Partner", "Bakker"},
        {"Voorletters Partner", "A.M."},
        {"Voornaam Partner", "Anna"},
        {"Geboortedatum partner", "02-11-1977"},
        {"Geslacht partner", "V"},
        {"Aantal kinderen", "4"},
        {"Sofi-nummer", "123456782"},
        {"Afdeling", "Administratie"},
        {"Personeelsnummer", "1042"},
        {"Opmerkingen", "Werkt op vrijdag thuis."},
        {"Datum mutatie", "01-01-2007"},
        {"Uit dienst", "Nee"},
        {"Banknummer", "NL91ABNA0417164300"},
        {"Soort werknemer", "Standaard"},
        {"Salaris frequentie", "Maand"},
        {"Reiskosten JN", "Ja"},
        {"Reiskosten soort", "Afwijkend namelijk"},
        {"Reiskosten bedrag", "45,50"},
        {"Vergoeding 1", "25,00"},
        {"Vergoeding 1 Opm", "Telefoon"},
        {"Inhoudingen 1", "10,00"},
        {"Inhoudingen 1 Opm", "Personeelsvereniging"},
        {"Auto", "Nee"},
        {"Dagen per week", "4"},
        {"Uren per week", "32"},
        {"Nieuwe medewerker", "Nee"},
        {"Opmerkingen loonadm", "Loonbeslag tot 2008."},
    });
}

inline CRecordTable DemoChildren() {
    return ChildrenTable({{"Pieter", "04-05-2003", "M"},
                          {"Sanne", "12-08-2005", "V"},
                          {"Daan", "30-01-2008", "M"},
                          {"Lotte", "21-06-2010", "V"}});
}

} // namespace velmora::test
