// The child-process runner that the end-to-end, fault and terminal tests
// start programs with, tried on the shell.

#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using trees::testing::ChildOptions;
using trees::testing::ChildProcess;
using trees::testing::ChildRun;
using trees::testing::InputKind;
using trees::testing::runChild;
using trees::testing::ScratchDirectory;

// A script that hangs is killed after 60 s and then shows as end.failure.
ChildOptions shell(std::string script)
{
    ChildOptions options;
    options.program = "/bin/sh";
    options.arguments = {"-c", std::move(script)};
    options.deadline = std::chrono::seconds(60);
    return options;
}

TEST(ChildProcess, ExitStatusSignalAndBothStreams)
{
    const ChildRun exited = runChild(shell("printf out; printf err >&2; exit 3"));
    EXPECT_EQ(exited.end.failure, "");
    EXPECT_EQ(exited.end.status, 3);
    EXPECT_EQ(exited.end.signal, 0);
    EXPECT_EQ(exited.output, "out");
    EXPECT_EQ(exited.errors, "err");

    // $$ is the shell the runner waits for, so its end counts as a signal, not as the status 128 +
    // 15 = 143 that an outer shell would report.
    const ChildRun killed = runChild(shell("printf before; kill -TERM $$"));
    EXPECT_EQ(killed.end.failure, "");
    EXPECT_EQ(killed.end.signal, SIGTERM);
    EXPECT_FALSE(killed.end.exited());
    EXPECT_EQ(killed.output, "before");
}

// More than a pipe holds, each way at once: input written while output is read.
TEST(ChildProcess, LargeInputAndOutputsDoNotBlockEachOther)
{
    ChildOptions options = shell("cat; head -c 300000 /dev/zero | tr '\\0' e >&2");
    // The numbers take 488,890 digits and 100,000 line ends: 588,890 bytes, far beyond the 64 KiB
    // a Linux pipe holds by default. Writing them before reading anything would stall, with cat
    // stuck on its full output.
    for (int i = 0; i < 100000; ++i) options.input += std::to_string(i) + '\n';
    const std::string sent = options.input;
    const ChildRun run = runChild(std::move(options));
    EXPECT_EQ(run.end.failure, "");
    EXPECT_EQ(run.end.status, 0);
    // Compared inside EXPECT_TRUE so that a mismatch prints two sizes, not the whole text.
    EXPECT_TRUE(run.output == sent) << run.output.size() << " bytes back of " << sent.size();
    EXPECT_EQ(run.errors, std::string(300000, 'e'));
}

// The program ends without reading: the rest of its input is dropped, and the
// test process is not ended by SIGPIPE.
TEST(ChildProcess, InputThatIsNotReadIsDropped)
{
    ChildOptions options = shell("exit 4");
    // 1,048,576 bytes do not fit into a pipe of default size, so part is still queued when the
    // shell exits.
    options.input.assign(1 << 20, 'x');
    const ChildRun run = runChild(std::move(options));
    EXPECT_EQ(run.end.failure, "");
    EXPECT_EQ(run.end.status, 4);
}

TEST(ChildProcess, LauncherArgumentsAndDirectory)
{
    ScratchDirectory scratch;
    fs::create_directory(scratch.path() / "inside");
    ChildOptions options;
    options.launcher = {"env", "GREETING=hello"};
    options.program = "sh";
    // After the script, sh takes the first word as $0 and the next as $1; the blank in it shows
    // that arguments are passed whole, not split again.
    options.arguments = {"-c", "pwd; echo \"$GREETING\"; echo \"$1\"", "sh", "two words"};
    options.directory = scratch.path() / "inside";
    const ChildRun run = runChild(std::move(options));
    EXPECT_EQ(run.end.failure, "");
    // The shell reports its directory without symbolic links, hence canonical().
    EXPECT_EQ(run.output, fs::canonical(scratch.path() / "inside").string() + "\nhello\ntwo words\n");
}

TEST(ChildProcess, WhatCannotStartIsAFailureOfTheRun)
{
    ChildOptions missingProgram;
    missingProgram.program = "/nonexistent/program";
    const ChildRun notFound = runChild(std::move(missingProgram));
    EXPECT_NE(notFound.end.failure.find("cannot execute /nonexistent/program"), std::string::npos) << notFound.end.failure;
    // signal is 0 here, so it is the failure text that makes exited() false.
    EXPECT_FALSE(notFound.end.exited());

    ChildOptions missingDirectory = shell("exit 0");
    missingDirectory.directory = "/nonexistent/directory";
    const ChildRun noDirectory = runChild(std::move(missingDirectory));
    EXPECT_NE(noDirectory.end.failure.find("cannot enter the directory"), std::string::npos) << noDirectory.end.failure;
}

