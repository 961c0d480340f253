// The programs' new start with LibreOffice's program folder on LD_LIBRARY_PATH: once there,
// the former value comes back, so that the programs they start never see the folder.
#include "platform/uno/OfficeLibraries.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace velmora {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(OfficeLibraries, TheNewStartGivesLdLibraryPathBackItsFormerValue) {
    struct Case {
        const char* saved;
        std::optional<std::string> restored;
    };
    const Case cases[] = {
        {"=/opt/lib:/usr/local/lib", "/opt/lib:/usr/local/lib"},
        {"=", std::nullopt}, // there was none
    };
    for (const Case& c : cases) {
        test::ScopedEnv path("LD_LIBRARY_PATH", "/usr/lib/libreoffice/program:/opt/lib");
        test::ScopedEnv saved("VELMORA_SAVED_LD_LIBRARY_PATH", c.saved);
        LoadOfficeLibrariesFromProgramFolder(nullptr); // the new start: never execs again
        EXPECT_EQ(Variable("LD_LIBRARY_PATH"), c.restored) << c.saved;
        EXPECT_EQ(Variable("VELMORA_SAVED_LD_LIBRARY_PATH"), std::nullopt) << c.saved;
    }
}

TEST(OfficeLibraries, AProgramThatHasThemFromTheProgramFolderStartsNoNewOne) {
    // This test program has its build run path into the folder: nothing to do, nothing set.
    test::ScopedEnv path("LD_LIBRARY_PATH", nullptr);
    LoadOfficeLibrariesFromProgramFolder(nullptr);
    EXPECT_EQ(Variable("LD_LIBRARY_PATH"), std::nullopt);
    EXPECT_EQ(Variable("VELMORA_SAVED_LD_LIBRARY_PATH"), std::nullopt);
}

} // namespace
} // namespace velmora
