/*
 * Checks message boxes, file dialogs and built-in resources through the same functions a caller
 * would use. Most tests queue answers in a hook, call the function that would open a window, then
 * take the hook's record and compare what was asked and answered. The hooks are static, so their
 * queues and records are shared by the tests and have to be cleared between them. One test
 * switches the message box hook off for a while to press a key in a real QMessageBox.
 */
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"
#include "support/gui/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Resetting on both sides keeps an unused answer or an untaken record of one test from reaching
// the next. TearDown leaves both hooks enabled.
class PlatformGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBoxHook::Enable(true);
        MessageBoxHook::Reset();
        FileDialogHook::Enable(true);
        FileDialogHook::Reset();
    }
    void TearDown() override {
        MessageBoxHook::Reset();
        FileDialogHook::Reset();
    }
};

TEST_F(PlatformGuiTest, MessageBoxesTakeThePreparedAnswersInOrderAndAreRecorded) {
    QWidget owner;
    // Two answers for three boxes: No goes to the first, Cancel to the second, and the error box
    // finds the queue empty.
    MessageBoxHook::PrepareAnswer(MsgAnswer::No);
    MessageBoxHook::PrepareAnswer(MsgAnswer::Cancel);
    EXPECT_EQ(ShowMessageBox(&owner, CUnicodeString("Geselecteerde werknemer wissen?"),
                             CUnicodeString("Werknemer wissen"), MsgIcon::Question,
                             MsgButtons::YesNo),
              MsgAnswer::No);
    EXPECT_EQ(ShowMessageBox(nullptr, CUnicodeString("Velmora Server afsluiten?"),
                             CUnicodeString("Velmora Server"), MsgIcon::Question,
                             MsgButtons::OkCancel),
              MsgAnswer::Cancel);
    // Nothing prepared: the first button, and the record says so.
    ShowErrorBox(&owner, CUnicodeString("Fout met wissen regel"));

    // Taking the record also empties it, which the last expectation of this test checks by taking
    // it again.
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, u"Werknemer wissen");
    EXPECT_EQ(shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(shown[0].hadOwner);
    EXPECT_FALSE(shown[1].hadOwner);
    EXPECT_EQ(shown[2].caption, u"Fout");
    EXPECT_EQ(shown[2].text, u"Fout met wissen regel");
    EXPECT_EQ(shown[2].icon, MsgIcon::Error);
    EXPECT_FALSE(shown[2].prepared);
    EXPECT_EQ(shown[2].answer, MsgAnswer::Ok);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
}

TEST_F(PlatformGuiTest, ABoxOfAWindowNotShownYetStandsOverItsShownParent) {
    QWidget main;
    main.show();
    QDialog opening(&main); // asks something before it opens
    QDialog inner(&opening);
    // Only main is shown, so the search climbs the parents: inner goes past opening to main, two
    // levels up. A null owner stays null.
    const struct {
        QWidget* owner;
        const QWidget* over;
    } cases[] = {{&main, &main}, {&opening, &main}, {&inner, &main}, {nullptr, nullptr}};
    for (const auto& c : cases)
        ShowErrorBox(c.owner, CUnicodeString("Geen documenten gevonden in directory"));
    QWidget alone; // no shown window at all: its own
    ShowErrorBox(&alone, CUnicodeString("Geen documenten gevonden in directory"));

    // Records stand in call order, so record i belongs to case i and the extra last one to the box
    // of alone.
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[i].over, cases[i].over) << i;
    EXPECT_EQ(shown.back().over, &alone);
}

