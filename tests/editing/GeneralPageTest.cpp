/*
 * Tests the General tab without the editor around it: field limits, typing filters, the checks
 * before saving and what then lands in the employee row. The fixture owns the tables and the
 * settings, and the page works on them through pointers. A test prepares them, calls Open(), acts
 * on the controls, calls ValidateAndStore() and reads the columns back with Stored(). Preparation
 * has to come before Open(), since that is when the page fills its controls. The last test checks
 * the sofinummer rule on its own, without a page.
 */
#include "GeneralPage.h"

#include "ChildrenDialog.h"
#include "DaysHoursDialog.h"
#include "DemoEmployee.h"
#include "EditingTestSupport.h"
#include "RemarkDialog.h"
#include "posix/FileIo.h"
#include "support/gui/ModalWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace velmora {
namespace {

// The General tab on its own, opened on the demo employee (married, four children).
class GeneralPageTest : public test::EditingTest {
public:
    // Builds a new page and drops the one before, so a test can open one per case. The tables are
    // not reset: what an earlier page stored is what the next one shows.
    void Open(bool editable = true, bool daysHours = true, bool isNew = false) {
        m_page = std::make_unique<GeneralPage>();
        EditorInputs inputs;
        inputs.employee = &m_employee;
        inputs.children = &m_children;
        inputs.employeeNumber = 3;
        inputs.editable = editable;
        inputs.daysHoursFeature = daysHours;
        inputs.newEmployee = isNew;
        inputs.settings = &m_settings;
        m_page->Open(inputs);
        m_page->show();
        m_page->activateWindow(); // focus changes need an active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
    }

    QLineEdit* Edit(const char* control) { return test::Child<QLineEdit>(m_page.get(), control); }
    QComboBox* List(const char* control) { return test::Child<QComboBox>(m_page.get(), control); }
    QWidget* Widget(const char* control) { return test::Child<QWidget>(m_page.get(), control); }
    // Qt does not let setChecked(false) clear the checked button of an exclusive group, so the
    // state with neither radio button set is made through the page's binding.
    void Uncheck(const char* control) { m_page->Binding().Check(Widget(control))->SetCheck(false); }
    void SetStatus(const char* status) { List("burgelijkeStaatCombo")->setCurrentText(status); }
    // Reads the table, not the control, so it shows a change only after ValidateAndStore() has
    // accepted it.
    std::string Stored(const char* column) { return test::TableValue(m_employee, column); }

    CRecordTable m_employee = test::DemoEmployee();
    CRecordTable m_children = test::DemoChildren();
    CSettingsFile m_settings;
    // Declared last so that it is destroyed first: it holds pointers to the tables and settings
    // above.
    std::unique_ptr<GeneralPage> m_page;
};

// A case changes an open page in one way and names the outcome. The change takes the fixture as an
// argument, because the table of cases is built before the page exists.
struct ValidationCase {
    const char* name;
    std::function<void(GeneralPageTest&)> change;
    const char* message; // null: accepted
    const char* focus;
};

TEST_F(GeneralPageTest, TheLayoutFileHoldsEveryControlOfThePage) {
    Open();
    EXPECT_TRUE(m_page->AllControlsBound());
    // Limits and items from the column table.
    EXPECT_EQ(Edit("postcodeEdit")->maxLength(), 10);
    EXPECT_EQ(Edit("sofinummerEdit")->maxLength(), 9);
    EXPECT_EQ(Edit("telefoonEdit")->maxLength(), 30);
    EXPECT_EQ(Edit("personeelsnummerEdit")->maxLength(), 20);
    EXPECT_EQ(List("contractCombo")->count(), 3);
    EXPECT_EQ(List("burgelijkeStaatCombo")->itemText(3), QStringLiteral("Geregistreerd partner"));
}

TEST_F(GeneralPageTest, TypingRulesOfThePostalCodeSofinummerAndPartTime) {
    Open();
    const struct {
        const char* control;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"postcodeEdit", "3511ab", "3511AB"},
        {"sofinummerEdit", "12a34-5", "12345"},
        {"parttimeEdit", "8x0%", "80"},
    };
    for (const auto& c : cases) {
        Edit(c.control)->clear();
        // Sent as single keys because the rules act while typing: unwanted characters are dropped
        // and the ones after them still arrive, so "12a34-5" leaves 12345.
        QTest::keyClicks(Edit(c.control), c.typed);
        EXPECT_EQ(Edit(c.control)->text().toStdString(), c.shown) << c.typed;
    }
}

