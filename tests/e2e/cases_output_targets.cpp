// Where an output file's name leads, through the programs that write one:
// TreeMake -o, TreeShow's standard output (opened as a shell opens it), and
// two of the fourteen (NodeCountEn's report, TreeSort's tree). A regular
// file or a new name is replaced, a link is followed and stays a link, a
// device or a FIFO is written straight into, a directory or a file the
// program may not write is refused with the system's reason. Every row checks
// the bytes that arrived, the status, and every entry of the directory
// afterwards (no temporary left behind).

#include "tests/e2e/harness.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

#include "tests/support/scratch_directory.h"

#ifndef _WIN32
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using trees::testing::ChildOptions;
using trees::testing::ChildRun;
using trees::testing::ScratchDirectory;
using trees::testing::readFileBytes;
using trees::testing::writeFileBytes;

const std::string TREE1 = "KX-3150-t1277LFRF#000000050000000300000001";
const std::string OLD = "older content";

// How each program is told where to write, and what it says when it cannot.
struct Writer {
    std::string program;
    std::string target;      // the output's name in the run directory
    bool throughShell;       // standard output opened on the target, as by >
    std::vector<std::string> arguments;
    std::string input;       // a key for the fourteen's wait after a failure
    int failureStatus;
};

const Writer WRITERS[] = {
    {"TreeMake", "Made.tre", false, {"-o", "Made.tre", "5", "3", "1"}, "", 1},
    {"TreeShow", "Shown.txt", true, {}, "", 2},
    {"NodeCountEn", "Result.txt", false, {}, "k", 1},
    {"TreeSort", "Tree2.tre", false, {}, "k", 1},
};

// What the program says when it cannot write, with `reason` the system's.
std::string failureOutput(const Writer& writer, const std::string& reason, std::string& errors)
{
    errors.clear();
    if (writer.program == "TreeMake") {
        errors = "TreeMake: cannot write " + writer.target + ": " + reason + "\n";
        return "";
    }
    if (writer.program == "TreeShow") {
        errors = "TreeShow: cannot write standard output: " + reason + "\n";
        return "";
    }
    return "\nError: cannot write " + writer.target + ".\n";
}

// Windows has its own rules where links and FIFOs mean nothing: a device
// (NUL, CON) is written straight into, a read-only file or a directory is
// refused. These rows run where the cases run Windows programs (Wine).
struct WindowsCase {
    std::string name;
    std::string target;      // as given to -o
    bool readOnlyFile;       // an old file, read-only, stands there
    bool directory;          // a directory stands there
    int status;
    std::string errors;
    bool console;            // CON: the tree reaches the console, or, where there is
                             // none (Wine on a pipe), the write fails with its reason
};

void PrintTo(const WindowsCase& c, std::ostream* os) { *os << c.name; }

const WindowsCase WINDOWS_CASES[] = {
    {"nul_discards", "NUL", false, false, 0, "", false},
    {"con_writes_to_the_console", "CON", false, false, 0, "", true},
    {"read_only_file_is_refused", "Made.tre", true, false, 1, "TreeMake: cannot write Made.tre: Permission denied\n",
     false},
    {"directory_is_refused", "Made.tre", false, true, 1, "TreeMake: cannot write Made.tre: Is a directory\n", false},
};

