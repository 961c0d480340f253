/*
 * Exercises a record list bound to a Qt tree view by comparing two sides: what the list reports
 * through its own calls, and what the view's model and column widths show. The fixture attaches
 * the list before a test body runs. A test then fills the list from a table built out of literal
 * texts or from rows in recordset form, acts on it, and reads back cells, selection, widths or
 * model signals. Two numberings run through the checks: a column's position in the view, and its
 * position in the table, which also counts hidden columns. The last test needs an unbound list, so
 * it works without the fixture.
 */
#include "widgets/RecordListView.h"

#include "RecordTableRows.h"
#include "data/KeptResult.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::MakeTable;
using test::Row;
using test::Values;

// Turns the list's own string type into a std::string, so that the checks can compare it with
// plain literals.
std::string Text(const CUnicodeString& text) {
    return text.ToUtf8();
}

// Gives each test a fresh view with a list bound to it. The binding is asserted in SetUp, so when
// it fails googletest skips the test body, which could then count on neither the model nor the
// list.
class RecordListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<QTreeView>();
        view->resize(600, 300);
        ASSERT_TRUE(list.Attach(view.get()));
    }

    // Asks the view anew on each call instead of keeping a pointer, so it gives whatever model the
    // view has at that moment. It is used only after Attach.
    QAbstractItemModel* Model() const { return view->model(); }
    // The column is the view's: with only Naam and Salaris shown, column 1 is Salaris although
    // that is column 3 of the table. The text comes from the display role, which is what the view
    // paints.
    std::string Cell(int row, int column) const {
        return Model()->data(Model()->index(row, column), Qt::DisplayRole).toString().toStdString();
    }
    // Takes the view's column number, as Cell does.
    std::string Header(int column) const {
        return Model()
            ->headerData(column, Qt::Horizontal, Qt::DisplayRole)
            .toString()
            .toStdString();
    }
    // The values of one column, top to bottom.
    std::vector<std::string> ColumnValues(const char* name) {
        // Reads by column name from a copy of all rows, so it also reaches a column that the list
        // does not show.
        CRecordTable all;
        EXPECT_TRUE(list.GetAllRows(&all));
        std::vector<std::string> values;
        for (int i = 0; i < all.GetRowCount(); ++i) {
            CUnicodeString value;
            all.GetValue(i, name, &value);
            values.push_back(Text(value));
        }
        return values;
    }

    std::unique_ptr<QTreeView> view;
    // Declared after the view, so it is destroyed first and the view is still there while the list
    // goes.
    CRecordListView list;
};

const Row kColumns = {"ID", "Naam", "Geboortedatum", "Salaris"};

// Rows as a recordset keeps them: a value that reads as a whole number is kept as an integer,
// every other one as a text (with the trailing blanks a stored text may have).
std::vector<CRecordRow> KeptRowsOf(const std::vector<Row>& rows) {
    std::vector<CRecordRow> kept;
    // One builder serves all rows: the loop relies on Finish closing the row and leaving the
    // builder ready for the next.
    recordset::KeptRow::Builder builder;
    for (const Row& row : rows) {
        for (const char* value : row) {
            const std::string text(value);
            // At most nine characters, so the value fits in 32 bits: 999999999 is below
            // 2147483647. A minus may stand only in front: "-250" is a number, "1-2" is not.
            // "01-02-1970" already fails on its ten characters, and an empty value stays a text.
            const bool number = !text.empty() && text.size() < 10 &&
                                text.find_first_not_of("-0123456789") == std::string::npos &&
                                text.find('-', 1) == std::string::npos;
            if (number) {
                builder.Integer(vt::I4, std::stoll(text));
            } else {
                const CUnicodeString wide(value); // as the tables of these tests read it
                builder.Data().append(wide.View());
                // The two blanks let a test see whether they are removed on reading: "Jansen" is
                // stored with them and expected back without, and an empty value is stored as just
                // two blanks.
                builder.Data().append(u"  ");
                // Ends the value whose characters were just appended, so it has to come after both
                // appends.
                builder.CloseText(vt::Bstr);
            }
        }
        // The size is read before the row is added, so the first row is finished with 1 and the
        // second with 2.
        kept.emplace_back(builder.Finish(static_cast<std::int64_t>(kept.size()) + 1));
    }
    return kept;
}