TEST_F(GeneralPageTest, ChecksInOrderWithTheMessageAndFocusOfTheFirstFailure) {
    using T = GeneralPageTest;
    auto clear = [](const char* control) { return [control](T& t) { t.Edit(control)->clear(); }; };
    auto type = [](const char* control, const char* text) {
        return [control, text](T& t) { t.Edit(control)->setText(QString::fromUtf8(text)); };
    };
    // Edges worth keeping: part-time 0 and 100 pass while 101 fails; a sofinummer fails both on
    // length (8 digits) and on its check digit (123456789); the long salary has 28 characters,
    // over the 20 of its column. The texts are compared with the boxes shown, so changing a
    // message on the page means changing it here.
    const ValidationCase cases[] = {
        {"all filled", [](T&) {}, nullptr, ""},
        {"surname", clear("naamEdit"), "Geen naam gegeven", "naamEdit"},
        {"initials", clear("voorlettersEdit"), "Geen voorletters gegeven", "voorlettersEdit"},
        {"address", clear("adresEdit"), "Geen adres gegeven", "adresEdit"},
        {"postal code", clear("postcodeEdit"), "Geen postcode gegeven", "postcodeEdit"},
        {"town", clear("woonplaatsEdit"), "Geen woonplaats gegeven", "woonplaatsEdit"},
        {"sofinummer empty", clear("sofinummerEdit"), "Geen sofinummer gegeven", "sofinummerEdit"},
        {"sofinummer 1 to 9", type("sofinummerEdit", "123456789"), "Ongeldig sofinummer gegeven",
         "sofinummerEdit"},
        {"sofinummer of 8 digits", type("sofinummerEdit", "12345678"),
         "Ongeldig sofinummer gegeven", "sofinummerEdit"},
        {"sofinummer nine zeros", type("sofinummerEdit", "000000000"), nullptr, ""},
        {"no gender",
         [](T& t) {
             t.Uncheck("manRadio");
             t.Uncheck("vrouwRadio");
         },
         "Geen geslacht gegeven", "manRadio"},
        {"salary empty", clear("salarisEdit"), "Geen salaris gegeven", "salarisEdit"},
        {"salary without digits", type("salarisEdit", "abc"), "Geen salaris gegeven",
         "salarisEdit"},
        {"salary longer than its column", type("salarisEdit", "1234567890123456789012345,00"),
         "Salaris is te lang: ten hoogste 20 tekens", "salarisEdit"},
        {"no contract", [](T& t) { t.List("contractCombo")->setCurrentIndex(-1); },
         "Geen contract soort geselecteerd", "contractCombo"},
        {"part-time empty", clear("parttimeEdit"), "Geen parttime percentage gegeven",
         "parttimeEdit"},
        {"part-time 101", type("parttimeEdit", "101"),
         "Parttime percentage kan niet groter zijn dan 100", "parttimeEdit"},
        {"part-time 100", type("parttimeEdit", "100"), nullptr, ""},
        {"part-time 0", type("parttimeEdit", "0"), nullptr, ""},
        {"no marital status", [](T& t) { t.List("burgelijkeStaatCombo")->setCurrentIndex(-1); },
         "Geen burgelijke staat geselecteerd", "burgelijkeStaatCombo"},
        {"partner surname", clear("naamPartnerEdit"), "Geen partnernaam gegeven",
         "naamPartnerEdit"},
        {"partner initials", clear("voorlettersPartnerEdit"), "Geen partner voorletters gegeven",
         "voorlettersPartnerEdit"},
        {"partner gender",
         [](T& t) {
             t.Uncheck("manPartnerRadio");
             t.Uncheck("vrouwPartnerRadio");
         },
         "Geen geslacht gegeven van partner", "manPartnerRadio"},
        {"unmarried needs no partner",
         [](T& t) {
             // The status goes first: once unmarried, the partner's surname is no longer checked,
             // so emptying it is accepted.
             t.SetStatus("Ongehuwd");
             t.Edit("naamPartnerEdit")->clear();
         },
         nullptr, ""},
        {"nationality", clear("nationaliteitEdit"), "Geen nationaliteit gegeven",
         "nationaliteitEdit"},
        {"first failure only",
         [](T& t) {
             // Emptied in another order than the page checks: the town goes first, yet the surname
             // is what gets reported, and only one box appears.
             t.Edit("woonplaatsEdit")->clear();
             t.Edit("naamEdit")->clear();
             t.Edit("nationaliteitEdit")->clear();
         },
         "Geen naam gegeven", "naamEdit"},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted cases write into the row. Without this reset, the "nationality" case would
        // start from the unmarried employee, without a partner, that the case before it stored.
        m_employee = test::DemoEmployee();
        Open();
        c.change(*this);
        // A full copy of the table, so a single column written before the failing check would show
        // up as a difference in row 0.
        const CRecordTable before = m_employee;
        EXPECT_EQ(m_page->ValidateAndStore(), c.message == nullptr);
        EXPECT_EQ(test::TakeBoxes(), test::ErrorBoxes(c.message));
        if (c.message) {
            EXPECT_EQ(test::FocusName(m_page.get()), c.focus);
            // Nothing reaches row 0 when a check fails.
            EXPECT_EQ(*m_employee.RowAt(0), *before.RowAt(0));
        }
    }
}

