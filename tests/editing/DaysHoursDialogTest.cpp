// The worked days/hours window: the checks of "&Bewaren" in their order, with the message and
// the field that gets the focus, the read-only form and the help text.
#include "DaysHoursDialog.h"

#include "EditingTestSupport.h"
#include "platform/qt/ControlIds.h"

#include <QLabel>
#include <QPushButton>

namespace velmora {
namespace {

using test::Box;
using test::ErrorBoxes;
using test::FocusId;
using test::TakeBoxes;
using test::U;

struct SaveCase {
    const char* name;
    const char* days;
    const char* hours;
    const char* message; // empty: saved
    int focus;           // the field at fault
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

using DagenUrenSaveTest = test::CaseTest<SaveCase>;

TEST_P(DagenUrenSaveTest, ChecksInOrderAndKeepsTheTextsAsTyped) {
    const SaveCase& c = GetParam();
    DaysHoursDialog dialog;
    dialog.SetLabel(CUnicodeString(kFirstPeriodLabel));
    dialog.SetDays(U("1"));
    dialog.SetHours(U("2"));
    dialog.SetEditable(true);
    dialog.show();
    FindControlAs<QLineEdit>(&dialog, idc::dagenuren::Dagen)->setText(c.days);
    FindControlAs<QLineEdit>(&dialog, idc::dagenuren::Uren)->setText(c.hours);
    FindControlAs<QPushButton>(&dialog, idc::Ok)->click();

    EXPECT_EQ(TakeBoxes(), ErrorBoxes(c.message));
    if (*c.message) {
        EXPECT_EQ(dialog.result(), 0) << "the window stays open";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(FocusId(&dialog), c.focus);
        EXPECT_EQ(dialog.Days().ToUtf8(), "1") << "a refused save takes nothing over";
        EXPECT_EQ(dialog.Hours().ToUtf8(), "2");
    } else {
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Days().ToUtf8(), c.days);
        EXPECT_EQ(dialog.Hours().ToUtf8(), c.hours);
    }
}

constexpr char kTooManyDays[] = "Er zitten nooit meer dan 31 dagen in een periode!";
constexpr char kTooManyHours[] = "Zijn dit niet wat veel uren voor een periode!";
constexpr char kNothing[] = "Geen dagen of uren ingevult!\nVul bij dagen of uren iets in.";

INSTANTIATE_TEST_SUITE_P(
    Cases, DagenUrenSaveTest,
    ::testing::Values(SaveCase{"Days31Hours744", "31", "744", "", 0},
                      SaveCase{"Days32", "32", "", kTooManyDays, idc::dagenuren::Dagen},
                      SaveCase{"Hours745", "", "745", kTooManyHours, idc::dagenuren::Uren},
                      SaveCase{"DaysBeforeHours", "32", "745", kTooManyDays, idc::dagenuren::Dagen},
                      SaveCase{"TooManyDaysBeforeEmptyCheck", "99abc", "", kTooManyDays,
                               idc::dagenuren::Dagen},
                      SaveCase{"ZeroDaysNoHours", "0", "", "", 0},
                      SaveCase{"HoursOnly", "", "16", "", 0},
                      SaveCase{"BothEmpty", "", "", kNothing, idc::dagenuren::Dagen},
                      SaveCase{"TextCountsAsZeroButIsKept", "abc", "", "", 0},
                      SaveCase{"LeadingNumberOfAText", "12 dagen", "3,5", "", 0}),
    test::CaseName());

class DaysHoursDialogTest : public test::EditingTest {};

TEST_F(DaysHoursDialogTest, ShowsTheCallersLabelAndTextsWithTenCharacterFields) {
    DaysHoursDialog dialog;
    dialog.SetLabel(CUnicodeString(kLastPeriodLabel));
    dialog.SetDays(U("3"));
    dialog.SetHours(U("24"));
    dialog.SetEditable(true);
    EXPECT_TRUE(TemplateLoaded(&dialog, tmpl::DagenUren));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Gewerkte dagen / uren deze periode");
    EXPECT_EQ(FindControlAs<QLabel>(&dialog, idc::dagenuren::Label)->text().toStdString(),
              "Gewerkte dagen en/of uren van de laatste periode:");
    EXPECT_EQ(test::TextOf(&dialog, idc::dagenuren::Dagen), "3");
    EXPECT_EQ(test::TextOf(&dialog, idc::dagenuren::Uren), "24");
    for (int id : {idc::dagenuren::Dagen, idc::dagenuren::Uren}) {
        auto* edit = FindControlAs<QLineEdit>(&dialog, id);
        EXPECT_EQ(edit->maxLength(), 10);
        EXPECT_FALSE(edit->isReadOnly());
    }
    EXPECT_TRUE(FindControlAs<QPushButton>(&dialog, idc::Ok)->isDefault());
}

TEST_F(DaysHoursDialogTest, IsWideEnoughForItsCaptionInATitleBar) {
    DaysHoursDialog dialog;
    dialog.show();
    QFont title = dialog.font();
    title.setBold(true);
    // The caption, the icon before it and the three buttons after it.
    const int caption = QFontMetrics(title).horizontalAdvance(dialog.windowTitle());
    EXPECT_GE(dialog.width(), caption + 3 * 24 + 24 + 20);
}

TEST_F(DaysHoursDialogTest, ReadOnlyShowsTheValuesAndOnlySluiten) {
    DaysHoursDialog dialog;
    dialog.SetDays(U("5"));
    dialog.SetHours(U("40"));
    dialog.SetEditable(false);
    dialog.show();
    for (int id : {idc::dagenuren::Dagen, idc::dagenuren::Uren})
        EXPECT_TRUE(FindControlAs<QLineEdit>(&dialog, id)->isReadOnly());
    EXPECT_FALSE(FindControlAs<QPushButton>(&dialog, idc::Ok)->isVisible());
    auto* close = FindControlAs<QPushButton>(&dialog, idc::Cancel);
    EXPECT_EQ(close->text().toStdString(), "&Sluiten");
    close->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(test::TextOf(&dialog, idc::dagenuren::Dagen), "5");
}

TEST_F(DaysHoursDialogTest, CancelTakesNothingOver) {
    DaysHoursDialog dialog;
    dialog.SetDays(U("5"));
    dialog.SetEditable(true);
    dialog.show();
    FindControlAs<QLineEdit>(&dialog, idc::dagenuren::Dagen)->setText("7");
    FindControlAs<QPushButton>(&dialog, idc::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Days().ToUtf8(), "5");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(DaysHoursDialogTest, HelpExplainsWhatTheNumbersAreFor) {
    DaysHoursDialog dialog;
    dialog.SetEditable(true);
    FindControlAs<QPushButton>(&dialog, idc::dagenuren::Help)->click();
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
