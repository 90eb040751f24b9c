// Whole programs run under injected faults that a test running as root cannot
// make with permissions: a file size limit of 0 (so every write of an output
// file fails with EFBIG), an output name taken by a directory, and an address
// space too small for the tree. Each must end with its error text printed
// with line print, wait for a key, end with status 1, leave an earlier output
// file exactly as it was and leave no temporary file behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratch_directory.h"

using trees::testing::ScratchDirectory;
using trees::testing::readFileBytes;
using trees::testing::writeFileBytes;

namespace fs = std::filesystem;

namespace {

struct Limits {
    rlim_t fileSize = RLIM_INFINITY;
    rlim_t addressSpace = RLIM_INFINITY;
};

struct FaultRun {
    std::string output;
    std::string errors;
    int status = -1;
    bool waitedForKey = false;  // still running after its text, until a key came
    std::string failure;        // why the run itself went wrong
};

bool setLimit(int resource, rlim_t value)
{
    if (value == RLIM_INFINITY) return true;
    rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

// Reads what is there on the pipes into the outputs, waiting at most
// `timeout`; false once both pipes have ended.
bool drain(int out, int err, std::string& output, std::string& errors, std::chrono::milliseconds timeout)
{
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(timeout.count())) <= 0) return true;
    bool open = false;
    std::string* sinks[2] = {&output, &errors};
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0) continue;
        if (fds[i].revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
                open = true;
            }
        } else {
            open = true;
        }
    }
    return open;
}

// Runs `program` in `where` under `limits`, with `input` on standard input;
// once standard output ends with `awaited`, checks that the program is still
// waiting, then sends one key.
FaultRun runUnderFault(const std::string& program, const fs::path& where, const std::string& input,
                       const std::string& awaited, Limits limits)
{
    FaultRun run;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        run.failure = "pipe failed";
        return run;
    }
    const std::string path = std::string(TREES_BIN_DIR) + "/" + program;
    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        signal(SIGXFSZ, SIG_IGN);  // so that a write past the limit fails with EFBIG instead of ending the program
        if (chdir(where.c_str()) != 0 || !setLimit(RLIMIT_FSIZE, limits.fileSize) ||
            !setLimit(RLIMIT_AS, limits.addressSpace))
            _exit(127);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (child < 0) {
        run.failure = "fork failed";
        return run;
    }
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        run.failure = "could not write the input";

    auto ends = [&](const std::string& text) {
        return run.output.size() >= awaited.size() && run.output.compare(text.size() - awaited.size(), awaited.size(), awaited) == 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool open = true;
    while (open && !ends(run.output) && std::chrono::steady_clock::now() < deadline)
        open = drain(out[0], err[0], run.output, run.errors, std::chrono::milliseconds(50));
    if (ends(run.output)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int ignored = 0;
        run.waitedForKey = waitpid(child, &ignored, WNOHANG) == 0;
        if (!run.waitedForKey) {
            run.status = WIFEXITED(ignored) ? WEXITSTATUS(ignored) : -1;
        }
    }
    if (write(in[1], "k", 1) != 1 && run.waitedForKey) run.failure = "could not send the key";
    close(in[1]);
    while (open && std::chrono::steady_clock::now() < deadline)
        open = drain(out[0], err[0], run.output, run.errors, std::chrono::milliseconds(50));
    close(out[0]);
    close(err[0]);
    if (open) {
        kill(child, SIGKILL);
        run.failure = "program did not end within 120 s";
    }
    int waitStatus = 0;
    if (run.status == -1 && waitpid(child, &waitStatus, 0) == child) {
        if (WIFEXITED(waitStatus))
            run.status = WEXITSTATUS(waitStatus);
        else
            run.failure = "program ended by signal " + std::to_string(WTERMSIG(waitStatus));
    }
    return run;
}

