// The argument vectors for opening and printing a document: a file name that begins with "-"
// never reaches lp or xdg-open as an option.
#include "platform/mail/DesktopShell.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DesktopShellTest, AFileNameIsNeverTakenForAnOption) {
    struct Case {
        const char* path;
        const char* argument;
    };
    const Case cases[] = {
        {"-x.pdf", "./-x.pdf"},
        {"--help", "./--help"},
        {"-", "./-"},
        {"pdf/-d printer.pdf", "./pdf/-d printer.pdf"},
        {"/opt/velmora/pdf/-x.pdf", "/opt/velmora/pdf/-x.pdf"},
        {"a.pdf", "./a.pdf"},
    };
    for (const Case& c : cases) {
        for (const auto& [verb, program] :
             {std::pair{ShellVerb::Print, "lp"}, std::pair{ShellVerb::Open, "xdg-open"}}) {
            EXPECT_EQ(ShellArguments(verb, c.path), (std::vector<std::string>{program, c.argument}))
                << c.path;
        }
    }
}

} // namespace
} // namespace velmora
