// The worked days/hours window: the checks of "&Bewaren" in their order, with the message and
// the field that gets the focus, the read-only form and the help text.
#include "DaysHoursDialog.h"

#include "EditingTestSupport.h"

#include <QLabel>
#include <QPushButton>

namespace velmora {
namespace {

using test::Box;
using test::ErrorBoxes;
using test::FocusName;
using test::TakeBoxes;
using test::U;

// One press of the save button: the two texts as typed, then what must follow from them.
struct SaveCase {
    const char* name;
    const char* days;
    const char* hours;
    const char* message; // empty: saved
    const char* focus;   // the field at fault
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

using DagenUrenSaveTest = test::CaseTest<SaveCase>;

TEST_P(DagenUrenSaveTest, ChecksInOrderAndKeepsTheTextsAsTyped) {
    const SaveCase& c = GetParam();
    DaysHoursDialog dialog;
    dialog.SetLabel(CUnicodeString(kFirstPeriodLabel));
    // No case types "1" for the days or "2" for the hours, so after a refusal these values show
    // that nothing was taken over.
    dialog.SetDays(U("1"));
    dialog.SetHours(U("2"));
    dialog.SetEditable(true);
    dialog.show();
    test::Child<QLineEdit>(&dialog, "dagenEdit")->setText(c.days);
    test::Child<QLineEdit>(&dialog, "urenEdit")->setText(c.hours);
    test::Child<QPushButton>(&dialog, "bewarenButton")->click();

    EXPECT_EQ(TakeBoxes(), ErrorBoxes(c.message));
    if (*c.message) {
        // A dialog that was cancelled also has result 0, so the visibility check below is needed
        // to show that it is still open.
        EXPECT_EQ(dialog.result(), 0) << "the window stays open";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(FocusName(&dialog), c.focus);
        EXPECT_EQ(dialog.Days().ToUtf8(), "1") << "a refused save takes nothing over";
        EXPECT_EQ(dialog.Hours().ToUtf8(), "2");
    } else {
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The text comes back as typed, not as the number that was read from it: "12 dagen" stays
        // "12 dagen".
        EXPECT_EQ(dialog.Days().ToUtf8(), c.days);
        EXPECT_EQ(dialog.Hours().ToUtf8(), c.hours);
    }
}

constexpr char kTooManyDays[] = "Er zitten nooit meer dan 31 dagen in een periode!";
// The limit lies at 744 hours, which is 31 times 24: 744 is accepted and 745 gives this message.
constexpr char kTooManyHours[] = "Zijn dit niet wat veel uren voor een periode!";
constexpr char kNothing[] = "Geen dagen of uren ingevult!\nVul bij dagen of uren iets in.";

// The maximum for the days is checked first, then the one for the hours, and last whether anything
// was filled in. A text counts by its leading number: "99abc" is read as 99 and refused, while
// "abc" is read as 0 and passes. The last check looks at the text and not at the number, so "0" or
// "abc" alone is enough to save.
INSTANTIATE_TEST_SUITE_P(
    Cases, DagenUrenSaveTest,
    ::testing::Values(SaveCase{"Days31Hours744", "31", "744", "", ""},
                      SaveCase{"Days32", "32", "", kTooManyDays, "dagenEdit"},
                      SaveCase{"Hours745", "", "745", kTooManyHours, "urenEdit"},
                      SaveCase{"DaysBeforeHours", "32", "745", kTooManyDays, "dagenEdit"},
                      SaveCase{"TooManyDaysBeforeEmptyCheck", "99abc", "", kTooManyDays,
                               "dagenEdit"},
                      SaveCase{"ZeroDaysNoHours", "0", "", "", ""},
                      SaveCase{"HoursOnly", "", "16", "", ""},
                      SaveCase{"BothEmpty", "", "", kNothing, "dagenEdit"},
                      SaveCase{"TextCountsAsZeroButIsKept", "abc", "", "", ""},
                      SaveCase{"LeadingNumberOfAText", "12 dagen", "3,5", "", ""}),
    test::CaseName());

class DaysHoursDialogTest : public test::EditingTest {};

TEST_F(DaysHoursDialogTest, ShowsTheCallersLabelAndTextsWithTenCharacterFields) {
    DaysHoursDialog dialog;
    dialog.SetLabel(CUnicodeString(kLastPeriodLabel));
    dialog.SetDays(U("3"));
    dialog.SetHours(U("24"));
    dialog.SetEditable(true);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Gewerkte dagen / uren deze periode");
    EXPECT_EQ(test::Child<QLabel>(&dialog, "periodeLabel")->text().toStdString(),
              "Gewerkte dagen en/of uren van de laatste periode:");
    EXPECT_EQ(test::TextOf(&dialog, "dagenEdit"), "3");
    EXPECT_EQ(test::TextOf(&dialog, "urenEdit"), "24");
    for (const char* name : {"dagenEdit", "urenEdit"}) {
        auto* edit = test::Child<QLineEdit>(&dialog, name);
        // Ten characters still leave room for a number with a word after it, such as "12 dagen",
        // which the save cases type.
        EXPECT_EQ(edit->maxLength(), 10);
        EXPECT_FALSE(edit->isReadOnly());
    }
    // Being the default button, it also answers to Enter from the text fields.
    EXPECT_TRUE(test::Child<QPushButton>(&dialog, "bewarenButton")->isDefault());
}

TEST_F(DaysHoursDialogTest, IsWideEnoughForItsCaptionInATitleBar) {
    DaysHoursDialog dialog;
    dialog.show();
    // A title bar often draws its caption in bold, so the width is measured with a bold copy of
    // the dialog's own font.
    QFont title = dialog.font();
    title.setBold(true);
    // The caption, the icon before it and the three buttons after it.
    const int caption = QFontMetrics(title).horizontalAdvance(dialog.windowTitle());
    // Besides the caption this asks for three buttons and an icon of 24 pixels each and 20 pixels
    // to spare, 116 in all.
    EXPECT_GE(dialog.width(), caption + 3 * 24 + 24 + 20);
}

TEST_F(DaysHoursDialogTest, ReadOnlyShowsTheValuesAndOnlySluiten) {
    DaysHoursDialog dialog;
    dialog.SetDays(U("5"));
    dialog.SetHours(U("40"));
    dialog.SetEditable(false);
    dialog.show();
    for (const char* name : {"dagenEdit", "urenEdit"})
        EXPECT_TRUE(test::Child<QLineEdit>(&dialog, name)->isReadOnly());
    EXPECT_FALSE(test::Child<QPushButton>(&dialog, "bewarenButton")->isVisible());
    // The cancel button serves as the close button in this form, so closing ends with the same
    // result as cancelling.
    auto* close = test::Child<QPushButton>(&dialog, "annulerenButton");
    EXPECT_EQ(close->text().toStdString(), "&Sluiten");
    close->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(test::TextOf(&dialog, "dagenEdit"), "5");
}

TEST_F(DaysHoursDialogTest, CancelTakesNothingOver) {
    DaysHoursDialog dialog;
    dialog.SetDays(U("5"));
    dialog.SetEditable(true);
    dialog.show();
    test::Child<QLineEdit>(&dialog, "dagenEdit")->setText("7");
    test::Child<QPushButton>(&dialog, "annulerenButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The field holds "7" by now, but the getter still gives the value that was set, because typed
    // text is taken over by a successful save.
    EXPECT_EQ(dialog.Days().ToUtf8(), "5");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(DaysHoursDialogTest, HelpExplainsWhatTheNumbersAreFor) {
    DaysHoursDialog dialog;
    dialog.SetEditable(true);
    test::Child<QPushButton>(&dialog, "helpButton")->click();
    // The title, the full text and the icon are all compared. The string pieces join into one
    // text, so the spaces at their ends and the line breaks are part of what must match.
    const std::vector<Box> expected{
        {"Help",
         "Deze dagen en/of uren zijn nodig voor het berekenen van het aantal 00gewerkte "
         "dagen/uren in een niet volledige periode.\nHet kan namelijk zijn dat de werknemer maar "
         "twee dagen in de week werkt, waardoor de loonadministratie in een halve gewerkte week "
         "niet weet of de twee dagen nu wel of niet geteld moeten worden.\n\nVul 0 dagen in "
         "indien dit niet van toepassing is.",
         MsgIcon::Information}};
    EXPECT_EQ(TakeBoxes(), expected);
}

} // namespace
} // namespace velmora
