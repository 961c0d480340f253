/*
 * Exercises CRecordTable, an in-memory table of column names, a list of shown columns and rows of
 * text. The fixture fills a table of three columns and three rows; its tests call one operation
 * and read the outcome back through the table's own getters, mostly as UTF-8 strings. Columns have
 * to be set before rows, because a row is accepted only when it is as long as the column list and
 * setting columns drops the rows already there. Beside the results, the cases pin what a refused
 * call leaves unchanged and which lists are copies.
 */
#include "data/RecordTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// The texts are 8-bit strings in the code page, not UTF-8, so a letter beyond ASCII is written as
// a single byte, such as \xC9 for É.
CUnicodeStringArray List(std::initializer_list<const char*> texts) {
    return {texts};
}

// Turns the list into standard types, which gtest can compare with == and print readably when a
// check fails.
std::vector<std::string> Utf8(const CUnicodeStringArray& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetAt(i).ToUtf8());
    return out;
}

std::string Utf8(const CUnicodeString& text) {
    return text.ToUtf8();
}

// A table of three columns and three rows: row i holds "<column><i>".
class FilledTable : public ::testing::Test {
protected:
    // The order matters: SetColumns empties the shown columns and the rows, so it comes first. A
    // failed ASSERT here ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(table.SetColumns(List({"ID", "Naam", "Geslacht"})));
        ASSERT_TRUE(table.SetShownColumns(&shown));
        ASSERT_EQ(table.AddRow(List({"ID0", "Naam0", "Geslacht0"})), 0);
        ASSERT_EQ(table.AddRow(List({"ID1", "Naam1", "Geslacht1"})), 1);
        ASSERT_EQ(table.AddRow(List({"ID2", "Naam2", "Geslacht2"})), 2);
    }

    // Uses EXPECT because gtest's ASSERT macros cannot return from a function that gives a value.
    // A bad index records a failure and returns an empty list, so a caller that indexes the result
    // must name an existing row.
    std::vector<std::string> Row(int index) const {
        CUnicodeStringArray values;
        EXPECT_TRUE(table.GetRow(index, &values));
        return Utf8(values);
    }

    // SetShownColumns takes a pointer, so the list needs a name. One name out of three keeps the
    // shown count (1) apart from the column count (3).
    CUnicodeStringArray shown = List({"Naam"});
    CRecordTable table;
};

TEST(RecordTable, StartsWithoutColumnsOrRows) {
    CRecordTable table;
    EXPECT_EQ(table.GetColumnCount(), 0);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.ShownColumns().GetCount(), 0);
    EXPECT_EQ(table.RowAt(0), nullptr);
}

// Lengths must match exactly. A table without columns accepts an empty list and counts it as a
// row.
TEST(RecordTable, AddRowAcceptsOnlyListsAsLongAsTheColumns) {
    struct Case {
        int columns;
        int values;
        bool accepted;
    };
    // For three columns, the lengths 2, 3 and 4 are one short, exact and one too many.
    const Case cases[] = {
        {0, 0, true},  {0, 1, false}, {1, 0, false}, {1, 1, true},
        {3, 2, false}, {3, 3, true},  {3, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.values << " values");
        CRecordTable table;
        CUnicodeStringArray columns, values;
        for (int i = 0; i < c.columns; ++i)
            columns.Add(("C" + std::to_string(i)).c_str());
        for (int i = 0; i < c.values; ++i)
            values.Add("v");
        ASSERT_TRUE(table.SetColumns(columns));
        // Twice, so that the returned index is the row count before the append.
        EXPECT_EQ(table.AddRow(values), c.accepted ? 0 : -1);
        EXPECT_EQ(table.AddRow(values), c.accepted ? 1 : -1);
        EXPECT_EQ(table.GetRowCount(), c.accepted ? 2 : 0);
    }
    // This table has no columns, so an empty list would be accepted; the -1 therefore comes from
    // the null pointer and not from a length.
    CRecordTable table;
    EXPECT_EQ(table.AddRow(nullptr), -1);
}

// New columns start the table afresh: after going from three columns to two, the next row needs
// two values and gets index 0 again.
TEST_F(FilledTable, SetColumnsRemovesRowsAndShownColumns) {
    ASSERT_TRUE(table.SetColumns(List({"A", "B"})));
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.ShownColumns().GetCount(), 0);
    EXPECT_EQ(Utf8(table.Columns()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(table.RowAt(0), nullptr);
    EXPECT_EQ(table.AddRow(List({"1", "2"})), 0);
}

// The null list has to be refused before anything is emptied, which is why rows, columns and shown
// columns are each counted.
TEST_F(FilledTable, SetColumnsWithNoListChangesNothing) {
    EXPECT_FALSE(table.SetColumns(nullptr));
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.ShownColumns().GetCount(), 1);
}

