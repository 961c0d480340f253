// Leaving a window without "&Bewaren" (Escape, "&Annuleren", the close box) after something
// was changed asks first; Enter in that question keeps the window open with the changes.
#include "ChildrenDialog.h"
#include "DemoEmployee.h"
#include "EditingTestSupport.h"
#include "EmployeeEditorDialog.h"
#include "RemarkDialog.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace velmora {
namespace {

// Runs one table of cases over three windows: the employee editor, the remark and the children.
// Editor(), Remark() and Children() each build a window together with a function that changes
// something in it. The test shows the window, makes the change if the case asks for it, prepares
// the answer, lets Leave() go out by one of the ways, and then checks the question and whether the
// window is still open.
enum class Way { Escape, Annuleren, CloseBox };
// Enter means that no answer is prepared, so the default button counts; NoQuestion means that no
// box may appear at all.
enum class Answer { NoQuestion, Enter, Yes };

// The change may send keys to the focus widget, so it has to run after the dialog is shown and
// active, and while dialog still owns it.
struct Window {
    std::unique_ptr<QDialog> dialog;
    std::function<void()> change; // what the user changes, by keys where a key does it
};

Window Editor() {
    auto editor = std::make_unique<EmployeeEditorDialog>();
    editor->SetEmployeeTable(test::DemoEmployee());
    editor->SetChildrenTable(test::DemoChildren());
    editor->SetEditable(true);
    editor->SetMutationAllowed(true);
    editor->SetDaysHoursFeature(false);
    // The editor is returned and lives on after this function, with the address of the settings in
    // it, so they are static.
    static const CSettingsFile settings;
    editor->SetSettingsFile(&settings);
    return {std::move(editor), [] { QTest::keyClicks(QApplication::focusWidget(), "Bos"); }};
}

Window Remark() {
    auto remark = std::make_unique<RemarkDialog>();
    remark->SetRemark(test::U("Werkt op vrijdag thuis."));
    remark->SetEditable(true);
    return {std::move(remark),
            [] { QTest::keyClicks(QApplication::focusWidget(), " En op maandag."); }};
}

Window Children() {
    auto children = std::make_unique<ChildrenDialog>();
    children->SetChildrenTable(test::DemoChildren());
    children->SetEditable(true);
    // The pointer is taken before the unique_ptr is moved from; the move passes on the same
    // object, so the pointer stays valid in the function below.
    ChildrenDialog* window = children.get();
    return {std::move(children), [window] {
                window->GetList().SelectRow(1);
                MessageBoxHook::PrepareAnswer(MsgAnswer::Yes); // "Geselecteerde regel wissen?"
                window->OnWissen();
                // Takes the question about wiping the row out of the list, so that the test counts
                // only the one about leaving.
                MessageBoxHook::TakeShown();
            }};
}

void Leave(QDialog* dialog, Way way) {
    switch (way) {
    case Way::Escape:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Way::Annuleren:
        test::Child<QPushButton>(dialog, "annulerenButton")->click();
        break;
    case Way::CloseBox:
        dialog->close();
        break;
    }
}

class UnsavedChangesTest : public test::EditingTest {};

TEST_F(UnsavedChangesTest, LeavingAfterAChangeAsksAndEnterKeepsTheWindow) {
    const struct {
        const char* window;
        // A function rather than a window, so that each case starts with a new, unchanged one.
        Window (*open)();
    } windows[] = {{"editor", Editor}, {"remark", Remark}, {"children", Children}};
    const struct {
        bool changed;
        Way way;
        Answer answer;
        bool closes;
    } cases[] = {
        {false, Way::Escape, Answer::NoQuestion, true},
        {true, Way::Escape, Answer::Enter, false},
        {true, Way::Escape, Answer::Yes, true},
        {true, Way::Annuleren, Answer::Enter, false},
        {true, Way::CloseBox, Answer::Yes, true},
    };
    for (const auto& w : windows) {
        for (const auto& c : cases) {
            const std::string label = std::string(w.window) + (c.changed ? ", changed" : "") +
                                      ", way " + std::to_string(static_cast<int>(c.way));
            Window window = w.open();
            window.dialog->show();
            window.dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.dialog.get())) << label;
            if (c.changed)
                window.change();
            // Prepared after the change, because the change of the children window prepares an
            // answer for its own question.
            if (c.answer == Answer::Yes)
                MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
            Leave(window.dialog.get(), c.way);
            const auto boxes = MessageBoxHook::TakeShown();
            if (c.answer == Answer::NoQuestion) {
                EXPECT_TRUE(boxes.empty()) << label;
            } else {
                ASSERT_EQ(boxes.size(), 1u) << label;
                EXPECT_EQ(boxes[0].text, u"Wijzigingen niet bewaren?") << label;
                EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNoDefaultNo) << label;
            }
            // The unique_ptr still holds the dialog after it closed, so it can be asked whether it
            // is visible.
            EXPECT_EQ(window.dialog->isVisible(), !c.closes) << label;
        }
    }
}

} // namespace
} // namespace velmora
