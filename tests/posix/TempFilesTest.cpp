/*
 * Checks where temporary files and folders are made, how private they are and how they are removed
 * again. Most tests point TMPDIR at the fixture's folder, so that what is created can be told by
 * its path, and the old value comes back when the scoped object ends. Removal is tried on a tree
 * with links leading out of it, whose targets must survive. SafeFileName is checked on its own, as
 * a plain mapping from text to text.
 */
#include "posix/FileIo.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora {
namespace {

using test::Exists;
using test::ModeOf;
using test::WriteFile;

// Sets $TMPDIR for one test and puts the old value back.
struct ScopedTmpDir : test::ScopedEnv {
    explicit ScopedTmpDir(const char* value) : ScopedEnv("TMPDIR", value) {}
};

// Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string BaseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

class TempFilesTest : public test::TempFolderTest {};

TEST_F(TempFilesTest, TempFolderFollowsTmpDirWhenItIsAFolder) {
    {
        ScopedTmpDir tmp(m_folder.c_str());
        EXPECT_EQ(TempFolder(), m_folder);
    }
    {
        // Slashes at the end are cut, so paths built from the result have no doubled "/".
        ScopedTmpDir tmp((m_folder + "//").c_str());
        EXPECT_EQ(TempFolder(), m_folder);
    }
    WriteFile(PathOf("file"), "x");
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile here.
    for (const char* value : {static_cast<const char*>(nullptr), "", "/no/such/folder"}) {
        ScopedTmpDir tmp(value);
        EXPECT_EQ(TempFolder(), "/tmp") << (value ? value : "(unset)");
    }
    ScopedTmpDir tmp(PathOf("file").c_str());
    EXPECT_EQ(TempFolder(), "/tmp");
}

TEST_F(TempFilesTest, CreatesPrivateFilesWithUniqueNames) {
    ScopedTmpDir tmp(m_folder.c_str());
    const std::string a = CreateTempFile("VL");
    const std::string b = CreateTempFile("VL");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    for (const std::string& path : {a, b}) {
        EXPECT_EQ(FolderOf(path), m_folder);
        // rfind with position 0 looks only at the start, so 0 means "begins with the prefix" and
        // anything else gives npos.
        EXPECT_EQ(BaseName(path).rfind("VL", 0), 0u) << path;
        EXPECT_GT(BaseName(path).size(), 2u);
        EXPECT_EQ(ModeOf(path), 0600u);
        EXPECT_EQ(test::ReadFile(path), "");
    }
    // A prefix cannot lead out of the temporary folder.
    const std::string escaped = CreateTempFile("../x/");
    ASSERT_FALSE(escaped.empty());
    EXPECT_EQ(FolderOf(escaped), m_folder);
    // Each "/" of "../x/" turned into "_", while the dots stay: harmless once they are part of a
    // longer name.
    EXPECT_EQ(BaseName(escaped).rfind(".._x_", 0), 0u) << escaped;
}

TEST_F(TempFilesTest, CreatesPrivateFolders) {
    ScopedTmpDir tmp(m_folder.c_str());
    const std::string folder = CreateTempFolder("velmora-mail-");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(FolderOf(folder), m_folder);
    EXPECT_EQ(BaseName(folder).rfind("velmora-mail-", 0), 0u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_NE(CreateTempFolder("velmora-mail-"), folder);

    // Declared while tmp still lives. The two end in reverse order, so this one puts back the
    // test's folder and then tmp the value from before the test.
    ScopedTmpDir gone((m_folder + "/missing").c_str()); // falls back to /tmp
    const std::string inTmp = CreateTempFolder("velmora-test-");
    ASSERT_FALSE(inTmp.empty());
    EXPECT_EQ(FolderOf(inTmp), "/tmp");
    // This folder lies in /tmp, outside the test's folder, so the test has to remove it itself.
    EXPECT_TRUE(RemoveTempPath(inTmp));
}

TEST_F(TempFilesTest, RemovesFilesAndFoldersButNeverWhatLinksPointAt) {
    // Outside the folder to remove: a file and a folder that links point at.
    WriteFile(PathOf("keep.txt"), "keep");
    ASSERT_EQ(mkdir(PathOf("keepdir").c_str(), 0700), 0);
    WriteFile(PathOf("keepdir/inner.txt"), "keep");

    const std::string doomed = PathOf("doomed");
    ASSERT_EQ(mkdir(doomed.c_str(), 0700), 0);
    WriteFile(doomed + "/a.txt", "a");
    ASSERT_EQ(mkdir((doomed + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((doomed + "/sub/deeper").c_str(), 0500), 0); // no write right: root only
    WriteFile(doomed + "/sub/b.txt", "b");
    ASSERT_EQ(symlink(PathOf("keep.txt").c_str(), (doomed + "/file-link").c_str()), 0);
    // One link lies at the top and one in a subfolder. A removal that followed this one would
    // delete keepdir/inner.txt.
    ASSERT_EQ(symlink(PathOf("keepdir").c_str(), (doomed + "/sub/dir-link").c_str()), 0);

    EXPECT_TRUE(RemoveTempPath(doomed));
    EXPECT_FALSE(Exists(doomed));
    EXPECT_EQ(test::ReadFile(PathOf("keep.txt")), "keep");
    EXPECT_EQ(test::ReadFile(PathOf("keepdir/inner.txt")), "keep");

    // A link given itself is removed as a link.
    ASSERT_EQ(symlink(PathOf("keepdir").c_str(), PathOf("top-link").c_str()), 0);
    EXPECT_TRUE(RemoveTempPath(PathOf("top-link")));
    EXPECT_FALSE(Exists(PathOf("top-link")));
    EXPECT_TRUE(Exists(PathOf("keepdir/inner.txt")));

    const std::string file = PathOf("keep.txt");
    EXPECT_TRUE(RemoveTempPath(file));
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(RemoveTempPath(file)); // nothing left: true
    EXPECT_FALSE(RemoveTempPath(""));
    EXPECT_FALSE(RemoveTempPath("/"));
}

TEST(SafeFileName, ReplacesWhatCannotStandInAFileName) {
    struct Case {
        std::string name;
        std::string safe;
    };
    // Each unfit byte becomes one "_": the three control bytes 01, 1F and 7F give "___". Bytes of
    // UTF-8 characters pass unchanged. The names "." and ".." mean folders and are replaced whole,
    // while "..." is an ordinary name.
    const Case cases[] = {
        {"Jansen_123456782.txt", "Jansen_123456782.txt"},
        {"de Vries/van Dijk.txt", "de Vries_van Dijk.txt"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {std::string("nul\0x", 5), "nul_x"},
        {"\x01\x1F\x7F", "___"},
        {"Ren\xC3\xA9"
         "e \xE2\x82\xAC.txt",
         "Ren\xC3\xA9"
         "e \xE2\x82\xAC.txt"},
        {"", "_"},
        {".", "_"},
        {"..", "_"},
        {"...", "..."},
        {"/", "_"},
        {".hidden", ".hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;
}

} // namespace
} // namespace velmora
