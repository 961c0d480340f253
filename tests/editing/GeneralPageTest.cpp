#include "GeneralPage.h"

#include "DaysHoursDialog.h"
#include "DemoEmployee.h"
#include "EditingTestSupport.h"
#include "platform/qt/ControlIds.h"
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

namespace id = idc::algemeen;

// The General tab on its own, opened on the demo employee (married, four children).
class GeneralPageTest : public test::EditingTest {
public:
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

    QLineEdit* Edit(int control) { return test::Control<QLineEdit>(m_page.get(), control); }
    QComboBox* List(int control) { return test::Control<QComboBox>(m_page.get(), control); }
    QWidget* Widget(int control) { return test::Control<QWidget>(m_page.get(), control); }
    void Uncheck(int control) { m_page->Binding().Check(control)->SetCheck(false); }
    void SetStatus(const char* status) { List(id::BurgelijkeStaat)->setCurrentText(status); }
    std::string Stored(const char* column) { return test::TableValue(m_employee, column); }

    CRecordTable m_employee = test::DemoEmployee();
    CRecordTable m_children = test::DemoChildren();
    CSettingsFile m_settings;
    std::unique_ptr<GeneralPage> m_page;
};

struct ValidationCase {
    const char* name;
    std::function<void(GeneralPageTest&)> change;
    const char* message; // null: accepted
    int focus;
};

TEST_F(GeneralPageTest, TheTemplateHoldsEveryControlOfThePage) {
    Open();
    EXPECT_TRUE(m_page->AllControlsBound());
    // Limits and items from the column table.
    EXPECT_EQ(Edit(id::Postcode)->maxLength(), 10);
    EXPECT_EQ(Edit(id::SofiNummer)->maxLength(), 9);
    EXPECT_EQ(Edit(id::Telefoon)->maxLength(), 30);
    EXPECT_EQ(Edit(id::Personeelsnummer)->maxLength(), 20);
    EXPECT_EQ(List(id::Contract)->count(), 3);
    EXPECT_EQ(List(id::BurgelijkeStaat)->itemText(3), QStringLiteral("Geregistreerd partner"));
}

TEST_F(GeneralPageTest, TypingRulesOfThePostalCodeSofinummerAndPartTime) {
    Open();
    const struct {
        int control;
        const char* typed;
        const char* shown;
    } cases[] = {
        {id::Postcode, "3511ab", "3511AB"},
        {id::SofiNummer, "12a34-5", "12345"},
        {id::Parttime, "8x0%", "80"},
    };
    for (const auto& c : cases) {
        Edit(c.control)->clear();
        QTest::keyClicks(Edit(c.control), c.typed);
        EXPECT_EQ(Edit(c.control)->text().toStdString(), c.shown) << c.typed;
    }
}

TEST_F(GeneralPageTest, ChecksInOrderWithTheMessageAndFocusOfTheFirstFailure) {
    using T = GeneralPageTest;
    auto clear = [](int control) { return [control](T& t) { t.Edit(control)->clear(); }; };
    auto type = [](int control, const char* text) {
        return [control, text](T& t) { t.Edit(control)->setText(QString::fromUtf8(text)); };
    };
    const ValidationCase cases[] = {
        {"all filled", [](T&) {}, nullptr, 0},
        {"surname", clear(id::Naam), "Geen naam gegeven", id::Naam},
        {"initials", clear(id::Voorletters), "Geen voorletters gegeven", id::Voorletters},
        {"address", clear(id::Adres), "Geen adres gegeven", id::Adres},
        {"postal code", clear(id::Postcode), "Geen postcode gegeven", id::Postcode},
        {"town", clear(id::Woonplaats), "Geen woonplaats gegeven", id::Woonplaats},
        {"sofinummer empty", clear(id::SofiNummer), "Geen sofinummer gegeven", id::SofiNummer},
        {"sofinummer 1 to 9", type(id::SofiNummer, "123456789"), "Ongeldig sofinummer gegeven",
         id::SofiNummer},
        {"sofinummer of 8 digits", type(id::SofiNummer, "12345678"), "Ongeldig sofinummer gegeven",
         id::SofiNummer},
        {"sofinummer nine zeros", type(id::SofiNummer, "000000000"), nullptr, 0},
        {"no gender",
         [](T& t) {
             t.Uncheck(id::Man);
             t.Uncheck(id::Vrouw);
         },
         "Geen geslacht gegeven", id::Man},
        {"salary empty", clear(id::Salaris), "Geen salaris gegeven", id::Salaris},
        {"salary without digits", type(id::Salaris, "abc"), "Geen salaris gegeven", id::Salaris},
        {"salary longer than its column", type(id::Salaris, "1234567890123456789012345,00"),
         "Salaris is te lang: ten hoogste 20 tekens", id::Salaris},
        {"no contract", [](T& t) { t.List(id::Contract)->setCurrentIndex(-1); },
         "Geen contract soort geselecteerd", id::Contract},
        {"part-time empty", clear(id::Parttime), "Geen parttime percentage gegeven", id::Parttime},
        {"part-time 101", type(id::Parttime, "101"),
         "Parttime percentage kan niet groter zijn dan 100", id::Parttime},
        {"part-time 100", type(id::Parttime, "100"), nullptr, 0},
        {"part-time 0", type(id::Parttime, "0"), nullptr, 0},
        {"no marital status", [](T& t) { t.List(id::BurgelijkeStaat)->setCurrentIndex(-1); },
         "Geen burgelijke staat geselecteerd", id::BurgelijkeStaat},
        {"partner surname", clear(id::NaamPartner), "Geen partnernaam gegeven", id::NaamPartner},
        {"partner initials", clear(id::VoorlettersPartner), "Geen partner voorletters gegeven",
         id::VoorlettersPartner},
        {"partner gender",
         [](T& t) {
             t.Uncheck(id::ManPartner);
             t.Uncheck(id::VrouwPartner);
         },
         "Geen geslacht gegeven van partner", id::ManPartner},
        {"unmarried needs no partner",
         [](T& t) {
             t.SetStatus("Ongehuwd");
             t.Edit(id::NaamPartner)->clear();
         },
         nullptr, 0},
        {"nationality", clear(id::Nationaliteit), "Geen nationaliteit gegeven", id::Nationaliteit},
        {"first failure only",
         [](T& t) {
             t.Edit(id::Woonplaats)->clear();
             t.Edit(id::Naam)->clear();
             t.Edit(id::Nationaliteit)->clear();
         },
         "Geen naam gegeven", id::Naam},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_employee = test::DemoEmployee();
        Open();
        c.change(*this);
        const CRecordTable before = m_employee;
        EXPECT_EQ(m_page->ValidateAndStore(), c.message == nullptr);
        EXPECT_EQ(test::TakeBoxes(), test::ErrorBoxes(c.message));
        if (c.message) {
            EXPECT_EQ(test::FocusId(m_page.get()), c.focus);
            // Nothing reaches row 0 when a check fails.
            EXPECT_EQ(*m_employee.RowAt(0), *before.RowAt(0));
        }
    }
}

