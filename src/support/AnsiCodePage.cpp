#include "AnsiCodePage.h"

#include <array>

namespace velmora {
namespace {

// Bytes 0x80..0x9F of Windows-1252. The five bytes that the code page leaves undefined map
// to the C1 control with the same number, as the system's own conversion does, so that all
// 256 bytes survive a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t AnsiCharToWide(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return static_cast<char16_t>(byte);
}

char WideCharToAnsi(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::u16string AnsiToWideReplacingUndefined(std::string_view ansi) {
    std::u16string wide;
    wide.reserve(ansi.size());
    for (char c : ansi) {
        const char16_t mapped = AnsiCharToWide(c);
        // Only the undefined bytes map to a C1 control (U+0080..U+009F).
        wide.push_back(mapped >= 0x80 && mapped <= 0x9F ? char16_t{0xFFFD} : mapped);
    }
    return wide;
}

std::u16string AnsiToWide(std::string_view ansi) {
    std::u16string wide;
    wide.reserve(ansi.size());
    for (char c : ansi)
        wide.push_back(AnsiCharToWide(c));
    return wide;
}

std::string WideToAnsi(std::u16string_view wide) {
    std::string ansi;
    ansi.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        // A surrogate pair is one character outside the code page: one '?'.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF)
            ++i;
        ansi.push_back(WideCharToAnsi(c));
    }
    return ansi;
}

bool SurvivesAnsi(std::u16string_view wide) {
    for (char16_t c : wide) {
        if ((c >= 0x80 && c < 0xA0) || c > 0xFF)
            return false;
    }
    return true;
}

std::u16string ThroughAnsi(std::u16string_view wide) {
    return SurvivesAnsi(wide) ? std::u16string(wide) : AnsiToWide(WideToAnsi(wide));
}

std::string WideToUtf8(std::u16string_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t cp = wide[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes` and its code point, or
// 0 when it is not one. Only the shortest form of a character counts: an overlong form (such
// as C0 AF for "/", or C0 80 for NUL) would let one character hide behind another. Surrogates
// and code points above U+10FFFF are no characters.
std::size_t DecodeOne(std::string_view bytes, char32_t* cp) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    std::size_t len = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, min = 0x10000;
    } else {
        return 0;
    }
    char32_t value = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if (k >= bytes.size())
            return 0;
        const auto cont = static_cast<unsigned char>(bytes[k]);
        if ((cont & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (cont & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *cp = value;
    return len;
}

// How many bytes a broken sequence at the start of `bytes` takes: its lead byte and the
// continuation bytes that could still have belonged to it, never the next character.
std::size_t BrokenLength(std::string_view bytes) {
    std::size_t len = 1;
    while (len < bytes.size() && len < 4 && (static_cast<unsigned char>(bytes[len]) & 0xC0) == 0x80)
        ++len;
    return len;
}

} // namespace

bool IsValidUtf8(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeOne(utf8.substr(i), &cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::u16string Utf8ToWide(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        std::size_t len = DecodeOne(utf8.substr(i), &cp);
        if (len == 0) {
            cp = 0xFFFD;
            len = BrokenLength(utf8.substr(i));
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

} // namespace velmora