TEST_F(PlatformGuiTest, FileDialogsTakeThePreparedPathsAndCancelWithoutOne) {
    FileDialogHook::PrepareAnswer("/tmp/Jansen_123456782.txt");
    EXPECT_EQ(ShowFileDialog(nullptr, FileDialogMode::Open, CUnicodeString("Importeer bestand"),
                             "/tmp", CUnicodeString("Tekstbestanden (*.txt)")),
              "/tmp/Jansen_123456782.txt");
    // The queue held one path, already used, so this call returns an empty path, the same as a
    // cancelled dialog.
    EXPECT_EQ(ShowFileDialog(nullptr, FileDialogMode::Save, CUnicodeString("Bewaren"), "",
                             CUnicodeString("")),
              "");
    const auto shown = FileDialogHook::TakeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].mode, FileDialogMode::Open);
    EXPECT_EQ(shown[0].folder, "/tmp");
    EXPECT_EQ(shown[1].mode, FileDialogMode::Save);
    EXPECT_EQ(shown[1].answer, "");
}

// A question whose Yes cannot be undone answers No to Enter, in the real box as in the hook.
TEST_F(PlatformGuiTest, AYesNoQuestionWithNoAsDefaultAnswersNoToEnter) {
    // Nothing is prepared here, so the No comes from the default button, although Yes is among the
    // choices.
    EXPECT_EQ(ShowMessageBox(nullptr, CUnicodeString("Toch bewaren?"), CUnicodeString("Import"),
                             MsgIcon::Question, MsgButtons::YesNoDefaultNo),
              MsgAnswer::No);
    EXPECT_FALSE(MessageBoxHook::TakeShown().at(0).prepared);

    MessageBoxHook::Enable(false);
    QString defaultText;
    test::ModalWindows windows;
    // The handler has to be registered before the call below, which returns only once the modal
    // box is closed. The class filter is what makes the static_cast valid.
    windows.When(test::OfClass<QMessageBox>(), [&](QDialog* dialog) {
        auto* box = static_cast<QMessageBox*>(dialog);
        defaultText = box->defaultButton()->text();
        // Without a focused widget the key goes to the box itself, where QDialog passes Return to
        // the default button.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : box, Qt::Key_Return);
    });
    const MsgAnswer answer =
        ShowMessageBox(nullptr, CUnicodeString("Toch bewaren?"), CUnicodeString("Import"),
                       MsgIcon::Question, MsgButtons::YesNoDefaultNo);
    // Switched on again before the expectations, so later calls meet the hook again.
    MessageBoxHook::Enable(true);
    EXPECT_EQ(defaultText.toStdString(), "&Nee");
    EXPECT_EQ(answer, MsgAnswer::No);
}

TEST_F(PlatformGuiTest, TheManyFilesDialogTakesThePreparedPathsOneALine) {
    // The newline separates paths: two come out, the space in the second is kept and the final
    // newline adds no empty third. The empty answer after it yields an empty list.
    FileDialogHook::PrepareAnswer("/tmp/a.txt\n/tmp/b c.txt\n");
    FileDialogHook::PrepareAnswer("");
    const CUnicodeString caption("Selecteer versleuteld e-mail bestand");
    EXPECT_EQ(ShowOpenFilesDialog(nullptr, caption, "", CUnicodeString("Alle bestanden (*)")),
              (std::vector<std::string>{"/tmp/a.txt", "/tmp/b c.txt"}));
    EXPECT_TRUE(ShowOpenFilesDialog(nullptr, caption, "", CUnicodeString("")).empty());
    const auto shown = FileDialogHook::TakeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].mode, FileDialogMode::OpenMany);
}

TEST_F(PlatformGuiTest, TheProgramsResourcesAreBuiltIn) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GE(icon.availableSizes().size(), 4);

    const QString wave = AboutSoundUrl();
    ASSERT_FALSE(wave.isEmpty());
    // QFile needs a resource path instead of a URL: a URL such as qrc:/a.wav has the path /a.wav,
    // which becomes :/a.wav.
    QFile file(QUrl(wave).path().prepend(':'));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(12).startsWith("RIFF")); // a wave file
}

TEST_F(PlatformGuiTest, PlayingASoundNeverWaitsForIt) {
    // The counter may already have counted earlier requests, so only the difference is compared.
    const int before = WavePlayRequests();
    // With or without an audio device this returns at once; the tests run without one.
    PlayAboutSound();
    PlayAboutSound();
    EXPECT_EQ(WavePlayRequests(), before + 2);
}

} // namespace
} // namespace velmora
