// The checks "&Bewaren" makes after the editor's own checks have passed: values that are
// allowed but are often a slip (a birth date left at today, a bank account number whose check
// digits fail, ...). Each finding names its field; the editor asks once, listing them all,
// whether to store anyway.
#pragma once

#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <functional>
#include <vector>

namespace velmora {

struct SoftFinding {
    const char* column = nullptr; // whose field the focus goes to when the user does not store
    bool payrollPage = false;
    CUnicodeString text; // one line of the question
};

// The name of another current employee with this Sofi-nummer; empty when there is none.
using SofiHolderLookup = std::function<CUnicodeString(const CUnicodeString& sofiNummer)>;

// The findings for the employee row `values` (columns `names`) on day `today` (a serial day
// number). A Postcode such as "1234ab" is rewritten in `values` as "1234 AB" and listed, so
// that the question shows what will be stored.
std::vector<SoftFinding> FindSoftFindings(const CUnicodeStringArray& names,
                                          CUnicodeStringArray* values, int today,
                                          const SofiHolderLookup& sofiHolder);

// The question for the findings: each on its own line, then "Toch bewaren?".
CUnicodeString SoftFindingsQuestion(const std::vector<SoftFinding>& findings);

// "1234 AB" for a Dutch postcode typed as four digits and two letters, with or without a space,
// in any case; empty for anything else.
CUnicodeString NormalPostcode(const CUnicodeString& text);
// Whether a text has the form of an IBAN (two letters, two digits, 8 to 30 letters or digits,
// spaces aside), and whether its check digits hold (mod 97).
bool LooksLikeIban(const CUnicodeString& text);
bool IbanCheckHolds(const CUnicodeString& text);

} // namespace velmora
