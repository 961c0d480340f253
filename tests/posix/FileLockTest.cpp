// The exclusive hold on a file: one holder at a time, in this process or another, and kept
// when some other descriptor of the file is closed.
#include "posix/FileLock.h"
#include "posix/FileIo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = CreateTempFile("velmora-lock-");
        ASSERT_FALSE(m_file.empty());
    }
    void TearDown() override { RemoveTempPath(m_file); }

    // Whether a child process could take the hold now.
    bool FreeForAnotherProcess() const {
        const pid_t child = fork();
        if (child == 0) {
            FileLock other;
            _exit(other.Acquire(m_file, nullptr) == FileLock::Result::Held ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string m_file;
};

TEST_F(FileLockTest, OneHolderAtATimeUntilItLetsGo) {
    FileLock first, second;
    ASSERT_EQ(first.Acquire(m_file, nullptr), FileLock::Result::Held);
    EXPECT_EQ(second.Acquire(m_file, nullptr), FileLock::Result::InUse);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_FALSE(FreeForAnotherProcess());

    // Closing another descriptor of the file, as a file dialog that reads it does, keeps the
    // hold (the database's own record locks would be gone now).
    const int peek = ::open(m_file.c_str(), O_RDONLY);
    ASSERT_GE(peek, 0);
    ::close(peek);
    EXPECT_FALSE(FreeForAnotherProcess());

    FileLock moved = std::move(first);
    EXPECT_FALSE(first.IsHeld());
    EXPECT_TRUE(moved.IsHeld());
    EXPECT_FALSE(FreeForAnotherProcess());
    moved.Release();
    EXPECT_TRUE(FreeForAnotherProcess());
    EXPECT_EQ(second.Acquire(m_file, nullptr), FileLock::Result::Held);
}

TEST_F(FileLockTest, AFileThatCannotBeOpenedIsAFailureWithItsReason) {
    FileLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(m_file + ".missing", &error), FileLock::Result::Failed);
    EXPECT_NE(error.find(m_file + ".missing"), std::string::npos) << error;
    EXPECT_FALSE(lock.IsHeld());
}

} // namespace
} // namespace velmora
