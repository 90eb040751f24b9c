// Whole programs under conditions that a user or the system brings about: a
// Tree1.tre that is no file (a FIFO with no writer, a device), signals that
// were ignored when the program started (nohup), a program killed in the
// middle of its write, an output file whose mode the user chose, and a
// standard output that takes nothing (a full device).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

using trees::testing::ChildOptions;
using trees::testing::ChildProcess;
using trees::testing::ChildRun;
using trees::testing::ScratchDirectory;
using trees::testing::readFileBytes;
using trees::testing::runChild;
using trees::testing::writeFileBytes;

namespace fs = std::filesystem;

// Tests compare standard output with this text as a whole, so the missing line feed at its end
// counts too.
const std::string MISSING = "please run program \"Trees\"\nPress any key ...";
// Kind 1277 in hex, the shape LFRF, then one record of eight hex digits per node: a root with a
// left and a right leaf, each of the three holding 7.
const std::string TREE = "KX-3150-t1277LFRF#000000070000000700000007";
// Stands in an output file before a run. It must differ from anything a program writes, because
// the tests tell a replaced file from an untouched one by this text.
const std::string EARLIER = "earlier output, kept\n";

ChildOptions programIn(const std::string& program, const fs::path& where, std::string input)
{
    ChildOptions options;
    options.program = fs::path(TREES_BIN_DIR) / program;
    options.directory = where;
    options.input = std::move(input);
    return options;
}

// Sorted, because a directory is listed in no fixed order and the tests compare with a literal
// list. Comparing the whole list also catches a temporary file left behind.
std::vector<std::string> names(const fs::path& where)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(where)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// A chain of `nodes` nodes down the left, each holding 1; TreeWalk lists it
// as "Preorder\n\n" and `nodes` lines of 1.
std::string leftChain(std::size_t nodes)
{
    // Three nodes give LLFF and three records. `nodes` must be at least 1, since 0 would wrap
    // `nodes - 1` round to the largest size. The whole text has 10 * nodes + 12 characters.
    std::string text = "KX-3150-t1277" + std::string(nodes - 1, 'L') + std::string(nodes - 1, 'F') + "#";
    text.reserve(text.size() + nodes * 8);
    for (std::size_t i = 0; i < nodes; ++i) text += "00000001";
    return text;
}

// Line feeds stand between the values and not after the last one: two nodes give
// "Preorder\n\n1\n1".
std::string chainListing(std::size_t nodes)
{
    std::string report = "Preorder\n\n";
    for (std::size_t i = 0; i < nodes; ++i) report += i + 1 < nodes ? "1\n" : "1";
    return report;
}

const std::string WALK_MENU =
    "\nProgram working:\n\nPreorder - 1\nInorder - 2\nPostorder - 3\n\nPlease, enter number:\n\n";

// ---- A Tree1.tre that is no file ----

enum class NoFile { Fifo, NullDevice, ZeroDevice, Socket };

// One program against one kind of entry. A `status` of 'k' means that the program ends with the
// code of the key it was given, 107; a 1 does not depend on the key.
struct NoFileCase {
    const char* program;
    NoFile input;
    int status;  // after the key k
};

// The result becomes part of a test's name, where GoogleTest takes only letters, digits and
// underscores.
std::string noFileName(NoFile input)
{
    switch (input) {
    case NoFile::Fifo: return "fifo";
    case NoFile::NullDevice: return "dev_null";
    case NoFile::ZeroDevice: return "dev_zero";
    case NoFile::Socket: return "socket";
    }
    return "?";
}

// GoogleTest finds this by its argument's type; without it a failing case would be shown as raw
// bytes.
void PrintTo(const NoFileCase& c, std::ostream* os) { *os << c.program << ' ' << noFileName(c.input); }

class NoFileAsInput : public ::testing::TestWithParam<NoFileCase> {};

