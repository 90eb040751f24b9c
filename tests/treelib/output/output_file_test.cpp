// Replacing an output file: what the directory holds while the new file is
// written and after the program is ended in the middle of it, the mode a
// replaced file keeps, and a file size limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "treelib/output/output_file.h"

#ifndef _WIN32
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using trees::OutputFile;
using trees::testing::ScratchDirectory;
using trees::testing::readFileBytes;
using trees::testing::writeFileBytes;

namespace fs = std::filesystem;

const char OUTPUT[] = "Result.txt";

std::vector<std::string> names(const fs::path& where)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(where)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(OutputFile, ReplacesTheOldFileOnlyOnCommit)
{
    ScratchDirectory scratch;
    writeFileBytes(OUTPUT, "older");
    {
        OutputFile out(OUTPUT);
        out.write(std::string(300'000, 'n'));  // several buffers' worth reaches the new file
        EXPECT_EQ(readFileBytes(OUTPUT), "older");
        ASSERT_TRUE(out.commit());
    }
    EXPECT_EQ(readFileBytes(OUTPUT), std::string(300'000, 'n'));
    EXPECT_EQ(names(scratch.path()), std::vector<std::string>{OUTPUT});
}

TEST(OutputFile, AFileThatIsNotCommittedLeavesNothing)
{
    ScratchDirectory scratch;
    writeFileBytes(OUTPUT, "older");
    {
        OutputFile out(OUTPUT);
        out.write(std::string(300'000, 'n'));
    }
    EXPECT_EQ(readFileBytes(OUTPUT), "older");
    EXPECT_EQ(names(scratch.path()), std::vector<std::string>{OUTPUT});
}

#ifndef _WIN32
// A FIFO is written straight into. Opened without waiting, one that no
// program reads is a failure at once and stays a FIFO; with a reader the
// bytes go through it.
TEST(OutputFile, AFifoOpenedWithoutWaitingForAReader)
{
    ScratchDirectory scratch;
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    {
        OutputFile out("pipe", trees::OutputWait::Never);
        out.write("lost");
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(out.error(), ENXIO);
    }
    EXPECT_TRUE(fs::is_fifo("pipe"));
    const int reader = open("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    {
        OutputFile out("pipe", trees::OutputWait::Never);
        out.write("through");
        EXPECT_TRUE(out.commit());
    }
    char bytes[16] = {};
    EXPECT_EQ(read(reader, bytes, sizeof bytes), 7);
    EXPECT_EQ(std::string(bytes, 7), "through");
    close(reader);
    EXPECT_EQ(names(scratch.path()), std::vector<std::string>{"pipe"});
}
#endif

#ifdef __linux__
// The new file has no name until it is complete, so that a run that cannot
// clean up (killed, or the power gone) leaves no part of it behind.
TEST(OutputFile, OnLinuxTheNewFileHasNoNameWhileItIsWritten)
{
    ScratchDirectory scratch;
    writeFileBytes(OUTPUT, "older");
    OutputFile out(OUTPUT);
    out.write(std::string(300'000, 'n'));
    EXPECT_EQ(names(scratch.path()), std::vector<std::string>{OUTPUT});
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(names(scratch.path()), std::vector<std::string>{OUTPUT});
}
#endif

#ifndef _WIN32

TEST(OutputFileDeathTest, InterruptOrKillWhileWritingLeavesOnlyTheOldFile)
{
    ScratchDirectory scratch;
    writeFileBytes(OUTPUT, "older");
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        EXPECT_EXIT(
            {
                OutputFile out(OUTPUT);
                out.write(std::string(5'000'000, 'h'));  // well past the buffer: on disk in part
                std::raise(signalNumber);
            },
            ::testing::KilledBySignal(signalNumber), "")
            << "signal " << signalNumber;
        EXPECT_EQ(names(scratch.path()), std::vector<std::string>{OUTPUT}) << "signal " << signalNumber;
        EXPECT_EQ(readFileBytes(OUTPUT), "older");
    }
}

// Where the file system has no unnamed files, the new file is a temporary of
// its own name beside the target: every signal whose default ends the
// program removes it first, also for two files written at once, and the
// program still ends by that signal.
TEST(OutputFileDeathTest, EverySignalThatEndsTheProgramRemovesNamedTemporaries)
{
    ScratchDirectory scratch;
    writeFileBytes(OUTPUT, "older");
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                             SIGXCPU}) {
        EXPECT_EXIT(
            {
                if (!trees::testing::refuseUnnamedFiles()) std::exit(3);
                OutputFile out(OUTPUT);
                OutputFile other("Other.txt");
                out.write(std::string(5'000'000, 'h'));
                other.write(std::string(5'000'000, 'o'));
                if (names(fs::current_path()).size() != 3) std::exit(4);  // both temporaries are there
                std::raise(signalNumber);
                std::exit(5);
            },
            ::testing::KilledBySignal(signalNumber), "")
            << "signal " << signalNumber;
        EXPECT_EQ(names(scratch.path()), std::vector<std::string>{OUTPUT}) << "signal " << signalNumber;
        EXPECT_EQ(readFileBytes(OUTPUT), "older");
    }
}

TEST(OutputFile, NamedTemporariesOfFilesWrittenAtOnceAreTheirOwn)
{
    ScratchDirectory scratch;
    EXPECT_EXIT(
        {
            if (!trees::testing::refuseUnnamedFiles()) std::exit(3);
            bool committed = true;
            {
                OutputFile first(OUTPUT);
                OutputFile second("Other.txt");
                first.write("first");
                second.write("second");
                committed = second.commit() && first.commit();
            }
            std::exit(committed && names(fs::current_path()).size() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFileBytes(OUTPUT), "first");
    EXPECT_EQ(readFileBytes("Other.txt"), "second");
}

// Under nohup a hang-up is ignored; writing a file does not undo that.
TEST(OutputFileDeathTest, ASignalIgnoredAtStartStaysIgnoredWhileWriting)
{
    ScratchDirectory scratch;
    writeFileBytes(OUTPUT, "older");
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            OutputFile out(OUTPUT);
            out.write("new");
            std::raise(SIGHUP);
            const bool committed = out.commit();
            std::exit(committed && std::signal(SIGHUP, SIG_DFL) == SIG_IGN ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFileBytes(OUTPUT), "new");
    EXPECT_EQ(names(scratch.path()), std::vector<std::string>{OUTPUT});
}

// A write past the file size limit fails and the old file stays; the signal
// that comes with it does not end the program.
TEST(OutputFileDeathTest, AFileSizeLimitIsAFailureToWrite)
{
    ScratchDirectory scratch;
    writeFileBytes(OUTPUT, "older");
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 100'000;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::exit(2);
            bool committed = true;
            {
                OutputFile out(OUTPUT);
                out.write(std::string(1'000'000, 'z'));
                committed = out.commit();
            }
            std::exit(committed ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFileBytes(OUTPUT), "older");
    EXPECT_EQ(names(scratch.path()), std::vector<std::string>{OUTPUT});
}

mode_t permissionsOf(const char* name)
{
    struct stat info {};
    if (stat(name, &info) != 0) return 0;
    return info.st_mode & 07777;
}

struct ModeCase {
    const char* name;
    mode_t umaskBits;
    mode_t oldMode;  // 0: no old file
    mode_t expected;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class OutputFileMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OutputFileMode, AReplacedFileKeepsItsPermissionsANewOneTakesTheUmask)
{
    const ModeCase& c = GetParam();
    ScratchDirectory scratch;
    if (c.oldMode != 0) {
        writeFileBytes(OUTPUT, "older");
        ASSERT_EQ(chmod(OUTPUT, c.oldMode), 0);
    }
    const mode_t previousUmask = umask(c.umaskBits);
    bool committed = false;
    {
        OutputFile out(OUTPUT);
        out.write("new");
        committed = out.commit();
    }
    umask(previousUmask);
    ASSERT_TRUE(committed);
    EXPECT_EQ(readFileBytes(OUTPUT), "new");
    EXPECT_EQ(permissionsOf(OUTPUT), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, OutputFileMode,
    ::testing::Values(
        ModeCase{"private_file_stays_private", 022, 0600, 0600},
        ModeCase{"open_file_stays_open_under_a_strict_umask", 077, 0664, 0664},
        ModeCase{"read_only_file_stays_read_only", 022, 0444, 0444},
        ModeCase{"executable_bits_stay", 022, 0750, 0750},
        ModeCase{"new_file_under_umask_022", 022, 0, 0644},
        ModeCase{"new_file_under_umask_077", 077, 0, 0600}),
    [](const auto& p) { return std::string(p.param.name); });

#endif

}  // namespace
