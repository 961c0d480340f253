/*
 * Starts real processes through FindProgram and RunProgram: small shell scripts, written into the
 * test's own folder, stand in for programs and report back by output, exit status or files. The
 * ProcessResult must tell apart a program that ended, one that timed out, one not waited for and
 * one that never started. A script that leaves a background child writes the child's process id to
 * a file, so that the test can look for it afterwards. The recorder test switches state shared by
 * the whole process and must switch it back.
 */
#include "posix/Process.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>

namespace velmora {
namespace {

using test::WriteFile;

// Sets PATH for one test and puts the old value back.
struct ScopedPath : test::ScopedEnv {
    explicit ScopedPath(const std::string& value) : ScopedEnv("PATH", value.c_str()) {}
};

class ProcessTest : public test::TempFolderTest {
protected:
    // A shell script standing in for a program, in the test's folder.
    std::string Script(const std::string& name, const std::string& body, mode_t mode = 0700) {
        const std::string path = PathOf(name);
        WriteFile(path, "#!/bin/sh\n" + body + "\n");
        // chmod sets the mode exactly, untouched by the umask. With 0600 no execute bit is left,
        // so not even root can start the file.
        chmod(path.c_str(), mode);
        return path;
    }
};

TEST_F(ProcessTest, FindProgramLooksOnlyInAbsolutePathFoldersForExecutableFiles) {
    ASSERT_EQ(mkdir(PathOf("bin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(PathOf("bin2").c_str(), 0700), 0);
    const std::string tool = Script("bin2/tool", "exit 0");
    Script("bin/tool", "exit 0", 0600); // not executable: skipped
    ASSERT_EQ(mkdir(PathOf("bin/folder").c_str(), 0700), 0);
    Script("here", "exit 0");

    // bin comes first, but its tool lacks the execute bit, so the search has to go on to bin2. The
    // "::" makes an empty entry, which shells read as the current folder. The "/" after bin2 must
    // not be doubled in the result.
    ScopedPath path(PathOf("bin") + "::.:relative:" + PathOf("bin2") + "/");
    EXPECT_EQ(FindProgram("tool"), tool);
    EXPECT_EQ(FindProgram("folder"), ""); // a folder is no program
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    EXPECT_EQ(FindProgram("here"), ""); // never from the current folder
    EXPECT_EQ(FindProgram("./here"), "./here");
    EXPECT_EQ(FindProgram(PathOf("bin/tool")), ""); // with a "/": as it stands, if executable
    EXPECT_EQ(FindProgram(tool), tool);
    EXPECT_EQ(FindProgram(""), "");
    EXPECT_EQ(FindProgram(std::string("to\0ol", 5)), "");
    // The current folder belongs to the whole process; later tests would otherwise start in this
    // test's folder.
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(ProcessTest, PassesEveryArgumentUnchangedAndCapturesBothOutputs) {
    const std::string echo = Script("echo-args", R"(for a in "$@"; do printf '[%s]\n' "$a"; done
printf 'warning: %s\n' "$#" >&2
exit 3)");
    // Ten entries, the first being the program, so the script counts 9. Its brackets show an empty
    // argument as "[]" and would show "two words" on two lines if it were split.
    const std::vector<std::string> argv = {echo,    "two words", "-n", "--help", "it's \"quoted\"",
                                           "$HOME", "a;b|c",     "*",  "",       "\xC3\xA9"};
    const ProcessResult result = RunProgram(argv);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.output, "[two words]\n[-n]\n[--help]\n[it's \"quoted\"]\n[$HOME]\n[a;b|c]\n"
                             "[*]\n[]\n[\xC3\xA9]\n");
    EXPECT_EQ(result.errorOutput, "warning: 9\n");
}

TEST_F(ProcessTest, RunsInTheWorkingFolderWithNoInputAndLooksUpItsProgramOnPath) {
    ASSERT_EQ(mkdir(PathOf("bin").c_str(), 0700), 0);
    // cat ends only when its standard input does, so "done" is reached only if the program finds
    // no input to wait for.
    Script("bin/where", "pwd; cat; echo done");
    ASSERT_EQ(mkdir(PathOf("work").c_str(), 0700), 0);
    ScopedPath path(PathOf("bin") + ":/usr/bin:/bin");
    RunOptions options;
    options.workingFolder = PathOf("work");
    const ProcessResult result = RunProgram({"where"}, options);
    EXPECT_TRUE(result.Succeeded()) << result.errorOutput;
    EXPECT_EQ(result.output, PathOf("work") + "\ndone\n");
}

TEST_F(ProcessTest, ReportsProgramsThatCannotStart) {
    const std::string notExecutable = Script("plain", "exit 0", 0600);
    // The file exists and has its execute bit, yet the kernel refuses it for want of the
    // interpreter. The failure comes only with the exec itself and still has to reach the caller
    // as a program not started.
    const std::string badInterpreter = PathOf("bad");
    WriteFile(badInterpreter, "#!/no/such/interpreter\n");
    chmod(badInterpreter.c_str(), 0700);
    RunOptions inMissingFolder;
    inMissingFolder.workingFolder = PathOf("missing");
    struct Case {
        std::vector<std::string> argv;
        RunOptions options;
    };
    const Case cases[] = {
        {{"velmora-no-such-program"}, {}},
        {{PathOf("missing")}, {}},
        {{notExecutable}, {}},
        {{badInterpreter}, {}},
        {{}, {}},
        {{"/bin/true"}, inMissingFolder},
        {{"/bin/echo", std::string("a\0b", 3)}, {}},
    };
    for (const Case& c : cases) {
        const ProcessResult result = RunProgram(c.argv, c.options);
        const std::string name = c.argv.empty() ? "(none)" : c.argv[0];
        EXPECT_FALSE(result.started) << name;
        EXPECT_FALSE(result.Succeeded()) << name;
        EXPECT_EQ(result.exitCode, -1) << name;
        EXPECT_FALSE(result.errorOutput.empty()) << name;
    }
}

// The process id the script wrote into `file`, or 0.
pid_t PidIn(const std::string& file) {
    return static_cast<pid_t>(std::atol(test::ReadFile(file).c_str()));
}

// Whether `pid` has ended within two seconds: gone, or a zombie that whoever inherited it
// (the killed script's parent is gone) has not reaped yet.
bool EndsSoon(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
        const std::string stat = test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
        // The text looks like "123 (sleep) Z 1". The name may itself hold a ")", so the last one
        // marks its end, and the three characters from there tell a zombie. With npos compare
        // would throw, hence the check.
        const std::size_t close = stat.rfind(')');
        if (stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0))
            return true;
        usleep(10000);
    }
    return false;
}

TEST_F(ProcessTest, ATimeOutKillsTheProgramAndWhatItStarted) {
    const std::string pidFile = PathOf("child.pid");
    // The sleep is a child of the shell, so killing the shell alone would leave it alive. "never"
    // could be printed only after wait returns, when the sleep is over.
    const std::string slow =
        Script("slow", "echo started; sleep 30 & echo $! > '" + pidFile + "'; wait; echo never");
    RunOptions options;
    options.timeoutMs = 300;
    const auto begin = std::chrono::steady_clock::now();
    const ProcessResult result = RunProgram({slow}, options);
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.output, "started\n");
    EXPECT_LT(took, std::chrono::seconds(10));
    const pid_t child = PidIn(pidFile);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(EndsSoon(child));
}

TEST_F(ProcessTest, AProgramThatLeavesAChildRunningDoesNotKeepTheCallerWaiting) {
    // Like a mail program started by a launcher that exits at once: the child keeps the
    // output pipes, the launcher's status is what counts.
    const std::string pidFile = PathOf("child.pid");
    const std::string launcher =
        Script("launcher", "echo launched; sleep 30 & echo $! > '" + pidFile + "'; exit 0");
    const auto begin = std::chrono::steady_clock::now();
    const ProcessResult result = RunProgram({launcher});
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    EXPECT_TRUE(result.Succeeded()) << result.errorOutput;
    EXPECT_EQ(result.output, "launched\n");
    const pid_t child = PidIn(pidFile);
    // Must come before the kill calls: 0, which PidIn gives for text without a number, would
    // address the test's own process group.
    ASSERT_GT(child, 0);
    EXPECT_EQ(kill(child, 0), 0); // left running, as a mail program would be
    kill(child, SIGKILL);
}

TEST_F(ProcessTest, WithoutWaitingItReturnsAtOnceAndTheProgramRunsOn) {
    // In the script $$ stays the id of the main shell even inside $( ), whose own output is a
    // pipe. The ".fds" file is written before the marker, so it is complete once the marker has
    // its text.
    const std::string marker = PathOf("ran");
    // It tells what its standard input, output and error are: /dev/null, so that it holds
    // none of ours open.
    const std::string later =
        Script("later", "fds=\"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) "
                        "$(readlink /proc/$$/fd/2)\"; sleep 0.2; echo \"$fds\" > '" +
                            marker + ".fds'; echo \"$1\" > '" + marker + "'");
    RunOptions options;
    options.wait = false;
    const ProcessResult result = RunProgram({later, "argument"}, options);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_FALSE(test::Exists(marker));
    // Waits up to 100 times 50 ms, five seconds. The content is compared because the shell creates
    // the file empty before echo fills it.
    for (int i = 0; i < 100 && test::ReadFile(marker) != "argument\n"; ++i)
        usleep(50000);
    EXPECT_EQ(test::ReadFile(marker), "argument\n");
    EXPECT_EQ(test::ReadFile(marker + ".fds"), "/dev/null /dev/null /dev/null\n");
    EXPECT_FALSE(RunProgram({"velmora-no-such-program"}, options).started);
}

TEST_F(ProcessTest, KeepsAtMostTheLimitOfALargeOutput) {
    // echo runs only after head has ended, so "end" shows that the pipe was emptied beyond the
    // limit; left full, it would block head.
    const ProcessResult result =
        RunProgram({"/bin/sh", "-c", "head -c 3000000 /dev/zero; echo end >&2"});
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.output.size(), kMaxCapturedOutput);
    EXPECT_EQ(result.errorOutput, "end\n");
}

TEST(ProcessRecorderTest, RecordsRunsAndAnswersWithPreparedResults) {
    ProcessRecorder::Enable(true);
    ProcessRecorder::Reset();
    ProcessResult failed;
    failed.started = true;
    failed.exitCode = 2;
    failed.errorOutput = "no mail program";
    ProcessRecorder::PrepareResult(failed);

    const ProcessResult first = RunProgram({"xdg-email", "--subject", "a b", "--attach", "/x"});
    EXPECT_EQ(first.exitCode, 2);
    EXPECT_EQ(first.errorOutput, "no mail program");
    // Nothing prepared: started, exit code 0; not even a missing program is looked up.
    const ProcessResult second = RunProgram({"velmora-no-such-program", "-"});
    EXPECT_TRUE(second.Succeeded());
    EXPECT_EQ(ProcessRecorder::TakeRuns(), (std::vector<std::vector<std::string>>{
                                               {"xdg-email", "--subject", "a b", "--attach", "/x"},
                                               {"velmora-no-such-program", "-"}}));
    EXPECT_TRUE(ProcessRecorder::TakeRuns().empty());
    ProcessRecorder::Enable(false);
    EXPECT_FALSE(ProcessRecorder::IsEnabled());
    EXPECT_TRUE(RunProgram({"/bin/true"}).Succeeded());
    // The success above would not tell a real run from a recorded one, which also answers with
    // exit code 0 when nothing is prepared. The empty list does.
    EXPECT_TRUE(ProcessRecorder::TakeRuns().empty());
}

} // namespace
} // namespace velmora
