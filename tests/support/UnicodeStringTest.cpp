#include "support/UnicodeString.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace velmora {
namespace {

std::string Utf8(const char16_t* wide) {
    return CUnicodeString(wide).ToUtf8();
}

// The message of the exception that `action` throws, or "(none)".
template <typename Action> std::u16string ThrownMessage(Action action) {
    try {
        action();
    } catch (const CUnicodeStringException& e) {
        return e.GetMessage();
    }
    return u"(none)";
}

TEST(UnicodeString, NullAndEmptyBehaveAlike) {
    CUnicodeString s("abc");
    s.SetString(static_cast<const char*>(nullptr));
    ASSERT_NE(s.GetString(), nullptr);
    EXPECT_EQ(s.GetString()[0], u'\0');
    EXPECT_STREQ(s.GetStringA(), "");
    EXPECT_TRUE(s.IsEmpty());
    s.SetString(u"x");
    s.SetString(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(s.GetLength(), 0);
    // SetStringAndGet keeps the text when given null.
    s.SetString("kept");
    EXPECT_EQ(std::u16string(s.SetStringAndGet(nullptr)), u"kept");
}

TEST(UnicodeString, AnsiTextPassesThroughWindows1252) {
    CUnicodeString s("\x80 caf\xE9");
    EXPECT_EQ(s.View(), u"\u20AC caf\u00E9");
    s.SetString(u"\u263A \u00EB");
    EXPECT_STREQ(s.GetStringA(), "? \xEB");
    s.SetString("");
    s.ConcatenateChar('\x80');
    s.ConcatenateChar('a');
    EXPECT_EQ(s.View(), u"\u20ACa");
}

TEST(UnicodeString, Left) {
    struct Case {
        const char* text;
        unsigned n;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"abc", 5, u""}, {"abc", 4, u""}, {"abc", 3, u"abc"}, {"abc", 2, u"ab"},
        {"abc", 0, u""}, {"", 0, u""},    {"", 1, u""},
    };
    for (const Case& c : cases) {
        CUnicodeString s(c.text);
        EXPECT_EQ(std::u16string(s.Left(c.n)), c.expected) << c.text << " " << c.n;
        EXPECT_STREQ(s.GetStringA(), c.text); // the text itself is unchanged
    }
}

TEST(UnicodeString, FindInString) {
    struct Case {
        const char* text;
        int start;
        const char* sub; // null: a null argument
        int expected;
    };
    const Case cases[] = {
        {"abc", 0, "", 0},          {"abc", 2, "c", 2},      {"abc", 1, "a", -1},
        {"abc", 0, "abc", 0},       {"abc", 0, "abcd", -1},  {"abc", 3, "", 3},
        {"abc", 4, "", -1},         {"abc", 9, "a", -1},     {"abc", -1, "a", -1},
        {"abcabc", 1, "abc", 3},    {"abc", 0, nullptr, -1}, {"", 0, "a", -1},
        {"caf\xE9!", 0, "\xE9", 3},
    };
    for (const Case& c : cases) {
        CUnicodeString s(c.text);
        EXPECT_EQ(s.FindInString(c.start, c.sub), c.expected) << c.text << " " << c.start;
        const CUnicodeString sub(c.sub);
        const char16_t* wide = c.sub ? sub.GetString() : nullptr;
        EXPECT_EQ(s.FindInString(c.start, wide), c.expected) << c.text << " " << c.start;
    }
}

TEST(UnicodeString, Compares) {
    CUnicodeString s("abc");
    EXPECT_EQ(s.StringCompare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(s.StringCompare(static_cast<const char16_t*>(nullptr)), 1);
    EXPECT_EQ(s.StringCompareNoCaseA(nullptr), 1);
    EXPECT_EQ(s.StringCompareNoCase(static_cast<const char16_t*>(nullptr)), 1);

    struct Case {
        const char16_t* a;
        const char16_t* b;
        int ordinal; // sign of StringCompare
        int noCase;  // sign of StringCompareNoCase
    };
    const Case cases[] = {
        {u"abc", u"abc", 0, 0},       {u"abc", u"abd", -1, -1}, {u"abd", u"abc", 1, 1},
        {u"ab", u"abc", -1, -1},      {u"", u"", 0, 0},         {u"id", u"ID", 1, 0},
        {u"Naam", u"naam", -1, 0},    {u"Z", u"a", -1, 1}, // by character code; folded: z after a
        {u"_", u"A", 1, -1},          // letters fold to lower case, as a lookup does
        {u"\u00E9", u"\u00C9", 1, 1}, // only A-Z and a-z fold
        {u"\u20AC", u"e", 1, 1},
    };
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const Case& c : cases) {
        const CUnicodeString a(c.a), b(c.b);
        EXPECT_EQ(sign(a.StringCompare(c.b)), c.ordinal) << Utf8(c.a) << " " << Utf8(c.b);
        EXPECT_EQ(sign(a.StringCompare(b)), c.ordinal) << Utf8(c.a) << " " << Utf8(c.b);
        EXPECT_EQ(sign(a.StringCompareNoCase(c.b)), c.noCase) << Utf8(c.a) << " " << Utf8(c.b);
        EXPECT_EQ(sign(a.StringCompareNoCase(b)), c.noCase) << Utf8(c.a) << " " << Utf8(c.b);
    }
    // The ANSI forms: the argument is taken as Windows-1252.
    CUnicodeString euro(u"\u20ACuro");
    EXPECT_EQ(euro.StringCompare("\x80uro"), 0);
    EXPECT_EQ(euro.StringCompareNoCaseA("\x80URO"), 0);
    EXPECT_NE(euro.StringCompareNoCaseA("euro"), 0);
}

TEST(UnicodeString, TrimRightRemovesTrailingSpacesOnly) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Jansen  ", "Jansen"},
        {"Jansen\t", "Jansen\t"},
        {"Jansen \t ", "Jansen \t"},
        {"   ", ""},
        {"", ""},
        {" a b ", " a b"},
    };
    for (const Case& c : cases) {
        CUnicodeString s(c.text);
        s.TrimRight();
        EXPECT_STREQ(s.GetStringA(), c.expected) << "[" << c.text << "]";
    }
}