// Every entry of the directory with its bytes ("/" for a directory).
std::vector<std::pair<std::string, std::string>> listing(const fs::path& where)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(where)) {
        std::string name = entry.path().filename().string();
        entries.emplace_back(name, entry.is_directory() ? "/" : readFileBytes(entry.path()));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// ---- Output files that cannot be written ----

enum class WriteFault { FileSizeLimit, NameIsADirectory };

struct WriteCase {
    const char* program;
    const char* input;   // what the program reads before it writes
    const char* output;  // the file it writes
    WriteFault fault;
    // The chain testers leave the byte after x unread, and their key wait
    // takes it at once: the key is in the input already.
    bool keyInInput = false;
    const char* tree = nullptr;  // Tree1.tre; a number tree when null
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.program << (c.fault == WriteFault::FileSizeLimit ? " file size limit" : " name is a directory");
}

const std::string TREE = "KX-3150-t1277LFRF#000000070000000700000007";
const std::string EARLIER = "earlier output, kept\n";

class OutputFault : public ::testing::TestWithParam<WriteCase> {};

TEST_P(OutputFault, ErrorKeyWaitStatus1AndNothingChanged)
{
    const WriteCase& c = GetParam();
    ScratchDirectory scratch;
    fs::path where = scratch.path() / "run";
    fs::create_directory(where);
    writeFileBytes(where / "Tree1.tre", c.tree != nullptr ? c.tree : TREE);
    Limits limits;
    if (c.fault == WriteFault::FileSizeLimit) {
        writeFileBytes(where / c.output, EARLIER);
        limits.fileSize = 0;
    } else {
        fs::create_directory(where / c.output);
    }
    const auto before = listing(where);

    const std::string error = std::string("\nError: cannot write ") + c.output + ".\n";
    FaultRun run = runUnderFault(c.program, where, c.input, error, limits);
    ASSERT_EQ(run.failure, "");
    EXPECT_TRUE(run.output.size() >= error.size() && run.output.substr(run.output.size() - error.size()) == error)
        << "standard output: " << run.output;
    if (!c.keyInInput) {
        EXPECT_TRUE(run.waitedForKey) << "no key wait after the error";
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(listing(where), before) << "the directory changed";
}

const WriteCase WRITE_CASES[] = {
    {"NodeCountEn", "", "Result.txt", WriteFault::FileSizeLimit},
    {"NodeCountHe", "", "Result.txt", WriteFault::NameIsADirectory},
    {"LevelSumRu", "", "Result.txt", WriteFault::FileSizeLimit},
    {"LevelSumEn", "", "Result.txt", WriteFault::NameIsADirectory},
    {"TreeWalk", "3", "Result.txt", WriteFault::FileSizeLimit},
    {"TreeWalk", "1", "Result.txt", WriteFault::NameIsADirectory},
    {"PathWeight", "", "Result.txt", WriteFault::FileSizeLimit},
    {"PathWeight", "", "Result.txt", WriteFault::NameIsADirectory},
    {"ChainTestRu", "7\n", "Result.txt", WriteFault::FileSizeLimit, true},
    {"ChainTestHe", "7\n", "Result.txt", WriteFault::NameIsADirectory, true},
    {"TreeSort", "", "Tree2.tre", WriteFault::FileSizeLimit},
    {"TreeSort", "", "Tree2.tre", WriteFault::NameIsADirectory},
    {"TreeHeight", "", "Tree2.tre", WriteFault::FileSizeLimit},
    {"TreeHeight", "", "Tree2.tre", WriteFault::NameIsADirectory},
    {"TreeGen", "", "Tree2.tre", WriteFault::FileSizeLimit},
    {"TreeGen", "", "Tree2.tre", WriteFault::NameIsADirectory},
    {"TreeCalc", "", "Result.txt", WriteFault::FileSizeLimit, false, "KX-3150-t1A77LFRF#00000001+000000012000000013"},
};

INSTANTIATE_TEST_SUITE_P(Programs, OutputFault, ::testing::ValuesIn(WRITE_CASES), [](const auto& p) {
    return std::string(p.param.program) + (p.param.fault == WriteFault::FileSizeLimit ? "_file_size_limit" : "_name_is_a_directory");
});

// ---- Memory that runs out while the tree is loaded ----

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif

constexpr rlim_t ADDRESS_SPACE = rlim_t{200} << 20;

// A perfect tree 22 levels deep (8,388,607 nodes, 32 bytes each in memory):
// shallow, so that only the nodes themselves exhaust the address space.
std::string perfectTree()
{
    std::string shape;
    for (int level = 1; level < 23; ++level) shape = "L" + shape + "FR" + shape + "F";
    const std::size_t nodes = shape.size() / 2 + 1;
    std::string text = "KX-3150-t1277" + shape + "#";
    text.reserve(text.size() + nodes * 8);
    for (std::size_t i = 0; i < nodes; ++i) text += "00000001";
    return text;
}

// A left chain of 10,000,000 nodes: the reader's own stack of open nodes grows too.
std::string chainTree()
{
    constexpr std::size_t N = 10'000'000;
    std::string text = "KX-3150-t1277";
    text.append(N - 1, 'L');
    text.append(N - 1, 'F');
    text += '#';
    text.reserve(text.size() + N * 8);
    for (std::size_t i = 0; i < N; ++i) text += "00000001";
    return text;
}

struct MemoryCase {
    const char* program;
    const char* output;  // the file it would write
    bool chain;
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.program << (c.chain ? " chain" : " perfect tree"); }

class MemoryFault : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryFault, NotEnoughMemoryKeyWaitStatus1NothingWritten)
{
    if (UNDER_ADDRESS_SANITIZER) GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
    const MemoryCase& c = GetParam();
    ScratchDirectory scratch;
    fs::path where = scratch.path() / "run";
    fs::create_directory(where);
    writeFileBytes(where / "Tree1.tre", c.chain ? chainTree() : perfectTree());
    writeFileBytes(where / c.output, EARLIER);

    const std::string error = "\nError: not enough memory.\n";
    FaultRun run = runUnderFault(c.program, where, "", error, Limits{RLIM_INFINITY, ADDRESS_SPACE});
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.output, error);
    EXPECT_TRUE(run.waitedForKey) << "no key wait after the error";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(where)) names.push_back(entry.path().filename().string());
    std::vector<std::string> expected{c.output, "Tree1.tre"};
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(readFileBytes(where / c.output), EARLIER);
}

const MemoryCase MEMORY_CASES[] = {
    {"NodeCountEn", "Result.txt", false},
    {"NodeCountEn", "Result.txt", true},
    {"TreeHeight", "Tree2.tre", false},
    {"TreeHeight", "Tree2.tre", true},
};

INSTANTIATE_TEST_SUITE_P(Programs, MemoryFault, ::testing::ValuesIn(MEMORY_CASES), [](const auto& p) {
    return std::string(p.param.program) + (p.param.chain ? "_chain" : "_perfect_tree");
});

}  // namespace
