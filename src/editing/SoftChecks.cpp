/*
 * Looks through an employee row for values that are unusual but may still be kept, and words each
 * as a line for a single question to the user. FindSoftFindings checks the sofi number, the dates,
 * the bank account and the postcode in that order, and SoftFindingsQuestion joins the lines in the
 * order given. The checks refuse nothing, but the row is not only read: a recognisable postcode is
 * rewritten in its normal form.
 */
#include "SoftChecks.h"

#include "EditorPage.h"
#include "data/CalendarDate.h"
#include "data/EmployeeColumns.h"
#include "widgets/DateControl.h"

#include <string>

namespace velmora {

namespace {

// Both ages are still accepted: 13 and 100 give no finding, 12 and 101 do. The messages spell the
// numbers out, so change them together.
constexpr int kYoungest = 13;
constexpr int kOldest = 100;

std::string Utf8(const CUnicodeString& text) {
    return text.ToUtf8();
}

// A value as the question shows it.
std::string Quoted(const CUnicodeString& text) {
    return "\"" + text.ToUtf8() + "\"";
}

CUnicodeString Line(const std::string& utf8) {
    return CUnicodeString::FromUtf8(utf8);
}

// The day number of a date text; -1 for anything else.
int DayNumberOf(const CUnicodeString& text) {
    int day = 0, month = 0, year = 0;
    // IsDateText has to succeed first, as it fills in the month and year used for the month's
    // length. A date such as 30 February has the right form but still gives -1.
    if (!IsDateText(text, &day, &month, &year) || day > CCalendarDate::DaysInMonth(month, year))
        return -1;
    return CCalendarDate::DayNumber(day, month, year);
}

// Whole years from `born` to `on`.
int AgeOn(const CCalendarDate& born, const CCalendarDate& on) {
    int age = on.GetYear() - born.GetYear();
    // Takes a year off while the birthday is still to come: born 15 June 2000, someone is 12 on 14
    // June 2013 and 13 a day later. Someone born on 29 February gains the year on 1 March in a
    // common year.
    if (on.GetMonth() < born.GetMonth() ||
        (on.GetMonth() == born.GetMonth() && on.GetDay() < born.GetDay()))
        --age;
    return age;
}

// Letters and digits without spaces, letters in upper case; empty when anything else is in it.
std::u16string Compact(const CUnicodeString& text) {
    // "1234 ab" becomes "1234AB", while "1234-AB" gives the empty text because of the hyphen.
    // Accented letters are not accepted either.
    std::u16string compact;
    for (char16_t c : text.View()) {
        if (c == u' ')
            continue;
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return {};
        compact += c;
    }
    return compact;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsUpper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}

void BirthDateFindings(const CUnicodeString& born, const CUnicodeString& inService, int today,
                       std::vector<SoftFinding>* findings) {
    // Without a valid birth date nothing here can be compared, so the date of entering service is
    // not looked at either.
    const int bornDay = DayNumberOf(born);
    if (bornDay < 0)
        return;
    const std::string shown = Quoted(born);
    const int age = AgeOn(CCalendarDate(bornDay), CCalendarDate(today));
    std::string line;
    // Today and the future are tested before the age, since such dates give an age of zero or less
    // and would otherwise be reported as younger than 13. At most one of these lines is added.
    if (bornDay == today)
        line = "Geboortedatum " + shown + " is vandaag.";
    else if (bornDay > today)
        line = "Geboortedatum " + shown + " ligt in de toekomst.";
    else if (age < kYoungest)
        line = "Geboortedatum " + shown + ": de werknemer is jonger dan 13 jaar.";
    else if (age > kOldest)
        line = "Geboortedatum " + shown + ": de werknemer is ouder dan 100 jaar.";
    if (!line.empty())
        findings->push_back({col::Geboortedatum, false, Line(line)});
    const int inServiceDay = DayNumberOf(inService);
    // The test for zero or more keeps out the -1 of an empty or invalid date, which would
    // otherwise count as before the birth date.
    if (inServiceDay >= 0 && inServiceDay < bornDay)
        findings->push_back({col::DatumInDienst, false,
                             Line("Datum in dienst " + Quoted(inService) +
                                  " ligt voor de geboortedatum " + shown + ".")});
}

} // namespace

CUnicodeString NormalPostcode(const CUnicodeString& text) {
    const std::u16string compact = Compact(text);
    // The length test comes first so that the indexing below stays within the text. A leading zero
    // is refused: "0123 AB" gives the empty text.
    if (compact.size() != 6 || compact[0] == u'0')
        return {};
    for (int i = 0; i < 4; ++i) {
        if (!IsDigit(compact[i]))
            return {};
    }
    if (!IsUpper(compact[4]) || !IsUpper(compact[5]))
        return {};
    CUnicodeString normal;
    normal.SetString(std::u16string_view(compact.substr(0, 4) + u' ' + compact.substr(4)));
    return normal;
}

// Judges the form only: 12 to 34 characters, starting with two letters and two digits. An account
// number of digits alone does not fit and is therefore never held to the IBAN check.
bool LooksLikeIban(const CUnicodeString& text) {
    const std::u16string compact = Compact(text);
    return compact.size() >= 12 && compact.size() <= 34 && IsUpper(compact[0]) &&
           IsUpper(compact[1]) && IsDigit(compact[2]) && IsDigit(compact[3]);
}

bool IbanCheckHolds(const CUnicodeString& text) {
    if (!LooksLikeIban(text))
        return false;
    const std::u16string compact = Compact(text);
    // The country code and check digits move to the end, as the IBAN check prescribes, before the
    // whole is read as one number.
    const std::u16string moved = compact.substr(4) + compact.substr(0, 4);
    int remainder = 0;
    for (char16_t c : moved) {
        const int value = IsDigit(c) ? c - u'0' : c - u'A' + 10;
        // A letter counts as two digits, A as 10 up to Z as 35, and so shifts the remainder by
        // 100: from 5, a "B" gives 511, which leaves 26. Reducing at every step keeps the number
        // below 10000 however long the text is.
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder == 1;
}

std::vector<SoftFinding> FindSoftFindings(const CUnicodeStringArray& names,
                                          CUnicodeStringArray* values, int today,
                                          const SofiHolderLookup& sofiHolder) {
    std::vector<SoftFinding> findings;
    if (!values)
        return findings;
    const CUnicodeString sofi = RowValue(names, *values, col::SofiNummer);
    // Skipped when the number is empty or no lookup was given; an empty answer from the lookup
    // means no other holder.
    if (!sofi.IsEmpty() && sofiHolder) {
        const CUnicodeString holder = sofiHolder(sofi);
        if (!holder.IsEmpty())
            findings.push_back(
                {col::SofiNummer, false,
                 Line("Sofi-nummer " + Quoted(sofi) + " is ook van " + Utf8(holder) + ".")});
    }
    BirthDateFindings(RowValue(names, *values, col::Geboortedatum),
                      RowValue(names, *values, col::DatumInDienst), today, &findings);
    const CUnicodeString bank = RowValue(names, *values, col::Banknummer);
    if (LooksLikeIban(bank) && !IbanCheckHolds(bank))
        findings.push_back({col::Banknummer, true,
                            Line("Bankrekening nr. " + Quoted(bank) +
                                 " lijkt een IBAN, maar de controle klopt niet.")});
    const CUnicodeString postcode = RowValue(names, *values, col::Postcode);
    if (!postcode.IsEmpty()) {
        const CUnicodeString normal = NormalPostcode(postcode);
        if (normal.IsEmpty()) {
            findings.push_back(
                {col::Postcode, false,
                 Line("Postcode " + Quoted(postcode) + " is geen vier cijfers en twee letters.")});
        } else if (!(normal == postcode)) {
            // The message is built before the row changes. "1234ab" is reported and stored as
            // "1234 AB", so a second run on the same row no longer reports it; a postcode that
            // cannot be read stays as typed.
            findings.push_back({col::Postcode, false,
                                Line("Postcode " + Quoted(postcode) + " wordt bewaard als " +
                                     Quoted(normal) + ".")});
            SetRowValue(names, values, col::Postcode, normal);
        }
    }
    return findings;
}

// An empty list would still produce the closing question, so this makes sense only when there are
// findings.
CUnicodeString SoftFindingsQuestion(const std::vector<SoftFinding>& findings) {
    std::string text;
    for (const SoftFinding& finding : findings)
        text += Utf8(finding.text) + "\n";
    text += "\nToch bewaren?";
    return Line(text);
}

} // namespace velmora
