#include "Process.h"

#include "AnswerQueue.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

AnswerQueue<ProcessResult, std::vector<std::string>>& Recorder() {
    static AnswerQueue<ProcessResult, std::vector<std::string>> recorder;
    return recorder;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Closes a descriptor and marks it closed.
void CloseFd(int* fd) {
    if (*fd >= 0)
        close(*fd);
    *fd = -1;
}

// Reads what is there from a non-blocking pipe into *text (up to kMaxCapturedOutput); closes
// the pipe at its end or on an error. `untilEmpty`: go on until nothing more is waiting.
void ReadPipe(int* fd, std::string* text, bool untilEmpty) {
    char buffer[65536];
    // Bounded, so that a program left writing in the background cannot keep us here.
    for (std::size_t reads = 0; *fd >= 0 && reads <= kMaxCapturedOutput / sizeof buffer; ++reads) {
        const ssize_t n = read(*fd, buffer, sizeof buffer);
        if (n > 0) {
            const std::size_t room =
                text->size() < kMaxCapturedOutput ? kMaxCapturedOutput - text->size() : 0;
            text->append(buffer, std::min(room, static_cast<std::size_t>(n)));
            if (!untilEmpty)
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        CloseFd(fd); // end of file, or an error: nothing more will come
    }
}

// A descriptor that becomes readable when `pid` ends, or -1 where the system has none.
int OpenProcessFd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    (void)pid;
    return -1;
}

pid_t WaitFor(pid_t pid, int* status, int flags) {
    pid_t r;
    do {
        r = waitpid(pid, status, flags);
    } while (r < 0 && errno == EINTR);
    return r;
}

// posix_spawn's attributes and file actions, released when done.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

std::string FindProgram(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return {};
    if (name.find('/') != std::string_view::npos) {
        const std::string path(name);
        return IsExecutableFile(path) ? path : std::string();
    }
    const char* env = std::getenv("PATH");
    const std::string_view path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find(':', begin);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view folder = path.substr(begin, end - begin);
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate(folder);
            if (candidate.back() != '/')
                candidate.push_back('/');
            candidate.append(name);
            if (IsExecutableFile(candidate))
                return candidate;
        }
        begin = end + 1;
    }
    return {};
}

ProcessResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options) {
    if (Recorder().IsEnabled()) {
        ProcessResult result;
        result.started = true;
        result.exitCode = 0;
        Recorder().Next(&result, [&](const ProcessResult&, bool) { return argv; });
        return result;
    }

    ProcessResult result;
    if (argv.empty() || argv[0].empty()) {
        result.errorOutput = "no program given";
        return result;
    }
    const std::string program = FindProgram(argv[0]);
    if (program.empty()) {
        result.errorOutput = argv[0] + ": program not found";
        return result;
    }
    for (const std::string& arg : argv) {
        if (arg.find('\0') != std::string::npos) {
            result.errorOutput = argv[0] + ": an argument holds a zero byte";
            return result;
        }
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    SpawnSetup setup;
    // Signals as a fresh program expects them: none blocked, none ignored (the GUI's threads
    // may block some, and an ignored SIGPIPE would be inherited).
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&setup.attr, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&setup.attr, &signals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    // Waited for: a group of its own, so that a time-out ends what it started as well.
    // Not waited for: a session of its own, so that it lives on independently of ours.
    flags |= options.wait ? POSIX_SPAWN_SETPGROUP : POSIX_SPAWN_SETSID;
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setflags(&setup.attr, flags);
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    if (!options.wait) {
        // It may outlive us: it must not hold our output open (a caller reading it, a test
        // runner or a log, would wait for it to end).
        posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    }
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingFolder.c_str());

    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (options.wait) {
        if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
            result.errorOutput = std::string("cannot make a pipe: ") + std::strerror(errno);
            CloseFd(&outPipe[0]);
            CloseFd(&outPipe[1]);
            return result;
        }
        posix_spawn_file_actions_adddup2(&setup.actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&setup.actions, errPipe[1], 2);
    }

    pid_t pid = -1;
    const int failure =
        posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, args.data(), environ);
    CloseFd(&outPipe[1]);
    CloseFd(&errPipe[1]);
    if (failure != 0) {
        CloseFd(&outPipe[0]);
        CloseFd(&errPipe[0]);
        result.errorOutput = "cannot run " + program + ": " + std::strerror(failure);
        return result;
    }
    result.started = true;

    if (!options.wait) {
        // Reaped when it ends, so that it leaves no zombie behind.
        std::thread([pid] {
            int status = 0;
            WaitFor(pid, &status, 0);
        }).detach();
        return result;
    }

    fcntl(outPipe[0], F_SETFL, fcntl(outPipe[0], F_GETFL) | O_NONBLOCK);
    fcntl(errPipe[0], F_SETFL, fcntl(errPipe[0], F_GETFL) | O_NONBLOCK);
    int processFd = OpenProcessFd(pid);
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(options.timeoutMs < 0 ? 0 : options.timeoutMs);
    int status = 0;
    bool exited = false;
    while (!exited) {
        exited = WaitFor(pid, &status, WNOHANG) == pid;
        if (exited)
            break;
        int waitMs = -1;
        if (options.timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                kill(-pid, SIGKILL);
                kill(pid, SIGKILL);
                WaitFor(pid, &status, 0);
                result.timedOut = true;
                break;
            }
            waitMs = static_cast<int>(left.count()) + 1;
        }
        // Without a process descriptor the end of the program is seen on a short tick.
        if (processFd < 0 && (waitMs < 0 || waitMs > 20))
            waitMs = 20;
        pollfd fds[3];
        nfds_t count = 0;
        for (int fd : {outPipe[0], errPipe[0], processFd}) {
            if (fd >= 0)
                fds[count++] = pollfd{fd, POLLIN, 0};
        }
        if (poll(fds, count, waitMs) < 0 && errno != EINTR)
            break;
        ReadPipe(&outPipe[0], &result.output, false);
        ReadPipe(&errPipe[0], &result.errorOutput, false);
    }
    if (!exited && !result.timedOut)
        WaitFor(pid, &status, 0);
    // What it wrote before it ended; a program it left running may hold the pipes open, so
    // only what is waiting now is read.
    ReadPipe(&outPipe[0], &result.output, true);
    ReadPipe(&errPipe[0], &result.errorOutput, true);
    CloseFd(&outPipe[0]);
    CloseFd(&errPipe[0]);
    CloseFd(&processFd);
    if (!result.timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

void ProcessRecorder::Enable(bool on) {
    Recorder().Enable(on);
}
bool ProcessRecorder::IsEnabled() {
    return Recorder().IsEnabled();
}
void ProcessRecorder::PrepareResult(ProcessResult result) {
    Recorder().Prepare(std::move(result));
}
std::vector<std::vector<std::string>> ProcessRecorder::TakeRuns() {
    return Recorder().TakeRecords();
}
void ProcessRecorder::Reset() {
    Recorder().Reset();
}

} // namespace velmora
