// The selection window on Qt's offscreen platform: its columns and colours, the ticks it
// starts with, the buttons, the space key, sorting and what "&Selecteren" returns.
#include "SelectionDialog.h"
#include "ExportTestSupport.h"
#include "support/gui/ModalWindows.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace velmora::test {
namespace {

// Rows stand in ID order, which is neither name nor date order, so a sorted list can't be mistaken
// for an untouched one. "de Wit" has a small letter to show whether case counts in sorting, and
// the dates are chosen so that sorting them as text would give another order than sorting them as
// dates.
CRecordTable Employees() {
    CRecordTable table;
    table.SetColumns(CUnicodeStringArray{"ID", "ID_Aangever", "Naam", "Geboortedatum",
                                         "Opmerkingen", "Opmerkingen loonadm", "Pensioen",
                                         "Ziektekosten"});
    table.AddRow(CUnicodeStringArray{"11", "1", "Bakker", "05-01-1970", "x", "y", "Ja", "Nee"});
    table.AddRow(CUnicodeStringArray{"12", "2", "Visser", "17-03-1980", "", "", "Ja", "Nee"});
    table.AddRow(CUnicodeStringArray{"13", "3", "Jansen", "01-12-1990", "", "", "Nee", "Nee"});
    table.AddRow(CUnicodeStringArray{"14", "4", "de Wit", "02-02-1960", "", "", "Nee", "Nee"});
    return table;
}

// Rows come out in the order of `ids`, not of the full table, and an ID that no employee has adds
// nothing: {"13", "11", "99"} gives two rows, 13 before 11.
CRecordTable RowsWithIds(std::initializer_list<const char*> ids) {
    CRecordTable all = Employees();
    CRecordTable result;
    result.SetColumns(all.Columns());
    for (const char* id : ids)
        for (int row = 0; row < all.GetRowCount(); ++row)
            if (all.RowAt(row)->ElementAt(0)->ToUtf8() == id)
                result.AddRow(*all.RowAt(row));
    return result;
}

std::vector<std::string> Column(const CRecordTable& table, const char* name) {
    std::vector<std::string> values;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        // Made anew for each row, so a value can't carry over from the row before.
        CUnicodeString value;
        table.GetValue(row, name, &value);
        values.push_back(value.ToUtf8());
    }
    return values;
}

class SelectionWindowTest : public ExportWindowTest {
protected:
    void SetUp() override {
        ExportWindowTest::SetUp();
        // Pensioen is in use and Ziektekosten is not, which decides the insurance columns that the
        // header test expects.
        WriteSettings("[Verzekeringen]\r\nPensioen=1\r\nZiektekosten=0\r\n");
    }

    std::unique_ptr<SelectionDialog> Open(const CRecordTable& selection) {
        auto dialog = std::make_unique<SelectionDialog>();
        dialog->SetSettingsFile(&settings);
        dialog->SetAllEmployees(Employees());
        dialog->SetSelection(selection);
        // Called last, once the settings, the employees and the selection are all in place. The
        // dialog is given the address of the fixture's `settings`, which outlives the windows that
        // the tests hold.
        dialog->FillList();
        return dialog;
    }

    // One entry for each list row from top to bottom, so expected ticks go by position and not by
    // ID.
    static std::vector<bool> Ticks(SelectionDialog& dialog) {
        std::vector<bool> ticks;
        for (int row = 0; row < dialog.GetList().GetRowCount(); ++row)
            ticks.push_back(dialog.GetList().IsChecked(row));
        return ticks;
    }

    static std::vector<std::string> Headers(SelectionDialog& dialog) {
        // Read from the view's own model, so this gives the columns the user sees and not those of
        // the table behind them.
        QAbstractItemModel* model = dialog.GetList().GetControl()->model();
        std::vector<std::string> headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        return headers;
    }
};

TEST_F(SelectionWindowTest, ShowsNearlyAllColumnsWhiteOnGreen) {
    auto dialog = Open(Employees());
    // Of the eight columns, both IDs and both remarks columns stay out, and Ziektekosten is off in
    // the settings.
    EXPECT_EQ(Headers(*dialog), (std::vector<std::string>{"Naam", "Geboortedatum", "Pensioen"}));
    const QPalette palette = dialog->GetList().GetControl()->palette();
    EXPECT_EQ(palette.color(QPalette::Base), QColor(0, 128, 64));
    EXPECT_EQ(palette.color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(dialog->windowTitle(), "Selectie");
}

TEST_F(SelectionWindowTest, TicksTheSelectionByIdAndReturnsTheTickedRows) {
    // 13 comes before 11 and 99 matches no employee. Rows 0 and 2 are ticked all the same, and the
    // result comes back in list order: 11, then 13.
    auto dialog = Open(RowsWithIds({"13", "11", "99"}));
    EXPECT_EQ(Ticks(*dialog), (std::vector<bool>{true, false, true, false}));
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Column(dialog->Selection(), "ID"), (std::vector<std::string>{"11", "13"}));
    // The returned rows keep all eight columns, although the list shows three.
    EXPECT_EQ(dialog->Selection().Columns(), Employees().Columns());
}

