/*
 * Ties the Button, ComboBox and EditBox wrappers to real Qt widgets, works on one side and reads
 * the result on the other. The loading tests share one path: Attach binds the widget, SetColumn
 * names a column, and the load call looks that name up in Names() and takes the value at the same
 * index of the row. Attach has to come first, because SetColumn fails on an unbound wrapper. The
 * last test covers wrappers without a widget or with a destroyed one, where the calls report
 * failure.
 */
#include "widgets/ControlWrappers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora {
namespace {

CUnicodeStringArray Names() {
    return CUnicodeStringArray{"ID", "Naam", "Geslacht", "Historie"};
}
// The values must stay in the order of Names(), since a value is found by the index of its column
// name: SetColumn("Geslacht") leads to index 2, the second argument here.
CUnicodeStringArray RowWith(const char* naam, const char* geslacht, const char* historie) {
    return CUnicodeStringArray{"1", naam, geslacht, historie};
}

class ControlWrappersTest : public ::testing::Test {};

TEST_F(ControlWrappersTest, ButtonBindsOnceAndKeepsItsFirstControl) {
    QPushButton first, second;
    Button button;
    ASSERT_TRUE(button.Attach(&first));
    EXPECT_FALSE(button.Attach(&second));
    EXPECT_EQ(button.GetControl(), &first);

    ASSERT_TRUE(button.Disable());
    EXPECT_FALSE(first.isEnabled());
    ASSERT_TRUE(button.EnableIf(true));
    EXPECT_TRUE(first.isEnabled());
    EXPECT_TRUE(second.isEnabled());
}

struct CheckCase {
    const char* value;
    bool checked;
};

// GoogleTest finds this by argument-dependent lookup, so it must be in the namespace of CheckCase;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.value;
}

class LoadCheckTest : public ControlWrappersTest,
                      public ::testing::WithParamInterface<CheckCase> {};

TEST_P(LoadCheckTest, ChecksForTheYesWordsOnly) {
    QCheckBox box;
    box.setChecked(!GetParam().checked); // the row decides, not the state before
    Button button;
    button.Attach(&box);
    button.SetColumn("historie"); // column names are found without regard to case
    const CUnicodeStringArray names = Names();
    const CUnicodeStringArray row = RowWith("Jansen", "M", GetParam().value);
    // True means that a value was found and loaded, not that the box is now checked: "Nee" returns
    // true as well and leaves the box unchecked.
    EXPECT_TRUE(button.LoadCheck(&names, &row));
    EXPECT_EQ(box.isChecked(), GetParam().checked) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, LoadCheckTest,
                         ::testing::Values(CheckCase{"ja", true}, CheckCase{"Jep", true},
                                           CheckCase{"true", true}, CheckCase{"YES", true},
                                           CheckCase{"1", true}, CheckCase{"Si", true},
                                           CheckCase{"Nee", false}, CheckCase{"0", false},
                                           CheckCase{"", false}, CheckCase{"jaa", false}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in this part
                             // of the test name and no empty one, so the empty value needs a word
                             // of its own.
                             return *info.param.value ? std::string(info.param.value)
                                                      : std::string("Empty");
                         });

// With a compare text the box is checked when the whole value equals that text, letter case aside:
// "m" matches "M", while "Man" does not, although it begins with it.
TEST_F(ControlWrappersTest, LoadCheckWithACompareTextMatchesItExactly) {
    QRadioButton radio;
    Button button;
    button.Attach(&radio);
    button.SetColumn("Geslacht");
    const CUnicodeStringArray names = Names();
    const CUnicodeString male("M");

    const CUnicodeStringArray lower = RowWith("Jansen", "m", "Nee");
    EXPECT_TRUE(button.LoadCheck(&names, &lower, &male));
    EXPECT_TRUE(radio.isChecked());

    const CUnicodeStringArray word = RowWith("Jansen", "Man", "Nee");
    button.LoadCheck(&names, &word, &male);
    EXPECT_FALSE(radio.isChecked());

    // A column the row does not have: nothing happens.
    Button other;
    QCheckBox box;
    other.Attach(&box);
    other.SetColumn("Onbekend");
    EXPECT_FALSE(other.LoadCheck(&names, &word));
    EXPECT_FALSE(other.LoadCheck(nullptr, &word));
}

