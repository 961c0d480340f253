/*
 * Exercises a list of strings through its public calls: adding, replacing, removing, resizing,
 * copying, searching and compacting. The tests build small lists, and many compare the result as
 * one joined text, so a lost, moved or extra element shows in a single check. Byte texts go in as
 * Windows-1252 and the joined texts come out as UTF-8, so the euro sign is "\x80" in an input and
 * "\xE2\x82\xAC" in an expected result. No list is shared between tests, so their order does not
 * matter.
 */
#include "support/UnicodeStringArray.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Puts "|" before each element but the first, so empty elements stay visible: three of them give
// "||". A list without elements and a list of one empty element both give "", and it takes
// GetCount or IsEmpty to tell them apart.
std::string Joined(const CUnicodeStringArray& array) {
    std::string out;
    for (int i = 0; i < array.GetCount(); ++i)
        out += (i ? "|" : "") + array.GetAt(i).ToUtf8();
    return out;
}

TEST(UnicodeStringArray, AddReturnsSuccessiveIndexes) {
    CUnicodeStringArray array;
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(array.Add("a"), 0);
    EXPECT_EQ(array.Add(CUnicodeString("b")), 1);
    // Null is stored as an empty element, not refused: it takes index 2 and shows as the nothing
    // after the last "|". The cast selects the 8-bit overload.
    EXPECT_EQ(array.Add(static_cast<const char*>(nullptr)), 2);
    EXPECT_EQ(array.GetCount(), 3);
    EXPECT_FALSE(array.IsEmpty());
    EXPECT_EQ(Joined(array), "a|b|");
}

TEST(UnicodeStringArray, ElementsPassThroughTheAnsiCodePage) {
    CUnicodeStringArray array;
    array.Add(CUnicodeString(u"\u20AC \u00EB \u263A"));
    // Windows-1252 has the euro sign and the e-diaeresis, so both survive the trip; it has no
    // U+263A, which becomes "?".
    EXPECT_EQ(array.GetAt(0).View(), u"\u20AC \u00EB ?");
    CUnicodeStringArray copy;
    CUnicodeStringArray source;
    source.Add("x");
    // The wide character has to get in through SetAt. Add would have turned it into "?" already,
    // and the Copy below would then show no difference.
    ASSERT_TRUE(source.SetAt(0, u"\u263A"));
    EXPECT_EQ(source.GetAt(0).View(), u"\u263A"); // SetAt keeps the wide text
    ASSERT_TRUE(copy.Copy(source));
    EXPECT_EQ(copy.GetAt(0).View(), u"?"); // Copy adds through the ANSI form
}

TEST(UnicodeStringArray, AMoveHandsTheElementsOverAndLeavesTheSourceEmpty) {
    CUnicodeStringArray source{"a", "b"};
    CUnicodeStringArray moved(std::move(source));
    EXPECT_EQ(moved.GetCount(), 2);
    EXPECT_TRUE(source.IsEmpty()); // NOLINT(bugprone-use-after-move): the state is promised
    CUnicodeStringArray target{"x"};
    target = std::move(moved);
    // Index 1 tells replacing from appending: had "a" and "b" been put after the old "x", "a"
    // would be here.
    EXPECT_EQ(target.GetAt(1).View(), u"b");
    EXPECT_TRUE(moved.IsEmpty()); // NOLINT(bugprone-use-after-move)
}

TEST(UnicodeStringArray, OutOfRangeIndexes) {
    CUnicodeStringArray array{"a", "b"};
    // GetAt answers a bad index with an empty string, which looks like an empty element; ElementAt
    // gives null, so it can tell the two apart. Index 2 is the first one past the end.
    EXPECT_TRUE(array.GetAt(-1).IsEmpty());
    EXPECT_TRUE(array.GetAt(2).IsEmpty());
    EXPECT_EQ(array.ElementAt(2), nullptr);
    // SetAt does not grow the list, whichever of the three text types it is given. The joined text
    // at the end shows that the refused calls changed nothing.
    EXPECT_FALSE(array.SetAt(2, "x"));
    EXPECT_FALSE(array.SetAt(-1, u"x"));
    EXPECT_FALSE(array.SetAt(5, CUnicodeString("x")));
    EXPECT_FALSE(array.RemoveAt(2));
    EXPECT_FALSE(array.RemoveAt(-1));
    EXPECT_EQ(Joined(array), "a|b");
}

