// Runs velmora-db (VELMORA_DB_TOOL, set by the build) as a child process, as scripts run it,
// and keeps its exit status and both outputs. It starts the tool through RunProgram, so it
// must not be used while the ProcessRecorder stands in for started programs.
#pragma once

#include "posix/Process.h"

#include <string>
#include <vector>

namespace velmora::test {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

inline ToolRun Tool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{VELMORA_DB_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult result = RunProgram(argv);
    return {result.exitCode, std::move(result.output), std::move(result.errorOutput)};
}

} // namespace velmora::test