// The last argument of LoadFromRow decides what happens to the list. With false the items stay and
// one is selected; with true they are dropped and the value becomes the only item, so
// "Samenwonend" leaves a count of 1 and selection 0.
TEST_F(ControlWrappersTest, ComboBoxSelectsByPrefixOrBecomesTheValuesOneItem) {
    QComboBox control;
    ComboBox combo;
    ASSERT_TRUE(combo.Attach(&control));
    combo.AddItem("Gehuwd");
    combo.AddItem("Geregistreerd partner");
    ASSERT_TRUE(combo.SetColumn("Naam"));
    const CUnicodeStringArray names = Names();

    const CUnicodeStringArray prefix = RowWith("Ge", "M", "Nee");
    EXPECT_TRUE(combo.LoadFromRow(&names, &prefix, false));
    EXPECT_EQ(combo.GetSelection(), 0);
    EXPECT_EQ(control.currentText().toStdString(), "Gehuwd");

    const CUnicodeStringArray other = RowWith("geREG", "M", "Nee");
    EXPECT_TRUE(combo.LoadFromRow(&names, &other, false));
    EXPECT_EQ(combo.GetSelection(), 1);

    const CUnicodeStringArray reset = RowWith("Samenwonend", "M", "Nee");
    EXPECT_TRUE(combo.LoadFromRow(&names, &reset, true));
    int count = 0;
    // The count comes back twice, as the result and through the pointer, which callers may leave
    // out.
    EXPECT_EQ(combo.GetCount(&count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(combo.GetSelection(), 0);
    CUnicodeString text;
    ASSERT_TRUE(combo.GetText(&text));
    EXPECT_EQ(text.ToUtf8(), "Samenwonend");
}

// Loading a marital-status list: the value picks the first item it begins with, or none.
struct ChoiceCase {
    const char* name;
    const char* earlier; // selected before the load; null: nothing
    const char* value;
    int selection;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class ComboLoadTest : public ControlWrappersTest,
                      public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ComboLoadTest, SelectsTheFirstItemTheValueBeginsWithOrNone) {
    QComboBox control;
    ComboBox combo;
    ASSERT_TRUE(combo.Attach(&control));
    for (const char* item : {"Ongehuwd", "Samenwonend", "Gehuwd", "Geregistreerd partner"})
        combo.AddItem(item);
    // A plain QComboBox selects the first item added to an empty list, so the wrapper has to
    // prevent or undo that for -1 to hold here.
    ASSERT_EQ(combo.GetSelection(), -1) << "a filled list starts without a selection";
    // Without an earlier choice a result of -1 would merely be the starting state. With "Gehuwd"
    // selected first, index 2, the empty value must really clear the selection.
    if (GetParam().earlier) {
        ASSERT_TRUE(combo.SelectPrefix(CUnicodeString(GetParam().earlier)));
    }
    ASSERT_TRUE(combo.SetColumn("Naam"));
    const CUnicodeStringArray names = Names();
    const CUnicodeStringArray row = RowWith(GetParam().value, "M", "Nee");
    EXPECT_TRUE(combo.LoadFromRow(&names, &row, false));
    EXPECT_EQ(combo.GetSelection(), GetParam().selection);
    EXPECT_EQ(combo.GetCount(), 4);
}

// An item matches when it begins with the value, letter case aside. "Ge" passes over "Ongehuwd",
// where it is not at the start, and "Samenwonend", and stops at "Gehuwd", index 2. "Gehuwd " with
// its blank is longer than that item and matches nothing. The empty value selects nothing, though
// any text begins with it.
INSTANTIATE_TEST_SUITE_P(
    Values, ComboLoadTest,
    ::testing::Values(ChoiceCase{"Empty", nullptr, "", -1},
                      ChoiceCase{"EmptyAfterAChoice", "Gehuwd", "", -1},
                      ChoiceCase{"PrefixOfTwoItems", nullptr, "Ge", 2},
                      ChoiceCase{"OtherCase", nullptr, "gehuwd", 2},
                      ChoiceCase{"TrailingBlank", nullptr, "Gehuwd ", -1},
                      ChoiceCase{"NoMatchAfterAChoice", "Samenwonend", "Weduwe", -1},
                      ChoiceCase{"WholeItem", "Ongehuwd", "Geregistreerd partner", 3}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(ControlWrappersTest, EditBoxLoadsItsColumnByNameWithoutRegardToCase) {
    QLineEdit line;
    line.setText("vorige");
    EditBox edit;
    ASSERT_TRUE(edit.Attach(&line));
    const CUnicodeStringArray names = Names();
    const CUnicodeStringArray row = RowWith("Jansen", "M", "Nee");

    edit.SetColumn("naam");
    EXPECT_TRUE(edit.LoadFromRow(&names, &row));
    EXPECT_EQ(line.text().toStdString(), "Jansen");

    line.setText("blijft");
    // SetColumn gets no list of names to check against, so an unknown column only shows at the
    // load, which then leaves the text as it was.
    edit.SetColumn("Woonplaats");
    EXPECT_FALSE(edit.LoadFromRow(&names, &row));
    EXPECT_EQ(line.text().toStdString(), "blijft");

    CUnicodeString text;
    ASSERT_TRUE(edit.GetText(&text));
    EXPECT_EQ(text.ToUtf8(), "blijft");
}

TEST_F(ControlWrappersTest, MultiLineEditKeepsItsLimit) {
    QPlainTextEdit plain;
    EditBox edit;
    ASSERT_TRUE(edit.Attach(&plain));
    ASSERT_TRUE(edit.SetLimit(5));
    // QPlainTextEdit has no length limit of its own, and this insert goes past the wrapper
    // straight to the widget, so the limit must hold there: 8 characters go in, 5 remain.
    plain.insertPlainText("abcdefgh");
    CUnicodeString text;
    ASSERT_TRUE(edit.GetText(&text));
    EXPECT_EQ(text.ToUtf8(), "abcde");

    ASSERT_TRUE(edit.SetReadOnly(true));
    EXPECT_TRUE(plain.isReadOnly());
}

TEST_F(ControlWrappersTest, AReadOnlyFieldHasTheWindowsBackgroundAndGetsItsOwnBack) {
    QLineEdit line;
    EditBox edit;
    ASSERT_TRUE(edit.Attach(&line));
    const QPalette standard = QApplication::palette(&line);
    // If both colours were the same, the palette checks below would pass without any change of
    // background.
    ASSERT_NE(standard.color(QPalette::Window), standard.color(QPalette::Base));
    ASSERT_TRUE(edit.SetReadOnly(true));
    EXPECT_TRUE(line.isReadOnly());
    EXPECT_EQ(line.palette().color(QPalette::Base), standard.color(QPalette::Window));
    ASSERT_TRUE(edit.SetReadOnly(false));
    EXPECT_FALSE(line.isReadOnly());
    EXPECT_EQ(line.palette().color(QPalette::Base), standard.color(QPalette::Base));
}

TEST_F(ControlWrappersTest, ALoadedTextLongerThanTheTypingLimitIsShownWhole) {
    const std::string longer(25, 'x');
    QLineEdit line;
    QPlainTextEdit plain;
    // Each EditBox ends with its round, while the typing further down still meets the limit, so
    // the limit has to live on with the widget.
    for (QWidget* control : {static_cast<QWidget*>(&line), static_cast<QWidget*>(&plain)}) {
        EditBox edit;
        ASSERT_TRUE(edit.Attach(control));
        ASSERT_TRUE(edit.SetLimit(20));
        ASSERT_TRUE(edit.SetText(CUnicodeString(longer.c_str())));
        CUnicodeString text;
        ASSERT_TRUE(edit.GetText(&text));
        EXPECT_EQ(text.ToUtf8(), longer) << "nothing of a stored value is lost by showing it";
    }
    // Typing cannot make it longer; as it gets shorter the limit comes back.
    line.setFocus();
    line.end(false);
    QTest::keyClicks(&line, "yy");
    EXPECT_EQ(line.text().size(), 25);
    line.setCursorPosition(25);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&line, Qt::Key_Backspace);
    // Ten backspaces bring 25 characters down to 15; that leaves room for 5 of the ten typed here
    // before the limit of 20 stops the rest.
    QTest::keyClicks(&line, "zzzzzzzzzz");
    EXPECT_EQ(line.text().toStdString(), std::string(15, 'x') + "zzzzz");

    plain.moveCursor(QTextCursor::End);
    QTest::keyClicks(&plain, "yy");
    EXPECT_EQ(plain.toPlainText().size(), 25);

    // A shorter text loaded afterwards has the limit as before.
    EditBox edit;
    QLineEdit other;
    ASSERT_TRUE(edit.Attach(&other));
    ASSERT_TRUE(edit.SetLimit(20));
    // QLineEdit cuts a text at its maxLength, so showing 25 characters takes a raised maxLength;
    // loading "kort" must set it back to 20.
    ASSERT_TRUE(edit.SetText(CUnicodeString(longer.c_str())));
    ASSERT_TRUE(edit.SetText(CUnicodeString("kort")));
    EXPECT_EQ(other.maxLength(), 20);
}

TEST_F(ControlWrappersTest, UnboundOrVanishedWrappersDoNothing) {
    const CUnicodeStringArray names = Names();
    const CUnicodeStringArray row = RowWith("Jansen", "M", "Ja");

    Button button;
    EXPECT_FALSE(button.Enable());
    EXPECT_FALSE(button.SetCheck(true));
    EXPECT_FALSE(button.GetCheck());
    EXPECT_FALSE(button.SetColumn("Naam"));
    EXPECT_FALSE(button.LoadCheck(&names, &row));

    ComboBox combo;
    EXPECT_FALSE(combo.AddItem("x"));
    EXPECT_FALSE(combo.Reset());
    EXPECT_EQ(combo.GetSelection(), -1);
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_FALSE(combo.LoadFromRow(&names, &row, true));

    EditBox edit;
    // Filled beforehand to show that a failing GetText still empties its output, so no old text is
    // left for the caller.
    CUnicodeString text("iets");
    EXPECT_FALSE(edit.GetText(&text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(edit.SetReadOnly(true));
    EXPECT_FALSE(edit.LoadFromRow(&names, &row));

    // A control that was destroyed counts as unbound.
    auto box = std::make_unique<QCheckBox>();
    ASSERT_TRUE(button.Attach(box.get()));
    // The widget goes without a call to the wrapper, which must notice this itself instead of
    // using a dangling pointer.
    box.reset();
    EXPECT_FALSE(button.IsBound());
    EXPECT_FALSE(button.SetCheck(true));
}

} // namespace
} // namespace velmora