TEST(UnicodeString, MaxLengthRefusesTextsOfThatLength) {
    CUnicodeString s;
    s.SetMaxLength(5);
    EXPECT_EQ(s.GetMaxLength(), 5u);
    s.SetString("abcd");
    EXPECT_STREQ(s.GetStringA(), "abcd");

    EXPECT_EQ(ThrownMessage([&] { s.SetString("abcde"); }),
              u"CUnicodeString::SetString(const char* AString):"
              u"given string exceeds specified MaxLength");
    EXPECT_TRUE(s.IsEmpty());

    s.SetString("abcd");
    EXPECT_EQ(ThrownMessage([&] { s.SetString(u"abcde"); }),
              u"CUnicodeString::SetString(const wchar_t* AString):"
              u"given string exceeds specified MaxLength");
    EXPECT_TRUE(s.IsEmpty());

    // Appending past the limit leaves the text as it was, without an exception.
    s.SetString("abc");
    EXPECT_EQ(ThrownMessage([&] { s.ConcatenateString("de"); }), u"(none)");
    EXPECT_STREQ(s.GetStringA(), "abc");
    s.ConcatenateString(u"de");
    s.ConcatenateString(CUnicodeString("de"));
    s.ConcatenateLong(10);
    EXPECT_STREQ(s.GetStringA(), "abc");
    s.ConcatenateChar('d');
    EXPECT_STREQ(s.GetStringA(), "abcd");
    s.ConcatenateChar('e');
    EXPECT_STREQ(s.GetStringA(), "abcd");
}

TEST(UnicodeString, SetMaxLength) {
    CUnicodeString s("abc");
    EXPECT_EQ(ThrownMessage([&] { s.SetMaxLength(3); }),
              u"CUnicodeString::SetMaxLength(const unsigned int MaxLength):"
              u"given string exceeds specified MaxLength");
    EXPECT_EQ(s.GetMaxLength(), 0u);
    EXPECT_STREQ(s.GetStringA(), "abc");
    s.SetMaxLength(4);
    EXPECT_EQ(s.GetMaxLength(), 4u);
    // 0, and values that are negative as signed numbers, change nothing.
    s.SetMaxLength(0);
    s.SetMaxLength(0xFFFFFFFFu);
    s.SetMaxLength(0x80000000u);
    EXPECT_EQ(s.GetMaxLength(), 4u);
}

