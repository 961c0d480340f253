// How two versions of an employee are compared field by field, for the differences window and
// the mutation overview alike: which columns take part and how a value is shown.
#pragma once

#include "support/SettingsFile.h"
#include "support/UnicodeString.h"

namespace velmora {

// Whether a comparison leaves column `name` out: the keys and "Historie" always, an
// insurance column while it is not in use in `settings`.
bool SkippedInDifferences(const CUnicodeString& name, const CSettingsFile& settings);

// The remark columns show their length only ("12 Tekens"): their texts are too long for one
// line.
bool IsRemarkColumn(const CUnicodeString& name);

// `value` of column `name` as a comparison shows it.
CUnicodeString ComparedValueText(const CUnicodeString& name, const CUnicodeString& value);

} // namespace velmora
