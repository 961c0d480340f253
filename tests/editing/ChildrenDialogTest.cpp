// The children window and the child form: adding, changing and deleting children through the
// list, the form's checks in their order, and the read-only form of both.
#include "ChildrenDialog.h"
#include "ChildDialog.h"

#include "EditingTestSupport.h"
#include "data/CalendarDate.h"
#include "support/gui/ModalWindows.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

namespace velmora {
namespace {

using test::Box;
using test::ErrorBoxes;
using test::FocusName;
using test::TakeBoxes;
using test::U;
using Rows = std::vector<std::vector<std::string>>;

// Gives a day number in the text form the children table stores, so that expected rows can be
// built from days counted back from today.
std::string DateText(int dayNumber) {
    return CCalendarDate(dayNumber).ToText();
}

// A children table as the store gives it: all five columns, the keys not shown.
CRecordTable Children(const Rows& rows) {
    // Each row passed in must give its values in column order, the two keys first. An empty row
    // list gives a table that has its columns but no rows, as a new employee has.
    CRecordTable table;
    table.SetColumns(
        CUnicodeStringArray{"ID", "ID_Aangever", "Naam kind", "Geboortedatum", "Geslacht"});
    // The keys stay in every row but are left out of this list, so the window shows three columns
    // while a saved row still has five values.
    CUnicodeStringArray shown{"Naam kind", "Geboortedatum", "Geslacht"};
    table.SetShownColumns(&shown);
    for (const auto& row : rows) {
        CUnicodeStringArray values;
        for (const std::string& value : row)
            values.Add(U(value));
        table.AddRow(values);
    }
    return table;
}

// Copies the values of a table into plain strings, those of the hidden columns too. Whole tables
// can then be compared in one check, which also shows a key that was lost or changed, and a
// failure prints both sides.
Rows RowsOf(const CRecordTable& table) {
    Rows rows;
    for (int i = 0; i < table.GetRowCount(); ++i) {
        std::vector<std::string> row;
        const CUnicodeStringArray* values = table.RowAt(i);
        for (int j = 0; j < values->GetCount(); ++j)
            row.push_back(values->GetAt(j).ToUtf8());
        rows.push_back(row);
    }
    return rows;
}

QPushButton* ButtonOf(const QWidget* window, const char* name) {
    return test::Child<QPushButton>(window, name);
}

// Fills the child form and saves it.
void FillChild(QDialog* dialog, const char* name, int dayNumber, const char* genderId) {
    test::Child<QLineEdit>(dialog, "naamEdit")->setText(name);
    const CCalendarDate date(dayNumber);
    test::Child<QDateEdit>(dialog, "geboortedatumDate")
        ->setDate(QDate(date.GetYear(), date.GetMonth(), date.GetDay()));
    // With null the radio buttons stay as they are, which is how a case reaches the form's check
    // for a missing gender.
    if (genderId)
        test::Child<QRadioButton>(dialog, genderId)->setChecked(true);
    // The form's checks run inside this click: when it returns, the form has either ended or is
    // still open with its message recorded.
    ButtonOf(dialog, "bewarenButton")->click();
}

// --- child form ---------------------------------------------------------------------------

struct FormCase {
    const char* name;
    const char* childName;
    // Counted from today so that the cases do not age: 0 is born today, 1 is born tomorrow and
    // -4000 is almost eleven years ago.
    int daysFromToday;
    const char* gender; // the radio button, null for neither
    // Empty when the form must accept the input; the test picks its branch by looking at the first
    // character.
    const char* message;
    // The object name of the widget that must have the focus after a refusal; it is not looked at
    // when the message is empty.
    const char* focus;
};

// GoogleTest finds this function by the type of its argument and prints the case by its name
// instead of the raw bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* out) {
    *out << c.name;
}

using KindEditSaveTest = test::CaseTest<FormCase>;

TEST_P(KindEditSaveTest, ChecksInOrder) {
    const FormCase& c = GetParam();
    ChildDialog form;
    // No case types the name "vorige", so after a refusal it is clear whether the form hands back
    // the value set here or the one typed.
    form.SetName(U("vorige"));
    form.SetDate(CCalendarDate(1, 1, 2000));
    form.SetGender(false, true);
    form.show();
    // A checked radio button in an exclusive group ignores setChecked(false), so the exclusive
    // rule is lifted for a moment. Without this the form would still hold "vrouw" from SetGender,
    // and the cases with a null gender would never reach the state in which neither button is
    // chosen.
    test::Child<QRadioButton>(&form, "vrouwRadio")->setAutoExclusive(false);
    test::Child<QRadioButton>(&form, "vrouwRadio")->setChecked(false);
    // Put back before the form is filled, so that choosing one gender again excludes the other.
    test::Child<QRadioButton>(&form, "vrouwRadio")->setAutoExclusive(true);
    FillChild(&form, c.childName, CCalendarDate::TodayNumber() + c.daysFromToday, c.gender);

    // The whole list of boxes is compared, so a refusal must stop at its first fault.
    // "NameBeforeDate" breaks three rules at once, with no name, a date of tomorrow and no gender,
    // and may still give one message.
    EXPECT_EQ(TakeBoxes(), ErrorBoxes(c.message));
    if (*c.message) {
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(FocusName(&form), c.focus);
        EXPECT_EQ(form.Name().ToUtf8(), "vorige") << "a refused form hands back what came in";
        // The button for a woman was unchecked above, and a refused case may have checked
        // "manRadio" since. This holds because the getters keep giving the values that were set
        // until a save succeeds, and do not read the buttons.
        EXPECT_TRUE(form.IsWoman());
    } else {
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.Name().ToUtf8(), c.childName);
        EXPECT_EQ(form.Date().GetDayNumber(), CCalendarDate::TodayNumber() + c.daysFromToday);
        // The null test has to come first, because a string_view may not be made from a null
        // pointer.
        EXPECT_EQ(form.IsMan(), c.gender && std::string_view(c.gender) == "manRadio");
        EXPECT_EQ(form.IsWoman(), c.gender && std::string_view(c.gender) == "vrouwRadio");
    }
}