// The argument is the table's own list. Emptying the old names before copying the new ones would
// empty the source too and lose the names. The rows go even though the names stay the same.
TEST_F(FilledTable, SetColumnsWithItsOwnColumnsKeepsTheNames) {
    ASSERT_TRUE(table.SetColumns(&table.Columns()));
    EXPECT_EQ(Utf8(table.Columns()), (std::vector<std::string>{"ID", "Naam", "Geslacht"}));
    EXPECT_EQ(table.GetRowCount(), 0);
}

// Without columns the call fails and writes to neither list, so a caller must look at the result
// before using them.
TEST(RecordTable, GetColumnsWithoutColumnsLeavesTheOutListsAlone) {
    CRecordTable table;
    CUnicodeStringArray columns = List({"old"}), shown = List({"old shown"});
    EXPECT_FALSE(table.GetColumns(&columns, &shown));
    EXPECT_EQ(Utf8(columns), (std::vector<std::string>{"old"}));
    EXPECT_EQ(Utf8(shown), (std::vector<std::string>{"old shown"}));
}

// The first list is required and the second optional. What a list held before is replaced, not
// added to: "old" is gone afterwards.
TEST_F(FilledTable, GetColumnsCopiesColumnsAndShownColumns) {
    CUnicodeStringArray columns = List({"old"}), shownOut;
    EXPECT_FALSE(table.GetColumns(nullptr, &shownOut));
    EXPECT_TRUE(table.GetColumns(&columns));
    EXPECT_EQ(Utf8(columns), (std::vector<std::string>{"ID", "Naam", "Geslacht"}));
    EXPECT_TRUE(table.GetColumns(&columns, &shownOut));
    EXPECT_EQ(Utf8(shownOut), (std::vector<std::string>{"Naam"}));
    // The lists handed out are copies.
    columns.SetAt(0, "changed");
    EXPECT_EQ(Utf8(table.Columns().GetAt(0)), "ID");
}

// The shown columns keep the order they were given in, here the reverse of the table's. Null is a
// valid argument that means no shown columns, whereas SetColumns refuses it.
TEST_F(FilledTable, SetShownColumnsCopiesOrEmpties) {
    CUnicodeStringArray other = List({"Geslacht", "Naam"});
    EXPECT_TRUE(table.SetShownColumns(&other));
    other.SetAt(0, "changed");
    EXPECT_EQ(Utf8(table.ShownColumns()), (std::vector<std::string>{"Geslacht", "Naam"}));
    EXPECT_TRUE(table.SetShownColumns(nullptr));
    EXPECT_EQ(table.ShownColumns().GetCount(), 0);
    EXPECT_EQ(table.GetRowCount(), 3);
}

TEST_F(FilledTable, GetRowAndSetRowRefuseBadIndexesAndLengths) {
    struct Case {
        int index;
        int length;
    };
    // The first three cases have a bad index with the right length, the last two a good index with
    // one value too few or too many.
    const Case refused[] = {{-1, 3}, {3, 3}, {100, 3}, {0, 2}, {0, 4}};
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", length " << c.length);
        CUnicodeStringArray values;
        for (int i = 0; i < c.length; ++i)
            values.Add("x");
        // GetRow takes no length to refuse, so only the cases with a bad index apply to it. The
        // out list must keep its old content.
        if (c.length == 3) {
            CUnicodeStringArray out = List({"untouched"});
            EXPECT_FALSE(table.GetRow(c.index, &out));
            EXPECT_EQ(Utf8(out), (std::vector<std::string>{"untouched"}));
        }
        EXPECT_FALSE(table.SetRow(c.index, values));
    }
    EXPECT_FALSE(table.GetRow(0, nullptr));
    EXPECT_FALSE(table.SetRow(0, nullptr));
    // After all refusals the first cell of each row still holds its first value.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Row(i)[0], "ID" + std::to_string(i));
}

TEST_F(FilledTable, SetRowReplacesOneRowWithACopy) {
    CUnicodeStringArray values = List({"7", "Jansen", "V"});
    ASSERT_TRUE(table.SetRow(1, values));
    values.SetAt(1, "changed");
    EXPECT_EQ(Row(1), (std::vector<std::string>{"7", "Jansen", "V"}));
    EXPECT_EQ(Row(0)[1], "Naam0");
    EXPECT_EQ(Row(2)[1], "Naam2");
}