TEST_F(GeneralPageTest, SalaryIsNormalisedOnLeavingAndStored) {
    const std::pair<const char*, const char*> cases[] = {{"3.000", "3000"},
                                                         {"3.000,50", "3000,50"},
                                                         {"3,5", "35"},
                                                         {"12.5", "125"},
                                                         {"€ 2.500,00", "2500,00"}};
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        Open();
        QLineEdit* salary = Edit(id::Salaris);
        salary->setFocus();
        salary->setText(QString::fromUtf8(typed));
        Edit(id::Functie)->setFocus(); // leaving the field normalises it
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
    EXPECT_FALSE(Widget(id::SamenwonendSinds)->isVisible());

    SetStatus("Samenwonend");
    EXPECT_TRUE(Widget(id::SamenwonendSinds)->isVisible());
    EXPECT_TRUE(Widget(id::SindsLabel)->isVisible());
    EXPECT_TRUE(Widget(id::SamenwonendSinds)->isEnabled());
    test::Control<QDateEdit>(m_page.get(), id::SamenwonendSinds)->setDate(QDate(2004, 6, 1));
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored("Samenwonend sinds"), "01-06-2004");

    SetStatus("Ongehuwd");
    EXPECT_FALSE(Widget(id::SamenwonendSinds)->isVisible());
    EXPECT_TRUE(Edit(id::NaamPartner)->isReadOnly());
    EXPECT_FALSE(Widget(id::ManPartner)->isEnabled());
    ASSERT_TRUE(m_page->ValidateAndStore());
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
    EXPECT_FALSE(Widget(id::DatumUitDienst)->isEnabled());
    EXPECT_FALSE(Widget(id::LaatstePeriode)->isVisible());
    QTest::mouseClick(test::Control<QCheckBox>(m_page.get(), id::UitDienst), Qt::LeftButton, {},
                      QPoint(4, 4));
    ASSERT_TRUE(m_page->IsOutOfService());
    EXPECT_TRUE(Widget(id::DatumUitDienst)->isEnabled());
    EXPECT_TRUE(Widget(id::LaatstePeriode)->isVisible());
    EXPECT_TRUE(Edit(id::Naam)->isReadOnly());
    EXPECT_FALSE(Widget(id::Contract)->isEnabled());
    EXPECT_FALSE(Widget(id::Man)->isEnabled());
    EXPECT_FALSE(Widget(id::WijzigKind)->isEnabled());
    EXPECT_TRUE(Widget(id::OpmerkingenKnop)->isEnabled());
    EXPECT_TRUE(Widget(id::SalarisHelp)->isEnabled());
    EXPECT_TRUE(Widget(id::UitDienst)->isEnabled());
}