TEST_P(NoFileAsInput, CountsAsMissingAtOnce)
{
    const NoFileCase& c = GetParam();
    ScratchDirectory scratch;
    const fs::path where = scratch.path() / "run";
    fs::create_directory(where);
    const fs::path input = where / "Tree1.tre";
    int listener = -1;
    switch (c.input) {
    // With no writer, a plain open for reading would block here until one came.
    case NoFile::Fifo: ASSERT_EQ(mkfifo(input.c_str(), 0600), 0); break;
    case NoFile::NullDevice: fs::create_symlink("/dev/null", input); break;
    // Reading this device never reaches an end, so a program that tried to load it whole would not
    // finish.
    case NoFile::ZeroDevice: fs::create_symlink("/dev/zero", input); break;
    case NoFile::Socket: {
        // Binding the socket creates the entry in the directory. The listener stays open until the
        // child has ended.
        listener = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listener, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // `sun_path` is a short fixed array. Strictly less leaves room for the closing NUL, which
        // `copy` does not write and the zeroed `address` supplies.
        ASSERT_LT(input.string().size(), sizeof address.sun_path);
        input.string().copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listener, 1), 0);
        break;
    }
    }
    ChildOptions options = programIn(c.program, where, "k");
    options.deadline = std::chrono::seconds(10);  // a program stuck in open() fails here, not at the suite's timeout
    const ChildRun run = runChild(std::move(options));
    if (listener >= 0) close(listener);

    ASSERT_EQ(run.end.failure, "");
    EXPECT_EQ(run.end.signal, 0);
    EXPECT_EQ(run.output, MISSING);
    EXPECT_EQ(run.end.status, c.status);
    EXPECT_EQ(run.errors, "");
    // The entry must still be there, with no output file beside it.
    EXPECT_EQ(names(where), std::vector<std::string>{"Tree1.tre"});
}

// The FIFO goes to all fourteen programs, as it is the entry that can hang an open; the other
// kinds are tried on a few.
const NoFileCase NO_FILE_CASES[] = {
    {"NodeCountEn", NoFile::Fifo, 'k'},       {"NodeCountRu", NoFile::Fifo, 'k'},
    {"NodeCountHe", NoFile::Fifo, 'k'},       {"TreeCalc", NoFile::Fifo, 1},
    {"TreeSort", NoFile::Fifo, 1},            {"LevelSumEn", NoFile::Fifo, 1},
    {"LevelSumRu", NoFile::Fifo, 1},          {"LevelSumHe", NoFile::Fifo, 1},
    {"TreeWalk", NoFile::Fifo, 'k'},          {"PathWeight", NoFile::Fifo, 'k'},
    {"TreeHeight", NoFile::Fifo, 'k'},        {"ChainTestEn", NoFile::Fifo, 'k'},
    {"ChainTestRu", NoFile::Fifo, 'k'},       {"ChainTestHe", NoFile::Fifo, 'k'},
    {"NodeCountEn", NoFile::NullDevice, 'k'},
    {"TreeSort", NoFile::NullDevice, 1},      {"NodeCountEn", NoFile::ZeroDevice, 'k'},
    {"TreeHeight", NoFile::ZeroDevice, 'k'},  {"LevelSumEn", NoFile::Socket, 1},
};

// Gives names such as NodeCountEn_fifo. A pair of program and input may stand in the table only
// once, as GoogleTest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Programs, NoFileAsInput, ::testing::ValuesIn(NO_FILE_CASES),
                         [](const auto& p) { return std::string(p.param.program) + "_" + noFileName(p.param.input); });

// ---- Signals ignored from the start ----

// Under nohup, hang-ups come all through the run (loading, the menu key,
// writing) and change nothing: the report is written whole.
TEST(IgnoredAtStart, HangUpsDuringTheRunAndTheWriteChangeNothing)
{
    // Large enough, at about 10 MB of input, for the run to last through many turns of the loop
    // below.
    constexpr std::size_t NODES = 1'000'000;
    ScratchDirectory scratch;
    const fs::path where = scratch.path() / "run";
    fs::create_directory(where);
    writeFileBytes(where / "Tree1.tre", leftChain(NODES));
    writeFileBytes(where / "Result.txt", EARLIER);

    ChildOptions options = programIn("TreeWalk", where, "1");
    // An ignored signal stays ignored across exec. With the default action the first hang-up would
    // end the program.
    options.ignoredSignals = {SIGHUP};
    ChildProcess program(std::move(options));
    int sent = 0;
    while (program.runsFor(std::chrono::milliseconds(1))) {
        kill(program.pid(), SIGHUP);
        ++sent;
    }
    const auto& end = program.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.signal, 0) << "after " << sent << " hang-ups";
    EXPECT_EQ(end.status, 0);
    // Without this, a run that ended before the first signal would pass and prove nothing.
    EXPECT_GT(sent, 0);
    EXPECT_EQ(program.output(), WALK_MENU + "1");
    EXPECT_EQ(names(where), (std::vector<std::string>{"Result.txt", "Tree1.tre"}));
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of some 2 MB each.
    EXPECT_TRUE(readFileBytes(where / "Result.txt") == chainListing(NODES)) << "Result.txt is not the whole listing";
}

