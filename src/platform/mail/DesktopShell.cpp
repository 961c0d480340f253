/*
 * Turns a verb and a path into an argument vector, runs it to its end and reduces the result to
 * success or one error text. RunShellVerb gets its vector from ShellArguments and reuses the first
 * element to name the program in its messages.
 */
#include "DesktopShell.h"

#include "posix/Process.h"

namespace velmora {
namespace {

std::string Trimmed(std::string text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    text.erase(0, begin == std::string::npos ? text.size() : begin);
    return text;
}

} // namespace

std::vector<std::string> ShellArguments(ShellVerb verb, const std::string& path) {
    std::string file = path;
    if (!file.starts_with('/'))
        file.insert(0, "./");
    return {verb == ShellVerb::Print ? "lp" : "xdg-open", file};
}

ShellOutcome RunShellVerb(ShellVerb verb, const std::string& path) {
    const std::vector<std::string> argv = ShellArguments(verb, path);
    const ProcessResult result = RunProgram(argv);
    ShellOutcome outcome;
    outcome.succeeded = result.Succeeded();
    if (outcome.succeeded)
        return outcome;
    // Trimmed before it is tested, so that output of nothing but line ends counts as empty and the
    // message is built from how the command ended instead.
    const std::string errorOutput = Trimmed(result.errorOutput);
    if (!result.started)
        outcome.errorText =
            argv[0] + " kan niet worden gestart" + (errorOutput.empty() ? "." : ": " + errorOutput);
    else if (!errorOutput.empty())
        outcome.errorText = errorOutput;
    else if (result.timedOut || result.exitCode < 0)
        outcome.errorText = argv[0] + " is afgebroken.";
    else
        outcome.errorText =
            argv[0] + " is geëindigd met foutcode " + std::to_string(result.exitCode) + ".";
    return outcome;
}

} // namespace velmora
