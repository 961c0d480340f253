#include "KeptResult.h"

#include "ValueConversions.h"

namespace velmora::recordset {

CUnicodeString ValueText(const ValueRef& value) {
    CUnicodeString text;
    if (value.type == vt::Bstr) {
        // What VariantToText gives for a text, trimmed before it is copied.
        text.SetString(WithoutTrailingBlanks(value.text));
        return text;
    }
    DbValue full{value.type, value.integer, value.real, std::u16string(value.text)};
    text = VariantToText(full);
    text.TrimRight();
    return text;
}

} // namespace velmora::recordset
