/*
 * Runs the POSIX file helpers on real files, links, FIFOs and folders inside a temporary folder,
 * then checks the outcome by content, mode bits and folder listing. The cases cover reading within
 * a limit, creating files that must not exist yet, replacing a file in one step, copying,
 * flushing, unique names and renames. Failures count as much as successes: a refused call must
 * leave what was there untouched and, where asked, give a message. Within a test the steps build
 * on each other, so a file made early is often the obstacle or the source of a later call.
 */
#include "posix/FileIo.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

using test::Exists;
using test::ModeOf;
using test::NamesIn;
using test::WriteFile;

class FileIoTest : public test::TempFolderTest {};

TEST_F(FileIoTest, ReadWholeFileKeepsToItsLimitAndTellsWhyItFailed) {
    WriteFile(PathOf("ten"), "0123456789");
    WriteFile(PathOf("empty"), "");
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would wait
    // forever and hang the test.
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0700), 0);
    struct Case {
        const char* name;
        std::size_t limit;
        bool ok;
        ReadStatus status;
        std::string data;
    };
    // The limit is inclusive and exceeding it is a failure, not a cut: ten bytes pass with limit
    // 10 but give TooLarge and no data with 9. An empty file passes even with limit 0.
    const Case cases[] = {
        {"ten", 10, true, ReadStatus::Ok, "0123456789"}, // exactly at the limit
        {"ten", 100, true, ReadStatus::Ok, "0123456789"},
        {"ten", 9, false, ReadStatus::TooLarge, ""},
        {"empty", 0, true, ReadStatus::Ok, ""},
        {"missing", 10, false, ReadStatus::Missing, ""},
        {"missing/below", 10, false, ReadStatus::Missing, ""},
        {"ten/below", 10, false, ReadStatus::Missing, ""}, // ENOTDIR
        {"fifo", 10, false, ReadStatus::NotRegular, ""},   // must not block
        {"folder", 10, false, ReadStatus::NotRegular, ""},
    };
    for (const Case& c : cases) {
        // Both start with values that a wrong call would leave visible: a failed read must clear
        // the old text, and no case expects Failed, so a status that was never set shows up.
        std::string data = "left over";
        std::string error;
        ReadStatus status = ReadStatus::Failed;
        EXPECT_EQ(ReadWholeFile(PathOf(c.name), c.limit, &data, &error, &status), c.ok) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
        EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(PathOf(c.name)), std::string::npos) << error;
        }
    }
}

TEST_F(FileIoTest, ReadsLargeFilesWholeAndReadsOnlyTheStartWhenAsked) {
    std::string big(300000, 'x');
    // A letter every 997 bytes breaks up the run of x: offset 0 gets 'a', 997 gets 'j', 1994 gets
    // 's'. A lost, repeated or swapped piece then changes the comparison, which equal bytes would
    // hide.
    for (std::size_t i = 0; i < big.size(); i += 997)
        big[i] = static_cast<char>('a' + i % 26);
    WriteFile(PathOf("big"), big);
    std::string data;
    ASSERT_TRUE(ReadWholeFile(PathOf("big"), big.size(), &data, nullptr));
    EXPECT_EQ(data, big);

    ASSERT_TRUE(ReadWholeFile(PathOf("big"), SIZE_MAX, &data, nullptr)); // no limit
    EXPECT_EQ(data, big);
    // A file whose size the system does not know beforehand is read to its end.
    ASSERT_TRUE(ReadWholeFile("/proc/self/status", SIZE_MAX, &data, nullptr));
    EXPECT_NE(data.find("Name:"), std::string::npos);

    // Here the limit does cut: 100 gives the first 100 bytes of the 300000 and still succeeds, and
    // asking for five more than there are gives the whole file.
    ASSERT_TRUE(ReadFileStart(PathOf("big"), 100, &data, nullptr));
    EXPECT_EQ(data, big.substr(0, 100));
    ASSERT_TRUE(ReadFileStart(PathOf("big"), big.size() + 5, &data, nullptr));
    EXPECT_EQ(data, big);
    ReadStatus status = ReadStatus::Ok;
    EXPECT_FALSE(ReadFileStart(PathOf("nothing"), 10, &data, nullptr, &status));
    EXPECT_EQ(status, ReadStatus::Missing);
}

