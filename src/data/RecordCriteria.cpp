/*
 * Decides whether one kept value satisfies one comparison. Value and criterion are first reduced
 * to an order of -1, 0 or 1, by number or by text, and Holds turns that order into the answer for
 * the operator.
 */
#include "RecordCriteria.h"

#include "ValueOrdering.h"

#include <charconv>
#include <string_view>

namespace velmora::recordset {
namespace {

// Takes the whole text or nothing: blanks around it and a leading plus are skipped, and from_chars
// must then stop exactly at the end, so " 7 " is a number and "7a" is not.
bool ParseNumber(std::u16string_view text, double* number) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 127)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    std::size_t first = ascii.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    std::size_t last = ascii.find_last_not_of(' ');
    if (ascii[first] == '+')
        ++first;
    const char* begin = ascii.data() + first;
    const char* end = ascii.data() + last + 1;
    return std::from_chars(begin, end, *number).ptr == end && begin != end;
}

bool NumberOf(const ValueRef& value, double* number) {
    switch (StorageClass(value)) {
    case 1:
        *number = IsRealValue(value) ? value.real : static_cast<double>(value.integer);
        return true;
    case 2:
        return ParseNumber(value.text, number);
    default:
        return false;
    }
}

bool Holds(SqlComparison::Op op, int order) {
    switch (op) {
    case SqlComparison::Op::Equal:
        return order == 0;
    case SqlComparison::Op::NotEqual:
        return order != 0;
    case SqlComparison::Op::Less:
        return order < 0;
    case SqlComparison::Op::Greater:
        return order > 0;
    case SqlComparison::Op::LessEqual:
        return order <= 0;
    case SqlComparison::Op::GreaterEqual:
        return order >= 0;
    }
    return false;
}

} // namespace

bool Matches(const ValueRef& value, const SqlComparison& criterion, double criterionNumber,
             bool criterionIsNumber, const std::u16string& criterionText) {
    // Tested before the operator is looked at, so that <> does not match NULL either.
    if (StorageClass(value) == 0)
        return false;
    double number = 0.0;
    if (criterionIsNumber) {
        // A text that is no number fails under every operator here, <> included.
        if (!NumberOf(value, &number))
            return false;
        return Holds(criterion.op, number < criterionNumber ? -1 : (number > criterionNumber));
    }
    if (StorageClass(value) == 1) {
        // A kept number compares by value with a quoted number: 10 > '9' holds, although "10"
        // sorts before "9" as text. Other criterion texts fall through to the text comparison.
        double wanted = 0.0;
        if (ParseNumber(criterionText, &wanted) && NumberOf(value, &number))
            return Holds(criterion.op, number < wanted ? -1 : (number > wanted));
    }
    const CUnicodeString text = ValueText(value);
    return Holds(criterion.op, CompareNoCaseAZ(text.View(), std::u16string_view(criterionText)));
}

} // namespace velmora::recordset