TEST_F(RecordListViewTest, ShowsOnlyTheShownColumnsAndAnswersCellsFromTheRowValues) {
    const CRecordTable table = MakeTable(
        kColumns, {{"1", "Jansen", "01-02-1970", "3000"}, {"2", "de Vries", "15-08-1985", "2500"}},
        {"Naam", "Salaris"});
    // True here means that the list has rows; a fill that brings only columns gives false.
    EXPECT_TRUE(list.Fill(table));

    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(Header(0), "Naam");
    EXPECT_EQ(Header(1), "Salaris");
    // Goes from the view's column to the table's: Salaris is second in the view and fourth in
    // kColumns, hence 3.
    EXPECT_EQ(list.GetDataIndex(1), 3);
    EXPECT_EQ(Cell(1, 0), "de Vries");
    EXPECT_EQ(Cell(0, 1), "3000");
    EXPECT_EQ(Text(*list.GetDisplayText(0, 0)), "Jansen");

    // The hidden values travel with the row.
    CUnicodeStringArray row;
    // The row comes with all four values in table order, so index 0 is the hidden ID and index 2
    // the hidden Geboortedatum.
    ASSERT_TRUE(list.GetRow(1, &row));
    EXPECT_EQ(Text(row.GetAt(0)), "2");
    EXPECT_EQ(Text(row.GetAt(2)), "15-08-1985");

    // Fill selects and focuses the first row.
    EXPECT_EQ(list.GetSelectedCount(), 1);
    EXPECT_EQ(list.GetFocusedIndex(), 0);
    EXPECT_TRUE(list.IsSelected(0));
}

TEST_F(RecordListViewTest, FillWithTheSameColumnsKeepsWidthsAndKindsAndReplacesTheRows) {
    ASSERT_TRUE(list.Fill(MakeTable(kColumns, {{"1", "A", "01-01-2000", "5"}})));
    ASSERT_TRUE(list.SetNumberColumn(3));
    // A width set on the view itself, as a user's dragging would do. It survives the next fill
    // only if the columns are not built anew.
    view->setColumnWidth(1, 123);

    // The column names equal those of the fill before, so only the rows may be replaced; two rows
    // instead of one show that the old row is gone and not added to.
    ASSERT_TRUE(list.Fill(
        MakeTable(kColumns, {{"7", "B", "02-02-2002", "6"}, {"8", "C", "03-03-2003", "7"}})));
    EXPECT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(Cell(0, 1), "B");
    EXPECT_TRUE(list.IsNumberColumn(3));
    EXPECT_EQ(view->columnWidth(1), 123);

    // Other columns: a new structure, kinds back to text.
    ASSERT_TRUE(list.Fill(MakeTable({"ID", "Naam"}, {{"1", "A"}})));
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_FALSE(list.IsNumberColumn(1));
}

TEST_F(RecordListViewTest, FillWithAnEmptyTableKeepsTheColumnsSelectsNothingAndFails) {
    // False says only that there is no row to show: the two shown columns are in place all the
    // same. Other tests use such a fill to set up columns before adding rows by another way.
    EXPECT_FALSE(list.Fill(MakeTable(kColumns, {}, {"Naam", "Geboortedatum"})));
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_EQ(list.GetFocusedIndex(), -1);

    CRecordTable none;
    EXPECT_FALSE(list.Fill(none)); // no columns at all: the list is emptied
    EXPECT_EQ(list.GetColumnCount(), 0);
}

TEST_F(RecordListViewTest, RowAccessChecksItsIndex) {
    ASSERT_TRUE(list.Fill(MakeTable(kColumns, {{"1", "A", "", "1"}, {"2", "B", "", "2"}})));
    CUnicodeStringArray row;
    EXPECT_FALSE(list.GetRow(2, &row)); // one past the end
    EXPECT_FALSE(list.GetRow(-1, &row));
    // Index 2 equals the row count. SetRow replaces a row that exists and does not append one
    // there.
    EXPECT_FALSE(list.SetRow(2, Values({"3", "C", "", "3"})));

    EXPECT_TRUE(list.SetRow(1, Values({"2", "Bakker", "", "2"})));
    EXPECT_EQ(Cell(1, 1), "Bakker");

    // AddRow gives the index of the new row: two rows were there, so 2.
    EXPECT_EQ(list.AddRow(Values({"3", "C", "", "3"})), 2);
    // The rows below move up, so Bakker goes from index 1 to 0 and C from 2 to 1.
    EXPECT_TRUE(list.DeleteRow(0));
    EXPECT_EQ(ColumnValues("Naam"), (std::vector<std::string>{"Bakker", "C"}));
}