TEST_F(FileIoTest, WriteWholeFileMakesOnlyNewFilesWithTheGivenMode) {
    const std::string file = PathOf("new.txt");
    std::string error;
    // The length is given because a string built from the bare literal would end at the zero byte
    // and hold only "a".
    ASSERT_TRUE(WriteWholeFile(file, std::string("a\0b", 3), 0600, &error)) << error;
    EXPECT_EQ(test::ReadFile(file), std::string("a\0b", 3));
    EXPECT_EQ(ModeOf(file), 0600u);

    // An existing file, or a link in the name's place, is left as it is.
    EXPECT_FALSE(WriteWholeFile(file, "other", 0600, &error));
    EXPECT_NE(error.find(file), std::string::npos);
    EXPECT_EQ(test::ReadFile(file), std::string("a\0b", 3));
    ASSERT_EQ(symlink(PathOf("target").c_str(), PathOf("link").c_str()), 0);
    // The link points to a name that does not exist. An open that followed it would create that
    // file, so the missing target afterwards proves the link was not followed.
    EXPECT_FALSE(WriteWholeFile(PathOf("link"), "x", 0600, nullptr));
    EXPECT_FALSE(Exists(PathOf("target")));

    // The mode is exact whatever the umask.
    const mode_t old = umask(077);
    // With umask 077 a plain create with 0644 would end up as 0600, so the mode has to be set
    // apart from the create. The umask belongs to the whole process and is put back before the
    // check.
    EXPECT_TRUE(WriteWholeFile(PathOf("shared.txt"), "", 0644, nullptr));
    umask(old);
    EXPECT_EQ(ModeOf(PathOf("shared.txt")), 0644u);
    EXPECT_FALSE(WriteWholeFile(PathOf("no/folder.txt"), "x", 0600, nullptr));
}

