/*
 * Checks how the outcome of a database operation becomes a message box, and when the operation's
 * own error text or the program's name fills in for a missing text or caption. StoreMessage turns
 * an outcome into a message, ShowDatabaseMessage shows it, and the tests read back what
 * MessageBoxHook recorded. The hook and the program path are shared by the whole process, so the
 * fixture resets them around each test.
 */
#include "app/DatabaseMessageBox.h"

#include "platform/qt/MessageBox.h"
#include "posix/ProgramFiles.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace velmora {
namespace {

class DatabaseMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBoxHook::Enable(true);
        MessageBoxHook::Reset();
    }
    void TearDown() override {
        MessageBoxHook::Reset();
        MessageBoxHook::Enable(false);
        SetProgramPath("");
    }
};

std::u16string U16(const char* text) {
    return std::u16string(CUnicodeString(text).View());
}

TEST_F(DatabaseMessageBoxTest, StoreFailuresShowTheirTextOrTheOperationsError) {
    struct Case {
        StoreOutcome outcome;
        const char* text;
        const char* caption;
    };
    // The operation's error, "Schijf vol", is expected only for a failed append or update, where
    // the caption names the operation. PreviousNotFound uses the save caption as its text.
    const Case cases[] = {
        {StoreOutcome::RowNotRead, dbmsg::RowNotRead, dbmsg::ErrorCaption},
        {StoreOutcome::RowNotWritten, dbmsg::RowNotWritten, dbmsg::ErrorCaption},
        {StoreOutcome::AppendFailed, "Schijf vol", dbmsg::AppendCaption},
        {StoreOutcome::PreviousNotFound, dbmsg::SaveCaption, dbmsg::ErrorCaption},
        {StoreOutcome::UpdateFailed, "Schijf vol", dbmsg::SaveCaption},
        {StoreOutcome::DeleteFailed, dbmsg::DeleteFailed, dbmsg::ErrorCaption},
    };
    QWidget owner;
    for (const Case& c : cases) {
        ShowDatabaseMessage(&owner, StoreMessage(c.outcome), CUnicodeString("Schijf vol"));
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 1u) << c.text;
        EXPECT_EQ(shown[0].text, U16(c.text));
        EXPECT_EQ(shown[0].caption, U16(c.caption));
        EXPECT_EQ(shown[0].icon, MsgIcon::Error);
        EXPECT_EQ(shown[0].buttons, MsgButtons::Ok);
        EXPECT_TRUE(shown[0].hadOwner);
    }
}

TEST_F(DatabaseMessageBoxTest, AMessageWithoutCaptionIsHeadedByTheProgramsName) {
    SetProgramPath("/opt/velmora/bin/velmora-client");
    // With both pointers null, the caption falls back to the last part of the program path and the
    // text to the error, followed by the restore warning.
    const DbMessage message{nullptr, nullptr, MsgIcon::Error, true, true};
    ShowDatabaseMessage(nullptr, message, CUnicodeString("Kan niet hernoemen"));
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"velmora-client");
    EXPECT_EQ(shown[0].text, U16("Kan niet hernoemen") + U16(dbmsg::RestoreWarning));
    EXPECT_FALSE(shown[0].hadOwner);
}

} // namespace
} // namespace velmora
