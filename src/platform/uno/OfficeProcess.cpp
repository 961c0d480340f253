#include "platform/uno/OfficeProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string folders(path);
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            std::string candidate = folder + "/" + name;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

} // namespace

std::string FindOfficeProgram(const std::string& program) {
    if (!program.empty()) {
        if (program.find('/') != std::string::npos)
            return IsExecutableFile(program) ? program : std::string();
        return OnPath(program);
    }
    std::string found = OnPath("soffice");
#ifdef VELMORA_OFFICE_PROGRAM_DIR
    if (found.empty() && IsExecutableFile(VELMORA_OFFICE_PROGRAM_DIR "/soffice"))
        found = VELMORA_OFFICE_PROGRAM_DIR "/soffice";
#endif
    return found;
}

bool StartDetached(const std::vector<std::string>& arguments, std::string* error) {
    if (arguments.empty()) {
        if (error)
            *error = "no program";
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    pid_t child = ::fork();
    if (child < 0) {
        int code = errno;
        ::close(report[0]);
        ::close(report[1]);
        if (error)
            *error = std::strerror(code);
        return false;
    }
    if (child == 0) {
        // Intermediate child: a new session, then the program in a grandchild, so that the
        // program is adopted by init and never left as a zombie of ours.
        ::close(report[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            if (null > 2)
                ::close(null);
        }
        ::execv(argv[0], argv.data());
        int code = errno;
        ssize_t ignored = ::write(report[1], &code, sizeof code);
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
            *error = "fork failed";
        return false;
    }
    return true;
}

} // namespace velmora
