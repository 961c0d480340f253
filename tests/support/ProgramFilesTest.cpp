#include "support/ProgramFiles.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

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
    EXPECT_NE(own.find("velmora_support_tests"), std::string::npos);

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

} // namespace
} // namespace velmora
