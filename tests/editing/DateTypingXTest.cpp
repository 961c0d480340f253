// Date typing with real keyboard and mouse input on an X server (run under Xvfb with a window
// manager): the keys and clicks go through the X server (XTest) to the focused window, as a
// user's do, which the offscreen platform cannot show.
#include "EmployeeEditorDialog.h"

#include "DemoEmployee.h"
#include "EditingTestSupport.h"
#include "GeneralPage.h"
#include "widgets/DateControl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace velmora {
namespace {

// Input through the X server.
class XInput {
public:
    // Borrows the connection that Qt itself uses. On another platform the interface is null, the
    // display stays null and Ready() gives false.
    void Open() {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            m_display = x11->display();
    }
    bool Ready() const {
        // The extension query needs places for its four results, but whether the extension exists
        // is all that counts here. The null test comes first because the query may not be made
        // without a display.
        int event = 0, error = 0, major = 0, minor = 0;
        return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
    }

    void Click(QWidget* widget, QPoint at) {
        const QPoint global = widget->mapToGlobal(at);
        // The pointer is moved in screen coordinates, where -1 means the screen it is on now. The
        // press and the release follow with no delay between them.
        XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), 0);
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        Settle();
    }
    // The modifier goes down before the key and comes up after it. The X server remembers which
    // keys are down, so a modifier left pressed would change all the typing that follows.
    void Key(KeySym symbol, KeySym modifier = NoSymbol) {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        const KeyCode modifierCode = modifier ? XKeysymToKeycode(m_display, modifier) : 0;
        if (modifierCode)
            XTestFakeKeyEvent(m_display, modifierCode, True, 0);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        if (modifierCode)
            XTestFakeKeyEvent(m_display, modifierCode, False, 0);
        Settle();
    }
    void Type(const char* text) {
        // For digits and small letters the key symbol has the same value as the character, so they
        // can be passed on directly. Text for this method should stay with those, hyphens and
        // spaces, because no Shift is pressed.
        for (const char* c = text; *c; ++c) {
            if (*c == '-')
                Key(XK_minus);
            else if (*c == ' ')
                Key(XK_space);
            else
                Key(static_cast<KeySym>(static_cast<unsigned char>(*c))); // digits, a-z
        }
    }
    void SelectAll() { Key(XK_a, XK_Control_L); }

private:
    void Settle() {
        // XSync sends the waiting requests and returns when the server has handled them. The
        // resulting events still have to pass through Qt's event loop, which the short wait lets
        // run.
        XSync(m_display, False);
        QTest::qWait(30);
    }
    Display* m_display = nullptr;
};

// A click just right of the character before `position` of the field's text.
QPoint TextPoint(QLineEdit* line, int position) {
    // Measures the text before the position and adds two pixels to get just past that character.
    // Position 1 thus lands on the second character, which is still in the day.
    const int x = line->contentsRect().left() + 2 +
                  line->fontMetrics().horizontalAdvance(line->text().left(position));
    return {x, line->height() / 2};
}

class DateTypingXTest : public test::EditingTest {
protected:
    void SetUp() override {
        // Skipping or failing here returns before the base class is set up, so no test body runs
        // without working X input.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        m_input.Open();
        ASSERT_TRUE(m_input.Ready()) << "the X server has no XTest extension";
        test::EditingTest::SetUp();
    }
    static bool Activate(QWidget* window) {
        // Fake keys go to whichever window has the focus on the server, so typing may not start
        // until the window manager has made this one active; it gets up to five seconds.
        window->show();
        window->raise();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window, 5000);
    }
    XInput m_input;
};

TEST_F(DateTypingXTest, TypedDatesAreTakenInEverySectionAndAsAWhole) {
    QWidget window;
    window.resize(320, 100);
    CDateEdit edit(&window);
    edit.setGeometry(10, 10, 180, 30);
    QLineEdit next(&window);
    next.setGeometry(10, 55, 180, 30);
    DateControl date;
    ASSERT_TRUE(date.Attach(&edit));
    date.SetBirthDate(true);
    ASSERT_TRUE(Activate(&window));
    QLineEdit* line = edit.findChild<QLineEdit*>();

    // The positions each fall inside one section of the date. Whole is no position: such a case
    // clicks in the day and then selects all the text.
    enum Where { Day = 1, Month = 4, Year = 9, Whole = -1 };
    // Typing in one section must leave the other two alone, so "17" in the day gives 17-12-2026. A
    // month may be typed as its abbreviation, "90" is taken as 1990, and a word that is no date
    // leaves the starting date in place.
    const struct {
        Where where;
        const char* keys;
        const char* stored; // started from 25-12-2026
    } cases[] = {
        {Day, "17", "17-12-2026"},
        {Month, "mrt", "25-03-2026"},
        {Year, "1990", "25-12-1990"},
        {Whole, "17-03-1990", "17-03-1990"},
        {Whole, "17-mrt-2010", "17-03-2010"},
        {Whole, "17-03-90", "17-03-1990"},
        {Whole, "gisteren", "25-12-2026"},
    };
    for (const auto& c : cases) {
        // Set again for each case, so that no case builds on the result of the one before.
        ASSERT_TRUE(date.SetText(CUnicodeString("25-12-2026")));
        m_input.Click(line, TextPoint(line, c.where == Whole ? 1 : c.where));
        // The click lands on the inner line edit, but the date field as a whole holds the focus.
        ASSERT_EQ(QApplication::focusWidget(), &edit) << c.keys;
        if (c.where == Whole)
            m_input.SelectAll();
        m_input.Type(c.keys);
        m_input.Key(XK_Tab);
        CUnicodeString stored;
        ASSERT_TRUE(date.GetText(&stored));
        EXPECT_EQ(stored.ToUtf8(), c.stored) << c.keys << " at " << static_cast<int>(c.where);
        // Tab must leave the date field altogether and not step to its next section.
        EXPECT_EQ(QApplication::focusWidget(), &next) << c.keys;
    }
}

TEST_F(DateTypingXTest, ANewEmployeesTypedBirthDateIsStored) {
    EmployeeEditorDialog editor;
    editor.SetEmployeeTable(test::DemoEmployee());
    editor.SetEditable(true);
    editor.SetMutationAllowed(true);
    editor.SetNewEmployee(true);
    editor.SetDaysHoursFeature(false);
    CSettingsFile settings;
    editor.SetSettingsFile(&settings);
    ASSERT_TRUE(Activate(&editor));
    auto* birth = test::Child<QWidget>(editor.General(), "geboortedatumDate");
    QLineEdit* line = birth->findChild<QLineEdit*>();
    m_input.Click(line, TextPoint(line, 1));
    ASSERT_EQ(QApplication::focusWidget(), birth);
    m_input.SelectAll();
    m_input.Type("17-03-1990");
    m_input.Key(XK_Return); // "&Bewaren", the default button
    // Saving may take a few turns of the event loop. This waits at most 100 times 20 ms, two
    // seconds, and stops as soon as the window is gone.
    for (int i = 0; i < 100 && editor.isVisible(); ++i)
        QTest::qWait(20);
    // If the save was refused, the failure prints the message boxes that say why.
    ASSERT_EQ(editor.result(), QDialog::Accepted) << ::testing::PrintToString(test::TakeBoxes());
    EXPECT_EQ(test::TableValue(editor.EmployeeTable(), "Geboortedatum"), "17-03-1990");
}

} // namespace
} // namespace velmora
