/*
 * Tests the employee editor as a whole window: what each mode shows, enables and leaves writable,
 * and how the keyboard moves through it. A test fills a dialog with tables and flags, shows it and
 * then looks at named child widgets. The keyboard tests do this through one helper that also waits
 * for the window to become active, because focus means nothing before that. Tests that bring up a
 * question or a second window arrange the answer before they send the key.
 */
#include "EmployeeEditorDialog.h"

#include "DemoEmployee.h"
#include "EditingTestSupport.h"
#include "EditorTables.h"
#include "GeneralPage.h"
#include "PayrollPage.h"
#include "support/gui/ModalWindows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace velmora {
namespace {

using test::EmployeeTable;

class EmployeeEditorDialogTest : public test::EditingTest {};

// One row of the mode table. The members up to nieuwe go into the editor, the later ones are
// expected results. Rows are filled by position, so swapping two of the bools still compiles and
// silently changes what is tested.
struct ModeCase {
    const char* mode;
    bool editable;
    bool mutationAllowed;
    bool isNew;
    // With "Ja" the Mutatie button stays hidden even though mutation is allowed: compare "view"
    // with "view of a history version".
    const char* historie;
    const char* nieuwe; // the version's "Nieuwe medewerker"
    // What the window shows:
    bool mutatieVisible;
    // Checked even where the button is hidden. In these rows it is the opposite of editable, so
    // "read-only" expects a hidden but enabled button.
    bool mutatieEnabled;
    bool bewarenVisible;
    const char* cancelText;
    // True only where both editable and mutationAllowed are: the last row asks for editing without
    // mutation and still gets a window that cannot be written in.
    bool writable; // the date, the pages' fields and the new-employee box
    // True for a new employee and for a version whose "Nieuwe medewerker" column is "Ja"; the
    // eerstePeriodeButton follows it.
    bool newBoxVisible;
};

TEST_F(EmployeeEditorDialogTest, ModesSetWhatIsVisibleEnabledAndWritable) {
    const ModeCase cases[] = {
        {"new", true, true, true, "Nee", "", true, false, true, "&Annuleren", true, true},
        {"view", false, true, false, "Nee", "Nee", true, true, false, "&Sluiten", false, false},
        {"view of a new employee", false, true, false, "Nee", "Ja", true, true, false, "&Sluiten",
         false, true},
        {"change", true, true, false, "Nee", "Nee", true, false, true, "&Annuleren", true, false},
        {"read-only", false, false, false, "Nee", "Nee", false, true, false, "&Sluiten", false,
         false},
        {"view of a history version", false, true, false, "Ja", "Nee", false, true, false,
         "&Sluiten", false, false},
        {"read-only of a history version", false, false, false, "Ja", "Nee", false, true, false,
         "&Sluiten", false, false},
        {"read-only asked editable", true, false, false, "Nee", "Nee", false, false, false,
         "&Sluiten", false, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        EmployeeEditorDialog editor;
        editor.SetEmployeeTable(
            EmployeeTable({{"Historie", c.historie}, {"Nieuwe medewerker", c.nieuwe}}));
        editor.SetEditable(c.editable);
        editor.SetMutationAllowed(c.mutationAllowed);
        editor.SetNewEmployee(c.isNew);
        editor.show();
        auto* mutatie = test::Child<QPushButton>(&editor, "mutatieButton");
        EXPECT_EQ(mutatie->isVisible(), c.mutatieVisible);
        EXPECT_EQ(mutatie->isEnabled(), c.mutatieEnabled);
        EXPECT_EQ(test::Child<QPushButton>(&editor, "bewarenButton")->isVisible(),
                  c.bewarenVisible);
        EXPECT_EQ(test::Child<QPushButton>(&editor, "annulerenButton")->text().toStdString(),
                  c.cancelText);
        EXPECT_EQ(test::Child<QDateEdit>(&editor, "ingangsdatumDate")->isEnabled(), c.writable);
        auto* box = editor.findChild<QCheckBox*>(QStringLiteral("nieuweMedewerkerCheck"));
        EXPECT_EQ(box->isVisible(), c.newBoxVisible);
        EXPECT_EQ(box->isEnabled(), c.writable);
        EXPECT_EQ(test::Child<QPushButton>(&editor, "eerstePeriodeButton")->isVisible(),
                  c.newBoxVisible);
        EXPECT_EQ(test::Child<QLineEdit>(editor.General(), "naamEdit")->isReadOnly(), !c.writable);
        EXPECT_EQ(test::Child<QLineEdit>(editor.Payroll(), "banknummerEdit")->isReadOnly(),
                  !c.writable);
        auto* tabs = test::Child<QTabWidget>(&editor, "werknemerTabs");
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("Algemeen"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("Loonadm."));
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(test::TakeBoxes().empty());
    }
}

// The two fields used are not the ones that have focus when a page first opens (naamEdit and
// banknummerEdit), so a page that merely went back to its first field would fail.
TEST_F(EmployeeEditorDialogTest, EachPageGetsItsFocusBackWhenShownAgain) {
    EmployeeEditorDialog editor;
    editor.SetEmployeeTable(test::DemoEmployee());
    editor.SetChildrenTable(test::DemoChildren());
    editor.SetEditable(true);
    editor.SetMutationAllowed(true);
    editor.SetDaysHoursFeature(false);
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    test::Child<QWidget>(editor.General(), "functieEdit")->setFocus();
    auto* tabs = test::Child<QTabWidget>(&editor, "werknemerTabs");
    tabs->setCurrentIndex(1);
    test::Child<QWidget>(editor.Payroll(), "dagenPerWeekEdit")->setFocus();
    tabs->setCurrentIndex(0);
    EXPECT_EQ(test::FocusedName(), "functieEdit");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(test::FocusedName(), "dagenPerWeekEdit");
    EXPECT_TRUE(test::TakeBoxes().empty());
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

class EditorKeyboardTest : public test::EditingTest {
protected:
    // A mnemonic clicks its button the way a click looks: pressed, released a moment later.
    static void Mnemonic(QWidget* window, Qt::Key key) {
        QTest::keyClick(window, key, Qt::AltModifier);
        // Runs the event loop long enough for the button's release timer to fire. Without it the
        // click would not have happened yet when the caller checks its effect.
        QTest::qWait(150);
    }

    // Brings the editor up ready for key presses. The ASSERT at the end leaves only this helper,
    // so the calling test goes on even when the window did not become active.
    void Open(EmployeeEditorDialog& editor, bool editable, bool isNew = false) {
        editor.SetEmployeeTable(test::DemoEmployee());
        editor.SetChildrenTable(test::DemoChildren());
        editor.SetEditable(editable);
        editor.SetMutationAllowed(true);
        editor.SetNewEmployee(isNew);
        editor.SetDaysHoursFeature(false);
        // The editor gets a pointer; the fixture's member outlives the editors, which are locals
        // of the test bodies.
        editor.SetSettingsFile(&m_settings);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    }
    CSettingsFile m_settings; // no insurance in use
};

TEST_F(EditorKeyboardTest, TabFollowsTheLayoutOfThePageAndThenTheCommands) {
    EmployeeEditorDialog editor;
    Open(editor, true);
    test::Child<QWidget>(editor.General(), "naamEdit")->setFocus();
    std::vector<std::string> order;
    // Stops after the Cancel button has been recorded. The limit of 40, against 35 names expected,
    // ends the loop when focus never gets there; the empty() test keeps back() off an empty
    // vector.
    for (int i = 0; i < 40 && (order.empty() || order.back() != "annulerenButton"); ++i) {
        order.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Tab passes over hidden and disabled controls, so for this married employee
    // samenwonendSindsDate is not in the list.
    const std::vector<std::string> expected = {
        // Left column, top to bottom (one radio button of a group: the checked one).
        "naamEdit", "tussenvoegselEdit", "voorlettersEdit", "voornaamEdit", "adresEdit",
        "postcodeEdit", "woonplaatsEdit", "sofinummerEdit", "telefoonEdit", "geboortedatumDate",
        "manRadio", "salarisEdit", "salarisHelpButton", "aantalKinderenEdit", "wijzigKindButton",
        "opmerkingenEdit", "opmerkingenButton", "uitDienstCheck",
        // Right column with the partner.
        "nationaliteitEdit", "functieEdit", "datumInDienstDate", "contractCombo", "parttimeEdit",
        "afdelingEdit", "personeelsnummerEdit", "burgelijkeStaatCombo", "naamPartnerEdit",
        "tussenvoegselPartnerEdit", "voorlettersPartnerEdit", "voornaamPartnerEdit",
        "geboortedatumPartnerDate", "vrouwPartnerRadio",
        // The window's own row ("&Mutatie" is disabled while editing).
        "ingangsdatumDate", "bewarenButton", "annulerenButton"};
    EXPECT_EQ(order, expected);
}

TEST_F(EditorKeyboardTest, TypingStartsInTheFirstFieldOfEachPage) {
    const struct {
        const char* mode;
        bool editable;
        bool isNew;
    } modes[] = {{"new", true, true}, {"view", false, false}, {"change", true, false}};
    for (const auto& m : modes) {
        EmployeeEditorDialog editor;
        Open(editor, m.editable, m.isNew);
        EXPECT_EQ(test::FocusedName(), "naamEdit") << m.mode;
        if (m.editable) {
            // The demo surname is in the field. Ending up with exactly "Bos" requires that it was
            // selected when the window opened; otherwise the letters would be added to it.
            QTest::keyClicks(QApplication::focusWidget(), "Bos");
            EXPECT_EQ(test::TextOf(editor.General(), "naamEdit"), "Bos") << m.mode; // typed over
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(editor.CurrentPage(), 1) << m.mode << ": " << test::TakeBoxes().size();
        EXPECT_EQ(test::FocusedName(), "banknummerEdit") << m.mode;
    }
}

TEST_F(EditorKeyboardTest, MnemonicsReachTheirControls) {
    EmployeeEditorDialog editor;
    Open(editor, true, true);
    QTest::keyClick(&editor, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(test::FocusedName(), "manRadio");
    auto* box = editor.findChild<QCheckBox*>(QStringLiteral("nieuweMedewerkerCheck"));
    ASSERT_TRUE(box->isChecked());
    Mnemonic(&editor, Qt::Key_N);
    EXPECT_FALSE(box->isChecked());
    // Has to be set first, because the question comes up inside the next Mnemonic() call.
    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes); // the box was changed: the changes may go
    Mnemonic(&editor, Qt::Key_A);                  // "&Annuleren"
    EXPECT_EQ(test::TakeBoxes().size(), 1u);
    // Rejected is also the result a QDialog starts with, so it is the isVisible() check that shows
    // the window really closed.
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(EditorKeyboardTest, EnterIsTheDefaultButtonAndEscapeCancels) {
    {
        EmployeeEditorDialog editor; // editing: Enter in a field saves
        Open(editor, true);
        QTest::keyClick(test::Child<QWidget>(editor.General(), "naamEdit"), Qt::Key_Return);
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        EXPECT_TRUE(test::TakeBoxes().empty());
    }
    {
        EmployeeEditorDialog editor; // viewing: Enter closes ("&Sluiten")
        Open(editor, false);
        QTest::keyClick(test::Child<QWidget>(editor.General(), "naamEdit"), Qt::Key_Return);
        EXPECT_EQ(editor.result(), QDialog::Rejected);
        EXPECT_FALSE(editor.isVisible());
    }
    {
        EmployeeEditorDialog editor;
        Open(editor, true);
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_EQ(editor.result(), QDialog::Rejected);
        EXPECT_FALSE(editor.isVisible());
    }
}

TEST_F(EditorKeyboardTest, AltMOpensTheChangeInViewMode) {
    EmployeeEditorDialog view;
    Open(view, false);
    // The handler has to be in place before the key is sent: the second editor runs modally, so
    // Mnemonic() does not return until it is closed.
    test::ModalWindows dialogs;
    bool opened = false;
    // The handler is for the second editor.
    dialogs.When(test::Except(&view, test::OfClass<EmployeeEditorDialog>()), [&](QDialog* dialog) {
        opened = true;
        // Ends the second editor's modal loop, giving control back to the test; the viewing editor
        // must then still be open.
        dialog->reject();
    });
    Mnemonic(&view, Qt::Key_M);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(view.isVisible());
}

} // namespace
} // namespace velmora
