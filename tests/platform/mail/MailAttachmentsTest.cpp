// Files handed to the mail program: kept until the program closes, and the left-overs of
// earlier runs removed once they are a day old.
#include "platform/mail/MailAttachments.h"

#include "support/TestFolder.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

using test::Exists;
using test::NamesIn;
using test::WriteFile;

class MailAttachmentsTest : public test::TempFolderTest {
protected:
    void TearDown() override {
        RemoveKeptMailFiles();
        TempFolderTest::TearDown();
    }
    // A transfer-file folder as the writer makes it, last changed `ageSeconds` ago.
    std::string Folder(const std::string& name, long ageSeconds) {
        const std::string path = PathOf(name);
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
        WriteFile(path + "/Jansen_123456782.txt", "x");
        Age(path, ageSeconds);
        return path;
    }
    static void Age(const std::string& path, long ageSeconds) {
        const timespec when{std::time(nullptr) - ageSeconds, 0};
        const timespec times[2] = {when, when};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
};

TEST_F(MailAttachmentsTest, KeptFilesStayUntilRemovedAtClose) {
    const std::string folder = Folder("VLaaaaaa", 0);
    const std::string file = PathOf("VLbbbbbb.txt");
    WriteFile(file, "x");
    KeepUntilProgramCloses(folder);
    KeepUntilProgramCloses(file);
    KeepUntilProgramCloses(folder); // once is enough
    EXPECT_TRUE(IsKeptMailFile(folder));
    EXPECT_TRUE(Exists(folder + "/Jansen_123456782.txt"));

    EXPECT_TRUE(RemoveKeptMailFiles());
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(IsKeptMailFile(folder));
}

TEST_F(MailAttachmentsTest, OnlyThisUsersTransferFoldersOlderThanADayGo) {
    constexpr long kDay = 24L * 60 * 60;
    Folder("VLold001", 2 * kDay);                     // goes
    Folder("VLold002", kDay + 120);                   // goes
    Folder("VLnew001", kDay - 120);                   // too young
    Folder("VLtooLong1", 2 * kDay);                   // not a name the writer makes
    Folder("vlold003", 2 * kDay);                     // nor this
    const std::string nested = Folder("VLold004", 0); // holds a folder: not ours
    ASSERT_EQ(mkdir((nested + "/inner").c_str(), 0700), 0);
    Age(nested, 2 * kDay);
    const std::string kept = Folder("VLold005", 2 * kDay); // this run's own
    KeepUntilProgramCloses(kept);
    WriteFile(PathOf("VLold006"), "a file, not a folder");
    Age(PathOf("VLold006"), 2 * kDay);
    std::vector<std::string> left{"VLnew001", "VLold004",   "VLold005",
                                  "VLold006", "VLtooLong1", "vlold003"};
    if (geteuid() == 0) { // another user's folder (only root can make one here)
        const std::string other = Folder("VLother1", 2 * kDay);
        ASSERT_EQ(chown(other.c_str(), 65534, 65534), 0);
        Age(other, 2 * kDay);
        left.insert(left.begin() + 4, "VLother1");
    }

    EXPECT_EQ(RemoveStaleMailFolders(m_folder), 2);
    EXPECT_EQ(NamesIn(m_folder), left);
    EXPECT_EQ(RemoveStaleMailFolders(PathOf("missing")), 0);
}

} // namespace
} // namespace velmora