TEST_F(RecordListViewTest, RowsHandedOverAreReadWhereTheyAre) {
    CRecordTable table = MakeTable(kColumns, {{"1", "A", "", "1"}, {"2", "B", "", "2"}}, {"Naam"});
    ASSERT_TRUE(list.Fill(std::move(table)));
    // Reading the table after the move is intended: that it ends up without rows is part of what a
    // successful Fill promises.
    EXPECT_EQ(table.GetRowCount(), 0); // taken over, not copied
    EXPECT_EQ(list.GetColumnCount(), 1);
    EXPECT_EQ(Cell(1, 0), "B");
    EXPECT_EQ(list.GetFocusedIndex(), 0);

    std::vector<CUnicodeStringArray> more;
    more.push_back(Values({"3", "C", "", "3"}));
    more.push_back(Values({"4", "D", "", "4"}));
    // The result is the index of the first row added. With two rows present it is 2; the two new
    // ones take 2 and 3, so the single row added after them gets 4. Adding no rows gives -1.
    EXPECT_EQ(list.AddRows(std::move(more)), 2);
    EXPECT_EQ(list.AddRows({}), -1);
    EXPECT_EQ(list.AddRow(Values({"5", "E", "", "5"})), 4);
    EXPECT_EQ(ColumnValues("Naam"), (std::vector<std::string>{"A", "B", "C", "D", "E"}));

    // Index 3 holds the second of the rows added together, whose ID is "4". The pointer is checked
    // with ASSERT because the next line reads through it.
    ASSERT_NE(list.RowAt(3), nullptr);
    EXPECT_EQ(Text(*list.RowAt(3)->ElementAt(0)), "4");
    // Five rows are present, so 5 is one past the end. An index outside the rows gives null.
    EXPECT_EQ(list.RowAt(5), nullptr);
    EXPECT_EQ(list.RowAt(-1), nullptr);
}

TEST_F(RecordListViewTest, ASharedRowIsNeverChangedWhereItIs) {
    ASSERT_TRUE(list.Fill(MakeTable(kColumns, {{"1", "A", "", "1"}})));
    const auto mine = std::make_shared<const CUnicodeStringArray>(Values({"2", "B", "", "2"}));
    ASSERT_EQ(list.AddRow(mine), 1);
    // Comparing addresses, not values, shows that the list holds the caller's own array and made
    // no copy.
    EXPECT_EQ(list.RowAt(1), mine.get());
    // An empty pointer brings no row: -1 comes back and the count stays at two, as the failing
    // SetRow at index 2 further on confirms.
    EXPECT_EQ(list.AddRow(std::shared_ptr<const CUnicodeStringArray>()), -1);

    // Setting the row gives it new values; the caller's stay as they were, also for a holder
    // of the row from before.
    const auto before = list.SharedRow(1);
    EXPECT_TRUE(list.SetRow(1, Values({"2", "Bakker", "", "2"})));
    EXPECT_EQ(Cell(1, 1), "Bakker");
    EXPECT_EQ(Text(*mine->ElementAt(1)), "B");
    EXPECT_EQ(before.GetAt(1).ToUtf8(), "B");
    CUnicodeStringArray moved = Values({"2", "Smit", "", "2"});
    // The same replacement with values the caller gives up; `moved` is not read afterwards.
    EXPECT_TRUE(list.SetRow(1, std::move(moved)));
    EXPECT_EQ(Cell(1, 1), "Smit");
    EXPECT_FALSE(list.SetRow(2, Values({"3", "C", "", "3"})));

    // Deleting the row lets go of it; the holder keeps its values.
    const auto last = list.SharedRow(1);
    ASSERT_TRUE(list.DeleteRow(1));
    EXPECT_EQ(last.GetAt(1).ToUtf8(), "Smit");
    // Index 1 is past the end once the row is deleted, and the row handle that comes back tests as
    // false.
    EXPECT_FALSE(list.SharedRow(1));
}

// A recordset's rows are shown without texts of their own: each cell, a selected row and a
// row looked up by a value read as a record table has them.
TEST_F(RecordListViewTest, RowsOfARecordsetReadAsRowsOfTexts) {
    // Sets the columns only, hence the expected false; the rows follow through AddSharedRows.
    ASSERT_FALSE(list.Fill(MakeTable(kColumns, {}, {"Naam", "Salaris"})));
    const std::vector<Row> rows = {{"1", "Jansen", "01-02-1970", "3000"},
                                   {"2", "de Vries", "", "-250"}};
    ASSERT_EQ(list.AddSharedRows(KeptRowsOf(rows)), 0);
    // Null does not always mean that the index is wrong: row 0 exists, but its values are not kept
    // as an array of texts. Code that walks the rows by RowAt has to allow for this.
    EXPECT_EQ(list.RowAt(0), nullptr); // no texts of its own
    EXPECT_EQ(Cell(0, 0), "Jansen");   // trailing blanks removed
    EXPECT_EQ(Cell(1, 0), "de Vries");
    EXPECT_EQ(Cell(1, 1), "-250");
    // The column is hidden and its second value is kept as blanks only, which read back as an
    // empty text.
    EXPECT_EQ(ColumnValues("Geboortedatum"), (std::vector<std::string>{"01-02-1970", ""}));

    // The ID is kept as an integer here, yet it is looked up by the text "2", just as in a row of
    // texts.
    ASSERT_TRUE(list.SelectRowWhere("ID", CUnicodeString("2")));
    CRecordTable selected;
    ASSERT_TRUE(list.GetSelectedRows(&selected));
    ASSERT_EQ(selected.GetRowCount(), 1);
    // Rows copied into a record table do have texts, so RowAt may be read here. All four values
    // must equal the literals, including the empty date and the integer -250.
    EXPECT_EQ(*selected.RowAt(0), Values(rows[1]));
    EXPECT_FALSE(list.SelectRowWhere("ID", CUnicodeString("3")));
    EXPECT_TRUE(list.CheckRowWhere("Salaris", CUnicodeString("3000"), true));
    // The mark is kept although this test has not switched check boxes on.
    EXPECT_TRUE(list.IsChecked(0));

    ASSERT_TRUE(list.AutoSizeColumns(false));
    // The column must have room for the name, yet stay below the width of the name with its stored
    // blanks plus 40 pixels.
    EXPECT_GE(view->columnWidth(0), list.CellTextWidth(u"Jansen"));
    EXPECT_LT(view->columnWidth(0), list.CellTextWidth(u"Jansen  ") + 40);
}

