// One headless LibreOffice for all tests of a test program: started on first use with a
// private profile in a temporary folder and a pipe of its own, ended when the program ends.
// The spreadsheet layer's default options point at it, so code under test that starts "the"
// spreadsheet program connects to this instance.
#pragma once

#include "platform/uno/SpreadsheetApp.h"
#include "posix/Process.h"
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora::test {

// The command line of process `pid`, its arguments separated by NULs; empty for a process
// that has ended meanwhile (reading its file then fails with ESRCH, which a stream would
// throw as an exception).
inline std::string CommandLineOf(const char* pid) {
    std::string cmdline;
    const int fd = ::open(("/proc/" + std::string(pid) + "/cmdline").c_str(), O_RDONLY);
    if (fd < 0)
        return cmdline;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        cmdline.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return got < 0 ? std::string() : cmdline;
}

// The processes of the LibreOffice that accepts connections on `pipe`: a program named
// soffice (or its starter) with the accept argument of that pipe.
inline std::vector<pid_t> OfficeProcessesOf(const std::string& pipe) {
    std::vector<pid_t> found;
    const std::string accept = std::string("\0--accept=pipe,name=", 20) + pipe + ";";
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        if (pid <= 0 || pid == ::getpid())
            continue;
        const std::string cmdline = CommandLineOf(entry->d_name);
        const std::string program = cmdline.substr(0, cmdline.find('\0'));
        const std::string name = program.substr(program.rfind('/') + 1);
        if ((name.rfind("soffice", 0) == 0 || name.rfind("oosplash", 0) == 0) &&
            cmdline.find(accept) != std::string::npos)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// Waits up to `seconds` for the LibreOffice of `pipe` to end, then kills what is left of it.
inline void EndOfficeProcessesOf(const std::string& pipe, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!OfficeProcessesOf(pipe).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (pid_t pid : OfficeProcessesOf(pipe))
        ::kill(pid, SIGKILL);
}

class OfficeInstance {
public:
    // The shared program, started when needed; null when this machine has none.
    static CSpreadsheetApp* Get() {
        static OfficeInstance instance;
        return instance.m_app && instance.m_app->IsStarted() ? instance.m_app.get() : nullptr;
    }

    // The profile folder of the shared program (empty before it started).
    static std::string& Profile() {
        static std::string profile;
        return profile;
    }

    ~OfficeInstance() {
        if (m_app) {
            m_app->Terminate();
            m_app.reset();
        }
        // The program writes into its profile until it has ended: only then is it removed.
        EndOfficeProcessesOf(m_pipe, 10);
        if (!Profile().empty())
            RemoveTempPath(Profile());
    }

private:
    OfficeInstance() {
        if (!CSpreadsheetApp::IsAvailable())
            return;
        Profile() = CreateTempFolder("velmora-office-");
        if (Profile().empty())
            return;
        OfficeOptions& options = DefaultOfficeOptions();
        m_pipe = options.pipeName;
        options.arguments = {"--headless", "--invisible",
                             "-env:UserInstallation=file://" + Profile()};
        options.timeoutMilliseconds = 90000;
        // Before the program starts, so that nothing outlives a test program that dies at once.
        StartWatchdog(m_pipe, Profile());
        m_app = std::make_unique<CSpreadsheetApp>();
        m_app->SetVisible(false);
        if (!m_app->Start(options))
            m_app.reset();
    }

    // LibreOffice outlives a test program that is killed (a crash, the test runner's time
    // limit) before it could end it. A small watchdog ends this program's instance, found by
    // its private pipe, once the program is gone, and then removes its profile.
    static void StartWatchdog(const std::string& pipe, const std::string& profile) {
        const std::string script =
            "exec </dev/null >/dev/null 2>&1; parent=" + std::to_string(::getpid()) +
            "; while kill -0 \"$parent\"; do sleep 0.2; done; office() { for p in /proc/[0-9]*; "
            "do first=$(tr '\\0' '\\n' < \"$p/cmdline\" | head -n 1); case \"${first##*/}\" in "
            "soffice*|oosplash*) ;; *) continue ;; esac; tr '\\0' '\\n' < \"$p/cmdline\" | "
            "grep -q '^--accept=pipe,name=" +
            pipe +
            ";' && echo \"${p#/proc/}\"; done; }; kill $(office); n=0; "
            "while [ -n \"$(office)\" ] && [ $n -lt 50 ]; do sleep 0.2; n=$((n+1)); done; "
            "kill -9 $(office); rm -rf '" +
            profile + "'";
        RunOptions options;
        options.wait = false;
        RunProgram({"sh", "-c", script}, options);
    }

    std::string m_pipe;
    std::unique_ptr<CSpreadsheetApp> m_app;
};

} // namespace velmora::test

// Skips the test when no spreadsheet program can be driven here; otherwise `app` is it.
#define VELMORA_REQUIRE_OFFICE(app)                                                                \
    ::velmora::CSpreadsheetApp* app = ::velmora::test::OfficeInstance::Get();                      \
    if (!app)                                                                                      \
    GTEST_SKIP() << "no LibreOffice to drive in this build or on this machine"