TEST(UnicodeStringArray, RemoveAtKeepsTheOrder) {
    CUnicodeStringArray array{"a", "b", "c", "d"};
    EXPECT_EQ(array.GetAt(2).ToUtf8(), "c"); // leaves the cursor at 2
    EXPECT_TRUE(array.RemoveAt(1));
    EXPECT_EQ(Joined(array), "a|c|d");
    // The first removal moved "c" to index 1 and "d" to index 2, so this one takes the last
    // element.
    EXPECT_TRUE(array.RemoveAt(2));
    EXPECT_EQ(Joined(array), "a|c");
    array.RemoveAll();
    EXPECT_TRUE(array.IsEmpty());
}

TEST(UnicodeStringArray, SetSizeAppendsEmptyOrRemovesFromTheEnd) {
    CUnicodeStringArray array;
    EXPECT_TRUE(array.SetSize(3));
    EXPECT_EQ(array.GetCount(), 3);
    EXPECT_EQ(Joined(array), "||");
    ASSERT_TRUE(array.SetAt(0, "first"));
    ASSERT_TRUE(array.SetAt(1, "second"));
    // Shrinking from three to one drops "second" and the empty element behind it, and leaves the
    // front alone.
    EXPECT_TRUE(array.SetSize(1));
    EXPECT_EQ(Joined(array), "first");
    EXPECT_TRUE(array.SetSize(0));
    EXPECT_TRUE(array.IsEmpty());
}

TEST(UnicodeStringArray, Copy) {
    CUnicodeStringArray target{"old"};
    // A null source is refused with the old elements still in place, whereas a real source
    // replaces them: "old" is gone after the next Copy.
    EXPECT_FALSE(target.Copy(nullptr));
    EXPECT_EQ(Joined(target), "old");
    const CUnicodeStringArray source{"a", "b"};
    EXPECT_TRUE(target.Copy(source));
    EXPECT_EQ(Joined(target), "a|b");
    EXPECT_TRUE(target.Copy(target)); // copying onto itself loses nothing
    EXPECT_EQ(Joined(target), "a|b");
    EXPECT_TRUE(target == source);
}

