// velmora-transfer run as a child process on the hand-made transfer files of
// tests/testdata/transfer; NAME.show holds what it must print for NAME.txt.
#include "exchange/TransferTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts velmora-transfer with posix_spawn, passing on this process's environment, and compares
// what it prints with stored listings or fixed texts. RunTool sends both outputs to files in a
// temporary folder, waits for the tool, reads the files back and removes the folder. The tests
// then hold the tool to its exit codes: 0 for a listing or help, 1 for a file it refuses or output
// it cannot write, and 2 for wrong usage.
extern char** environ;

namespace {

namespace fs = std::filesystem;

using velmora::test::ReadBytes;
using velmora::test::TestFile;

// exitCode stays -1 when the tool could not be started or was ended by a signal, so that never
// looks like one of its own exit codes.
struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs the tool with `args`; its standard output goes to `stdoutPath` when given.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& stdoutPath = {}) {
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char pattern[] = "/tmp/velmora-transfer-run-XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : "";
    EXPECT_FALSE(folder.empty());
    const std::string outPath = stdoutPath.empty() ? folder + "/out" : stdoutPath;
    const std::string errPath = folder + "/err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files and not pipes: the tool can write any amount without waiting for a reader, and this
    // process only has to read once the tool has ended.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> argv = {VELMORA_TRANSFER_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    // The pointers refer to the characters inside argv's strings, so argv may not be changed from
    // here until the tool is started. The list must end with a null pointer.
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    ToolRun run;
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, VELMORA_TRANSFER_TOOL, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    // With a path from the caller `out` stays empty. Reading that path back could go on for ever:
    // /dev/full, used below, yields zero bytes without end.
    if (stdoutPath.empty())
        run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    // The overload with an error code does not throw, so a failed clean-up cannot hide the result
    // of the run.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return run;
}

TEST(VelmoraTransferTest, ShowsWhatTheImportReads) {
    const char* names[] = {"full",    "wrapped",      "full-no-insurance", "full-some-insurance",
                           "awkward", "children-gap", "long-remark",       "case"};
    for (const std::string name : names) {
        // "wrapped" has no listing of its own. It must print exactly what "full" prints, so the
        // way its text is wrapped may leave no trace.
        const std::string listing = name == "wrapped" ? "full" : name;
        const ToolRun run = RunTool({"show", TestFile(name + ".txt")});
        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_EQ(run.err, "") << name;
        EXPECT_EQ(run.out, ReadBytes(TestFile(listing + ".show"))) << name;
    }
}

TEST(VelmoraTransferTest, EscapesBackslashAndLineBreaks) {
    const ToolRun run = RunTool({"show", TestFile("awkward.txt")});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\nAdres=Pad\\\\naar\\\\huis\n"), std::string::npos);
    // Line feed and carriage return become \n and \r in letters, while a tab is printed as it is.
    // The line breaks around the expected text make sure that it is one whole line.
    EXPECT_NE(run.out.find("\nOpmerkingen loonadm=alleen LF\\nalleen CR\\rtab\there\n"),
              std::string::npos);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST(VelmoraTransferTest, RefusedFileExitsWithOne) {
    // Files refused for different reasons, among them one that does not exist, all give the same
    // single message.
    const std::string files[] = {TestFile("plain.ini"), TestFile("version-1.0.txt"),
                                 TestFile("too-large.txt"), TestFile("no-such-file.txt"),
                                 TestFile("")};
    for (const std::string& file : files) {
        const ToolRun run = RunTool({"show", file});
        EXPECT_EQ(run.exitCode, 1) << file;
        EXPECT_EQ(run.err, "Formaat van bestand is niet juist.\n") << file;
        EXPECT_EQ(run.out, "") << file;
    }
}

// A name that is not UTF-8 is refused as such; it never stands for another file (an overlong
// "/" for a real one, NUL for the end of the name) nor reads as a bad transfer file.
TEST(VelmoraTransferTest, ANameThatIsNotUtf8IsRefusedAndNamesNoOtherFile) {
    char pattern[] = "/tmp/velmora-transfer-names-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Real files are put at the names a lenient decoder would arrive at, so accepting a bad name
    // would show up as a successful listing.
    fs::create_directory(folder + "/a");
    fs::copy_file(TestFile("full.txt"), folder + "/a/b");
    fs::copy_file(TestFile("full.txt"), folder + "/x");
    fs::copy_file(TestFile("full.txt"), folder + "/caf\xE9.txt");
    // C0 AF is an overlong "/", which would turn the first name into a/b; C0 80 is an overlong
    // NUL, which would cut the second down to x. The lone E9 of the third is Latin-1. The first
    // literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape.
    const std::string names[] = {folder + "/a\xC0\xAF"
                                          "b",
                                 folder + "/x\xC0\x80junk", folder + "/caf\xE9.txt"};
    for (const std::string& name : names) {
        const ToolRun run = RunTool({"show", name});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_NE(run.err.find("not valid UTF-8"), std::string::npos) << run.err;
    }
    // The same file under a UTF-8 name is read.
    fs::rename(folder + "/caf\xE9.txt", folder + "/caf\xC3\xA9.txt");
    EXPECT_EQ(RunTool({"show", folder + "/caf\xC3\xA9.txt"}).exitCode, 0);
    fs::remove_all(folder);
}

TEST(VelmoraTransferTest, UsageErrorsExitWithTwo) {
    // An empty file name counts as wrong usage, not as a file that cannot be read, and so gives 2
    // and not 1.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"show"},
                                                         {"list", TestFile("full.txt")},
                                                         {"show", TestFile("full.txt"), "extra"},
                                                         {"show", ""}};
    for (const auto& args : cases) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_NE(run.err.find("velmora-transfer show"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

TEST(VelmoraTransferTest, HelpPrintsTheUsageOnStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const ToolRun run = RunTool({option});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_EQ(run.err, "") << option;
        EXPECT_NE(run.out.find("velmora-transfer show BESTAND"), std::string::npos) << run.out;
    }
}

TEST(VelmoraTransferTest, OutputThatCannotBeWrittenIsAFailure) {
    // Every write to /dev/full fails as on a full disk. With buffered output that may appear only
    // at the final flush, so the tool has to notice it there too and not report success for a lost
    // listing.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const ToolRun run = RunTool({"show", TestFile("full.txt")}, "/dev/full");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err, "");
}

} // namespace
