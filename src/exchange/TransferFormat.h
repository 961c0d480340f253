// What the writer and the reader of the transfer file share: its section and key names and
// the rules for filling a text of limited length. Used inside src/exchange only.
#pragma once

#include "support/AnsiCodePage.h"
#include "support/UnicodeString.h"

#include <cstddef>
#include <new>
#include <string>

namespace velmora::transfer {

inline constexpr char kVersionSection[] = "Version";
inline constexpr char kVersionKey[] = "Version";
inline constexpr char kVersion[] = "1.1";
inline constexpr char kDataSection[] = "Data";
inline constexpr char kChildPrefix[] = "Kind";
inline constexpr char kLineEnd[] = "\r\n";

// Whether `text` can take a new content of `length` characters under its maximum length; a
// refused assignment would empty it, so a text that cannot take the result keeps its own.
inline bool Fits(const CUnicodeString& text, std::size_t length) {
    return text.GetMaxLength() == 0 || length < text.GetMaxLength();
}

// Replaces `text` by recode(its Windows-1252 bytes), read back as Windows-1252; an empty text
// stays empty. False when the text cannot hold the result or it cannot be made.
template <typename Recode> bool RecodeInPlace(CUnicodeString* text, Recode&& recode) {
    if (!text)
        return false;
    if (text->IsEmpty())
        return true;
    try {
        const std::u16string result = AnsiToWide(recode(WideToAnsi(text->View())));
        if (!Fits(*text, result.size()))
            return false;
        text->SetString(result);
    } catch (const CUnicodeStringException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace velmora::transfer