// Filling with shared rows gives what a fill gives, and the model is told only of the rows
// that differ from those shown: after one row changed, the view lays out that row, not all.
TEST_F(RecordListViewTest, FillingWithSharedRowsReplacesOnlyTheRowsThatDiffer) {
    const CRecordTable columns = MakeTable({"ID", "Naam"}, {}, {"Naam"});
    // One row is made for each letter and handed out again each time the letter is named, so an
    // unchanged letter means the very same row. The IDs are all "1"; only the names tell the rows
    // apart.
    std::vector<CRecordRow> pool;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        pool.emplace_back(std::make_shared<const CUnicodeStringArray>(Values({"1", name})));
    const auto rowsOf = [&](const std::string& names) {
        // A letter's distance from 'A' is its place in the pool: 'C' gives 2.
        std::vector<CRecordRow> rows;
        for (char name : names)
            rows.push_back(pool[static_cast<std::size_t>(name - 'A')]);
        return rows;
    };
    int removed = 0, inserted = 0, replaced = 0;
    // Connected once, before the first fill, so the counts hold only if the list keeps this model
    // through its fills. Qt gives first and last inclusively, hence the + 1.
    QObject::connect(Model(), &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
    QObject::connect(
        Model(), &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    // Rows whose values changed where they are (a check mark taken off is no such change).
    QObject::connect(
        Model(), &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
            // Qt lets an empty role list stand for all roles; such a signal is counted as a
            // replaced row too.
            if (!roles.contains(Qt::CheckStateRole))
                replaced += last.row() - first.row() + 1;
        });
    struct Case {
        const char* shown;
        const char* next;
        int removed, inserted, replaced;
    };
    // The counts fit a comparison that skips the equal rows at the start and at the end and looks
    // at what is left. ABCD to AEFD leaves BC against EF, equally many, so two are replaced. ABCD
    // to ABECD leaves nothing against E: one inserted. ABCD to EF leaves four against two: all
    // four go and two come. For AAB to AB the start takes A and the end takes B, which leaves one
    // A to remove; the two stretches may not overlap.
    const Case cases[] = {
        {"ABCD", "ABED", 0, 0, 1}, // one row changed in the middle: replaced where it is
        {"ABCD", "EBCD", 0, 0, 1}, // the first
        {"ABCD", "ABCE", 0, 0, 1}, // the last
        {"ABCD", "AEFD", 0, 0, 2}, {"ABCD", "ABECD", 0, 1, 0}, {"ABCD", "ACD", 1, 0, 0},
        {"ABCD", "ABCD", 0, 0, 0}, {"ABCD", "EF", 4, 2, 0},    {"ABCD", "", 4, 0, 0},
        {"", "AB", 0, 2, 0},       {"ABCD", "ACBD", 0, 0, 2}, // a row moved one place
        {"AAB", "AB", 1, 0, 0},                               // the same row twice
    };
    for (const Case& c : cases) {
        ASSERT_EQ(list.FillShared(columns, rowsOf(c.shown)), *c.shown != '\0');
        // The mark is set so that the check after the second fill can show it gone, also where row
        // 0 itself stays, as in ABCD to ABCD.
        list.SetChecked(0, true);
        // Reset after the first fill, so that only the signals of the second are counted.
        removed = inserted = replaced = 0;
        EXPECT_EQ(list.FillShared(columns, rowsOf(c.next)), *c.next != '\0');
        std::vector<std::string> expected;
        for (const char* n = c.next; *n; ++n)
            expected.push_back(std::string(1, *n));
        EXPECT_EQ(ColumnValues("Naam"), expected) << c.shown << " -> " << c.next;
        EXPECT_EQ(removed, c.removed) << c.shown << " -> " << c.next;
        EXPECT_EQ(inserted, c.inserted) << c.shown << " -> " << c.next;
        EXPECT_EQ(replaced, c.replaced) << c.shown << " -> " << c.next;
        EXPECT_FALSE(list.IsChecked(0)) << c.shown << " -> " << c.next;
        // A refill focuses the first row again, or nothing when no rows are left.
        EXPECT_EQ(list.GetFocusedIndex(), *c.next ? 0 : -1);
    }
}

TEST_F(RecordListViewTest, SelectedAndAllRowsComeWithTheListsColumns) {
    ASSERT_TRUE(
        list.Fill(MakeTable(kColumns, {{"1", "A", "", "1"}, {"2", "B", "", "2"}}, {"Naam"})));
    // Moves the selection off the first row, which Fill had selected, so that the result cannot be
    // right by accident.
    ASSERT_TRUE(list.SelectRow(1));
    CRecordTable selected;
    ASSERT_TRUE(list.GetSelectedRows(&selected));
    // Four columns, although one is shown: the table that comes out has the hidden ones and also
    // knows which are shown.
    EXPECT_EQ(selected.GetColumnCount(), 4);
    EXPECT_EQ(selected.ShownColumns().GetCount(), 1);
    ASSERT_EQ(selected.GetRowCount(), 1);
    CUnicodeString id;
    selected.GetValue(0, "ID", &id);
    EXPECT_EQ(Text(id), "2");

    // Nothing selected: the columns and no rows.
    ASSERT_TRUE(list.SelectRow(-1));
    // The table still holds the row from the call before; the count of 0 shows that its contents
    // are replaced and not added to.
    ASSERT_TRUE(list.GetSelectedRows(&selected));
    EXPECT_EQ(selected.GetColumnCount(), 4);
    EXPECT_EQ(selected.GetRowCount(), 0);
}

TEST_F(RecordListViewTest, SelectRowWhereFindsTheFirstMatchOrDeselectsEverything) {
    ASSERT_TRUE(list.Fill(
        MakeTable(kColumns, {{"1", "A", "", "1"}, {"2", "B", "", "2"}, {"3", "B", "", "3"}})));
    // Rows 1 and 2 both hold "B"; the search goes from the top and stops at row 1.
    EXPECT_TRUE(list.SelectRowWhere("Naam", CUnicodeString("B")));
    EXPECT_EQ(list.GetFocusedIndex(), 1);
    EXPECT_TRUE(list.IsSelected(1));

    EXPECT_FALSE(list.SelectRowWhere("Naam", CUnicodeString("Z")));
    EXPECT_EQ(list.GetSelectedCount(), 0);

    // The column is named without regard to case; the value must match exactly.
    EXPECT_TRUE(list.SelectRowWhere("nAAM", CUnicodeString("A")));
    EXPECT_EQ(list.GetFocusedIndex(), 0);
    EXPECT_FALSE(list.SelectRowWhere("Naam", CUnicodeString("a")));

    // Selects a row first, so that there is something to lose when the column name is unknown.
    ASSERT_TRUE(list.SelectRow(2));
    EXPECT_FALSE(list.SelectRowWhere("Bestaat niet", CUnicodeString("1")));
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_EQ(list.GetFocusedIndex(), -1);
}

TEST_F(RecordListViewTest, CheckMarksBelongToTheirRowAndShowOnlyWithCheckBoxes) {
    ASSERT_TRUE(list.Fill(MakeTable(kColumns, {{"1", "A", "", "1"}, {"2", "B", "", "2"}})));
    const QModelIndex first = Model()->index(0, 0);
    // An invalid value for this role makes Qt draw no check box.
    EXPECT_FALSE(Model()->data(first, Qt::CheckStateRole).isValid());

    ASSERT_TRUE(list.AddExtendedStyle(lvs::CheckBoxes));
    EXPECT_TRUE(list.CheckRowWhere("ID", CUnicodeString("2"), true));
    EXPECT_FALSE(list.CheckRowWhere("ID", CUnicodeString("9"), true));
    // The result tells whether a row was found, not whether it is now checked: taking the mark off
    // gives true as well.
    EXPECT_TRUE(list.CheckRowWhere("id", CUnicodeString("2"), false));
    EXPECT_FALSE(list.IsChecked(1));
    ASSERT_TRUE(list.CheckRowWhere("ID", CUnicodeString("2"), true));
    EXPECT_FALSE(list.IsChecked(0));
    EXPECT_TRUE(list.IsChecked(1));
    EXPECT_EQ(Model()->data(Model()->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(Model()->flags(first) & Qt::ItemIsUserCheckable);

    // The user's click goes through the model.
    EXPECT_TRUE(Model()->setData(first, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(list.IsChecked(0));
}

TEST_F(RecordListViewTest, LooksAsEveryListOfTheProgram) {
    const QPalette palette = view->palette();
    EXPECT_EQ(palette.color(QPalette::Base), QColor(58, 110, 165));
    EXPECT_EQ(palette.color(QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(view->rootIsDecorated());

    ASSERT_TRUE(list.Fill(MakeTable(kColumns, {{"1", "A", "", "1"}})));
    ASSERT_TRUE(list.SetNumberColumn(3));
    // There are four columns, 0 to 3, so 4 is one past the end.
    EXPECT_FALSE(list.SetNumberColumn(4));
    EXPECT_FALSE(list.SetDateColumn(-1));
    // Being a number column shows in the model as right alignment of its cells.
    const auto alignment =
        Model()->data(Model()->index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(alignment & Qt::AlignRight);

    ASSERT_TRUE(list.SetColumnCaption(1, CUnicodeString("Achternaam")));
    EXPECT_EQ(Header(1), "Achternaam");
    EXPECT_FALSE(list.SetColumnCaption(9, CUnicodeString("x")));
}

TEST_F(RecordListViewTest, AutoSizeGivesEveryColumnRoomForItsWidestText) {
    ASSERT_TRUE(list.Fill(
        MakeTable({"ID", "Naam"}, {{"1", "Korte"}, {"2", "Een veel langere achternaam"}})));
    ASSERT_TRUE(list.AutoSizeColumns(true));
    const QFontMetrics metrics(view->font());
    // The cell text is measured in the view's font and the caption in the header's, as the two may
    // differ. Column 0 holds just "1" and "2", so there the caption "ID" sets the lower limit.
    EXPECT_GE(view->columnWidth(1), metrics.horizontalAdvance("Een veel langere achternaam"));
    EXPECT_GE(view->columnWidth(0), QFontMetrics(view->header()->font()).horizontalAdvance("ID"));
}

// Widths kept over rows that come and go are the widths a measuring of every row gives, also
// when a column's widest row goes while another of the same width stays, and when the last
// one goes.
TEST_F(RecordListViewTest, KeptColumnWidthsAreThoseOfMeasuringEveryRow) {
    using Shared = CRecordRow;
    const Row columns = {"ID", "Naam", "Plaats"};
    std::vector<Shared> rows;
    const auto shared = [](const Row& row) {
        return CRecordRow(std::make_shared<const CUnicodeStringArray>(Values(row)));
    };
    const auto widths = [this] {
        std::vector<int> result;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            result.push_back(view->columnWidth(c));
        return result;
    };
    // The reference: all rows go into the list, which then measures them itself. Fill gives false
    // for no rows, which is accepted only when `rows` is empty.
    const auto measured = [&] {
        CRecordTable table = MakeTable(columns, {});
        for (const Shared& row : rows)
            table.AddRow(row.Texts());
        EXPECT_TRUE(list.Fill(table) || rows.empty());
        EXPECT_TRUE(list.AutoSizeColumns(true));
        return widths();
    };
    // Lives through all the steps below, so that each result rests on what the earlier additions
    // and removals left behind.
    CColumnWidths kept;
    const auto fitted = [&] {
        // The list shows only the first row; the widths are those of every row.
        CRecordTable first = MakeTable(columns, {});
        if (!rows.empty())
            first.AddRow(rows.front().Texts());
        // The result is left unchecked because it is false once all rows are gone.
        list.Fill(first);
        EXPECT_TRUE(kept.Fit(list, rows));
        return widths();
    };
    // Keeps `rows` and `kept` in step: a row that goes into one has to be made known to the other
    // before the next Fit.
    const auto add = [&](const Row& row) {
        rows.push_back(shared(row));
        kept.Add(list, rows.back());
    };
    const auto remove = [&](const char* id) {
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it->GetAt(0).ToUtf8() == id) {
                // Comes before the erase, since the iterator no longer refers to the row
                // afterwards. For the same reason the loop is left at once.
                kept.Remove(list, *it);
                rows.erase(it);
                return;
            }
        }
        // Reached only when no row has the ID, so a mistyped step fails instead of passing without
        // a change.
        ADD_FAILURE() << id;
    };

    // These three are not announced with Add; the first Fit has to measure them from `rows`.
    rows = {shared({"1", "Jan", "Ede"}), shared({"2", "Van den Berg-Jansen", "Zwolle"}),
            shared({"3", "Pieters", "'s-Hertogenbosch"})};
    EXPECT_EQ(fitted(), measured()) << "first measuring";
    struct Step {
        const char* label;
        std::function<void()> change;
    };
    // The steps build on one another and must stay in this order. Row 5 repeats the name of row 2,
    // so removing row 2 must leave the Naam width as it is. Removing row 5 then leaves Jan,
    // Pieters and Ab, and the width has to shrink to the widest of those. Later, removing row 3
    // takes away the longest Plaats, and removing rows 4 and 6 leaves only the captions to
    // measure.
    const std::vector<Step> steps = {
        {"a narrower row",
         [&] {
             add({"4", "Ab", ""});
         }},
        {"a second widest row",
         [&] {
             add({"5", "Van den Berg-Jansen", "Ede"});
         }},
        {"one of two widest rows goes", [&] { remove("2"); }},
        {"the last widest row goes", [&] { remove("5"); }},
        {"a wider row",
         [&] {
             add({"6", "Abcdefghijklmnopqrstuvwxyz Abcdefghijklmnopqrstuvwxyz", "Ee"});
         }},
        {"a narrower row goes", [&] { remove("1"); }},
        {"the place's widest row goes", [&] { remove("3"); }},
        {"every row goes",
         [&] {
             remove("4");
             remove("6");
         }},
        {"a row into an empty list",
         [&] {
             add({"7", "Smit", "Epe"});
         }},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(fitted(), measured()) << step.label;
    }
    // After Clear the widths have to come from `rows` again, as at the first measuring.
    kept.Clear();
    EXPECT_EQ(fitted(), measured()) << "measured again";
}

// One sort case: the column's kind, its values, and the order after one header click from a
// list whose direction flag is set (descending) and after a second click (ascending).
struct SortCase {
    // Becomes part of the test's name, so only letters, digits and underscores are allowed.
    const char* name;
    int kind; // 0 text, 1 date, 2 number
    std::vector<const char*> values;
    // The ascending order is taken as this one reversed, so no two values of a case may compare as
    // equal.
    std::vector<std::string> descending;
};

// Googletest finds this by argument lookup, which is why it stands in the namespace of SortCase;
// failures then print the case's name instead of its raw bytes.
void PrintTo(const SortCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordListSortTest : public RecordListViewTest,
                           public ::testing::WithParamInterface<SortCase> {};

// The same for rows of texts and for rows read where a recordset keeps them.
TEST_P(RecordListSortTest, HeaderClicksAlternateTheDirection) {
    const SortCase& c = GetParam();
    std::vector<Row> rows;
    for (const char* value : c.values)
        rows.push_back({"x", value});
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept rows" : "text rows");
        if (kept) {
            ASSERT_FALSE(list.Fill(MakeTable({"ID", "Waarde"}, {})));
            // The result 0 also shows that the fill before it removed the text rows of the first
            // pass.
            ASSERT_EQ(list.AddSharedRows(KeptRowsOf(rows)), 0);
        } else {
            ASSERT_TRUE(list.Fill(MakeTable({"ID", "Waarde"}, rows)));
        }
        // Kind 0 needs no call, since a column starts as text.
        if (c.kind == 1)
            list.SetDateColumn(1);
        if (c.kind == 2)
            list.SetNumberColumn(1);

        ListSortState state; // set: the first click sorts descending
        // Captures the state by reference: the direction changes from click to click, and a copy
        // would go on sorting the first way.
        const RowCompare compare = [&state](const CUnicodeStringArray& a,
                                            const CUnicodeStringArray& b, int index) {
            return CompareRowsBy(state, a, b, index);
        };
        ASSERT_TRUE(list.SortByHeaderClick(1, state, compare));
        EXPECT_EQ(ColumnValues("Waarde"), c.descending);

        ASSERT_TRUE(list.SortByHeaderClick(1, state, compare));
        std::vector<std::string> ascending(c.descending.rbegin(), c.descending.rend());
        EXPECT_EQ(ColumnValues("Waarde"), ascending);
    }
}

// Each case has an order that a plain text comparison would get wrong. As texts, "9" would come
// before "100" when descending. With regard to case, "abc" would come before "Bakker". As texts,
// 31-12-1969 would come before 15-08-1985. The case without a date shows that an empty value ranks
// below all the dates.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordListSortTest,
    ::testing::Values(
        SortCase{"NumbersByValue", 2, {"9", "10", "100", "-3"}, {"100", "10", "9", "-3"}},
        SortCase{
            "TextWithoutCase", 0, {"ABD", "abc", "Bakker", "aap"}, {"Bakker", "ABD", "abc", "aap"}},
        SortCase{"DatesByDay",
                 1,
                 {"01-02-1970", "31-12-1969", "15-08-1985", ""},
                 {"15-08-1985", "01-02-1970", "31-12-1969", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordListViewTest, TheDirectionIsOneFlagForAllColumnsAndSelectionFollowsItsRow) {
    ASSERT_TRUE(list.Fill(MakeTable({"Naam", "Aantal"}, {{"b", "2"}, {"a", "3"}, {"c", "1"}})));
    list.SetNumberColumn(1);
    ASSERT_TRUE(list.SelectRowWhere("Naam", CUnicodeString("a")));

    ListSortState state;
    const RowCompare compare = [&state](const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                                        int index) { return CompareRowsBy(state, a, b, index); };
    list.SortByHeaderClick(1, state, compare); // descending by number
    EXPECT_EQ(ColumnValues("Naam"), (std::vector<std::string>{"a", "b", "c"}));
    // The flag is now at ascending, so Naam gives a, b, c on its first click. With a direction of
    // its own for each column it would start descending: c, b, a.
    list.SortByHeaderClick(0, state, compare); // another header: the direction flips again
    EXPECT_EQ(ColumnValues("Naam"), (std::vector<std::string>{"a", "b", "c"}));
    list.SortByHeaderClick(0, state, compare);
    EXPECT_EQ(ColumnValues("Naam"), (std::vector<std::string>{"c", "b", "a"}));

    // The selected employee is still selected, wherever it went.
    CRecordTable selected;
    ASSERT_TRUE(list.GetSelectedRows(&selected));
    ASSERT_EQ(selected.GetRowCount(), 1);
    CUnicodeString name;
    selected.GetValue(0, "Naam", &name);
    EXPECT_EQ(Text(name), "a");
    // Row a started at index 1, went to 0 with the first sort and is last after the third; the
    // focus has moved with it.
    EXPECT_EQ(list.GetFocusedIndex(), 2);
}

TEST_F(RecordListViewTest, ReportsHeaderClicksSelectionChangesAndDoubleClicksBelowTheRows) {
    ASSERT_TRUE(list.Fill(MakeTable({"Naam"}, {{"a"}, {"b"}})));
    int clicked = -1, selections = 0, doubleClicks = 0;
    list.OnHeaderClick([&](int column) { clicked = column; });
    list.OnSelectionChange([&] { ++selections; });
    list.OnDoubleClick([&] { ++doubleClicks; });
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

    // Emits the header's signal directly, so the test does not depend on where the section lies on
    // the screen.
    emit view->header()->sectionClicked(0);
    EXPECT_EQ(clicked, 0);

    list.SelectRow(1);
    // At least one report is asked for, not an exact number.
    EXPECT_GT(selections, 0);

    // Far below the last of two rows.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 250));
    EXPECT_EQ(doubleClicks, 1);
}

TEST(RecordListViewUnbound, EveryOperationFailsAndDoesNothing) {
    CRecordListView list;
    CUnicodeStringArray names;
    CRecordTable table = MakeTable({"A"}, {{"1"}});
    EXPECT_FALSE(list.Fill(table));
    EXPECT_FALSE(list.Fill(std::move(table)));
    // The same overload that empties the table on success must leave it whole on failure, so that
    // the caller can still use it.
    EXPECT_EQ(table.GetRowCount(), 1); // an unbound list takes nothing over
    EXPECT_EQ(list.AddRow(Values({"1"})), -1);
    std::vector<CUnicodeStringArray> rows(1, Values({"1"}));
    EXPECT_EQ(list.AddRows(std::move(rows)), -1);
    EXPECT_FALSE(list.GetColumnNames(&names));
    EXPECT_FALSE(list.SelectRow(0));
    // The table is filled into the list further on, so a failed call must leave its row in place.
    EXPECT_FALSE(list.GetSelectedRows(&table));
    EXPECT_FALSE(list.SetRedraw(false));
    EXPECT_FALSE(list.AutoSizeColumns(true));
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_EQ(list.GetFocusedIndex(), -1);

    // A list whose control has gone behaves as unbound; binding twice fails.
    auto view = std::make_unique<QTreeView>();
    QTreeView other;
    ASSERT_TRUE(list.Attach(view.get()));
    // The refused second binding leaves the first one working, as the fill after it shows.
    EXPECT_FALSE(list.Attach(&other));
    ASSERT_TRUE(list.Fill(table));
    // Destroys the view while the list still exists. The list has to notice this by itself, since
    // the calls below would otherwise reach a deleted view.
    view.reset();
    EXPECT_FALSE(list.IsBound());
    EXPECT_FALSE(list.GetRow(0, &names));
    EXPECT_EQ(list.RowAt(0), nullptr);
    EXPECT_EQ(list.GetRowCount(), 0);
}

} // namespace
} // namespace velmora