// "Naam kind" holds 100 characters: a longer name is refused, never stored cut.
const std::string kLongestChildName(100, 'k');
// One character over the limit. The cases keep bare pointers into these two strings, so both must
// live as long as the test program; a temporary string in the list below would leave its pointer
// dangling.
const std::string kTooLongChildName(101, 'k');

// The cases fix the order of the checks as name, date, gender: where several rules are broken, the
// expected message belongs to the earliest. They also sit on both sides of each limit: 100
// characters pass and 101 do not, born today passes and born tomorrow does not. A new check needs
// a case that breaks it together with its neighbour in the order.
INSTANTIATE_TEST_SUITE_P(
    Cases, KindEditSaveTest,
    ::testing::Values(FormCase{"BornTodayIsAccepted", "Piet", 0, "manRadio", "", ""},
                      FormCase{"BornLongAgo", "Anna", -4000, "vrouwRadio", "", ""},
                      FormCase{"NoName", "", 0, "manRadio", "Geen naam gegeven", "naamEdit"},
                      FormCase{"NameBeforeDate", "", 1, nullptr, "Geen naam gegeven", "naamEdit"},
                      FormCase{"LongestName", kLongestChildName.c_str(), 0, "manRadio", "", ""},
                      FormCase{"NameTooLong", kTooLongChildName.c_str(), 0, "manRadio",
                               "Naam is te lang: ten hoogste 100 tekens", "naamEdit"},
                      FormCase{"BornTomorrow", "Piet", 1, "manRadio",
                               "Geboortedatum ligt in de toekomst", "geboortedatumDate"},
                      FormCase{"DateBeforeGender", "Piet", 1, nullptr,
                               "Geboortedatum ligt in de toekomst", "geboortedatumDate"},
                      FormCase{"NoGender", "Piet", 0, nullptr, "Geen geslacht geselecteerd",
                               "manRadio"}),
    test::CaseName());

