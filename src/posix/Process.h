// The one way the program starts another program (the mail program, the document viewer,
// the printer queue, the spreadsheet). A program is always run from an argument vector, never
// through a shell, so no character of an argument (a file name, an address) can change what
// is run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Absolute path of `name` found on PATH (or `name` itself when it holds a "/" and is
// executable); empty when not found. Relative and empty PATH entries are skipped: a program
// is never taken from whatever the current folder happens to be.
std::string FindProgram(std::string_view name);

struct RunOptions {
    bool wait = true;          // false: start and return at once (no status)
    int timeoutMs = -1;        // with wait: kill after this long (-1: no limit)
    std::string workingFolder; // empty: inherit
};

struct ProcessResult {
    bool started = false; // false: not found / could not be executed
    bool timedOut = false;
    int exitCode = -1;       // exit status when it exited normally; -1 otherwise
    std::string errorOutput; // its standard error (or why it could not start)
    std::string output;      // its standard output
    bool Succeeded() const { return started && !timedOut && exitCode == 0; }
};

// At most this much of each of standard output and standard error is kept; the rest is read
// and dropped, so a chatty program can neither block nor fill the memory.
inline constexpr std::size_t kMaxCapturedOutput = 1024 * 1024;

// Runs argv[0] (looked up with FindProgram) with argv as its argument vector; never a shell.
// Its standard input is /dev/null. With wait, it runs in a process group of its own, so that
// on a time-out everything it started is killed too; once it has exited, programs it left
// running in the background do not keep RunProgram waiting. Without wait, it runs in a
// session of its own with its output on /dev/null, so it may outlive this program.
ProcessResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

// Test seam, like MessageBoxHook: while enabled no program is started; each run is recorded
// and answered with the next prepared result (default: started, exit code 0).
class ProcessRecorder {
public:
    static void Enable(bool on);
    static bool IsEnabled();
    static void PrepareResult(ProcessResult result);
    static std::vector<std::vector<std::string>> TakeRuns();
    static void Reset();
};

} // namespace velmora
