// Opening and printing a document the desktop's way: "open" runs xdg-open FILE, which shows
// the file in the program the desktop associates with its type; "print" runs lp FILE, which
// sends it to the default printer. Both as argument vectors, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace velmora {

enum class ShellVerb { Open, Print };

struct ShellOutcome {
    bool succeeded = false;
    // When it failed: the command's own error text (its error output), or, when it wrote
    // none, why it could not start or how it ended.
    std::string errorText;
};

// The argument vector for `verb` on `path`. A path that does not begin with "/" gets "./"
// before it, so that a file name beginning with "-" is never read as an option.
std::vector<std::string> ShellArguments(ShellVerb verb, const std::string& path);

// Runs the verb's command on `path` and waits for it to end. xdg-open may keep running as long
// as the viewer it started: call it off the GUI thread.
ShellOutcome RunShellVerb(ShellVerb verb, const std::string& path);

} // namespace velmora
