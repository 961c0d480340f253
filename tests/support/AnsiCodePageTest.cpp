/*
 * Checks the conversions between one-byte Windows-1252 text, UTF-16 and UTF-8. Going from bytes to
 * wide text loses nothing, while the way back puts "?" for a character the code page lacks.
 * ThroughAnsi has to agree with that round trip for every 16-bit unit. UTF-8 decoding puts U+FFFD
 * for malformed input, and IsValidUtf8 must call exactly those cases invalid.
 */
#include "support/AnsiCodePage.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(AnsiCodePage, EveryByteSurvivesARoundTrip) {
    std::string all;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string wide = AnsiToWide(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(WideToAnsi(wide), all);
    // No two bytes share a character.
    for (int a = 0; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b)
            ASSERT_NE(wide[a], wide[b]) << a << " " << b;
}

TEST(AnsiCodePage, MapsTheWindows1252Characters) {
    struct Case {
        unsigned char byte;
        char16_t wide;
    };
    const Case cases[] = {
        {0x41, u'A'},   {0x80, 0x20AC}, {0x8A, 0x0160}, {0x91, 0x2018},
        {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9},
        {0xEB, 0x00EB}, {0xFF, 0x00FF}, {0x81, 0x0081}, // undefined in the code page: kept as the
                                                        // control of that number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiCharToWide(static_cast<char>(c.byte)), c.wide) << int(c.byte);
        // char may be signed, and 0x80 would then compare as -128 instead of 128.
        EXPECT_EQ(static_cast<unsigned char>(WideCharToAnsi(c.wide)), c.byte) << int(c.byte);
    }
    EXPECT_EQ(WideToAnsi(u"\u20ACuro en \u00EBen"), "\x80uro en \xEB"
                                                    "en");
}

TEST(AnsiCodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(WideCharToAnsi(u'\u263A'), '?');
    EXPECT_EQ(WideCharToAnsi(u'\u0080'), '?'); // the euro sign's byte, not its character
    EXPECT_EQ(WideToAnsi(u"a\u0100b"), "a?b");
    // A character beyond the 16-bit range is one character: one '?'.
    EXPECT_EQ(WideToAnsi(u"x\U0001F600y"), "x?y");
    // D800 is the first half of a pair without its second: it gives one "?" and must not take the
    // "z" with it.
    EXPECT_EQ(WideToAnsi(std::u16string(1, char16_t(0xD800)) + u"z"), "?z");
}

TEST(AnsiCodePage, TheShortCutGivesWhatTheRoundTripGives) {
    // A 16-bit counter would wrap from 0xFFFF to 0 and never end the loop. Between "a" and "z" a
    // surrogate is always unpaired.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const std::u16string text = {u'a', static_cast<char16_t>(c), u'z'};
        ASSERT_EQ(ThroughAnsi(text), AnsiToWide(WideToAnsi(text)))
            << "character " << static_cast<unsigned>(c);
    }
}

TEST(AnsiCodePage, Utf8ConversionsForPaths) {
    const std::u16string text = u"/home/ren\u00E9e/\u20AC/\U0001F600";
    const std::string utf8 = "/home/ren\xC3\xA9"
                             "e/\xE2\x82\xAC/\xF0\x9F\x98\x80";
    EXPECT_EQ(WideToUtf8(text), utf8);
    EXPECT_EQ(Utf8ToWide(utf8), text);
    // Broken sequences become U+FFFD and never swallow the following character.
    EXPECT_EQ(Utf8ToWide("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(Utf8ToWide("a\xC3z"), u"a\uFFFDz");
    EXPECT_EQ(Utf8ToWide("\xFF"
                         "b"),
              u"\uFFFDb");
}

TEST(AnsiCodePage, Utf8DecodingIsStrict) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string wide;
        bool valid;
    };
    // C0 AF would decode to 0x2F, a "/" that no search for that byte finds; ED A0 80 to D800 and
    // F4 90 80 80 to 0x110000, neither of them a character. One U+FFFD may stand for several
    // bytes, yet the five bytes from F8 on give two.
    const Case cases[] = {
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         u"a\uFFFDb", false},
        {"overlong NUL", std::string("x\xC0\x80junk"), u"x\uFFFDjunk", false},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", u"\uFFFD", false},
        {"lone high surrogate", "\xED\xA0\x80z", u"\uFFFDz", false},
        {"lone low surrogate", "\xED\xBF\xBF", u"\uFFFD", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD", false},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD", false},
        {"Latin-1 name", "caf\xE9.txt", u"caf\uFFFD.txt", false},
        {"highest character", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
        {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF", true},
        {"shortest two bytes", "\xC2\x80", u"\u0080", true},
        {"plain", "caf\xC3\xA9.txt", u"caf\u00E9.txt", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.what;
        EXPECT_EQ(IsValidUtf8(c.utf8), c.valid) << c.what;
        // Broken input cannot come back: its U+FFFD would be encoded as EF BF BD.
        if (c.valid) {
            EXPECT_EQ(WideToUtf8(Utf8ToWide(c.utf8)), c.utf8) << c.what;
        }
    }
}

} // namespace
} // namespace velmora