class WindowsOutputTarget : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsOutputTarget, GoesWhereTheNameLeads)
{
    const WindowsCase& c = GetParam();
    if (!runsWindowsPrograms()) GTEST_SKIP() << "Windows programs' own rules";
    ScratchDirectory scratch;
    const fs::path dir = scratch.path() / "run";
    fs::create_directory(dir);
    if (c.readOnlyFile) {
        writeFileBytes(dir / c.target, OLD);
        fs::permissions(dir / c.target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    if (c.directory) fs::create_directory(dir / c.target);
    const ChildRun run = runBuiltProgram("TreeMake", {"-o", c.target, "5"}, dir, "");
    ASSERT_EQ(run.end.failure, "");
    if (c.console && run.end.status != 0) {
        EXPECT_EQ(run.end.status, 1);
        EXPECT_EQ(run.errors.rfind("TreeMake: cannot write CON: ", 0), 0U) << run.errors;
        EXPECT_EQ(run.output, "");
    } else if (c.console) {
        EXPECT_NE(run.output.find("KX-3150-t1277#00000005"), std::string::npos) << run.output;
        EXPECT_EQ(run.errors, "");
    } else {
        EXPECT_EQ(run.end.status, c.status);
        EXPECT_EQ(run.errors, withPlatformLineEnds(c.errors));
        EXPECT_EQ(run.output, "");
    }
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    const std::vector<std::string> expected =
        c.readOnlyFile || c.directory ? std::vector<std::string>{c.target} : std::vector<std::string>{};
    EXPECT_EQ(left, expected);
    if (c.readOnlyFile) {
        EXPECT_EQ(readFileBytes(dir / c.target), OLD);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowsTargets, WindowsOutputTarget, ::testing::ValuesIn(WINDOWS_CASES),
                         [](const auto& param) { return param.param.name; });

#ifndef _WIN32

enum class Kind { File, Link, Fifo, Device, Directory };
enum class Arrival { AtPath, Discarded, OnStandardOutput, AtReader, Refused };

const std::string NEW = "\x01new";  // in an entry: the bytes the program writes

struct Entry {
    std::string name;       // relative to the run directory
    Kind kind;
    std::string content;    // a file's bytes (NEW for the program's), a link's target
    mode_t mode = 0;        // a file's permission bits, where they matter
};

struct TargetCase {
    std::string name;
    // Makes what stands at `target` before the run; false: skipped (the
    // reason in `why`).
    bool (*make)(const fs::path& dir, const std::string& target, std::string& why);
    Arrival arrival;
    int reason = 0;            // Refused: the errno value whose text ends the message
    bool shellCanOpen = true;  // TreeShow's row applies: the shell's > gets that far
    bool asOtherUser = false;  // run as a user that root's privileges do not cover
    std::vector<Entry> after;  // besides Tree1.tre; "T" stands for the target's name
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

const std::string LONG_NAME(250, 'n');

bool makeNothing(const fs::path&, const std::string&, std::string&) { return true; }
bool makeFile0640(const fs::path& dir, const std::string& target, std::string&)
{
    writeFileBytes(dir / target, OLD);
    return chmod((dir / target).c_str(), 0640) == 0;
}
bool makeReadOnly(const fs::path& dir, const std::string& target, std::string&)
{
    writeFileBytes(dir / target, OLD);
    return chmod((dir / target).c_str(), 0444) == 0;
}
bool makeLinkToFile(const fs::path& dir, const std::string& target, std::string&)
{
    writeFileBytes(dir / "real", OLD);
    fs::create_symlink("real", dir / target);
    return true;
}
bool makeDanglingLink(const fs::path& dir, const std::string& target, std::string&)
{
    fs::create_symlink("real", dir / target);
    return true;
}
// Each link relative to its own directory: T -> hop -> sub/hop2 -> real (sub/real).
bool makeChain(const fs::path& dir, const std::string& target, std::string&)
{
    fs::create_directory(dir / "sub");
    writeFileBytes(dir / "sub" / "real", OLD);
    fs::create_symlink("real", dir / "sub" / "hop2");
    fs::create_symlink("sub/hop2", dir / "hop");
    fs::create_symlink("hop", dir / target);
    return true;
}
bool makeLinkToDirectory(const fs::path& dir, const std::string& target, std::string&)
{
    fs::create_directory(dir / "sub");
    fs::create_symlink("sub", dir / target);
    return true;
}
bool makeDirectory(const fs::path& dir, const std::string& target, std::string&)
{
    return fs::create_directory(dir / target);
}
bool makeFifo(const fs::path& dir, const std::string& target, std::string&)
{
    return mkfifo((dir / target).c_str(), 0644) == 0;
}
// A character device of the test's own, in its own directory: the machine's
// devices are never touched.
bool makeDevice(const fs::path& dir, const std::string& target, unsigned minorNumber, std::string& why)
{
    if (mknod((dir / target).c_str(), S_IFCHR | 0666, makedev(1, minorNumber)) == 0) return true;
    why = std::string("mknod is not permitted here: ") + std::strerror(errno);
    return false;
}
bool makeNullDevice(const fs::path& dir, const std::string& target, std::string& why) { return makeDevice(dir, target, 3, why); }
bool makeFullDevice(const fs::path& dir, const std::string& target, std::string& why) { return makeDevice(dir, target, 7, why); }
// The program's own standard output, a pipe the test reads.
bool makeLinkToStandardOutput(const fs::path& dir, const std::string& target, std::string&)
{
    fs::create_symlink("/dev/stdout", dir / target);
    return true;
}
bool makeLinkToLongName(const fs::path& dir, const std::string& target, std::string&)
{
    fs::create_symlink(LONG_NAME, dir / target);
    return true;
}

const TargetCase TARGET_CASES[] = {
    {"new_name", makeNothing, Arrival::AtPath, 0, true, false, {{"T", Kind::File, NEW}}},
    {"regular_file_keeps_mode_0640", makeFile0640, Arrival::AtPath, 0, true, false, {{"T", Kind::File, NEW, 0640}}},
    {"link_to_a_file", makeLinkToFile, Arrival::AtPath, 0, true, false,
     {{"T", Kind::Link, "real"}, {"real", Kind::File, NEW}}},
    {"dangling_link", makeDanglingLink, Arrival::AtPath, 0, true, false,
     {{"T", Kind::Link, "real"}, {"real", Kind::File, NEW}}},
    {"chain_of_links", makeChain, Arrival::AtPath, 0, true, false,
     {{"T", Kind::Link, "hop"}, {"hop", Kind::Link, "sub/hop2"}, {"sub", Kind::Directory, ""},
      {"sub/hop2", Kind::Link, "real"}, {"sub/real", Kind::File, NEW}}},
    {"link_to_a_directory", makeLinkToDirectory, Arrival::Refused, EISDIR, false, false,
     {{"T", Kind::Link, "sub"}, {"sub", Kind::Directory, ""}}},
    {"fifo_with_a_reader", makeFifo, Arrival::AtReader, 0, true, false, {{"T", Kind::Fifo, ""}}},
    {"null_device", makeNullDevice, Arrival::Discarded, 0, true, false, {{"T", Kind::Device, ""}}},
    {"full_device", makeFullDevice, Arrival::Refused, ENOSPC, true, false, {{"T", Kind::Device, ""}}},
    {"link_to_dev_stdout_a_pipe", makeLinkToStandardOutput, Arrival::OnStandardOutput, 0, true, false,
     {{"T", Kind::Link, "/dev/stdout"}}},
    {"directory", makeDirectory, Arrival::Refused, EISDIR, false, false, {{"T", Kind::Directory, ""}}},
    {"read_only_file", makeReadOnly, Arrival::Refused, EACCES, false, true, {{"T", Kind::File, OLD, 0444}}},
    {"name_of_250_bytes", makeLinkToLongName, Arrival::AtPath, 0, true, false,
     {{"T", Kind::Link, LONG_NAME}, {LONG_NAME, Kind::File, NEW}}},
};

// Root may read and write any file: a row about permission bits runs as
// nobody, with the directories it works in open to nobody too, so that only
// the file's own bits refuse. Another user runs as itself. False: no nobody.
bool runAsNobody(ChildOptions& options, std::initializer_list<fs::path> directories)
{
    if (geteuid() != 0) return true;
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return false;
    options.userId = static_cast<int>(nobody->pw_uid);
    options.groupId = static_cast<int>(nobody->pw_gid);
    for (const fs::path& directory : directories) fs::permissions(directory, fs::perms::all);
    return true;
}

// Every entry under `dir`, by its path relative to it.
std::map<std::string, fs::path> everyEntry(const fs::path& dir)
{
    std::map<std::string, fs::path> found;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
        found[it->path().lexically_relative(dir).generic_string()] = it->path();
    return found;
}

// What the program writes to a plain new file: the bytes every other row
// must see arrive (the plain bytes themselves are the program's own tables'
// to check).
std::string plainOutput(const Writer& writer)
{
    ScratchDirectory scratch;
    writeFileBytes(scratch.path() / "Tree1.tre", TREE1);
    ChildOptions options;
    options.program = writer.program;
    options.arguments = writer.arguments;
    options.directory = scratch.path();
    options.input = writer.input;
    if (writer.throughShell) options.outputFile = writer.target;
    const ChildRun run = runBuiltProgram(std::move(options));
    EXPECT_EQ(run.end.status, 0) << writer.program << ": " << run.errors;
    return readFileBytes(scratch.path() / writer.target);
}

class OutputTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(OutputTarget, GoesWhereTheNameLeads)
{
    const TargetCase& c = GetParam();
    if (runsWindowsPrograms()) GTEST_SKIP() << "links, FIFOs and devices of this system: Linux programs only";
    for (const Writer& writer : WRITERS) {
        SCOPED_TRACE(writer.program);
        if (writer.throughShell && !c.shellCanOpen) continue;  // the shell's open fails; the program never runs
        const std::string expected = plainOutput(writer);
        ASSERT_FALSE(expected.empty());

        ScratchDirectory scratch;
        const fs::path dir = scratch.path() / "run";
        fs::create_directory(dir);
        writeFileBytes(dir / "Tree1.tre", TREE1);
        std::string why;
        if (!c.make(dir, writer.target, why)) GTEST_SKIP() << why;

        ChildOptions options;
        options.program = writer.program;
        options.arguments = writer.arguments;
        options.directory = dir;
        options.input = writer.input;
        if (writer.throughShell) options.outputFile = writer.target;
        if (c.asOtherUser && !runAsNobody(options, {scratch.path(), dir})) GTEST_SKIP() << "no user nobody to run as";
        int reader = -1;
        if (c.arrival == Arrival::AtReader) {
            reader = open((dir / writer.target).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
        }

        const ChildRun run = runBuiltProgram(std::move(options));
        ASSERT_EQ(run.end.failure, "");
        ASSERT_EQ(run.end.signal, 0) << run.errors;

        std::string errors;
        if (c.arrival == Arrival::Refused) {
            EXPECT_EQ(run.end.status, writer.failureStatus);
            EXPECT_EQ(run.output, failureOutput(writer, std::strerror(c.reason), errors));
            EXPECT_EQ(run.errors, errors);
        } else {
            EXPECT_EQ(run.end.status, 0);
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(run.output, c.arrival == Arrival::OnStandardOutput ? expected : "");
        }
        if (reader >= 0) {
            std::string arrived;
            char buffer[4096];
            for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;)
                arrived.append(buffer, static_cast<std::size_t>(got));
            close(reader);
            EXPECT_EQ(arrived, expected) << "what the FIFO's reader got";
        }

        std::map<std::string, fs::path> left = everyEntry(dir);
        EXPECT_EQ(left.erase("Tree1.tre"), 1U);
        for (const Entry& entry : c.after) {
            const std::string name = entry.name == "T" ? writer.target : entry.name;
            SCOPED_TRACE(name);
            auto it = left.find(name);
            if (it == left.end()) {
                ADD_FAILURE() << "missing afterwards";
                continue;
            }
            const fs::path path = it->second;
            left.erase(it);
            struct stat info {};
            ASSERT_EQ(lstat(path.c_str(), &info), 0);
            switch (entry.kind) {
            case Kind::File:
                ASSERT_TRUE(S_ISREG(info.st_mode)) << "not a regular file";
                EXPECT_EQ(readFileBytes(path), entry.content == NEW ? expected : entry.content);
                if (entry.mode != 0) {
                    EXPECT_EQ(info.st_mode & 07777, entry.mode) << "mode";
                }
                break;
            case Kind::Link:
                ASSERT_TRUE(S_ISLNK(info.st_mode)) << "no longer a link";
                EXPECT_EQ(fs::read_symlink(path).string(), entry.content);
                break;
            case Kind::Fifo: EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "no longer a FIFO"; break;
            case Kind::Device: EXPECT_TRUE(S_ISCHR(info.st_mode)) << "no longer a device"; break;
            case Kind::Directory: EXPECT_TRUE(S_ISDIR(info.st_mode)) << "no longer a directory"; break;
            }
        }
        for (const auto& [name, path] : left) ADD_FAILURE() << "left in the directory: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputTarget, ::testing::ValuesIn(TARGET_CASES),
                         [](const auto& param) { return param.param.name; });

// Root replacing another user's file leaves it that user's, with its mode.
TEST(WriteEnding, ReplacedFileKeepsItsOwnerAndGroup)
{
    if (runsWindowsPrograms()) GTEST_SKIP() << "owners of this system";
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
    ScratchDirectory scratch;
    const fs::path made = scratch.path() / "Made.tre";
    writeFileBytes(made, OLD);
    ASSERT_EQ(chown(made.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chmod(made.c_str(), 0604), 0);
    const ChildRun run = runBuiltProgram("TreeMake", {"-o", "Made.tre", "5"}, scratch.path(), "");
    ASSERT_EQ(run.end.failure, "");
    EXPECT_EQ(run.end.status, 0) << run.errors;
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_EQ(readFileBytes(made), "KX-3150-t1277#00000005");
    EXPECT_EQ(info.st_uid, nobody->pw_uid);
    EXPECT_EQ(info.st_gid, nobody->pw_gid);
    EXPECT_EQ(info.st_mode & 07777, 0604U);
}

// Past a file size limit a write to standard output fails like any other:
// the message with its reason and the status, not SIGXFSZ.
TEST(WriteEnding, FileSizeLimitOnStandardOutputIsAFailureToWrite)
{
    if (runsWindowsPrograms()) GTEST_SKIP() << "a resource limit of this system";
    struct Run {
        std::string program;
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    std::vector<std::string> many = {"-o", "-"};
    for (int i = 0; i < 500; ++i) many.push_back("1");
    const Run runs[] = {
        {"TreeShow", {"--sideways"}, 2, "TreeShow: cannot write standard output: File too large\n"},
        {"TreeMake", many, 1, "TreeMake: cannot write standard output: File too large\n"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.program);
        ScratchDirectory scratch;
        std::string chain = "KX-3150-t1277" + std::string(999, 'L') + std::string(999, 'F') + "#";
        for (int i = 0; i < 1000; ++i) chain += "00000001";
        writeFileBytes(scratch.path() / "Tree1.tre", chain);
        ChildOptions options;
        options.program = r.program;
        options.arguments = r.arguments;
        options.directory = scratch.path();
        options.outputFile = "out.txt";
        options.limits.fileSize = 1000;
        const ChildRun run = runBuiltProgram(std::move(options));
        ASSERT_EQ(run.end.failure, "");
        ASSERT_EQ(run.end.signal, 0) << "ended by a signal";
        EXPECT_EQ(run.end.status, r.status);
        EXPECT_EQ(run.errors, r.errors);
    }
}

// Where unnamed files are not to be had, the new file is a temporary of its
// own name while it is written: a signal whose default ends the program
// (here PIPE and USR1, sent while TreeMake writes a large tree) removes it.
TEST(WriteEnding, SignalWhileWritingANamedTemporaryLeavesNothing)
{
    if (runsWindowsPrograms()) GTEST_SKIP() << "POSIX signals";
    std::string notation;
    for (int i = 0; i < 3'000'000; ++i) notation += "1 ";
    for (int signalNumber : {SIGPIPE, SIGUSR1}) {
        SCOPED_TRACE(signalNumber);
        bool caught = false;
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            ScratchDirectory scratch;
            writeFileBytes(scratch.path() / "Made.tre", OLD);
            ChildOptions options;
            options.program = builtProgramPath("TreeMake");
            options.arguments = {"-o", "Made.tre"};
            options.directory = scratch.path();
            options.input = notation;
            options.withoutUnnamedFiles = true;
            trees::testing::ChildProcess child(std::move(options));
            while (child.runsFor(std::chrono::milliseconds(1))) {
                if (std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()) > 1) {
                    kill(child.pid(), signalNumber);
                    break;
                }
            }
            const trees::testing::ChildEnd end = child.finish();
            ASSERT_EQ(end.failure, "");
            if (end.signal == 0) continue;  // it was done before the temporary was seen: once more
            caught = true;
            EXPECT_EQ(end.signal, signalNumber);
            std::vector<std::string> left;
            for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path()))
                left.push_back(entry.path().filename().string());
            EXPECT_EQ(left, std::vector<std::string>{"Made.tre"});
            EXPECT_EQ(readFileBytes(scratch.path() / "Made.tre"), OLD);
        }
        EXPECT_TRUE(caught) << "the temporary was never seen while TreeMake wrote";
    }
}

// A name given on the command line reaches a message with its C1 controls
// escaped (a Windows program gets its arguments in the code page already).
TEST(ReadEnding, FileNameInAMessageDrivesNoTerminal)
{
    if (runsWindowsPrograms()) GTEST_SKIP() << "arguments of raw bytes";
    ScratchDirectory scratch;
    const ChildRun run = runBuiltProgram("TreeShow", {"\xc2\x9b" "1m.tre", "--check"}, scratch.path(), "");
    ASSERT_EQ(run.end.failure, "");
    EXPECT_EQ(run.end.status, 2);
    EXPECT_EQ(run.errors, "TreeShow: cannot read \\xc2\\x9b1m.tre: no such file\n");
}

// What cannot be read is said with the system's reason, and --check of it
// reports nothing else.
TEST(ReadEnding, UnreadableInputIsReportedWithItsReasonOnly)
{
    if (runsWindowsPrograms()) GTEST_SKIP() << "directories and permissions of this system";
    ScratchDirectory scratch;
    fs::create_directory(scratch.path() / "sub");
    writeFileBytes(scratch.path() / "Locked.tre", TREE1);
    fs::permissions(scratch.path() / "Locked.tre", fs::perms::none);
    struct Run {
        std::vector<std::string> arguments;
        std::string inputFile;
        bool asOtherUser;
        std::string errors;
    };
    const Run runs[] = {
        {{"--check", "-"}, "sub", false, "TreeShow: cannot read standard input: Is a directory\n"},
        {{"-"}, "sub", false, "TreeShow: cannot read standard input: Is a directory\n"},
        {{"Locked.tre"}, "", true, "TreeShow: cannot read Locked.tre: Permission denied\n"},
        {{"--check", "Locked.tre"}, "", true, "TreeShow: cannot read Locked.tre: Permission denied\n"},
        {{"Locked.tre/Tree1.tre"}, "", false, "TreeShow: cannot read Locked.tre/Tree1.tre: Not a directory\n"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.arguments.front());
        ChildOptions options;
        options.program = "TreeShow";
        options.arguments = r.arguments;
        options.directory = scratch.path();
        options.inputFile = r.inputFile;
        if (r.asOtherUser && !runAsNobody(options, {scratch.path()})) GTEST_SKIP() << "no user nobody to run as";
        const ChildRun run = runBuiltProgram(std::move(options));
        ASSERT_EQ(run.end.failure, "");
        EXPECT_EQ(run.end.status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, r.errors);
    }
}

#endif

}  // namespace