TEST_F(GeneralPageTest, SalaryIsNormalisedOnLeavingAndStored) {
    // The dots, the euro sign and the space go. A comma stays when two digits follow it, as in
    // "3.000,50" to 3000,50, but with one digit it goes too: "3,5" becomes 35.
    const std::pair<const char*, const char*> cases[] = {{"3.000", "3000"},
                                                         {"3.000,50", "3000,50"},
                                                         {"3,5", "35"},
                                                         {"12.5", "125"},
                                                         {"€ 2.500,00", "2500,00"}};
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        Open();
        QLineEdit* salary = Edit("salarisEdit");
        // Focus has to be in the field first, or moving it to functieEdit would not count as
        // leaving the salary.
        salary->setFocus();
        salary->setText(QString::fromUtf8(typed));
        Edit("functieEdit")->setFocus(); // leaving the field normalises it
        EXPECT_EQ(salary->text().toStdString(), stored);
        salary->setText(QString::fromUtf8(typed)); // and storing does so as well
        ASSERT_TRUE(m_page->ValidateAndStore());
        EXPECT_EQ(Stored("Salaris"), stored);
    }
}

TEST_F(GeneralPageTest, MaritalStatusDecidesThePartnerColumnsAndSinds) {
    Open();
    // Married: "Samenwonend sinds" is stored empty even though its hidden date holds one.
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored("Samenwonend sinds"), "");
    EXPECT_EQ(Stored("Naam Partner"), "Bakker");
    EXPECT_FALSE(Widget("samenwonendSindsDate")->isVisible());

    SetStatus("Samenwonend");
    EXPECT_TRUE(Widget("samenwonendSindsDate")->isVisible());
    EXPECT_TRUE(Widget("sindsLabel")->isVisible());
    EXPECT_TRUE(Widget("samenwonendSindsDate")->isEnabled());
    test::Child<QDateEdit>(m_page.get(), "samenwonendSindsDate")->setDate(QDate(2004, 6, 1));
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored("Samenwonend sinds"), "01-06-2004");

    SetStatus("Ongehuwd");
    EXPECT_FALSE(Widget("samenwonendSindsDate")->isVisible());
    EXPECT_TRUE(Edit("naamPartnerEdit")->isReadOnly());
    EXPECT_FALSE(Widget("manPartnerRadio")->isEnabled());
    ASSERT_TRUE(m_page->ValidateAndStore());
    // Earlier stores put "Bakker" and a date in this same row, so finding those columns empty
    // means that storing cleared them, not that they never held anything.
    for (const char* column :
         {"Samenwonend sinds", "Naam Partner", "Tussenvoegsel Partner", "Voorletters Partner",
          "Voornaam Partner", "Geboortedatum partner", "Geslacht partner"})
        EXPECT_EQ(Stored(column), "") << column;
    EXPECT_EQ(Stored("Burgelijke staat"), "Ongehuwd");
    EXPECT_EQ(Stored("Aantal kinderen"), "4");
}