TEST_F(FilledTable, GetRowHandsOutACopy) {
    CUnicodeStringArray values;
    ASSERT_TRUE(table.GetRow(0, &values));
    values.SetAt(0, "changed");
    EXPECT_EQ(Row(0)[0], "ID0");
}

// Apart from case, the whole name has to match: a trailing blank or a missing last letter gives
// -1.
TEST_F(FilledTable, GetColumnIndexIgnoresCaseOfAToZOnly) {
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {
        {"ID", 0},     {"id", 0},   {"iD", 0}, {"NAAM", 1},      {"geslacht", 2},
        {"Naam ", -1}, {"Naa", -1}, {"", -1},  {"Onbekend", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.GetColumnIndex(c.name), c.index);
        // The 8-bit and the wide form of the name must give the same index.
        EXPECT_EQ(table.GetColumnIndex(CUnicodeString(c.name)), c.index);
    }
    // The cast picks the const char* form of the call, which answers null with -1.
    EXPECT_EQ(table.GetColumnIndex(static_cast<const char*>(nullptr)), -1);
}

TEST(RecordTable, GetColumnIndexFoldsNoLettersBeyondAToZ) {
    CRecordTable table;
    // The escape \xE9 ends before the n, because n is not a hexadecimal digit.
    ASSERT_TRUE(table.SetColumns(List({"\xC9\xE9n", "Twee"}))); // "Één"
    EXPECT_EQ(table.GetColumnIndex("\xC9\xE9n"), 0);
    EXPECT_EQ(table.GetColumnIndex("\xE9\xE9n"), -1); // "één"
    // É and é match as they stand and only the N is folded to n. The match also shows that the
    // bytes \xC9\xE9 were read as U+00C9 and U+00E9.
    EXPECT_EQ(table.GetColumnIndex(CUnicodeString(u"\u00C9\u00E9N")), 0);
}

// Two names that differ only in case are accepted as columns. The leftmost match wins even over an
// exact one: "naam" stands at 2, but index 1 is returned.
TEST(RecordTable, GetColumnIndexFindsTheFirstOfTwoEqualNames) {
    CRecordTable table;
    ASSERT_TRUE(table.SetColumns(List({"A", "Naam", "naam"})));
    EXPECT_EQ(table.GetColumnIndex("NAAM"), 1);
    EXPECT_EQ(table.GetColumnIndex("naam"), 1);
}

// An unknown column in an existing row counts as success with an empty text, so true does not
// prove that the column exists. A bad row, or an empty or null name, gives false.
TEST_F(FilledTable, GetValueCases) {
    struct Case {
        int row;
        const char* column;
        bool result;
        const char* text;
    };
    const Case cases[] = {
        {0, "Naam", true, "Naam0"}, {2, "geslacht", true, "Geslacht2"},
        {1, "Onbekend", true, ""},  {-1, "Naam", false, ""},
        {3, "Naam", false, ""},     {0, "", false, ""},
        {0, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << c.row << ", column " << (c.column ? c.column : "(none)"));
        // Starting from "stale" shows that the out text is emptied on the refused calls as well.
        CUnicodeString value(u"stale");
        EXPECT_EQ(table.GetValue(c.row, c.column, &value), c.result);
        EXPECT_EQ(Utf8(value), c.text);
    }
    EXPECT_FALSE(table.GetValue(0, "Naam", nullptr));
}

TEST_F(FilledTable, SetValueChangesOneCellOnly) {
    ASSERT_TRUE(table.SetValue(1, "NAAM", u"Jansen"));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"ID1", "Jansen", "Geslacht1"}));
    EXPECT_EQ(Row(0)[1], "Naam0");
    EXPECT_EQ(Row(2)[1], "Naam2");
}

// Writing is stricter than reading: an unknown column is refused here, while GetValue answers it
// with true and an empty text.
TEST_F(FilledTable, SetValueRefusalsChangeNothing) {
    struct Case {
        int row;
        const char* column;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, "Onbekend", u"x"}, {-1, "Naam", u"x"}, {3, "Naam", u"x"},
        {0, "", u"x"},         {0, nullptr, u"x"}, {0, "Naam", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << c.row << ", column " << (c.column ? c.column : "(none)"));
        EXPECT_FALSE(table.SetValue(c.row, c.column, c.text));
    }
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(Row(i), (std::vector<std::string>{"ID" + n, "Naam" + n, "Geslacht" + n}));
    }
}

