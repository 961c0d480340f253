// Conversions between the program's text type and Qt's. Both are UTF-16, so nothing is lost.
#pragma once

#include "support/UnicodeString.h"

#include <QString>

namespace velmora {

inline QString ToQString(const CUnicodeString& text) {
    return QString::fromUtf16(text.View().data(), static_cast<qsizetype>(text.View().size()));
}

inline CUnicodeString FromQString(const QString& text) {
    CUnicodeString result;
    result.SetString(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<std::size_t>(text.size())));
    return result;
}

} // namespace velmora
