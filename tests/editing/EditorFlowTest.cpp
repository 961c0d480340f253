// The editor as its callers use it: a new employee typed in through the widgets and stored
// with the store's operations, a change made through "&Mutatie", tab switching with the
// checks of the page being left, and cancelled runs that leave the callers' tables alone.
#include "ChildDialog.h"
#include "ChildrenDialog.h"
#include "DaysHoursDialog.h"
#include "DemoEmployee.h"
#include "EditingTestSupport.h"
#include "EmployeeEditorDialog.h"
#include "GeneralPage.h"
#include "PayrollPage.h"
#include "data/CalendarDate.h"
#include "data/DbTestSupport.h"
#include "support/gui/ModalWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace velmora {
namespace {

std::string Value(const CRecordTable& table, const char* column, int row = 0) {
    return test::TableValue(table, column, row);
}

std::string Today() {
    return CCalendarDate().ToText();
}

QLineEdit* GeneralEdit(EmployeeEditorDialog& editor, const char* control) {
    return test::Child<QLineEdit>(editor.General(), control);
}

QCheckBox* NewEmployeeBox(EmployeeEditorDialog& editor) {
    return editor.findChild<QCheckBox*>(QStringLiteral("nieuweMedewerkerCheck"));
}

QPushButton* Button(QWidget* window, const char* control) {
    return test::Child<QPushButton>(window, control);
}

// The editor on its own (no database).
class EditorTest : public test::EditingTest {
protected:
    void OpenView(EmployeeEditorDialog& editor, const CRecordTable& employee) {
        editor.SetEmployeeTable(employee);
        editor.SetChildrenTable(test::DemoChildren());
        editor.SetEmployeeNumber(3);
        editor.SetMutationAllowed(true);
        editor.SetSettingsFile(&m_settings);
    }
    CSettingsFile m_settings;
};

TEST_F(EditorTest, ACancelledEditorLeavesTheCallersTablesAsTheyWere) {
    const CRecordTable employee = test::DemoEmployee();
    const CRecordTable children = test::DemoChildren();
    EmployeeEditorDialog editor;
    OpenView(editor, employee);
    editor.SetEditable(true);
    editor.show();
    GeneralEdit(editor, "naamEdit")->setText("Anders");
    auto* tabs = test::Child<QTabWidget>(&editor, "werknemerTabs");
    tabs->setCurrentIndex(1); // stores the General tab into the editor's copy
    ASSERT_EQ(editor.CurrentPage(), 1);
    Button(&editor, "annulerenButton")->click();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(test::Rows(employee), test::Rows(test::DemoEmployee()));
    EXPECT_EQ(test::Rows(children), test::Rows(test::DemoChildren()));
}

TEST_F(EditorTest, LeavingAPageThatFailsItsChecksIsRefused) {
    EmployeeEditorDialog editor;
    OpenView(editor, test::DemoEmployee());
    editor.SetEditable(true);
    editor.SetDaysHoursFeature(false); // leaving service below asks for no days or hours
    editor.show();
    editor.activateWindow();
    GeneralEdit(editor, "adresEdit")->clear();
    auto* tabs = test::Child<QTabWidget>(&editor, "werknemerTabs");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(editor.CurrentPage(), 0);
    EXPECT_EQ(test::TakeBoxes(), test::ErrorBoxes("Geen adres gegeven"));
    EXPECT_EQ(test::FocusName(editor.General()), "adresEdit");

    GeneralEdit(editor, "adresEdit")->setText("Dorpsstraat 1");
    test::Child<QCheckBox>(editor.General(), "uitDienstCheck")->click();
    tabs->setCurrentIndex(1);
    ASSERT_EQ(editor.CurrentPage(), 1);
    EXPECT_TRUE(editor.Payroll()->isVisible());
    EXPECT_FALSE(editor.General()->isVisibleTo(&editor));
    // Out of service reaches the Payroll tab, which is then frozen.
    EXPECT_TRUE(editor.Payroll()->IsOutOfService());
    EXPECT_TRUE(test::Child<QLineEdit>(editor.Payroll(), "banknummerEdit")->isReadOnly());
}

TEST_F(EditorTest, SavingBringsTheFailingPageToTheFrontWithItsFocus) {
    CRecordTable employee = test::DemoEmployee();
    employee.SetValue(0, "Reiskosten bedrag", u""); // deviating travel needs its amount
    EmployeeEditorDialog editor;
    OpenView(editor, employee);
    editor.SetEditable(true);
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    ASSERT_EQ(editor.CurrentPage(), 0);
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(test::TakeBoxes(), test::ErrorBoxes("Geen afwijkende reiskosten gegeven"));
    EXPECT_EQ(editor.CurrentPage(), 1);
    EXPECT_EQ(test::Child<QTabWidget>(&editor, "werknemerTabs")->currentIndex(), 1);
    EXPECT_EQ(test::FocusedName(), "reiskostenBedragEdit");
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(EditorTest, InViewModeTabsSwitchFreelyAndNothingIsStored) {
    CRecordTable employee = test::DemoEmployee();
    employee.SetValue(0, "Naam", u""); // would fail the checks
    EmployeeEditorDialog editor;
    OpenView(editor, employee);
    editor.show();
    test::Child<QTabWidget>(&editor, "werknemerTabs")->setCurrentIndex(1);
    EXPECT_EQ(editor.CurrentPage(), 1);
    EXPECT_TRUE(test::TakeBoxes().empty());
    EXPECT_FALSE(editor.Save());
}

TEST_F(EditorTest, MutatieOnAHistoryVersionIsRefused) {
    CRecordTable employee = test::DemoEmployee();
    employee.SetValue(0, "Historie", u"Ja");
    EmployeeEditorDialog editor;
    OpenView(editor, employee);
    editor.Prepare();
    Button(&editor, "mutatieButton")->click();
    EXPECT_EQ(test::TakeBoxes(), test::ErrorBoxes("Alleen laatste mutatie kan gewijzigd worden."));
    EXPECT_FALSE(editor.HasMutation());
}

TEST_F(EditorTest, SavingANewEmployeeAsksForTheFirstPeriod) {
    EmployeeEditorDialog editor;
    OpenView(editor, test::DemoEmployee());
    editor.SetEditable(true);
    editor.SetNewEmployee(true);
    editor.show();
    ASSERT_TRUE(NewEmployeeBox(editor)->isVisible());
    ASSERT_TRUE(Button(&editor, "eerstePeriodeButton")->isVisible());
    test::ModalWindows dialogs;
    dialogs.When(test::OfClass<DaysHoursDialog>(), [](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(test::TakeBoxes(), test::ErrorBoxes(kNoDaysOrHoursMessage));
    EXPECT_TRUE(editor.isVisible());

    dialogs.When(test::OfClass<DaysHoursDialog>(), [](QDialog* dialog) {
        test::Child<QLineEdit>(dialog, "urenEdit")->setText("20");
        Button(dialog, "bewarenButton")->click();
    });
    Button(&editor, "eerstePeriodeButton")->click();
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(Value(editor.EmployeeTable(), "Nieuwe medewerker"), "Ja");
    EXPECT_EQ(Value(editor.EmployeeTable(), "In-Uit dienst periode uren"), "20");
    EXPECT_EQ(Value(editor.EmployeeTable(), "In-Uit dienst periode dagen"), "");
    EXPECT_EQ(Value(editor.EmployeeTable(), "Datum mutatie"), "01-01-2007");
}

TEST_F(EditorTest, NewEmployeeBoxAndTheDaysHoursFeature) {
    struct Case {
        const char* name;
        bool feature;
        bool clearBox;
        const char* nieuwe;
        const char* days; // stored "In-Uit dienst periode dagen"
    };
    const Case cases[] = {
        {"feature off stores what the texts hold", false, false, "Ja", "3"},
        {"box cleared empties the partial period", true, true, "Nee", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordTable employee = test::DemoEmployee();
        employee.SetValue(0, "In-Uit dienst periode dagen", u"3");
        EmployeeEditorDialog editor;
        OpenView(editor, employee);
        editor.SetEditable(true);
        editor.SetNewEmployee(true);
        editor.SetDaysHoursFeature(c.feature);
        editor.show();
        EXPECT_EQ(Button(&editor, "eerstePeriodeButton")->isVisible(), c.feature);
        if (c.clearBox)
            NewEmployeeBox(editor)->click();
        ASSERT_TRUE(editor.Save());
        EXPECT_TRUE(test::TakeBoxes().empty());
        EXPECT_EQ(Value(editor.EmployeeTable(), "Nieuwe medewerker"), c.nieuwe);
        EXPECT_EQ(Value(editor.EmployeeTable(), "In-Uit dienst periode dagen"), c.days);
    }
}

// The change flow: "&Mutatie" in view mode opens a second editor on a copy, whose date starts
// at today; a version still marked new asks whether it still is.
TEST_F(EditorTest, MutatieMakesANewVersionInASecondEditor) {
    struct Case {
        const char* name;
        const char* nieuwe;     // of the shown version
        MsgAnswer answer;       // to "Dit is een mutatie van een nieuwe medewerker..."
        const char* newNieuwe;  // of the new version
        const char* periodDays; // of the new version
    };
    const Case cases[] = {
        {"not new", "Nee", MsgAnswer::Yes, "Nee", ""},
        {"still new", "Ja", MsgAnswer::Yes, "Ja", "4"},
        {"already sent", "Ja", MsgAnswer::No, "Nee", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordTable shown = test::DemoEmployee();
        shown.SetValue(0, "Nieuwe medewerker", CUnicodeString(c.nieuwe));
        shown.SetValue(0, "In-Uit dienst periode dagen", u"4");
        EmployeeEditorDialog view;
        OpenView(view, shown);
        view.Prepare();
        const bool asks = std::string(c.nieuwe) == "Ja";
        if (asks)
            MessageBoxHook::PrepareAnswer(c.answer);
        test::ModalWindows dialogs;
        dialogs.When(test::OfClass<EmployeeEditorDialog>(), [&](QDialog* dialog) {
            auto* change = static_cast<EmployeeEditorDialog*>(dialog);
            EXPECT_EQ(test::Child<QDateEdit>(change, "ingangsdatumDate")->date(),
                      QDate::currentDate());
            EXPECT_FALSE(Button(change, "mutatieButton")->isEnabled());
            EXPECT_TRUE(Button(change, "bewarenButton")->isVisible());
            EXPECT_EQ(NewEmployeeBox(*change)->isChecked(), std::string(c.newNieuwe) == "Ja");
            GeneralEdit(*change, "adresEdit")->setText("Dorpsstraat 1");
            Button(change, "bewarenButton")->click();
        });
        Button(&view, "mutatieButton")->click();
        EXPECT_EQ(dialogs.Pending(), 0);
        const auto boxes = test::TakeBoxes();
        EXPECT_EQ(boxes.size(), asks ? 1u : 0u);
        if (asks) {
            EXPECT_EQ(boxes[0].caption, "Vraag");
            EXPECT_EQ(boxes[0].icon, MsgIcon::Question);
        }
        ASSERT_EQ(view.result(), QDialog::Accepted);
        ASSERT_TRUE(view.HasMutation());
        const CRecordTable& next = view.MutationEmployeeTable();
        EXPECT_EQ(Value(next, "Adres"), "Dorpsstraat 1");
        EXPECT_EQ(Value(next, "Datum mutatie"), Today());
        EXPECT_EQ(Value(next, "Nieuwe medewerker"), c.newNieuwe);
        EXPECT_EQ(Value(next, "In-Uit dienst periode dagen"), c.periodDays);
        EXPECT_EQ(view.MutationChildrenTable().GetRowCount(), 4);
        // The version shown is left as it was.
        EXPECT_EQ(Value(view.EmployeeTable(), "Adres"), "Kerkstraat 12");
    }
}

TEST_F(EditorTest, CancellingTheSecondEditorKeepsTheFirstOpen) {
    EmployeeEditorDialog view;
    OpenView(view, test::DemoEmployee());
    view.show();
    test::ModalWindows dialogs;
    // The handler is for the second editor.
    dialogs.When(test::Except(&view, test::OfClass<EmployeeEditorDialog>()),
                 [](QDialog* dialog) { Button(dialog, "annulerenButton")->click(); });
    Button(&view, "mutatieButton")->click();
    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(view.HasMutation());
    Button(&view, "annulerenButton")->click();
    EXPECT_EQ(view.result(), QDialog::Rejected);
}

// Through the store: a new employee typed in, stored and read back; then a change.
class EditorStoreTest : public test::StoreFixture {
protected:
    void SetUp() override {
        MessageBoxHook::Enable(true);
        MessageBoxHook::Reset();
        StoreFixture::SetUp();
    }
    void TearDown() override { MessageBoxHook::Reset(); }
};

TEST_F(EditorStoreTest, ANewEmployeeTypedInIsStoredAndReadsBackEqual) {
    CRecordTable employee;
    CUnicodeStringArray names;
    ASSERT_TRUE(main.GetFieldNames(&names));
    employee.SetColumns(&names);
    CSettingsFile settings;
    ASSERT_EQ(store.NewEmployeeRow(&employee, settings), StoreOutcome::Ok);
    CRecordTable children;
    ASSERT_TRUE(store.LoadChildren(0, &children)); // the columns, no rows

    EmployeeEditorDialog editor;
    editor.SetEmployeeTable(employee);
    editor.SetChildrenTable(children);
    editor.SetEditable(true);
    editor.SetMutationAllowed(true);
    editor.SetNewEmployee(true);
    editor.SetSettingsFile(&settings);
    editor.show();
    QWidget* page = editor.General();
    const std::pair<const char*, const char*> typed[] = {
        {"naamEdit", "Visser"},          {"voorlettersEdit", "E."},
        {"voornaamEdit", "Emma"},        {"adresEdit", "Molenweg 3"},
        {"postcodeEdit", "9711 AA"},     {"woonplaatsEdit", "Groningen"},
        {"sofinummerEdit", "123456782"}, {"salarisEdit", "2.750,00"},
        {"functieEdit", "Planner"},
    };
    for (const auto& [control, text] : typed)
        GeneralEdit(editor, control)->setText(QString::fromUtf8(text));
    test::Child<QRadioButton>(page, "vrouwRadio")->click();
    test::Child<QDateEdit>(page, "geboortedatumDate")->setDate(QDate(1990, 4, 12));
    test::Child<QComboBox>(page, "burgelijkeStaatCombo")->setCurrentText("Ongehuwd");

    test::ModalWindows dialogs;
    dialogs.When(test::OfClass<ChildrenDialog>(), [](QDialog* dialog) {
        // A timer does not fire inside its own handler: the child form gets a driver of its own.
        test::ModalWindows form;
        form.When(test::OfClass<ChildDialog>(), [](QDialog* child) {
            test::Child<QLineEdit>(child, "naamEdit")->setText("Noor");
            test::Child<QDateEdit>(child, "geboortedatumDate")->setDate(QDate(2015, 2, 3));
            test::Child<QRadioButton>(child, "vrouwRadio")->click();
            Button(child, "bewarenButton")->click();
        });
        Button(dialog, "toevoegenButton")->click(); // opens the child form
        EXPECT_EQ(form.Pending(), 0);
        Button(dialog, "bewarenButton")->click();
    });
    Button(page, "wijzigKindButton")->click();
    EXPECT_EQ(test::TextOf(page, "aantalKinderenEdit"), "1");
    dialogs.When(test::OfClass<DaysHoursDialog>(), [](QDialog* dialog) {
        test::Child<QLineEdit>(dialog, "dagenEdit")->setText("8");
        Button(dialog, "bewarenButton")->click();
    });
    Button(&editor, "eerstePeriodeButton")->click();
    Button(&editor, "bewarenButton")->click();
    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(test::TakeBoxes(), std::vector<test::Box>{});
    ASSERT_EQ(editor.result(), QDialog::Accepted);

    CRecordTable saved = editor.EmployeeTable();
    CRecordTable savedChildren = editor.ChildrenTable();
    EXPECT_EQ(Value(saved, "Salaris"), "2750,00");
    EXPECT_EQ(Value(saved, "Geslacht"), "V");
    EXPECT_EQ(Value(saved, "Aantal kinderen"), "1");
    EXPECT_EQ(Value(saved, "Datum mutatie"), Today());
    EXPECT_EQ(Value(saved, "Nieuwe medewerker"), "Ja");
    EXPECT_EQ(Value(saved, "In-Uit dienst periode dagen"), "8");
    EXPECT_EQ(Value(saved, "Pensioen"), "Ja"); // hidden insurance keeps its default
    EXPECT_EQ(Value(saved, "Soort werknemer"), "Standaard");
    long long id = 0;
    ASSERT_EQ(store.StoreNewEmployee(&saved, &savedChildren, &id), StoreOutcome::Ok)
        << test::Utf8(store.GetErrorText());

    ASSERT_TRUE(main.Requery());
    ASSERT_EQ(main.GetRecordCount(), 1);
    CRecordTable read;
    ASSERT_TRUE(main.ReadRecordAt(0, &read));
    EXPECT_EQ(test::Rows(read), test::Rows(saved));
    CRecordTable readChildren;
    ASSERT_TRUE(store.LoadChildren(id, &readChildren));
    ASSERT_EQ(readChildren.GetRowCount(), 1);
    EXPECT_EQ(Value(readChildren, "Naam kind"), "Noor");
    EXPECT_EQ(Value(readChildren, "Geboortedatum"), "03-02-2015");
    EXPECT_EQ(Value(readChildren, "Geslacht"), "V");

    // A change through "&Mutatie", stored as the new version.
    CRecordTable current = read;
    EmployeeEditorDialog view;
    view.SetEmployeeTable(current);
    view.SetChildrenTable(readChildren);
    view.SetMutationAllowed(true);
    view.SetSettingsFile(&settings);
    view.Prepare();
    MessageBoxHook::PrepareAnswer(MsgAnswer::No); // its data have been sent
    dialogs.When(test::OfClass<EmployeeEditorDialog>(), [](QDialog* dialog) {
        auto* change = static_cast<EmployeeEditorDialog*>(dialog);
        GeneralEdit(*change, "woonplaatsEdit")->setText("Haren");
        Button(change, "bewarenButton")->click();
    });
    Button(&view, "mutatieButton")->click();
    ASSERT_TRUE(view.HasMutation());
    CRecordTable next = view.MutationEmployeeTable();
    CRecordTable nextChildren = view.MutationChildrenTable();
    ASSERT_EQ(store.StoreMutation(&current, &next, &nextChildren), StoreOutcome::Ok)
        << test::Utf8(store.GetErrorText());
    ASSERT_TRUE(main.Requery());
    ASSERT_EQ(main.GetRecordCount(), 1);
    CRecordTable after;
    ASSERT_TRUE(main.ReadRecordAt(0, &after));
    EXPECT_EQ(Value(after, "Woonplaats"), "Haren");
    EXPECT_EQ(Value(after, "Nieuwe medewerker"), "Nee");
    EXPECT_EQ(Value(after, "In-Uit dienst periode dagen"), "");
    EXPECT_EQ(Value(after, "ID_Aangever"), Value(read, "ID_Aangever"));
    EXPECT_EQ(test::Select(connection, "select count(*) as n from Werknemer"),
              std::vector<std::string>{"n=2|"});
}

} // namespace
} // namespace velmora