// Rows are kept in the system's 8-bit code page: what Windows-1252 holds survives, the rest
// becomes "?" on every way in.
TEST(RecordTable, ValuesPassThroughWindows1252) {
    // € and Œ lie beyond U+00FF but are in the code page, so only the snowman is lost.
    const char16_t* given = u"\u20AC \u00FC\u00EB \u2603 \u0152"; // "€ üë ☃ Œ"
    const std::string kept = "\u20AC \u00FC\u00EB ? \u0152";
    CRecordTable table;
    CUnicodeStringArray columns = List({"Naam"});
    ASSERT_TRUE(table.SetColumns(columns));

    // Filled from a wide text, since the 8-bit strings of List cannot express the snowman.
    CUnicodeStringArray row;
    row.SetSize(1);
    row.SetAt(0, given);
    ASSERT_EQ(table.AddRow(row), 0);
    CUnicodeString value;
    ASSERT_TRUE(table.GetValue(0, "Naam", &value));
    EXPECT_EQ(Utf8(value), kept) << "AddRow";

    // Overwrites the cell first, so that the text read next can only come from the second SetValue
    // and not from AddRow.
    ASSERT_TRUE(table.SetValue(0, "Naam", u"x"));
    ASSERT_TRUE(table.SetValue(0, "Naam", given));
    ASSERT_TRUE(table.GetValue(0, "Naam", &value));
    EXPECT_EQ(Utf8(value), kept) << "SetValue";

    ASSERT_TRUE(table.SetRow(0, row));
    CUnicodeStringArray out;
    ASSERT_TRUE(table.GetRow(0, &out));
    EXPECT_EQ(Utf8(out.GetAt(0)), kept) << "SetRow";

    // std::move selects the AddRow that takes the list over. It needs its own check, because
    // storing the list as it came would skip the conversion.
    CUnicodeStringArray taken = row;
    ASSERT_EQ(table.AddRow(std::move(taken)), 1);
    ASSERT_TRUE(table.GetValue(1, "Naam", &value));
    EXPECT_EQ(Utf8(value), kept) << "AddRow taking the list over";
}

// Taking a list over does not relax the length rule. What shortRow holds after the refusal is not
// checked, so nothing should rely on it.
TEST(RecordTable, AddRowTakingTheListOverRefusesAnotherLength) {
    CRecordTable table;
    ASSERT_TRUE(table.SetColumns(List({"Naam", "Voornaam"})));
    CUnicodeStringArray shortRow = List({"Jansen"});
    EXPECT_EQ(table.AddRow(std::move(shortRow)), -1);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.AddRow(List({"Jansen", "Piet"})), 0);
}

// Copy returns true only when rows came across. False does not mean that the target is unchanged:
// an empty source empties it, and a source with only columns replaces the columns and removes the
// rows.
TEST(RecordTable, CopyResults) {
    // The other table: 0 = none, 1 = empty, 2 = columns only, 3 = columns and two rows.
    struct Case {
        int other;
        bool result;
        int columns;
        int shown;
        int rows;
    };
    const Case cases[] = {
        {0, false, 2, 1, 1}, // a null table leaves the target as it was
        {1, false, 0, 0, 0},
        {2, false, 2, 1, 0},
        {3, true, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << c.other);
        CRecordTable other;
        CUnicodeStringArray shown = List({"B"});
        // The kinds build on each other: 2 and 3 get columns, and 3 gets rows as well.
        if (c.other >= 2) {
            other.SetColumns(List({"A", "B"}));
            other.SetShownColumns(&shown);
        }
        if (c.other == 3) {
            other.AddRow(List({"a0", "b0"}));
            other.AddRow(List({"a1", "b1"}));
        }
        CRecordTable target;
        // The target starts with other names and one row, so anything left over from it shows up
        // in the checks below.
        target.SetColumns(List({"X", "Y"}));
        target.SetShownColumns(&shown);
        target.AddRow(List({"x", "y"}));

        EXPECT_EQ(target.Copy(c.other == 0 ? nullptr : &other), c.result);
        EXPECT_EQ(target.GetColumnCount(), c.columns);
        EXPECT_EQ(target.ShownColumns().GetCount(), c.shown);
        EXPECT_EQ(target.GetRowCount(), c.rows);
        if (c.other >= 2) {
            EXPECT_EQ(Utf8(target.Columns()), (std::vector<std::string>{"A", "B"}));
            EXPECT_EQ(Utf8(target.ShownColumns()), (std::vector<std::string>{"B"}));
        }
        if (c.other == 3) {
            CUnicodeString value;
            EXPECT_TRUE(target.GetValue(1, "A", &value));
            EXPECT_EQ(Utf8(value), "a1");
        }
    }
}

