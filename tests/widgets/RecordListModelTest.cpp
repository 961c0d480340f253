/*
 * Drives a CRecordListView and reads the result from the CRecordListModel behind its view, with
 * Qt's model tester listening in. Attach installs the model; a change through the list, such as
 * Fill, a sort, SetRow or DeleteRow, then has to reach the model with the right signals, or the
 * tester ends the run. Check marks go both ways: set in the model they are seen by the list, and
 * the other way round.
 */
#include "widgets/RecordListModel.h"
#include "widgets/RecordListView.h"

#include "RecordTableRows.h"

#include <QAbstractItemModelTester>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using test::MakeTable;
using test::Row;
using test::Values;

// The model of a list in a view, watched by Qt's model tester from before it is filled: every
// change the list makes must leave the model consistent, or the tester stops the program.
class RecordListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<QTreeView>();
        ASSERT_TRUE(list.Attach(view.get()));
        model = dynamic_cast<CRecordListModel*>(view->model());
        // Attach has given the view its model by now. This stops the test if that is another kind
        // of model or none, before the tester gets a null pointer.
        ASSERT_NE(model, nullptr);
        tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    std::string Cell(int row, int column) const {
        return model->data(model->index(row, column), Qt::DisplayRole).toString().toStdString();
    }
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> values;
        for (int row = 0; row < model->rowCount(); ++row)
            values.push_back(Cell(row, column));
        return values;
    }

    // Members are destroyed from the last to the first: the tester goes before the list, and the
    // view goes last. The model pointer is borrowed from the view and not owned here.
    std::unique_ptr<QTreeView> view;
    CRecordListView list;
    CRecordListModel* model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

const Row kColumns = {"ID", "Naam", "Geboortedatum", "Salaris"};
// Chosen so that sorting as plain text would show: as text 900 is above 2500 and 12000, and
// 03-04-1980 comes before 12-11-1975.
const std::vector<Row> kRows = {{"1", "Jansen", "03-04-1980", "2500"},
                                {"2", "de Vries", "12-11-1975", "900"},
                                {"3", "Bakker", "", "12000"}};

TEST_F(RecordListModelTest, StaysConsistentThroughWhatTheListDoes) {
    ASSERT_TRUE(list.Fill(MakeTable(kColumns, kRows)));
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Naam");

    ASSERT_TRUE(list.SetDateColumn(2));
    ASSERT_TRUE(list.SetNumberColumn(3));
    EXPECT_EQ(model->data(model->index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);

    ListSortState state; // the first click turns the direction to descending
    // Holds state by reference: SortByHeaderClick turns the direction in it before the rows are
    // compared, and a copy would keep the old one.
    const auto compare = [&state](const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                                  int dataIndex) { return CompareRowsBy(state, a, b, dataIndex); };
    ASSERT_TRUE(list.SelectRow(0));
    ASSERT_TRUE(list.SortByHeaderClick(3, state, compare));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"12000", "2500", "900"}));
    EXPECT_EQ(list.GetFocusedIndex(), 1); // the selection moves with its row
    // The direction turns at each of the three clicks, also on another column: descending by
    // salary, now ascending by date with the empty one first, then descending by name, where "de
    // Vries" falls between J and B because letter case is ignored.
    ASSERT_TRUE(list.SortByHeaderClick(2, state, compare));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Bakker", "de Vries", "Jansen"}));
    ASSERT_TRUE(list.SortByHeaderClick(1, state, compare));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Jansen", "de Vries", "Bakker"}));

    EXPECT_EQ(list.AddRow(Values({"4", "Visser", "01-01-2000", "10"})), 3);
    std::vector<CUnicodeStringArray> more;
    more.push_back(Values({"5", "Smit", "", "20"}));
    more.push_back(Values({"6", "Meijer", "", "30"}));
    // The result is the index of the first new row: four rows were there, so 4.
    EXPECT_EQ(list.AddRows(std::move(more)), 4);
    ASSERT_TRUE(list.SetRow(0, Values({"1", "Jansen-Bos", "03-04-1980", "2600"})));
    EXPECT_EQ(Cell(0, 1), "Jansen-Bos");
    ASSERT_TRUE(list.DeleteRow(1));
    // 3 + 1 + 2 rows, less the deleted one.
    EXPECT_EQ(model->rowCount(), 5);
    ASSERT_TRUE(list.SetColumnCaption(1, CUnicodeString("Achternaam")));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Achternaam");

    // Refilled with the same columns: only the rows are replaced.
    ASSERT_TRUE(list.Fill(MakeTable(kColumns, {kRows[1]})));
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->columnCount(), 4);
    // Refilled with other columns: the model starts again.
    ASSERT_TRUE(list.Fill(MakeTable({"Code", "Omschrijving"}, {{"A", "Een"}, {"B", "Twee"}})));
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Een", "Twee"}));
    ASSERT_TRUE(list.Clear());
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(RecordListModelTest, CheckMarksGoThroughTheModelAndTheList) {
    ASSERT_TRUE(list.AddExtendedStyle(lvs::CheckBoxes));
    ASSERT_TRUE(list.Fill(MakeTable(kColumns, kRows)));
    const QModelIndex first = model->index(0, 0);
    EXPECT_TRUE(model->flags(first) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model->data(first, Qt::CheckStateRole).toInt(), Qt::Unchecked);

    ASSERT_TRUE(model->setData(first, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(list.IsChecked(0));
    ASSERT_TRUE(list.SetChecked(2, true));
    EXPECT_EQ(model->data(model->index(2, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    // Refused outside the first column, and the mark of the row stays as it was.
    EXPECT_FALSE(model->setData(model->index(1, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(list.IsChecked(1));
}

TEST_F(RecordListModelTest, WithoutCheckBoxesTheModelHasNoCheckState) {
    ASSERT_TRUE(list.Fill(MakeTable(kColumns, kRows)));
    const QModelIndex first = model->index(0, 0);
    EXPECT_FALSE(model->flags(first) & Qt::ItemIsUserCheckable);
    // An invalid value makes a view draw no box at all; Unchecked would give an empty one.
    EXPECT_FALSE(model->data(first, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model->setData(first, Qt::Checked, Qt::CheckStateRole));
}

// A changed row repaints that row alone, in either form of SetRow.
TEST_F(RecordListModelTest, SetRowReportsOnlyTheChangedRow) {
    ASSERT_TRUE(list.Fill(MakeTable(kColumns, kRows)));
    // Collected only from here on, after Fill, so just the signals of the two SetRow calls are
    // recorded.
    std::vector<std::pair<int, int>> changed;
    QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                     [&](const QModelIndex& top, const QModelIndex& bottom) {
                         changed.emplace_back(top.row(), bottom.row());
                     });
    const CUnicodeStringArray copied = Values({"2", "Visser", "", "950"});
    ASSERT_TRUE(list.SetRow(1, copied));
    ASSERT_TRUE(list.SetRow(2, Values({"3", "Smit", "", "12500"})));
    // One signal per call, with the same first and last row; a report of the whole list would read
    // {0, 2}.
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Jansen", "Visser", "Smit"}));
}

} // namespace
} // namespace velmora