class ChildDialogTest : public test::EditingTest {};

TEST_F(ChildDialogTest, ShowsNameDateAndGenderAsGiven) {
    ChildDialog form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Kind");
    form.SetName(U("Jan"));
    form.SetDate(CCalendarDate(5, 1, 2007));
    form.SetGender(true, false);
    EXPECT_EQ(test::TextOf(&form, "naamEdit"), "Jan");
    EXPECT_EQ(test::Child<QDateEdit>(&form, "geboortedatumDate")->date(), QDate(2007, 1, 5));
    EXPECT_TRUE(test::Child<QRadioButton>(&form, "manRadio")->isChecked());
    EXPECT_FALSE(test::Child<QRadioButton>(&form, "vrouwRadio")->isChecked());
    // Two times false must also clear a choice made before, although an exclusive group by itself
    // keeps one button checked once there is one.
    form.SetGender(false, false);
    EXPECT_FALSE(test::Child<QRadioButton>(&form, "manRadio")->isChecked());
    EXPECT_FALSE(test::Child<QRadioButton>(&form, "vrouwRadio")->isChecked());
}

// A button's mnemonic presses it the way a click shows: it takes effect this much later.
constexpr int kAnimatedClick = 200;

TEST_F(ChildDialogTest, TheMnemonicsReachTheirFields) {
    ChildDialog form;
    form.show();
    // Qt offers mnemonics to the active window and the focus checks depend on it too, so the test
    // cannot go on before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The date comes first so that the focus has to move away from the name field and back;
    // otherwise Alt+N could pass by doing nothing.
    QTest::keyClick(&form, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(FocusName(&form), "geboortedatumDate");
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(FocusName(&form), "naamEdit");
    QTest::keyClicks(test::Child(&form, "naamEdit"), "Els");
    QTest::keyClick(&form, Qt::Key_V, Qt::AltModifier);
    // Waiting runs the event loop, and without that the delayed click would not arrive before the
    // check.
    QTest::qWait(kAnimatedClick);
    EXPECT_TRUE(test::Child<QRadioButton>(&form, "vrouwRadio")->isChecked());
    // Choosing the man after the woman shows that the second choice replaces the first, which the
    // check on the saved form confirms again.
    QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
    QTest::qWait(kAnimatedClick);
    EXPECT_TRUE(test::Child<QRadioButton>(&form, "manRadio")->isChecked());
    QTest::keyClick(&form, Qt::Key_B, Qt::AltModifier);
    QTest::qWait(kAnimatedClick);
    // No date was set in this test, so the date the form starts with has to pass the save check as
    // well.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Name().ToUtf8(), "Els");
    EXPECT_TRUE(form.IsMan());
}

TEST_F(ChildDialogTest, EscapeCancelsAndEnterSaves) {
    ChildDialog form;
    form.SetName(U("Els"));
    form.SetGender(false, true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The key goes to the name field and not to a button: a dialog passes Enter on to its default
    // button, which must be the one that saves.
    QTest::keyClick(test::Child(&form, "naamEdit"), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    ChildDialog other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_Escape);
    // Rejected is 0, which is also the result of a dialog that has not ended yet. The visibility
    // check below is therefore what shows that Escape closed the form.
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_FALSE(other.isVisible());
}

// --- children window ----------------------------------------------------------------------

class ChildrenDialogTest : public test::EditingTest {
protected:
    // Reads the header from the model behind the view, as the user sees it. The column counts the
    // shown columns, so 0 is "Naam kind" and not "ID".
    static CUnicodeString ShownHeader(ChildrenDialog& window, int column) {
        return test::U(window.GetList()
                           .GetControl()
                           ->model()
                           ->headerData(column, Qt::Horizontal)
                           .toString()
                           .toStdString());
    }
    static void Select(ChildrenDialog& window, int row) { window.GetList().SelectRow(row); }
};

TEST_F(ChildrenDialogTest, ListsTheChildrenWithTheShownColumnsOnly) {
    ChildrenDialog window;
    EXPECT_EQ(window.windowTitle().toStdString(), "Kinderen");
    window.SetChildrenTable(
        Children({{"7", "3", "Piet", "05-01-2007", "M"}, {"8", "3", "Anna", "17-03-2010", "V"}}));
    window.SetEditable(true);
    ASSERT_EQ(window.GetList().GetColumnCount(), 3);
    EXPECT_EQ(ShownHeader(window, 0).ToUtf8(), "Naam kind");
    EXPECT_EQ(ShownHeader(window, 1).ToUtf8(), "Geboortedatum");
    EXPECT_EQ(ShownHeader(window, 2).ToUtf8(), "Geslacht");
    EXPECT_EQ(window.GetList().GetRowCount(), 2);
    // A header that takes no clicks gives the user no way to sort by it, so the children stay in
    // the order of the table.
    EXPECT_FALSE(window.GetList().GetControl()->header()->sectionsClickable());
}

TEST_F(ChildrenDialogTest, AChildBornOnTheLastDayOfAMonthOpensWithThatDate) {
    ChildrenDialog window;
    // These days are easily lost when a date field is filled one part at a time: day 31 does not
    // fit a month of 30 days, and 29 February needs the leap year to be in place already.
    window.SetChildrenTable(
        Children({{"7", "3", "Piet", "31-01-2010", "M"}, {"8", "3", "Anna", "29-02-2012", "V"}}));
    window.SetEditable(true);
    window.show();
    for (const auto& [row, born] : {std::pair{0, QDate(2010, 1, 31)}, {1, QDate(2012, 2, 29)}}) {
        Select(window, row);
        QDate shown;
        test::ModalWindows modal;
        // The handler must be set before the command, because the command opens the form modally
        // and returns once the form has closed. The handler therefore also has to end the form,
        // here by cancelling, so that the row stays as it was.
        modal.When(test::OfClass<ChildDialog>(), [&shown](QDialog* form) {
            shown = test::Child<QDateEdit>(form, "geboortedatumDate")->date();
            ButtonOf(form, "annulerenButton")->click();
        });
        window.OnAanpassen();
        EXPECT_EQ(shown, born) << row;
    }
}

TEST_F(ChildrenDialogTest, EnterEndsTheWindowKeepingTheChildren) {
    ChildrenDialog window;
    window.SetChildrenTable(Children({{"7", "3", "Piet", "05-01-2007", "M"}}));
    window.SetEditable(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // With the focus in the list, Enter reaches the window by way of the list and not through a
    // button that happens to have the focus.
    window.GetList().GetControl()->setFocus();
    test::ModalWindows modal;
    // A safety net: should Enter open the child form after all, this closes it so that the test
    // fails on the count below instead of waiting for a user.
    modal.When(test::OfClass<ChildDialog>(),
               [](QDialog* form) { ButtonOf(form, "annulerenButton")->click(); });
    // Sent to the widget that really has the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(modal.Handled(), 0) << "Enter started a new child";
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.ChildrenTable().GetRowCount(), 1);
}

TEST_F(ChildrenDialogTest, ATableWithoutShownColumnsStillHidesTheKeys) {
    CRecordTable children = Children({{"7", "3", "Piet", "05-01-2007", "M"}});
    // Null clears the list of shown columns. The assertion after it makes sure that the window
    // really gets a table without one, as the test would otherwise prove nothing.
    children.SetShownColumns(nullptr);
    ASSERT_TRUE(children.ShownColumns().IsEmpty());
    ChildrenDialog window;
    window.SetChildrenTable(children);
    ASSERT_EQ(window.GetList().GetColumnCount(), 3);
    EXPECT_EQ(ShownHeader(window, 0).ToUtf8(), "Naam kind");
    window.accept();
    // The comparison covers all five columns, so hiding the keys in the list must not drop them
    // from the table that is handed back.
    EXPECT_EQ(RowsOf(window.ChildrenTable()), RowsOf(children)) << "the keys are kept";
}

TEST_F(ChildrenDialogTest, AddingThreeChildrenAndSavingGivesThemInListOrder) {
    ChildrenDialog window;
    window.SetChildrenTable(Children({})); // a new employee: columns, no rows
    // This number becomes the "ID_Aangever" of the rows added below, while their "ID" stays empty.
    window.SetEmployeeNumber(42);
    window.SetEditable(true);
    window.show();
    // No row is selected in an empty list, so there is nothing to change or delete and both
    // buttons must be off.
    EXPECT_FALSE(ButtonOf(&window, "aanpassenButton")->isEnabled());
    EXPECT_FALSE(ButtonOf(&window, "wissenButton")->isEnabled());

    const int today = CCalendarDate::TodayNumber();
    test::ModalWindows modal;
    bool formStartedEmpty = false;
    // The handlers are used up in the order in which they are set, one for each form that opens:
    // Piet, then Anna, then Kees.
    modal.When(test::OfClass<ChildDialog>(), [&](QDialog* form) {
        // Looked at here because the form exists only while it is open, and checked after the
        // loop. The flag starts as false, so a handler that never ran fails the test too.
        formStartedEmpty =
            test::TextOf(form, "naamEdit").empty() &&
            test::Child<QDateEdit>(form, "geboortedatumDate")->date() == QDate::currentDate() &&
            !test::Child<QRadioButton>(form, "manRadio")->isChecked() &&
            !test::Child<QRadioButton>(form, "vrouwRadio")->isChecked();
        FillChild(form, "Piet", today - 1000, "manRadio");
    });
    modal.When(test::OfClass<ChildDialog>(),
               [&](QDialog* form) { FillChild(form, "Anna", today, "vrouwRadio"); });
    modal.When(test::OfClass<ChildDialog>(),
               [&](QDialog* form) { FillChild(form, "Kees", today - 20, "manRadio"); });
    for (int i = 0; i < 3; ++i)
        ButtonOf(&window, "toevoegenButton")->click();
    EXPECT_EQ(modal.Pending(), 0);
    EXPECT_TRUE(formStartedEmpty);

    ButtonOf(&window, "bewarenButton")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The children were entered in an order that follows neither name nor birth date: by name Anna
    // would be first, and by date Kees would come before Anna. Getting them back like this shows
    // that the order of adding is kept.
    EXPECT_EQ(RowsOf(window.ChildrenTable()),
              (Rows{{"", "42", "Piet", DateText(today - 1000), "M"},
                    {"", "42", "Anna", DateText(today), "V"},
                    {"", "42", "Kees", DateText(today - 20), "M"}}));
    // The table that is handed back must keep its list of shown columns as well as its rows.
    EXPECT_EQ(window.ChildrenTable().ShownColumns().GetCount(), 3);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(ChildrenDialogTest, ACancelledFormAddsNothing) {
    ChildrenDialog window;
    window.SetChildrenTable(Children({}));
    window.SetEditable(true);
    test::ModalWindows modal;
    modal.When(test::OfClass<ChildDialog>(),
               [](QDialog* form) { ButtonOf(form, "annulerenButton")->click(); });
    window.OnToevoegen();
    EXPECT_EQ(window.GetList().GetRowCount(), 0);
}

TEST_F(ChildrenDialogTest, ChangingAChildRewritesItsRowInPlaceAndKeepsItsKeys) {
    ChildrenDialog window;
    window.SetChildrenTable(
        Children({{"7", "3", "Piet", "05-01-2007", "M"}, {"8", "3", "Anna", "17-03-2010", "m"}}));
    window.SetEditable(true);
    window.show();
    Select(window, 1);
    // A click on a disabled button does nothing, so without this check a missing selection would
    // show up later as an unchanged row.
    ASSERT_TRUE(ButtonOf(&window, "aanpassenButton")->isEnabled());
    test::ModalWindows modal;
    bool shownAsStored = false;
    modal.When(test::OfClass<ChildDialog>(), [&](QDialog* form) {
        // A stored "m" shows as "&Man".
        shownAsStored =
            test::TextOf(form, "naamEdit") == "Anna" &&
            test::Child<QDateEdit>(form, "geboortedatumDate")->date() == QDate(2010, 3, 17) &&
            test::Child<QRadioButton>(form, "manRadio")->isChecked();
        // The name alone is changed, so the date and the gender make the trip through the form and
        // back and must come out with the same meaning.
        test::Child<QLineEdit>(form, "naamEdit")->setText("Annabel");
        ButtonOf(form, "bewarenButton")->click();
    });
    ButtonOf(&window, "aanpassenButton")->click();
    EXPECT_TRUE(shownAsStored);
    window.accept();
    // The row is written anew from the form, which is why the stored "m" comes back as "M". The
    // keys "8" and "3" are not on the form and have to be carried over from the old row.
    EXPECT_EQ(RowsOf(window.ChildrenTable()), (Rows{{"7", "3", "Piet", "05-01-2007", "M"},
                                                    {"8", "3", "Annabel", "17-03-2010", "M"}}));
}

TEST_F(ChildrenDialogTest, AStoredDateThatIsNoDateShowsToday) {
    // Four ways to be no date: no leading zeros, a day that February does not have, a real day
    // just before 1900, and no text at all. The gender "X" is neither "M" nor "V", so neither
    // button may be checked.
    for (const char* stored : {"5-1-2007", "31-02-2007", "31-12-1899", ""}) {
        ChildrenDialog window;
        window.SetChildrenTable(Children({{"7", "3", "Piet", stored, "X"}}));
        window.SetEditable(true);
        Select(window, 0);
        test::ModalWindows modal;
        QDate shown;
        bool noGender = false;
        modal.When(test::OfClass<ChildDialog>(), [&](QDialog* form) {
            shown = test::Child<QDateEdit>(form, "geboortedatumDate")->date();
            noGender = !test::Child<QRadioButton>(form, "manRadio")->isChecked() &&
                       !test::Child<QRadioButton>(form, "vrouwRadio")->isChecked();
            ButtonOf(form, "annulerenButton")->click();
        });
        window.OnAanpassen();
        EXPECT_EQ(shown, QDate::currentDate()) << stored;
        EXPECT_TRUE(noGender) << stored;
    }
}

TEST_F(ChildrenDialogTest, TheFormShowsTheDateWithTheDutchMonthAbbreviation) {
    ChildDialog form;
    form.SetDate(CCalendarDate(5, 1, 2007));
    EXPECT_EQ(test::Child<QDateEdit>(&form, "geboortedatumDate")->text().toStdString(),
              "05-jan-2007");
}

TEST_F(ChildrenDialogTest, ADoubleClickActsAsAanpassen) {
    ChildrenDialog window;
    window.SetChildrenTable(Children({{"7", "3", "Piet", "05-01-2007", "M"}}));
    window.SetEditable(true);
    window.show();
    Select(window, 0);
    test::ModalWindows modal;
    modal.When(test::OfClass<ChildDialog>(),
               [](QDialog* form) { ButtonOf(form, "annulerenButton")->click(); });
    // An item view takes its mouse events on its viewport, and visualRect gives its result in
    // viewport coordinates, so the double click has to be sent there.
    QTreeView* view = window.GetList().GetControl();
    const QPoint cell = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    // Nothing left pending means that the double click opened the form and the handler closed it.
    EXPECT_EQ(modal.Pending(), 0);
}

TEST_F(ChildrenDialogTest, DeletingAsksAndOnlyYesRemovesTheRow) {
    ChildrenDialog window;
    window.SetChildrenTable(
        Children({{"7", "3", "Piet", "05-01-2007", "M"}, {"8", "3", "Anna", "17-03-2010", "V"}}));
    window.SetEditable(true);
    window.show();
    Select(window, 0);
    // The answer has to be ready before the click, because the click asks the question and acts on
    // the answer before it returns.
    MessageBoxHook::PrepareAnswer(MsgAnswer::No);
    ButtonOf(&window, "wissenButton")->click();
    EXPECT_EQ(window.GetList().GetRowCount(), 2);
    const std::vector<Box> question{{"Wissen", "Geselecteerde regel wissen?", MsgIcon::Question}};
    EXPECT_EQ(TakeBoxes(), question);

    // The row is still selected after "No", so the button can be pressed again without a new
    // selection.
    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    ButtonOf(&window, "wissenButton")->click();
    EXPECT_EQ(TakeBoxes(), question);
    window.accept();
    // The remaining row must be Anna with her own key "8", so the first row itself was removed and
    // the other values did not shift.
    EXPECT_EQ(RowsOf(window.ChildrenTable()), (Rows{{"8", "3", "Anna", "17-03-2010", "V"}}));
}

TEST_F(ChildrenDialogTest, DeletingAndCancellingLeavesTheCallersTableAsItWas) {
    const CRecordTable children = Children({{"7", "3", "Piet", "05-01-2007", "M"}});
    ChildrenDialog window;
    window.SetChildrenTable(children);
    window.SetEditable(true);
    Select(window, 0);
    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    window.OnWissen();
    EXPECT_EQ(window.GetList().GetRowCount(), 0);
    ButtonOf(&window, "annulerenButton")->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    // The list lost its row at once, yet after cancelling the window gives back the rows it was
    // given: a deletion counts for the result once the window is accepted.
    EXPECT_EQ(RowsOf(window.ChildrenTable()), RowsOf(children));
}

TEST_F(ChildrenDialogTest, WithoutColumnsAddingSaysSoAndClosesCancelled) {
    ChildrenDialog window;
    // A default table has no columns at all, unlike Children({}), which has columns but no rows
    // and can take new children.
    window.SetChildrenTable(CRecordTable());
    window.SetEditable(true);
    window.show();
    test::ModalWindows modal;
    // Closes the form if it opens against expectation, so that the test fails on the count below
    // and does not hang.
    modal.When(test::OfClass<ChildDialog>(),
               [](QDialog* form) { ButtonOf(form, "annulerenButton")->click(); });
    window.OnToevoegen();
    EXPECT_EQ(TakeBoxes(), ErrorBoxes("Geen kolommen in lijst!"));
    EXPECT_EQ(modal.Handled(), 0) << "no form opens";
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ChildrenDialogTest, ReadOnlyOffersOnlySluitenWhateverIsSelected) {
    ChildrenDialog window;
    window.SetChildrenTable(Children({{"7", "3", "Piet", "05-01-2007", "M"}}));
    window.SetEditable(false);
    window.show();
    // In an editable window a selection turns on the buttons for changing and deleting; here it
    // must leave them off.
    Select(window, 0);
    EXPECT_FALSE(ButtonOf(&window, "toevoegenButton")->isEnabled());
    EXPECT_FALSE(ButtonOf(&window, "aanpassenButton")->isEnabled());
    EXPECT_FALSE(ButtonOf(&window, "wissenButton")->isEnabled());
    EXPECT_FALSE(ButtonOf(&window, "bewarenButton")->isVisible());
    EXPECT_EQ(ButtonOf(&window, "annulerenButton")->text().toStdString(), "&Sluiten");

    // Neither a double click nor the commands themselves open the form or change the list.
    test::ModalWindows modal;
    modal.When(test::OfClass<ChildDialog>(),
               [](QDialog* form) { ButtonOf(form, "annulerenButton")->click(); });
    QTreeView* view = window.GetList().GetControl();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->visualRect(view->model()->index(0, 0)).center());
    // Calling the commands directly goes past the disabled buttons, so each command has to check
    // for itself whether the window may be edited.
    window.OnAanpassen();
    window.OnToevoegen();
    window.OnWissen();
    // Leaves time for a form that would open through a queued event, so that the counts below do
    // not come too early.
    QTest::qWait(20);
    // The one handler that was set is still waiting, which means that no child form opened.
    EXPECT_EQ(modal.Pending(), 1);
    EXPECT_EQ(window.GetList().GetRowCount(), 1);
    EXPECT_TRUE(TakeBoxes().empty());
}

} // namespace
} // namespace velmora
