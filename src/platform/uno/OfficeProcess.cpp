#include "platform/uno/OfficeProcess.h"

#include "posix/Process.h"

#include <unistd.h>

namespace velmora {

std::string FindOfficeProgram(const std::string& program) {
    if (!program.empty())
        return FindProgram(program);
    std::string found = FindProgram("soffice");
#ifdef VELMORA_OFFICE_PROGRAM_DIR
    if (found.empty() && ::access(VELMORA_OFFICE_PROGRAM_DIR "/soffice", X_OK) == 0)
        found = VELMORA_OFFICE_PROGRAM_DIR "/soffice";
#endif
    return found;
}

bool StartOfficeProgram(const std::vector<std::string>& arguments, std::string* error) {
    if (arguments.empty()) {
        if (error)
            *error = "no program";
        return false;
    }
    // Started without waiting: it lives on after this program, in a session of its own and
    // with its output on /dev/null, so it never holds this program's output open.
    RunOptions options;
    options.wait = false;
    const ProcessResult result = RunProgram(arguments, options);
    if (!result.started && error)
        *error = result.errorOutput;
    return result.started;
}

} // namespace velmora