TEST(ChildProcess, KilledAtItsDeadline)
{
    // exec puts sleep in the shell's place, so the kill hits it. As a child of the shell it would
    // live on and keep the output pipe open.
    ChildOptions options = shell("printf started; exec sleep 60");
    options.deadline = std::chrono::milliseconds(300);
    const ChildRun run = runChild(std::move(options));
    EXPECT_NE(run.end.failure.find("did not end"), std::string::npos) << run.end.failure;
    EXPECT_EQ(run.end.signal, SIGKILL);
    EXPECT_EQ(run.output, "started");
}

// A file-size limit ends a writer with SIGXFSZ, unless the signal is ignored
// from the start: then the write fails and the file stops at the limit.
TEST(ChildProcess, ResourceLimitsAndIgnoredSignals)
{
    ScratchDirectory scratch;
    // big is a relative name and no directory is set, so the scratch directory has to be the
    // current one. exec makes head itself the process whose signal is seen.
    ChildOptions options = shell("exec head -c 10000 /dev/zero > big");
    options.limits.fileSize = 4096;
    const ChildRun ended = runChild(options);
    EXPECT_EQ(ended.end.signal, SIGXFSZ);

    // Ignoring survives the exec of head, so of 10,000 bytes 4,096 are written and the next write
    // fails.
    options.ignoredSignals = {SIGXFSZ};
    const ChildRun failed = runChild(options);
    EXPECT_EQ(failed.end.signal, 0);
    EXPECT_NE(failed.end.status, 0);
    EXPECT_EQ(fs::file_size(scratch.path() / "big"), 4096u);
}

// A signal the test process ignores still has its default action in the program.
TEST(ChildProcess, SignalsIgnoredByTheTestAreNotInherited)
{
    struct sigaction ignore{};
    struct sigaction previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGUSR1, &ignore, &previous);
    // exec hands ignored signals on, so without the reset in start() the shell would live and
    // print survived.
    const ChildRun run = runChild(shell("kill -USR1 $$; echo survived"));
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(run.end.signal, SIGUSR1);
    EXPECT_EQ(run.output, "");
}

TEST(ChildProcess, PipeKeptOpenUntilClosed)
{
    ChildOptions options = shell("cat");
    options.inputKind = InputKind::Pipe;
    options.input = "a";
    ChildProcess child(std::move(options));
    EXPECT_TRUE(child.waitForOutput([](std::string_view out) { return out == "a"; }, std::chrono::seconds(20)));
    EXPECT_TRUE(child.runsFor(std::chrono::milliseconds(100))) << "cat ended before its input did";
    // The order matters: bytes sent after closeInput() may find the pipe closed and be dropped.
    child.send("b");
    child.closeInput();
    const auto& end = child.finish();
    EXPECT_EQ(end.failure, "");
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(child.output(), "ab");
}

// Ctrl-C typed on it interrupts the program: the terminal is its controlling one.
TEST(ChildProcess, TerminalIsStandardInputOutputAndErrorAndControllingTerminal)
{
    ChildOptions options = shell("test -t 0 && test -t 1 && test -t 2 && echo terminal; read line; echo \"got $line\"; "
                                 "read line; echo not interrupted");
    options.inputKind = InputKind::Terminal;
    ChildProcess child(std::move(options));
    EXPECT_TRUE((child.terminalAtStart().c_lflag & ICANON) != 0) << "a new terminal is in line mode";
    EXPECT_TRUE(child.waitForOutput([](std::string_view out) { return out.find("terminal") != out.npos; },
                                    std::chrono::seconds(20)))
        << child.output();
    // Enter sends a carriage return, which the terminal turns into the line end that read waits
    // for.
    child.send("abc\r");
    // A new terminal echoes abc by itself, so the test looks for got abc, which the shell prints
    // after reading the line.
    EXPECT_TRUE(child.waitForOutput([](std::string_view out) { return out.find("got abc") != out.npos; },
                                    std::chrono::seconds(20)))
        << child.output();
    // Byte 3 is Ctrl-C. The terminal turns it into SIGINT for the foreground processes; on a pipe
    // it would be plain input, and the second read would go on waiting.
    child.send("\x03");
    const auto& end = child.finish();
    EXPECT_EQ(end.failure, "");
    EXPECT_EQ(end.signal, SIGINT);
    EXPECT_EQ(child.output().find("not interrupted"), std::string::npos);
}

// The run is over when the program ends, even if a process it started still
// holds its output open (as Wine's server may).
TEST(ChildProcess, EndsWithTheProgramNotWithItsStreams)
{
    // sleep inherits the output pipe and holds it for 60 s; $! gives its process number so the
    // test can end it.
    ChildOptions options = shell("sleep 60 & echo $!");
    options.deadline = std::chrono::seconds(30);
    const ChildRun run = runChild(std::move(options));
    EXPECT_EQ(run.end.failure, "");
    EXPECT_EQ(run.end.status, 0);
    const int left = std::stoi(run.output);
    // kill with 0 would strike the test's own process group, so the number is checked first.
    ASSERT_GT(left, 0);
    kill(left, SIGKILL);
}

}  // namespace