TEST_F(GeneralPageTest, OutOfServiceFreezesThePage) {
    Open();
    EXPECT_FALSE(m_page->IsOutOfService());
    EXPECT_FALSE(Widget("datumUitDienstDate")->isEnabled());
    EXPECT_FALSE(Widget("laatstePeriodeButton")->isVisible());
    // Clicks near the top left corner, on the box itself. The default is the middle of the widget,
    // which may lie beyond the caption, where a check box does not react.
    QTest::mouseClick(test::Child<QCheckBox>(m_page.get(), "uitDienstCheck"), Qt::LeftButton, {},
                      QPoint(4, 4));
    ASSERT_TRUE(m_page->IsOutOfService());
    EXPECT_TRUE(Widget("datumUitDienstDate")->isEnabled());
    EXPECT_TRUE(Widget("laatstePeriodeButton")->isVisible());
    EXPECT_TRUE(Edit("naamEdit")->isReadOnly());
    EXPECT_FALSE(Widget("contractCombo")->isEnabled());
    EXPECT_FALSE(Widget("manRadio")->isEnabled());
    EXPECT_FALSE(Widget("wijzigKindButton")->isEnabled());
    // These three stay usable on the frozen page; the box in particular, or the employee could not
    // be put back in service.
    EXPECT_TRUE(Widget("opmerkingenButton")->isEnabled());
    EXPECT_TRUE(Widget("salarisHelpButton")->isEnabled());
    EXPECT_TRUE(Widget("uitDienstCheck")->isEnabled());
}

TEST_F(GeneralPageTest, LeavingServiceAsksForTheLastPeriod) {
    Open();
    m_page->Binding().Check(Widget("uitDienstCheck"))->SetCheck(true);
    // Setting the box from code is not a click, so the page is told to update itself here.
    m_page->Refresh();
    test::Child<QDateEdit>(m_page.get(), "datumUitDienstDate")->setDate(QDate(2007, 5, 31));
    test::ModalWindows dialogs;
    // Registered before ValidateAndStore(), which opens the window itself and waits for it to
    // close. The handler plays the user: 12 days, then save.
    dialogs.When(test::OfClass<DaysHoursDialog>(), [](QDialog* dialog) {
        EXPECT_EQ(test::Child<QLabel>(dialog, "periodeLabel")->text().toStdString(),
                  kLastPeriodLabel);
        test::Child<QLineEdit>(dialog, "dagenEdit")->setText("12");
        test::Child<QPushButton>(dialog, "bewarenButton")->click();
    });
    // False although the window was saved: the first attempt reports the missing days, lets them
    // be filled in and stops. Only a second attempt stores.
    EXPECT_FALSE(m_page->ValidateAndStore());
    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(test::TakeBoxes(), test::ErrorBoxes(kNoDaysOrHoursMessage));
    EXPECT_EQ(m_page->LastPeriodDays().ToUtf8(), "12");
    ASSERT_TRUE(m_page->ValidateAndStore()); // now it has its days
    EXPECT_EQ(Stored("Uit dienst"), "Ja");
    EXPECT_EQ(Stored("Datum uit dienst"), "31-05-2007");
    EXPECT_EQ(Stored("In-Uit dienst periode dagen"), "12");
}

TEST_F(GeneralPageTest, WithoutTheDaysHoursFeatureLeavingAsksNothing) {
    Open(true, false);
    m_page->Binding().Check(Widget("uitDienstCheck"))->SetCheck(true);
    m_page->Refresh();
    EXPECT_FALSE(Widget("laatstePeriodeButton")->isVisible());
    // Stores at the first attempt, with no window and no message, where the test above needs two.
    EXPECT_TRUE(m_page->ValidateAndStore());
    EXPECT_TRUE(test::TakeBoxes().empty());
}

TEST_F(GeneralPageTest, ANewEmployeeCannotBeOutOfService) {
    // Set before Open() so that the page meets a row that says "Ja"; the later checks show that
    // both the box and the stored column ignore it.
    m_employee.SetValue(0, "Uit dienst", u"Ja");
    Open(true, true, true);
    EXPECT_FALSE(m_page->IsOutOfService());
    EXPECT_FALSE(test::Child<QCheckBox>(m_page.get(), "uitDienstCheck")->isChecked());
    EXPECT_FALSE(Widget("uitDienstCheck")->isEnabled());
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored("Uit dienst"), "Nee");
    EXPECT_EQ(Stored("Datum uit dienst"), "");
}

