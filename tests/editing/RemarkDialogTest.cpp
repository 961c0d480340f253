// The remark window: what "&Bewaren" hands back, the read-only form and where the controls go
// when the window is resized.
#include "RemarkDialog.h"

#include "EditingTestSupport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace velmora {
namespace {

using test::U;

// Drives a RemarkDialog through its own widgets and compares what Remark() gives with the text
// that came in or was typed. A test sets the text and the form with SetRemark() and SetEditable(),
// shows the window where keys or visibility matter, and ends it by a button or by accept(). The
// edit and the buttons are looked up by object name, so renaming one in the dialog breaks the
// lookup here.
class RemarkDialogTest : public test::EditingTest {
protected:
    static QPlainTextEdit* Edit(RemarkDialog& dialog) {
        return test::Child<QPlainTextEdit>(&dialog, "opmerkingEdit");
    }
    static QPushButton* ButtonOf(RemarkDialog& dialog, const char* name) {
        return test::Child<QPushButton>(&dialog, name);
    }
};

TEST_F(RemarkDialogTest, SavingHandsBackTheWholeTextWithItsLineBreaks) {
    RemarkDialog dialog;
    dialog.SetRemark(U("eerste regel"));
    dialog.SetEditable(true);
    dialog.show();
    EXPECT_EQ(Edit(dialog)->toPlainText().toStdString(), "eerste regel");
    Edit(dialog)->setPlainText("regel 1\nregel 2\n\nregel 4 met € en é");
    ButtonOf(dialog, "bewarenButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Remark().ToUtf8(), "regel 1\nregel 2\n\nregel 4 met € en é");
}

TEST_F(RemarkDialogTest, EnterInTheEditMakesANewLineInsteadOfSaving) {
    RemarkDialog dialog;
    dialog.SetEditable(true);
    dialog.show();
    QTest::keyClicks(Edit(dialog), "a");
    QTest::keyClick(Edit(dialog), Qt::Key_Return);
    QTest::keyClicks(Edit(dialog), "b");
    // Return in a dialog usually presses the default button, which would have closed the window;
    // still being open shows that the edit took the key.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Edit(dialog)->toPlainText().toStdString(), "a\nb");
}

TEST_F(RemarkDialogTest, ATooLongTextIsCutBelow61440Characters) {
    RemarkDialog dialog;
    dialog.SetEditable(true);
    Edit(dialog)->setPlainText(QString(70000, QChar('x')));
    dialog.accept();
    // The limit itself is excluded: 61440 - 1 = 61439, so 8561 of the 70000 characters are
    // dropped.
    EXPECT_EQ(dialog.Remark().GetLength(), 61439);
}

TEST_F(RemarkDialogTest, WindowsLineBreaksSurviveSavingChangedOrNot) {
    RemarkDialog unchanged;
    unchanged.SetRemark(U("regel 1\r\nregel 2"));
    unchanged.SetEditable(true);
    unchanged.accept();
    EXPECT_EQ(unchanged.Remark().ToUtf8(), "regel 1\r\nregel 2");

    RemarkDialog changed;
    changed.SetRemark(U("regel 1\r\nregel 2"));
    changed.SetEditable(true);
    changed.show();
    // Ctrl+End puts the cursor behind the last line wherever it stood, so the typed text is
    // appended.
    QTest::keyClick(Edit(changed), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Edit(changed), Qt::Key_Return);
    QTest::keyClicks(Edit(changed), "regel 3");
    changed.accept();
    // The typed break is a bare line feed in the edit, yet it comes back as CR LF like the break
    // that came in. The first test shows the other side: a remark that came in without CR gets
    // none.
    EXPECT_EQ(changed.Remark().ToUtf8(), "regel 1\r\nregel 2\r\nregel 3");
}

TEST_F(RemarkDialogTest, CancelKeepsTheRemarkThatCameIn) {
    RemarkDialog dialog;
    dialog.SetRemark(U("oud"));
    dialog.SetEditable(true);
    dialog.show();
    Edit(dialog)->setPlainText("nieuw");
    // The click below does not return until the question is answered, so the answer has to be
    // ready before it.
    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes); // "Wijzigingen niet bewaren?"
    ButtonOf(dialog, "annulerenButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Remark().ToUtf8(), "oud");
}

TEST_F(RemarkDialogTest, ReadOnlyShowsTheTextAndOnlySluitenWhichHasTheFocus) {
    RemarkDialog dialog;
    dialog.SetRemark(U("regel 1\nregel 2"));
    dialog.SetEditable(false);
    dialog.show();
    EXPECT_TRUE(Edit(dialog)->isReadOnly());
    EXPECT_EQ(Edit(dialog)->toPlainText().toStdString(), "regel 1\nregel 2");
    // A child of a hidden window also counts as not visible, so this check has meaning only after
    // show().
    EXPECT_FALSE(ButtonOf(dialog, "bewarenButton")->isVisible());
    EXPECT_EQ(ButtonOf(dialog, "annulerenButton")->text().toStdString(), "&Sluiten");
    EXPECT_EQ(test::FocusName(&dialog), "annulerenButton");
}

TEST_F(RemarkDialogTest, ResizingKeepsTheEditInPlaceAndTheButtonsAtTheBottomRight) {
    RemarkDialog dialog;
    dialog.SetEditable(true);
    dialog.show();
    const QPoint editAt = Edit(dialog)->pos();
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    for (const QSize size : {QSize(700, 500), QSize(300, 200)}) {
        dialog.resize(size);
        QApplication::processEvents();
        const QRect edit = Edit(dialog)->geometry();
        const QRect ok = ButtonOf(dialog, "bewarenButton")->geometry();
        const QRect cancel = ButtonOf(dialog, "annulerenButton")->geometry();
        EXPECT_EQ(edit.topLeft(), editAt);
        // The margins stay fixed while the edit takes the rest: 700 x 500 gives 680 x 450, and 300
        // x 200 gives 280 x 150.
        EXPECT_EQ(edit.size(), QSize(size.width() - 20, size.height() - 50));
        EXPECT_EQ(cancel.top(), size.height() - cancel.height() - 10);
        EXPECT_EQ(cancel.left(), size.width() - cancel.width() - 10);
        EXPECT_EQ(ok.top(), size.height() - ok.height() - 10);
        // The buttons are placed from the right edge: 10 pixels, Annuleren, 10 pixels, Bewaren.
        EXPECT_EQ(ok.left(), cancel.left() - ok.width() - 10);
    }
}

} // namespace
} // namespace velmora