TEST_F(SelectionWindowTest, AllesAndNiets) {
    auto dialog = Open(RowsWithIds({"12"}));
    Child<QPushButton>(dialog.get(), "allesButton")->click();
    EXPECT_EQ(Ticks(*dialog), std::vector<bool>(4, true));
    Child<QPushButton>(dialog.get(), "nietsButton")->click();
    EXPECT_EQ(Ticks(*dialog), std::vector<bool>(4, false));
    Child<QPushButton>(dialog.get(), "selecterenButton")->click();
    // Accepting with nothing ticked is allowed and gives an empty selection.
    EXPECT_EQ(dialog->Selection().GetRowCount(), 0);
}

// The list takes the room; the buttons keep their places from the left along the bottom edge,
// at the start size and after the window was made larger, and Enter is "&Selecteren".
TEST_F(SelectionWindowTest, ResizingKeepsTheButtonsAlongTheBottom) {
    auto dialog = Open(RowsWithIds({"12"}));
    dialog->show();
    const char* const buttons[] = {"allesButton", "nietsButton", "selecterenButton",
                                   "annulerenButton"};
    // Runs parallel to `buttons`: the same index gives a button and its left edge.
    const int lefts[] = {10, 110, 560, 660};
    for (const QSize size : {QSize(760, 480), QSize(1000, 600)}) {
        dialog->resize(size);
        // Lets the layout that follows the resize take effect before anything is measured.
        QApplication::processEvents();
        SCOPED_TRACE(size.width());
        const QWidget* list = Child(dialog.get(), "employeeList");
        // At 760 x 480 the list is 740 x 430 and ends at 440. The buttons start at 444 and, being
        // 26 high, leave 10 below them.
        EXPECT_EQ(list->geometry(), QRect(10, 10, size.width() - 20, size.height() - 50));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Child(dialog.get(), buttons[i])->geometry(),
                      QRect(lefts[i], size.height() - 36, 90, 26))
                << buttons[i];
    }
    EXPECT_TRUE(Child<QPushButton>(dialog.get(), "selecterenButton")->isDefault());
}

TEST_F(SelectionWindowTest, SpaceGivesEverySelectedRowTheOppositeOfTheFocusedOne) {
    auto dialog = Open(RowsWithIds({"12"}));
    QTreeView* view = dialog->GetList().GetControl();
    dialog->show();
    view->setFocus();
    QAbstractItemModel* model = view->model();
    // Rows 0 to 2 are selected and row 3 never is. The focus moves with NoUpdate, because setting
    // the current row must not alter the selection just made.
    auto selectRows = [&](int focusRow) {
        view->selectionModel()->clearSelection();
        for (int row : {0, 1, 2})
            view->selectionModel()->select(model->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->setCurrentIndex(model->index(focusRow, 0),
                                                QItemSelectionModel::NoUpdate);
    };
    selectRows(0); // focused row unticked: all three ticked
    QTest::keyClick(view, Qt::Key_Space);
    // Row 1 was ticked already and stays so. Had each row been flipped by itself, the result would
    // be true, false, true, false.
    EXPECT_EQ(Ticks(*dialog), (std::vector<bool>{true, true, true, false}));
    selectRows(1); // focused row ticked: all three unticked
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(Ticks(*dialog), (std::vector<bool>{false, false, false, false}));
}

TEST_F(SelectionWindowTest, FirstHeaderClickSortsDescendingAndTheOrderIsKept) {
    auto dialog = Open(Employees());
    dialog->OnHeaderClick(0); // Naam
    dialog->accept();
    // "de Wit" falls between Jansen and Bakker, so case is ignored; by character code it would
    // come first here.
    EXPECT_EQ(Column(dialog->Selection(), "Naam"),
              (std::vector<std::string>{"Visser", "Jansen", "de Wit", "Bakker"}));
    // The direction is kept between windows: the next window's click sorts ascending.
    auto next = Open(Employees());
    next->OnHeaderClick(1); // Geboortedatum, as dates
    next->accept();
    // As text, 01-12-1990 would come first instead of last.
    EXPECT_EQ(Column(next->Selection(), "Geboortedatum"),
              (std::vector<std::string>{"02-02-1960", "05-01-1970", "17-03-1980", "01-12-1990"}));
}

TEST_F(SelectionWindowTest, TheExportWindowTakesTheSelectionOnlyOnOk) {
    // Qualified because the fixture's own one-argument Open hides the base class's.
    auto exportDialog = ExportWindowTest::Open(Employees(), 0);
    // Answers the selection window once it shows: only the third row ticked.
    ModalWindows windows;
    bool accept = false;
    // Registered before the selection window is opened. It captures `accept` by reference, so the
    // value set just before each opening decides how that window is closed.
    windows.Every(OfClass<SelectionDialog>(), [&](QDialog* window) {
        auto* dialog = static_cast<SelectionDialog*>(window);
        Child<QPushButton>(dialog, "nietsButton")->click();
        dialog->GetList().SetChecked(2, true);
        accept ? dialog->accept() : dialog->reject();
    });
    auto answer = [&](bool ok) { accept = ok; };
    answer(false);
    exportDialog->OnSelectEmployees();
    // The ticks were changed before the cancel too, yet all four employees remain.
    EXPECT_EQ(exportDialog->SelectedEmployees().GetRowCount(), 4);
    answer(true);
    exportDialog->OnSelectEmployees();
    EXPECT_EQ(Column(exportDialog->SelectedEmployees(), "ID"), (std::vector<std::string>{"13"}));
    EXPECT_EQ(Child<QLabel>(exportDialog.get(), "aantalLabel")->text(), "1 Werknemers");
}

} // namespace
} // namespace velmora::test