TEST_F(FileIoTest, ReplaceFileAtomicallyKeepsModeAndLinksAndLeavesNoTemporaryFile) {
    std::string error;
    // A new file gets the given mode.
    ASSERT_TRUE(ReplaceFileAtomically(PathOf("a.ini"), "one", 0640, &error)) << error;
    EXPECT_EQ(test::ReadFile(PathOf("a.ini")), "one");
    EXPECT_EQ(ModeOf(PathOf("a.ini")), 0640u);
    // An existing one keeps its own.
    ASSERT_EQ(chmod(PathOf("a.ini").c_str(), 0600), 0);
    ASSERT_TRUE(ReplaceFileAtomically(PathOf("a.ini"), "two", 0644, &error)) << error;
    EXPECT_EQ(test::ReadFile(PathOf("a.ini")), "two");
    EXPECT_EQ(ModeOf(PathOf("a.ini")), 0600u);
    // Through a link the target changes and the link stays.
    ASSERT_EQ(symlink("a.ini", PathOf("link.ini").c_str()), 0);
    // The link holds the relative name a.ini, which counts from the link's own folder and not from
    // the working directory.
    ASSERT_TRUE(ReplaceFileAtomically(PathOf("link.ini"), "three", 0644, &error)) << error;
    EXPECT_EQ(test::ReadFile(PathOf("a.ini")), "three");
    struct stat st {};
    ASSERT_EQ(lstat(PathOf("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"a.ini", "link.ini"}));

    // Refused: a folder or a FIFO in the way, a missing folder, a dangling link.
    ASSERT_EQ(mkdir(PathOf("dir").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("nowhere", PathOf("dangling").c_str()), 0);
    for (const char* name : {"dir", "fifo", "no/such.ini", "dangling"}) {
        error.clear();
        EXPECT_FALSE(ReplaceFileAtomically(PathOf(name), "x", 0644, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    // Replacing through the dangling link must not create the file it names either.
    EXPECT_FALSE(Exists(PathOf("nowhere")));
}

TEST_F(FileIoTest, ReplaceInAFolderWithoutWriteRightFailsAndKeepsTheOldFile) {
    WriteFile(PathOf("keep.ini"), "old");
    const std::string file = PathOf("keep.ini");
    ASSERT_EQ(chmod(m_folder.c_str(), 0500), 0);
    // Root may write whatever the mode says, so the attempt runs without privileges. The result
    // tells the outcomes apart: 1 is replaced, 2 is refused without a message, 0 is refused with
    // one.
    const int code = test::RunUnprivileged([&] {
        std::string error;
        const bool replaced = ReplaceFileAtomically(file, "new", 0644, &error);
        return replaced ? 1 : (error.empty() ? 2 : 0);
    });
    // The write right comes back before the checks, as files cannot be removed from the folder
    // without it.
    chmod(m_folder.c_str(), 0700);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(test::ReadFile(file), "old");
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"keep.ini"}));
}

TEST_F(FileIoTest, CopyWholeFileCopiesIntoANewFlushedFile) {
    std::string content(200000, '\0');
    // Multiples of 7 modulo 256 pass through all 256 byte values before repeating, zero bytes
    // included, so a copy that treats the content as text fails.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    WriteFile(PathOf("from"), content);
    std::string error;
    ASSERT_TRUE(CopyWholeFile(PathOf("from"), PathOf("to"), 0600, &error)) << error;
    EXPECT_EQ(test::ReadFile(PathOf("to")), content);
    EXPECT_EQ(ModeOf(PathOf("to")), 0600u);
    EXPECT_FALSE(CopyWholeFile(PathOf("from"), PathOf("to"), 0600, &error)); // exists
    EXPECT_FALSE(CopyWholeFile(PathOf("missing"), PathOf("to2"), 0600, &error));
    EXPECT_FALSE(Exists(PathOf("to2")));
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(CopyWholeFile(PathOf("fifo"), PathOf("to3"), 0600, &error)); // no hang
    EXPECT_FALSE(Exists(PathOf("to3")));
}

TEST_F(FileIoTest, SyncAndPathHelpers) {
    WriteFile(PathOf("f"), "x");
    std::string error;
    EXPECT_TRUE(SyncFile(PathOf("f"), &error)) << error;
    EXPECT_TRUE(SyncFolder(m_folder, &error)) << error;
    EXPECT_FALSE(SyncFolder(PathOf("f"), &error));
    EXPECT_FALSE(SyncFile(PathOf("missing"), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);

    WriteFile(PathOf(".hidden"), "");
    std::vector<std::string> names = NamesInFolder(m_folder);
    // A folder is listed in no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "f"}));
    // Failure also gives an empty list, so a caller cannot tell it from an empty folder.
    EXPECT_TRUE(NamesInFolder(PathOf("missing")).empty());
    EXPECT_TRUE(NamesInFolder(PathOf("f")).empty());

    struct Case {
        const char* path;
        const char* folder;
    };
    for (const Case& c : {Case{"/a/b/c.dat", "/a/b"}, Case{"/c.dat", "/"}, Case{"c.dat", "."},
                          Case{"a/c.dat", "a"}})
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;

    const std::string unique = CreateUniqueFile(PathOf("db.dat.compact-"), 0640, &error);
    ASSERT_FALSE(unique.empty()) << error;
    EXPECT_EQ(unique.rfind(PathOf("db.dat.compact-"), 0), 0u);
    // Six characters are added to the prefix to make the name unique.
    EXPECT_EQ(unique.size(), PathOf("db.dat.compact-").size() + 6);
    EXPECT_EQ(ModeOf(unique), 0640u);
    EXPECT_TRUE(CreateUniqueFile(PathOf("no/x-"), 0600, &error).empty());
    EXPECT_FALSE(error.empty());
}

TEST_F(FileIoTest, NewNamesNeverReplaceAndRenamesDo) {
    std::string error;
    const std::string key = WriteUniqueFile(PathOf("app.key.new-"), "secret\n", 0600, &error);
    ASSERT_FALSE(key.empty()) << error;
    EXPECT_EQ(test::ReadFile(key), "secret\n");
    EXPECT_EQ(ModeOf(key), 0600u);
    EXPECT_TRUE(WriteUniqueFile(PathOf("no/x-"), "x", 0600, &error).empty());

    // Without replacing: the first rename succeeds, the second is refused and keeps both.
    ASSERT_TRUE(RenameWithoutReplacing(key, PathOf("app.key"), &error)) << error;
    WriteFile(PathOf("other"), "other");
    EXPECT_FALSE(RenameWithoutReplacing(PathOf("other"), PathOf("app.key"), &error));
    EXPECT_NE(error.find("app.key"), std::string::npos);
    EXPECT_EQ(test::ReadFile(PathOf("app.key")), "secret\n");
    EXPECT_EQ(test::ReadFile(PathOf("other")), "other");

    // A plain rename replaces.
    ASSERT_TRUE(RenameFile(PathOf("other"), PathOf("app.key"), &error)) << error;
    EXPECT_EQ(test::ReadFile(PathOf("app.key")), "other");
    EXPECT_FALSE(RenameFile(PathOf("gone"), PathOf("app.key"), &error));

    // A second name is the same file; an existing name is never replaced.
    ASSERT_TRUE(LinkOrCopyFile(PathOf("app.key"), PathOf("app.bak"), 0600, &error)) << error;
    struct stat a {
    }, b{};
    ASSERT_EQ(stat(PathOf("app.key").c_str(), &a), 0);
    ASSERT_EQ(stat(PathOf("app.bak").c_str(), &b), 0);
    // Both names are in one folder, so equal inode numbers mean a hard link was made; a copy would
    // have its own.
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_FALSE(LinkOrCopyFile(PathOf("app.key"), PathOf("app.bak"), 0600, &error));
    // The unique name and "other" are gone because the renames moved them, and the refused calls
    // left nothing behind.
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"app.bak", "app.key"}));
}

} // namespace
} // namespace velmora