// ---- Killed while writing ----

// Whether the process has a file open in `where` other than Tree1.tre: its
// output file, named or not.
bool writesIn(pid_t pid, const fs::path& where)
{
    std::error_code error;
    // The closing slash keeps a sibling such as "run2" from matching "run".
    const std::string prefix = where.string() + "/";
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        // A descriptor may be closed between the listing and this call. The error then leaves an
        // empty target, which matches nothing. A file without a name still shows its directory at
        // the start of its link.
        const std::string target = fs::read_symlink(fd.path(), error).string();
        if (target.rfind(prefix, 0) == 0 && target != prefix + "Tree1.tre") return true;
    }
    return false;
}

TEST(KilledWhileWriting, OnlyTheOldFileIsLeft)
{
    constexpr std::size_t NODES = 3'000'000;
    ScratchDirectory scratch;
    // The links under /proc hold resolved paths, so a symbolic link within the scratch path would
    // make the prefix test in writesIn fail.
    const fs::path where = fs::canonical(scratch.path()) / "run";
    fs::create_directory(where);
    writeFileBytes(where / "Tree1.tre", leftChain(NODES));
    writeFileBytes(where / "Result.txt", EARLIER);

    ChildProcess program(programIn("TreeWalk", where, "1"));
    bool caught = false;
    while (!caught && program.runsFor(std::chrono::milliseconds(1))) caught = writesIn(program.pid(), where);
    // If this fails, the run was too short for the polling to catch, which says nothing about the
    // old file.
    ASSERT_TRUE(caught) << "the program ended before it was seen writing";
    // SIGKILL cannot be handled, so the program gets no chance to tidy up: whatever it has put in
    // the directory by now stays there.
    kill(program.pid(), SIGKILL);
    const auto& end = program.finish();
    EXPECT_EQ(end.signal, SIGKILL);
    EXPECT_EQ(names(where), (std::vector<std::string>{"Result.txt", "Tree1.tre"}));
    EXPECT_EQ(readFileBytes(where / "Result.txt"), EARLIER);
}

// ---- The mode of an output file ----

mode_t permissionsOf(const fs::path& file)
{
    struct stat info {};
    // No case expects mode 0, so a missing output file fails the comparison.
    if (stat(file.c_str(), &info) != 0) return 0;
    // Drops the file type and keeps the permission bits with set-user-ID, set-group-ID and sticky.
    return info.st_mode & 07777;
}

struct ModeCase {
    const char* program;
    const char* output;
    mode_t oldMode;  // 0: no old file
    mode_t expected;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.program << ' ' << std::oct << c.oldMode; }

class OutputMode : public ::testing::TestWithParam<ModeCase> {};

// Under umask 027, so that a kept mode and a new one differ.
TEST_P(OutputMode, AReplacedFileKeepsItsModeANewOneTakesTheUmask)
{
    const ModeCase& c = GetParam();
    ScratchDirectory scratch;
    const fs::path where = scratch.path() / "run";
    fs::create_directory(where);
    writeFileBytes(where / "Tree1.tre", TREE);
    if (c.oldMode != 0) {
        writeFileBytes(where / c.output, EARLIER);
        // chmod ignores the umask, so the old file gets exactly the mode in the table.
        ASSERT_EQ(chmod((where / c.output).c_str(), c.oldMode), 0);
    }
    const mode_t previousUmask = umask(027);  // the child takes it over
    const ChildRun run = runChild(programIn(c.program, where, ""));
    // The umask belongs to the whole process. It is put back before the first ASSERT, which could
    // leave the test early and pass 027 on to later tests.
    umask(previousUmask);
    ASSERT_EQ(run.end.failure, "");
    ASSERT_EQ(run.end.status, 0) << run.output;
    // Shows that the file really was rewritten; an untouched one would keep its mode as well.
    EXPECT_NE(readFileBytes(where / c.output), EARLIER);
    EXPECT_EQ(permissionsOf(where / c.output), c.expected) << std::oct << permissionsOf(where / c.output);
}