// Source and target are one object, so clearing the target before reading the source would lose
// everything.
TEST_F(FilledTable, CopyOfItselfKeepsEverything) {
    EXPECT_TRUE(table.Copy(&table));
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(Row(2)[2], "Geslacht2");
}

TEST_F(FilledTable, CopiesAreIndependent) {
    CRecordTable copy(table);
    CRecordTable assigned;
    // A separate statement, so that the assignment operator runs and not the copy constructor,
    // which the line for copy covers.
    assigned = table;
    // Changes the original after both copies were made. Shared rows would show "changed" or a
    // count of 2 in the copies.
    ASSERT_TRUE(table.SetValue(0, "Naam", u"changed"));
    ASSERT_TRUE(table.RemoveRow(2));
    for (const CRecordTable* t : {&copy, &assigned}) {
        CUnicodeString value;
        EXPECT_TRUE(t->GetValue(0, "Naam", &value));
        EXPECT_EQ(Utf8(value), "Naam0");
        EXPECT_EQ(t->GetRowCount(), 3);
        EXPECT_EQ(Utf8(t->ShownColumns()), (std::vector<std::string>{"Naam"}));
    }
}

// Row indexes are positions, not identities: ID2 moves from 2 to 1, so an index kept from before a
// removal may name another row.
TEST_F(FilledTable, RemoveRowMovesLaterRowsDown) {
    EXPECT_FALSE(table.RemoveRow(-1));
    EXPECT_FALSE(table.RemoveRow(3));
    ASSERT_TRUE(table.RemoveRow(1));
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(Row(0)[0], "ID0");
    EXPECT_EQ(Row(1)[0], "ID2");
}

TEST_F(FilledTable, RemovingRowZeroUntilEmptyKeepsTheColumns) {
    int removed = 0;
    while (table.GetRowCount() > 0) {
        // ASSERT leaves the test on a failed removal; with EXPECT the count would not drop and the
        // loop would not end.
        ASSERT_TRUE(table.RemoveRow(0));
        ++removed;
    }
    EXPECT_EQ(removed, 3);
    EXPECT_FALSE(table.RemoveRow(0));
    EXPECT_EQ(table.RowAt(0), nullptr);
    EXPECT_EQ(table.GetColumnCount(), 3); // the columns stay
}

// A pointer from RowAt must survive growth and the removal of another row. Keeping the lists by
// value in one growing array would break this, since growth moves them.
TEST_F(FilledTable, RowListsStayValidWhileOtherRowsComeAndGo) {
    const CUnicodeStringArray* first = table.RowAt(0);
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 100; ++i)
        table.AddRow(List({"x", "y", "z"}));
    ASSERT_TRUE(table.RemoveRow(1));
    EXPECT_EQ(Utf8(first->GetAt(0)), "ID0");
}

TEST_F(FilledTable, ClearEmptiesEverything) {
    EXPECT_TRUE(table.Clear());
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 0);
    EXPECT_EQ(table.ShownColumns().GetCount(), 0);
}

// A null out list is refused without removing the row, so its values are not lost. After a
// successful call the later rows move down, as with RemoveRow.
TEST_F(FilledTable, TakeRowHandsTheValuesOverAndRemovesTheRow) {
    CUnicodeStringArray values;
    EXPECT_FALSE(table.TakeRow(3, &values));
    EXPECT_FALSE(table.TakeRow(-1, &values));
    EXPECT_FALSE(table.TakeRow(0, nullptr));
    EXPECT_EQ(table.GetRowCount(), 3);

    ASSERT_TRUE(table.TakeRow(1, &values));
    EXPECT_EQ(Utf8(values), (std::vector<std::string>{"ID1", "Naam1", "Geslacht1"}));
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(Row(1)[0], "ID2");
}

// The rows leave the table together, while columns and shown columns stay, so new rows of the same
// length can follow.
TEST_F(FilledTable, TakeRowsLeavesTheColumnsAndNoRows) {
    const std::vector<CUnicodeStringArray> rows = table.TakeRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Utf8(rows[2]), (std::vector<std::string>{"ID2", "Naam2", "Geslacht2"}));
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.ShownColumns().GetCount(), 1);
}

} // namespace
} // namespace velmora