TEST(UnicodeString, CopiesTakeTheLimitAssignmentsDoNot) {
    CUnicodeString limited;
    limited.SetMaxLength(3);
    limited.SetString("ab");
    const CUnicodeString copy(limited);
    EXPECT_EQ(copy.GetMaxLength(), 3u);
    EXPECT_STREQ(copy.GetStringA(), "ab");

    CUnicodeString assigned("xyz");
    assigned = limited;
    EXPECT_EQ(assigned.GetMaxLength(), 0u);
    EXPECT_STREQ(assigned.GetStringA(), "ab");

    // Assigning a longer text to a limited one is refused as SetString refuses it.
    CUnicodeString target;
    target.SetMaxLength(2);
    EXPECT_NE(ThrownMessage([&] { target.Assign(CUnicodeString("long")); }), u"(none)");
    EXPECT_TRUE(target.IsEmpty());
    // A moved text too: a silently emptied value would look like a stored one.
    target.SetString("a");
    EXPECT_EQ(ThrownMessage([&] { target = CUnicodeString("long"); }),
              u"CUnicodeString::SetString(const wchar_t* AString):"
              u"given string exceeds specified MaxLength");
    EXPECT_TRUE(target.IsEmpty());
    target = CUnicodeString("b");
    EXPECT_STREQ(target.GetStringA(), "b");
    EXPECT_EQ(target.GetMaxLength(), 2u);
}

TEST(UnicodeString, ToLong) {
    struct Case {
        const char* text;
        long expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"  42x", 42},
        {"\t\n 7", 7},
        {"-17", -17},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"3.9", 3},
        {"0012", 12},
        // Out of range: the nearest value, as strtol gives it.
        {"99999999999999999999", LONG_MAX},
        {"-99999999999999999999", LONG_MIN},
        {"9223372036854775808", LONG_MAX},
        {"-9223372036854775808", LONG_MIN},
        {"-9223372036854775807", -LONG_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUnicodeString(c.text).ToLong(), c.expected) << c.text;
}

TEST(UnicodeString, Numbers) {
    CUnicodeString s;
    s.SetLong(-12);
    EXPECT_STREQ(s.GetStringA(), "-12");
    s.SetULong(4294967295ul);
    EXPECT_STREQ(s.GetStringA(), "4294967295");
    s.SetInt(0);
    s.ConcatenateInt(-3);
    s.ConcatenateLong(LONG_MIN);
    s.ConcatenateULong(7);
    EXPECT_EQ(s.ToUtf8(), "0-3" + std::to_string(LONG_MIN) + "7");
}

TEST(UnicodeString, ConcatenatesItself) {
    CUnicodeString s("ab");
    s.ConcatenateString(s);
    EXPECT_STREQ(s.GetStringA(), "abab");
    s.SetString(s.Left(3));
    EXPECT_STREQ(s.GetStringA(), "aba");
}

// Short texts are kept in the object, longer ones on the heap: every change that crosses
// between the two (at 11 characters) keeps the text whole, also when the text changes from
// a part of itself, and a moved-from text is empty.
TEST(UnicodeString, TextsKeepTheirCharactersAcrossEveryLength) {
    const std::u16string texts[] = {u"",
                                    u"abcdefghij",   // 10
                                    u"abcdefghijk",  // 11: the longest kept in the object
                                    u"abcdefghijkl", // 12: the shortest on the heap
                                    u"Benchmarkstraat 1234 te Amsterdam"};
    for (const std::u16string& text : texts) {
        const std::string name = CUnicodeString(text.c_str()).ToUtf8();
        CUnicodeString s(text.c_str());
        EXPECT_EQ(std::u16string(s.View()), text) << name;
        EXPECT_EQ(s.GetString()[s.GetLength()], u'\0') << name;

        // Growing one character at a time, over the border and back by trimming.
        CUnicodeString grown;
        for (char16_t c : text)
            grown.ConcatenateString(std::u16string(1, c).c_str());
        EXPECT_TRUE(grown == s) << name;
        CUnicodeString padded(s);
        padded.ConcatenateString(u"              ");
        padded.TrimRight();
        EXPECT_TRUE(padded == s) << name;

        // From a part of itself, and itself appended.
        CUnicodeString part(s);
        part.SetString(part.View().substr(part.GetLength() / 2));
        EXPECT_EQ(std::u16string(part.View()), text.substr(text.size() / 2)) << name;
        CUnicodeString twice(s);
        twice.ConcatenateString(twice);
        EXPECT_EQ(std::u16string(twice.View()), text + text) << name;

        // Copies, moves and changes in place.
        CUnicodeString copy(s), moved(std::move(copy));
        EXPECT_TRUE(moved == s) << name;
        EXPECT_TRUE(copy.IsEmpty()) << name;
        EXPECT_STREQ(CUnicodeString(copy).GetStringA(), "") << name;
        CUnicodeString target(u"something quite a lot longer than that");
        target = std::move(moved);
        EXPECT_TRUE(target == s) << name;
    }
}

} // namespace
} // namespace velmora