TEST_F(GeneralPageTest, InsuranceBoxesFollowTheSettingsAndHiddenOnesKeepTheirValue) {
    // A settings file of this test's own: several test runs may share the temporary folder.
    const std::string ini = CreateTempFile("velmora-verzekeringen-");
    ASSERT_FALSE(ini.empty());
    {
        // Binary mode keeps each \r\n exactly as written on every platform.
        FILE* file = std::fopen(ini.c_str(), "wb");
        std::fputs("[Verzekeringen]\r\nPensioen=1\r\nSpaarloon=0\r\nAOP=1\r\nZiektekosten=abc\r\n",
                   file);
        // Closing writes out the buffered text, which has to be in the file before the settings
        // read it.
        std::fclose(file);
    }
    m_settings.SetFile(ini.c_str());
    // The two columns start from values other than "Ja" and "Nee": storing turns "true" into "Ja"
    // and an empty value into "Nee", also for the hidden Spaarloon box.
    m_employee.SetValue(0, "Spaarloon", u"true");
    m_employee.SetValue(0, "Levensloop", u"");
    Open();
    EXPECT_TRUE(Widget("pensioenCheck")->isVisible());
    EXPECT_FALSE(Widget("spaarloonCheck")->isVisible());
    EXPECT_FALSE(Widget("ziektekostenCheck")->isVisible());
    EXPECT_FALSE(Widget("ongevallenCheck")->isVisible()); // its key is the column name
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored("Spaarloon"), "Ja");
    EXPECT_EQ(Stored("Levensloop"), "Nee");
    EXPECT_EQ(Stored("Pensioen"), "Ja");
    std::remove(ini.c_str());
}

TEST_F(GeneralPageTest, ReadOnlyPageShowsKinderenAndTheRemarkLength) {
    m_employee.SetValue(0, "Opmerkingen", u"abc");
    Open(false);
    EXPECT_EQ(test::Child<QPushButton>(m_page.get(), "wijzigKindButton")->text().toStdString(),
              "Kinderen");
    EXPECT_TRUE(Widget("wijzigKindButton")->isEnabled());
    // The field shows the length of the remark, not its text: "abc" gives 3.
    EXPECT_EQ(test::TextOf(m_page.get(), "opmerkingenEdit"), "3 tekens");
    EXPECT_EQ(test::TextOf(m_page.get(), "aantalKinderenEdit"), "4");
    EXPECT_TRUE(Edit("naamEdit")->isReadOnly());
    EXPECT_FALSE(Widget("uitDienstCheck")->isEnabled());

    // "Kinderen" opens the children read-only; closing it keeps the children.
    test::ModalWindows dialogs;
    dialogs.When(test::OfClass<ChildrenDialog>(), [](QDialog* dialog) {
        EXPECT_FALSE(test::Child<QPushButton>(dialog, "toevoegenButton")->isEnabled());
        EXPECT_FALSE(test::Child<QPushButton>(dialog, "bewarenButton")->isVisible());
        EXPECT_EQ(test::Child<QPushButton>(dialog, "annulerenButton")->text().toStdString(),
                  "&Sluiten");
        test::Child<QPushButton>(dialog, "annulerenButton")->click();
    });
    test::Child<QPushButton>(m_page.get(), "wijzigKindButton")->click();
    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(m_children.GetRowCount(), 4);
    EXPECT_EQ(test::TextOf(m_page.get(), "aantalKinderenEdit"), "4");
}

TEST_F(GeneralPageTest, RemarkWindowReplacesTheRemark) {
    Open();
    test::ModalWindows dialogs;
    dialogs.When(test::OfClass<RemarkDialog>(), [](QDialog* dialog) {
        auto* edit = test::Child(dialog, "opmerkingEdit");
        ASSERT_NE(edit, nullptr);
        edit->setProperty("plainText", QString());
        test::Child<QPushButton>(dialog, "bewarenButton")->click();
    });
    m_page->OnOpmerkingen();
    // An empty remark is shown as "Geen" but stored as an empty string; the shown word must not
    // reach the table.
    EXPECT_EQ(test::TextOf(m_page.get(), "opmerkingenEdit"), "Geen");
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored("Opmerkingen"), "");
}

TEST(ElevenTest, Examples) {
    // Weights 9 down to 2 go with the first eight digits and -1 with the last; the sum must divide
    // by 11. For 123456782 that is 156 - 2 = 154 = 14 x 11, while 123456789 gives 147. Several
    // refused entries are nine characters long but not all digits, so a length check alone would
    // pass them.
    const std::pair<const char*, bool> cases[] = {
        {"123456782", true},
        {"123456789", false},
        {"000000000", true},
        {"12345678", false},
        {"1234567820", false},
        {"12345678a", false},
        {"", false},
        {"111111110", true},
        {"111111111", false},
        // As a stored or imported row may hold them, past the typing filter:
        {"1234567 2", false},
        {"-23456782", false},
        {"12345678:", false},
    };
    for (const auto& [number, valid] : cases)
        EXPECT_EQ(PassesElevenTest(CUnicodeString(number)), valid) << number;
}

} // namespace
} // namespace velmora
