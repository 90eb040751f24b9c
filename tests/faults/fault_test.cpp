// Whole programs run under injected faults that a test running as root cannot
// make with permissions: a file size limit of 0 (so every write of an output
// file fails with EFBIG; SIGXFSZ keeps its default action, which the programs
// must not die of), an output name taken by a directory, and an address
// space too small for the tree. Every program the build makes has its row. Each must end with its error text printed
// with line print, wait for a key, end with status 1, leave an earlier output
// file exactly as it was and leave no temporary file behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/suite_programs.h"

using trees::testing::ScratchDirectory;
using trees::testing::readFileBytes;
using trees::testing::writeFileBytes;

namespace fs = std::filesystem;

namespace {

using trees::testing::ChildEnd;
using trees::testing::ChildOptions;
using trees::testing::ChildProcess;
using trees::testing::InputKind;
using trees::testing::ResourceLimits;

struct FaultRun {
    std::string output;
    std::string errors;
    ChildEnd end;
    bool waitedForKey = false;  // still running after its text, until a key came
};

// Runs `program` in `where` under `limits`, with `input` on standard input;
// once standard output ends with `awaited`, checks that the program is still
// waiting, then sends one key.
FaultRun runUnderFault(const std::string& program, const fs::path& where, const std::string& input,
                       const std::string& awaited, ResourceLimits limits)
{
    ChildOptions options;
    options.program = fs::path(TREES_BIN_DIR) / program;
    options.directory = where;
    options.inputKind = InputKind::Pipe;
    options.input = input;
    options.limits = limits;
    ChildProcess child(std::move(options));

    FaultRun run;
    const bool shown = child.waitForOutput(
        [&](std::string_view output) { return output.size() >= awaited.size() && output.substr(output.size() - awaited.size()) == awaited; },
        std::chrono::seconds(120));
    run.waitedForKey = shown && child.runsFor(std::chrono::milliseconds(200));
    child.send("k");
    child.closeInput();
    run.end = child.finish();
    run.output = child.output();
    run.errors = child.errors();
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

// The write-failure path is the frame's, the same for every program: it is
// run under both faults for each output file, and under one fault for every
// family of programs, for what the family brings to it (what it reads before
// writing, the file it writes, the tree it needs). Its editions bring only
// their texts.
enum class WriteFault { FileSizeLimit, NameIsADirectory };

struct WriteRow {
    const char* family;  // a program, or a family of editions
    const char* input;   // what the program reads before it writes
    const char* output;  // the file it writes
    // The chain testers leave the byte after x unread, and their key wait
    // takes it at once: the key is in the input already.
    bool keyInInput = false;
    const char* tree = nullptr;  // Tree1.tre; a number tree when null
};

const WriteRow WRITE_ROWS[] = {
    {"NodeCount", "", "Result.txt"},
    {"LevelSum", "", "Result.txt"},
    {"TreeWalk", "3", "Result.txt"},
    {"PathWeight", "", "Result.txt"},
    {"ChainTest", "7\n", "Result.txt", true},
    {"TreeCalc", "", "Result.txt", false, "KX-3150-t1A77LFRF#00000001+000000012000000013"},
    {"TreeSort", "", "Tree2.tre"},
    {"TreeHeight", "", "Tree2.tre"},
    {"TreeGen", "", "Tree2.tre"},
};

struct WriteCase {
    std::string program;
    WriteRow row;
    WriteFault fault;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.program << (c.fault == WriteFault::FileSizeLimit ? " file size limit" : " name is a directory");
}

// The first program of the row's family, in the build's order; "" for none.
std::string firstOfFamily(const WriteRow& row)
{
    for (const std::string& program : trees::testing::suitePrograms())
        if (trees::testing::isOfFamily(program, row.family)) return program;
    return {};
}

std::vector<WriteCase> writeCases()
{
    std::vector<WriteCase> cases;
    std::vector<std::string> outputsUnderBoth;
    for (const WriteRow& row : WRITE_ROWS) {
        const std::string program = firstOfFamily(row);
        if (program.empty()) continue;  // WriteRows names it
        cases.push_back({program, row, WriteFault::FileSizeLimit});
        if (std::find(outputsUnderBoth.begin(), outputsUnderBoth.end(), row.output) != outputsUnderBoth.end()) continue;
        outputsUnderBoth.emplace_back(row.output);
        cases.push_back({program, row, WriteFault::NameIsADirectory});
    }
    return cases;
}

const std::string TREE = "KX-3150-t1277LFRF#000000070000000700000007";
const std::string EARLIER = "earlier output, kept\n";

// Every program the frame runs belongs to a row, and every row to a program.
TEST(WriteRows, EveryProgramOfTheFrameHasOne)
{
    for (const std::string& program : trees::testing::suitePrograms()) {
        if (trees::testing::isCompanion(program)) continue;  // their -o has cases of its own
        const bool found = std::any_of(std::begin(WRITE_ROWS), std::end(WRITE_ROWS), [&](const WriteRow& row) {
            return trees::testing::isOfFamily(program, row.family);
        });
        EXPECT_TRUE(found) << program << " has no row in WRITE_ROWS";
    }
    for (const WriteRow& row : WRITE_ROWS) EXPECT_NE(firstOfFamily(row), "") << row.family << " is no program of the build";
}

class OutputFault : public ::testing::TestWithParam<WriteCase> {};

TEST_P(OutputFault, ErrorKeyWaitStatus1AndNothingChanged)
{
    const WriteCase& c = GetParam();
    ScratchDirectory scratch;
    fs::path where = scratch.path() / "run";
    fs::create_directory(where);
    writeFileBytes(where / "Tree1.tre", c.row.tree != nullptr ? c.row.tree : TREE);
    ResourceLimits limits;
    if (c.fault == WriteFault::FileSizeLimit) {
        writeFileBytes(where / c.row.output, EARLIER);
        limits.fileSize = 0;
    } else {
        fs::create_directory(where / c.row.output);
    }
    const auto before = listing(where);

    const std::string error = std::string("\nError: cannot write ") + c.row.output + ".\n";
    FaultRun run = runUnderFault(c.program, where, c.row.input, error, limits);
    ASSERT_EQ(run.end.failure, "");
    ASSERT_EQ(run.end.signal, 0) << "ended by a signal; standard output: " << run.output;
    EXPECT_TRUE(run.output.size() >= error.size() && run.output.substr(run.output.size() - error.size()) == error)
        << "standard output: " << run.output;
    if (!c.row.keyInInput) {
        EXPECT_TRUE(run.waitedForKey) << "no key wait after the error";
    }
    EXPECT_EQ(run.end.status, 1);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(listing(where), before) << "the directory changed";
}

INSTANTIATE_TEST_SUITE_P(Programs, OutputFault, ::testing::ValuesIn(writeCases()), [](const auto& p) {
    return p.param.program + (p.param.fault == WriteFault::FileSizeLimit ? "_file_size_limit" : "_name_is_a_directory");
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
    FaultRun run = runUnderFault(c.program, where, "", error, ResourceLimits{RLIM_INFINITY, ADDRESS_SPACE});
    ASSERT_EQ(run.end.failure, "");
    ASSERT_EQ(run.end.signal, 0) << "ended by a signal; standard output: " << run.output;
    EXPECT_EQ(run.output, error);
    EXPECT_TRUE(run.waitedForKey) << "no key wait after the error";
    EXPECT_EQ(run.end.status, 1);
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