TEST(UnicodeStringArray, FindAndFindNoCase) {
    // 8-bit texts in Windows-1252: "\xE9" is e-acute, "\xC9" E-acute, "\x80" the euro sign.
    const CUnicodeStringArray array{"Naam", "ID", "naam", "Voorletters", "Caf\xE9", "\x80 5"};
    struct Case {
        const char* text;
        int find;
        int findNoCase;
    };
    // The lowest matching index wins: "naam" is at 2 exactly, but without regard to case "Naam" at
    // 0 comes first. A match needs the whole text, so "Voor" does not find "Voorletters".
    // "CAF\xE9" matches because its accented byte is the same, while "\xC9" is not folded to
    // "\xE9".
    const Case cases[] = {
        {"Naam", 0, 0},     {"naam", 2, 0},         {"NAAM", -1, 0},  {"id", -1, 1},
        {"ID", 1, 1},       {"voorletters", -1, 3}, {"Voor", -1, -1}, {"", -1, -1},
        {"CAF\xE9", -1, 4}, {"Caf\xC9", -1, -1}, // only A-Z fold
        {"\x80 5", 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(array.Find(c.text), c.find) << c.text;
        EXPECT_EQ(array.Find(CUnicodeString(c.text)), c.find) << c.text;
        EXPECT_EQ(array.FindNoCase(c.text), c.findNoCase) << c.text;
        EXPECT_EQ(array.FindNoCase(CUnicodeString(c.text)), c.findNoCase) << c.text;
    }
    EXPECT_EQ(array.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(CUnicodeStringArray().Find("x"), -1);
    EXPECT_EQ(CUnicodeStringArray().FindNoCase("x"), -1);
}

TEST(UnicodeStringArray, GetAtGivesACopy) {
    CUnicodeStringArray array{"a"};
    CUnicodeString element = array.GetAt(0);
    element.SetString("changed");
    EXPECT_EQ(array.GetAt(0).ToUtf8(), "a");
}

// A compact list reads exactly as the plain list it was made from; each kind of change makes
// it plain again with every element where it was.
TEST(UnicodeStringArray, ACompactListReadsAsThePlainOneAndChangesAsIt) {
    // Empty elements stand at the start, in the middle and at the end, next to a non-ASCII
    // character and a text of 17 characters, too long to be kept inside a string object.
    const CUnicodeStringArray plain{"", "Naam", "", "", "\x80 5", "een langere tekst", ""};
    CUnicodeStringArray compact(plain);
    ASSERT_TRUE(compact.Compact());
    EXPECT_TRUE(compact.IsCompact());
    EXPECT_EQ(compact.GetCount(), plain.GetCount());
    EXPECT_EQ(Joined(compact), Joined(plain));
    // Runs one index past both ends, from -1 to 7 for the seven elements, so the null answers are
    // compared too.
    for (int i = -1; i <= plain.GetCount(); ++i) {
        const CUnicodeString* a = compact.ElementAt(i);
        const CUnicodeString* b = plain.ElementAt(i);
        // Stops the test when just one side is null, because the check below tests `a` alone
        // before it reads through both.
        ASSERT_EQ(a == nullptr, b == nullptr) << i;
        if (a) {
            EXPECT_EQ(a->View(), b->View()) << i;
        }
    }
    for (const char* text : {"", "naam", "NAAM", "\x80 5", "x"}) {
        EXPECT_EQ(compact.Find(text), plain.Find(text)) << text;
        EXPECT_EQ(compact.FindNoCase(text), plain.FindNoCase(text)) << text;
        EXPECT_EQ(compact.FindNoCase(CUnicodeString(text)), plain.FindNoCase(CUnicodeString(text)))
            << text;
    }
    EXPECT_TRUE(compact == plain);
    EXPECT_TRUE(plain == compact);
    CUnicodeStringArray copied;
    ASSERT_TRUE(copied.Copy(compact));
    EXPECT_TRUE(copied == plain);

    using Change = void (*)(CUnicodeStringArray&);
    // Expected texts are the plain list with one change made. In the last three rows the argument
    // lies inside the list being changed, so its text must outlast the switch back to plain
    // storage. The lambdas capture nothing, which lets them convert to the function pointer type.
    const struct {
        const char* what;
        Change change;
        const char* expected;
    } changes[] = {
        {"SetAt on an empty element", [](CUnicodeStringArray& a) { a.SetAt(2, "nieuw"); },
         "|Naam|nieuw||\xE2\x82\xAC 5|een langere tekst|"},
        {"SetAt on a text", [](CUnicodeStringArray& a) { a.SetAt(1, u""); },
         "||||\xE2\x82\xAC 5|een langere tekst|"},
        {"Add", [](CUnicodeStringArray& a) { a.Add("z"); },
         "|Naam|||\xE2\x82\xAC 5|een langere tekst||z"},
        {"RemoveAt", [](CUnicodeStringArray& a) { a.RemoveAt(0); },
         "Naam|||\xE2\x82\xAC 5|een langere tekst|"},
        {"SetSize", [](CUnicodeStringArray& a) { a.SetSize(5); }, "|Naam|||\xE2\x82\xAC 5"},
        {"RemoveAll", [](CUnicodeStringArray& a) { a.RemoveAll(); }, ""},
        // A change given one of the list's own elements.
        {"SetAt with its own element", [](CUnicodeStringArray& a) { a.SetAt(0, *a.ElementAt(5)); },
         "een langere tekst|Naam|||\xE2\x82\xAC 5|een langere tekst|"},
        {"SetAt with its own characters",
         [](CUnicodeStringArray& a) { a.SetAt(6, a.ElementAt(1)->GetString()); },
         "|Naam|||\xE2\x82\xAC 5|een langere tekst|Naam"},
        {"Add of its own element", [](CUnicodeStringArray& a) { a.Add(*a.ElementAt(1)); },
         "|Naam|||\xE2\x82\xAC 5|een langere tekst||Naam"},
    };
    for (const auto& c : changes) {
        // Works on a new copy each round, so the changes do not add up and `compact` is still
        // whole for the move below.
        CUnicodeStringArray changed(compact);
        c.change(changed);
        EXPECT_FALSE(changed.IsCompact()) << c.what;
        EXPECT_EQ(Joined(changed), c.expected) << c.what;
    }

    CUnicodeStringArray moved(std::move(compact));
    EXPECT_TRUE(moved.IsCompact());
    EXPECT_TRUE(compact.IsEmpty()); // NOLINT(bugprone-use-after-move): the state is promised
    EXPECT_TRUE(moved == plain);

    CUnicodeStringArray none;
    EXPECT_FALSE(none.Compact()); // nothing to hold
    // Elements without text are enough to compact, unlike no elements: the count stays 2 and the
    // first empty one is found at 0.
    CUnicodeStringArray allEmpty{"", ""};
    ASSERT_TRUE(allEmpty.Compact());
    EXPECT_EQ(allEmpty.GetCount(), 2);
    EXPECT_EQ(allEmpty.Find(""), 0);
}

} // namespace
} // namespace velmora
