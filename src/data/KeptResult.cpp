#include "KeptResult.h"

#include "ValueConversions.h"

namespace velmora::recordset {

CUnicodeString ValueText(const ValueRef& value) {
    CUnicodeString text;
    if (value.type == vt::Bstr) {
        // What VariantToText gives for a text, trimmed before it is copied.
        std::u16string_view kept = value.text;
        while (!kept.empty() && kept.back() == u' ')
            kept.remove_suffix(1);
        text.SetString(kept);
        return text;
    } else {
        DbValue full{value.type, value.integer, value.real, std::u16string(value.text)};
        text = VariantToText(full);
    }
    text.TrimRight();
    return text;
}

} // namespace velmora::recordset
