#include "support/ProgramFiles.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace velmora {
namespace {

TEST(ProgramFiles, NamesFilesAfterTheProgram) {
    struct Case {
        const char* program;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/velmora/velmora-server", ".dat", "/opt/velmora/velmora-server.dat"},
        {"/opt/velmora/velmora-server", ".ini", "/opt/velmora/velmora-server.ini"},
        {"/opt/velmora/velmora-server", ".key", "/opt/velmora/velmora-server.key"},
        // ".exe" in any case is cut; the rest keeps its case.
        {"C:\\Programs\\Payroll\\Server.EXE", ".ini", "C:\\Programs\\Payroll\\Server.ini"},
        {"/opt/Payroll/Server.ExE", ".dat", "/opt/Payroll/Server.dat"},
        // The cut is at the first occurrence, even in a folder name.
        {"c:\\tools.exe\\x\\server.exe", ".ini", "c:\\tools.ini"},
        {"/tools.exe/x/server.exe", ".key", "/tools.key"},
        {"/tools.exe/x/server.exe", ".dat", "/tools.dat"},
        // Something like ".exe" is no ".exe".
        {"/opt/a.ex", ".ini", "/opt/a.ex.ini"},
        {"/opt/a.exf/b", ".ini", "/opt/a.exf/b.ini"},
        {"/opt/a-exe", ".ini", "/opt/a-exe.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFileNameFor(c.program, c.extension), c.expected) << c.program;
}

TEST(ProgramFiles, ProgramPathCanBeSetAndRestored) {
    const std::string own = ProgramPath();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.front(), '/');
    EXPECT_NE(own.find("velmora_posix_tests"), std::string::npos);

    SetProgramPath("/opt/velmora/velmora-server");
    CUnicodeString name;
    ASSERT_TRUE(ProgramFileName(".key", &name));
    EXPECT_EQ(name.ToUtf8(), "/opt/velmora/velmora-server.key");
    EXPECT_EQ(ProgramFolder(), "/opt/velmora");

    SetProgramPath("/velmora-server");
    EXPECT_EQ(ProgramFolder(), "/");

    SetProgramPath("");
    EXPECT_EQ(ProgramPath(), own);
}

class ProgramFilesTest : public test::TempFolderTest {};

TEST_F(ProgramFilesTest, AReplacedExecutableKeepsItsName) {
    // Linux marks the link of an executable replaced while it runs with " (deleted)".
    EXPECT_EQ(ExecutablePathFromLink(PathOf("velmora-server (deleted)")), PathOf("velmora-server"));
    // A file that really has that name keeps it.
    test::WriteFile(PathOf("odd (deleted)"), "");
    EXPECT_EQ(ExecutablePathFromLink(PathOf("odd (deleted)")), PathOf("odd (deleted)"));
    EXPECT_EQ(ExecutablePathFromLink("/opt/velmora/velmora-server"), "/opt/velmora/velmora-server");
    EXPECT_EQ(ExecutablePathFromLink(" (deleted)"), " (deleted)");
}

// An installed tree (<root>/usr/bin/velmora-server with <root>/usr/share/velmora) and a
// scratch HOME, so that the data folder rules can be seen without touching the user's files.
class InstalledProgramTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        test::TempFolderTest::SetUp();
        ASSERT_TRUE(MakePrivateFolder(PathOf("usr/bin")));
        ASSERT_TRUE(MakePrivateFolder(PathOf("usr/share/velmora/pdf")));
        ASSERT_TRUE(MakePrivateFolder(PathOf("home")));
        m_program = PathOf("usr/bin/velmora-server");
        SaveVariable("HOME", &m_home);
        SaveVariable("XDG_DATA_HOME", &m_dataHome);
        setenv("HOME", PathOf("home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        RestoreVariable("HOME", m_home);
        RestoreVariable("XDG_DATA_HOME", m_dataHome);
        test::TempFolderTest::TearDown();
    }
    static void SaveVariable(const char* name, std::optional<std::string>* saved) {
        const char* value = getenv(name);
        *saved = value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void RestoreVariable(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }

    std::string m_program;
    std::optional<std::string> m_home, m_dataHome;
};

TEST_F(InstalledProgramTest, TellsAnInstalledProgramFromOneInAFolderOfItsOwn) {
    ASSERT_TRUE(MakePrivateFolder(PathOf("own")));
    test::WriteFile(PathOf("own/velmora-server"), "");
    ASSERT_TRUE(MakePrivateFolder(PathOf("build/bin")));
    struct Case {
        std::string program;
        bool installed;
    };
    const Case cases[] = {
        {m_program, true},                           // bin/ beside share/velmora
        {PathOf("own/velmora-server"), false},       // a folder of the user's own
        {PathOf("build/bin/velmora-server"), false}, // a bin folder without a shared folder
        {PathOf("missing/velmora-server"), false},   // nothing to tell: as before
        {"velmora-server", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInstalledProgram(c.program), c.installed) << c.program;

    // A folder the user cannot write is an installation too (seen by an unprivileged user,
    // because root may write anywhere).
    // A write-protected stick or folder that holds the program's register (or only its key)
    // is the program's own folder all the same: its register is not to be hidden.
    const std::string readOnly = PathOf("own");
    for (const char* stick : {"stick", "keyonly"}) {
        ASSERT_TRUE(MakePrivateFolder(PathOf(stick)));
        test::WriteFile(PathOf(stick) + "/velmora-server", "");
    }
    test::WriteFile(PathOf("stick/velmora-server.dat"), "");
    test::WriteFile(PathOf("keyonly/velmora-server.key"), "");
    ASSERT_EQ(chmod(m_folder.c_str(), 0711), 0);
    for (const char* folder : {"own", "stick", "keyonly"})
        ASSERT_EQ(chmod(PathOf(folder).c_str(), 0555), 0);
    EXPECT_EQ(test::RunUnprivileged([&] {
                  return (IsInstalledProgram(readOnly + "/velmora-server") ? 0 : 1) +
                         (IsInstalledProgram(PathOf("stick/velmora-server")) ? 2 : 0) +
                         (IsInstalledProgram(PathOf("keyonly/velmora-server")) ? 4 : 0);
              }),
              0);
    for (const char* folder : {"own", "stick", "keyonly"})
        chmod(PathOf(folder).c_str(), 0700);
}

TEST_F(InstalledProgramTest, UserDataFolderFollowsTheXdgRule) {
    EXPECT_EQ(UserDataFolder(), PathOf("home/.local/share/velmora"));
    setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
    EXPECT_EQ(UserDataFolder(), PathOf("data/velmora"));
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored, as the rule says
    EXPECT_EQ(UserDataFolder(), PathOf("home/.local/share/velmora"));
}

TEST_F(InstalledProgramTest, AnInstalledProgramKeepsItsFilesInThePrivateDataFolder) {
    SetProgramPath(m_program);
    for (const char* extension : {".dat", ".key", ".ini"}) {
        CUnicodeString name;
        ASSERT_TRUE(ProgramFileName(extension, &name));
        EXPECT_EQ(name.ToUtf8(), PathOf("home/.local/share/velmora/velmora-server") + extension);
    }
    // Naming the files makes nothing; the program makes the folder before it writes there.
    EXPECT_FALSE(test::Exists(PathOf("home/.local")));
    ASSERT_TRUE(MakeProgramDataFolder());
    EXPECT_EQ(test::ModeOf(PathOf("home/.local/share/velmora")), 0700u);
    EXPECT_EQ(FormsFolders(), (std::vector<std::string>{PathOf("usr/share/velmora/pdf"),
                                                        PathOf("home/.local/share/velmora/pdf")}));

    // The same program copied into a folder of the user's own keeps every file beside it.
    SetProgramPath(PathOf("home/velmora-server"));
    CUnicodeString name;
    ASSERT_TRUE(ProgramFileName(".dat", &name));
    EXPECT_EQ(name.ToUtf8(), PathOf("home/velmora-server.dat"));
    EXPECT_EQ(FormsFolders(), std::vector<std::string>{PathOf("home/pdf")});
}

TEST_F(InstalledProgramTest, NoDataFolderMeansNoFileName) {
    SetProgramPath(m_program);
    unsetenv("HOME");
    CUnicodeString name;
    EXPECT_FALSE(ProgramFileName(".dat", &name));
}

} // namespace
} // namespace velmora
