// The conversions between stored values and the texts in which every value travels.
#pragma once

#include "DbValue.h"
#include "support/UnicodeString.h"

namespace velmora {

// Booleans "Ja"/"Nee", integers "%d", reals "%e", currency "%.4f", dates "%02d-%02d-%04d",
// text as it is, empty and null as the empty text, other types by their type name.
CUnicodeString VariantToText(const DbValue& value);

// A text as a value of the field's declared data type; false for a null text, a null output
// or an unsupported declared type (the caller cancels its write).
bool TextToValue(const CUnicodeString* text, int declaredType, DbValue* value);

} // namespace velmora