TEST_F(GeneralPageTest, LeavingServiceAsksForTheLastPeriod) {
    Open();
    m_page->Binding().Check(id::UitDienst)->SetCheck(true);
    m_page->Refresh();
    test::Control<QDateEdit>(m_page.get(), id::DatumUitDienst)->setDate(QDate(2007, 5, 31));
    test::ModalWindows dialogs;
    dialogs.When(tmpl::DagenUren, [](QDialog* dialog) {
        EXPECT_EQ(test::Control<QLabel>(dialog, idc::dagenuren::Label)->text().toStdString(),
                  kLastPeriodLabel);
        test::Control<QLineEdit>(dialog, idc::dagenuren::Dagen)->setText("12");
        test::Control<QPushButton>(dialog, idc::Ok)->click();
    });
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
    m_page->Binding().Check(id::UitDienst)->SetCheck(true);
    m_page->Refresh();
    EXPECT_FALSE(Widget(id::LaatstePeriode)->isVisible());
    EXPECT_TRUE(m_page->ValidateAndStore());
    EXPECT_TRUE(test::TakeBoxes().empty());
}

TEST_F(GeneralPageTest, ANewEmployeeCannotBeOutOfService) {
    m_employee.SetValue(0, "Uit dienst", u"Ja");
    Open(true, true, true);
    EXPECT_FALSE(m_page->IsOutOfService());
    EXPECT_FALSE(test::Control<QCheckBox>(m_page.get(), id::UitDienst)->isChecked());
    EXPECT_FALSE(Widget(id::UitDienst)->isEnabled());
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored("Uit dienst"), "Nee");
    EXPECT_EQ(Stored("Datum uit dienst"), "");
}

TEST_F(GeneralPageTest, InsuranceBoxesFollowTheSettingsAndHiddenOnesKeepTheirValue) {
    // A settings file of this test's own: several test runs may share the temporary folder.
    const std::string ini = CreateTempFile("velmora-verzekeringen-");
    ASSERT_FALSE(ini.empty());
    {
        FILE* file = std::fopen(ini.c_str(), "wb");
        std::fputs("[Verzekeringen]\r\nPensioen=1\r\nSpaarloon=0\r\nAOP=1\r\nZiektekosten=abc\r\n",
                   file);
        std::fclose(file);
    }
    m_settings.SetFile(ini.c_str());
    m_employee.SetValue(0, "Spaarloon", u"true");
    m_employee.SetValue(0, "Levensloop", u"");
    Open();
    EXPECT_TRUE(Widget(id::Pensioen)->isVisible());
    EXPECT_FALSE(Widget(id::Spaarloon)->isVisible());
    EXPECT_FALSE(Widget(id::Ziektekosten)->isVisible());
    EXPECT_FALSE(Widget(id::Ongevallen)->isVisible()); // its key is the column name
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored("Spaarloon"), "Ja");
    EXPECT_EQ(Stored("Levensloop"), "Nee");
    EXPECT_EQ(Stored("Pensioen"), "Ja");
    std::remove(ini.c_str());
}

TEST_F(GeneralPageTest, ReadOnlyPageShowsKinderenAndTheRemarkLength) {
    m_employee.SetValue(0, "Opmerkingen", u"abc");
    Open(false);
    EXPECT_EQ(test::Control<QPushButton>(m_page.get(), id::WijzigKind)->text().toStdString(),
              "Kinderen");
    EXPECT_TRUE(Widget(id::WijzigKind)->isEnabled());
    EXPECT_EQ(test::TextOf(m_page.get(), id::Opmerkingen), "3 tekens");
    EXPECT_EQ(test::TextOf(m_page.get(), id::AantalKinderen), "4");
    EXPECT_TRUE(Edit(id::Naam)->isReadOnly());
    EXPECT_FALSE(Widget(id::UitDienst)->isEnabled());

    // "Kinderen" opens the children read-only; closing it keeps the children.
    test::ModalWindows dialogs;
    dialogs.When(tmpl::Kind, [](QDialog* dialog) {
        EXPECT_FALSE(test::Control<QPushButton>(dialog, idc::kind::Toevoegen)->isEnabled());
        EXPECT_FALSE(test::Control<QPushButton>(dialog, idc::Ok)->isVisible());
        EXPECT_EQ(test::Control<QPushButton>(dialog, idc::Cancel)->text().toStdString(),
                  "&Sluiten");
        test::Control<QPushButton>(dialog, idc::Cancel)->click();
    });
    test::Control<QPushButton>(m_page.get(), id::WijzigKind)->click();
    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(m_children.GetRowCount(), 4);
    EXPECT_EQ(test::TextOf(m_page.get(), id::AantalKinderen), "4");
}

TEST_F(GeneralPageTest, RemarkWindowReplacesTheRemark) {
    Open();
    test::ModalWindows dialogs;
    dialogs.When(tmpl::Opmerking, [](QDialog* dialog) {
        auto* edit = FindControl(dialog, idc::opmerking::Text);
        ASSERT_NE(edit, nullptr);
        edit->setProperty("plainText", QString());
        test::Control<QPushButton>(dialog, idc::Ok)->click();
    });
    m_page->OnOpmerkingen();
    EXPECT_EQ(test::TextOf(m_page.get(), id::Opmerkingen), "Geen");
    ASSERT_TRUE(m_page->ValidateAndStore());
    EXPECT_EQ(Stored("Opmerkingen"), "");
}

TEST(ElevenTest, Examples) {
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
