#include "platform/uno/OfficeProcess.h"

#include "platform/posix/Process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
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
    // The test seam of the program starter sees this start as well.
    if (ProcessRecorder::IsEnabled()) {
        RunOptions options;
        options.wait = false;
        return RunProgram(arguments, options).started;
    }
    // Not RunProgram's start without waiting: the spreadsheet program lives on after this
    // program, so it must not keep this program's standard output and error open (a caller
    // that reads them, a test runner or a log, would wait for it to end).
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int code = errno;
        ::close(report[0]);
        ::close(report[1]);
        if (error)
            *error = std::strerror(code);
        return false;
    }
    if (child == 0) {
        // A session of its own, and the program in a grandchild that init adopts, so that it
        // is never left as a zombie of ours.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            if (null > 2)
                ::close(null);
        }
        ::execv(argv[0], argv.data());
        const int code = errno;
        const ssize_t ignored = ::write(report[1], &code, sizeof code);
        (void)ignored;
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int code = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &code, sizeof code);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        if (error)
            *error = std::strerror(code);
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (error)
            *error = "cannot start a process";
        return false;
    }
    return true;
}

} // namespace velmora
