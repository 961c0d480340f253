// Conversion between UTF-16 and the system's 8-bit code page, Windows-1252.
// A fixed table, not the system's locale, so it is text code and stays beside the text types.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Every byte maps to one character, so decoding never fails.
std::u16string AnsiToWide(std::string_view ansi);

// As AnsiToWide, except that the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become U+FFFD instead of the invisible C1 control of their number: for text
// that comes from outside and ends up in names and fields shown to the user.
std::u16string AnsiToWideReplacingUndefined(std::string_view ansi);

// Characters that Windows-1252 lacks become '?'.
std::string WideToAnsi(std::u16string_view wide);

// The text as it comes back from a trip through the code page (WideToAnsi, then AnsiToWide),
// without the trip when every character is one that maps to itself.
std::u16string ThroughAnsi(std::u16string_view wide);
// Whether every character maps to itself, so that the trip would give the text unchanged.
bool SurvivesAnsi(std::u16string_view wide);

// Maps one character; returns '?' when the code page lacks it.
char WideCharToAnsi(char16_t c);
char16_t AnsiCharToWide(char c);

// UTF-8 conversions for file-system paths and terminal output. Decoding is strict: only the
// shortest form of each character, no surrogates, nothing above U+10FFFF; anything else
// becomes U+FFFD (one per broken sequence).
std::string WideToUtf8(std::u16string_view wide);
std::u16string Utf8ToWide(std::string_view utf8);

// Whether `utf8` is well-formed UTF-8 by the same strict rules, so that a trip through
// Utf8ToWide and WideToUtf8 gives back the very same bytes. A file name that is not cannot be
// handed through the program's texts unchanged.
bool IsValidUtf8(std::string_view utf8);

} // namespace velmora
