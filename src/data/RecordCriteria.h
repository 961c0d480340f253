// The test of one comparison "Column op value" on a kept value, as a recordset's Find applies it.
#pragma once

#include "KeptResult.h"
#include "SqlStatementText.h"

#include <string>

namespace velmora::recordset {

// Numbers by value, texts without regard to case (A-Z); an empty value (NULL) matches nothing.
bool Matches(const ValueRef& value, const SqlComparison& criterion, double criterionNumber,
             bool criterionIsNumber, const std::u16string& criterionText);

} // namespace velmora::recordset