// A new file gets 0666 less 027, which is 0640. None of the old modes equals that, so a file that
// lost its mode on replacement shows up.
const ModeCase MODE_CASES[] = {
    {"NodeCountEn", "Result.txt", 0600, 0600},
    {"LevelSumHe", "Result.txt", 0666, 0666},
    {"TreeHeight", "Tree2.tre", 0604, 0604},
    {"NodeCountEn", "Result.txt", 0, 0640},
    {"TreeHeight", "Tree2.tre", 0, 0640},
};

// The suffix is needed because NodeCountEn and TreeHeight each appear twice, once with an old file
// and once without.
INSTANTIATE_TEST_SUITE_P(Programs, OutputMode, ::testing::ValuesIn(MODE_CASES), [](const auto& p) {
    return std::string(p.param.program) + (p.param.oldMode == 0 ? "_new_file" : "_replaced_file");
});

// ---- Standard output that takes nothing ----

// --help and --version into a full device (made here, as /dev/full is: every
// write fails with ENOSPC): a failure status, the program's own for output
// it cannot write. The fourteen end so on every failure; TreeShow's 1 means
// faults found, and its trouble is 2, as Trees' is.
struct InfoIntoFullDevice {
    const char* program;
    int status;
};

void PrintTo(const InfoIntoFullDevice& run, std::ostream* out) { *out << run.program << ", status " << run.status; }

class InfoOptionIntoAFullDevice : public ::testing::TestWithParam<InfoIntoFullDevice> {};

TEST_P(InfoOptionIntoAFullDevice, EndsWithAFailure)
{
    ScratchDirectory scratch;
    // The relative name relies on the scratch directory being the current one; the child runs
    // there too and finds the same node. Making a device usually takes privileges, hence the skip.
    if (mknod("full", S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno) << ")";
    {
        // A node can be made and still not open, as on a file system mounted without devices.
        // Opening and closing without a write succeeds on a full device.
        std::FILE* probe = std::fopen("full", "w");
        if (probe == nullptr) GTEST_SKIP() << "devices cannot be opened here (" << std::strerror(errno) << ")";
        std::fclose(probe);
    }
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        ChildOptions options = programIn(GetParam().program, scratch.path(), "");
        // The shell opens the device as standard output, then exec puts the program in its place,
        // so the status and signal seen are the program's own.
        options.launcher = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >full"};
        options.arguments = {option};
        const ChildRun run = runChild(std::move(options));
        ASSERT_EQ(run.end.failure, "");
        EXPECT_EQ(run.end.signal, 0);
        EXPECT_EQ(run.end.status, GetParam().status) << run.errors;
        // Nothing but the device may be there: an option that only prints must leave no file.
        EXPECT_EQ(names(scratch.path()), std::vector<std::string>{"full"});
    }
}

// Tests are named by program alone, so each program may be listed once.
INSTANTIATE_TEST_SUITE_P(
    EveryProgram, InfoOptionIntoAFullDevice,
    ::testing::Values(InfoIntoFullDevice{"NodeCountEn", 1}, InfoIntoFullDevice{"NodeCountRu", 1},
                      InfoIntoFullDevice{"NodeCountHe", 1}, InfoIntoFullDevice{"TreeGen", 1},
                      InfoIntoFullDevice{"TreeCalc", 1}, InfoIntoFullDevice{"TreeSort", 1},
                      InfoIntoFullDevice{"LevelSumEn", 1}, InfoIntoFullDevice{"LevelSumRu", 1},
                      InfoIntoFullDevice{"LevelSumHe", 1}, InfoIntoFullDevice{"TreeWalk", 1},
                      InfoIntoFullDevice{"PathWeight", 1}, InfoIntoFullDevice{"TreeHeight", 1},
                      InfoIntoFullDevice{"ChainTestEn", 1}, InfoIntoFullDevice{"ChainTestRu", 1},
                      InfoIntoFullDevice{"ChainTestHe", 1},
                      InfoIntoFullDevice{"TreeMake", 1}, InfoIntoFullDevice{"TreeShow", 2},
                      InfoIntoFullDevice{"Trees", 2}),
    [](const ::testing::TestParamInfo<InfoIntoFullDevice>& param) { return std::string(param.param.program); });

}  // namespace
