// Work bounded by the input, whatever the options: TreeShow's views write a
// bounded number of bytes a node beside their labels (--width and --depth
// never multiply it), reading stops once the tree and its records are read
// (an endless stream or a huge sparse file ends at once), and TreeMake
// refuses an endless notation. Deadlines here only catch a run that goes on.

#include "tests/e2e/harness.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using trees::testing::ChildOptions;
using trees::testing::ChildProcess;
using trees::testing::ChildRun;
using trees::testing::InputKind;
using trees::testing::ScratchDirectory;
using trees::testing::writeFileBytes;

constexpr std::size_t CHAIN_NODES = 20'000;

// A chain of `nodes` left children (or right ones), every payload 1.
std::string chainFile(std::size_t nodes, char side)
{
    std::string file = "KX-3150-t1277";
    file.append(nodes - 1, side);
    file.append(nodes - 1, 'F');
    file += '#';
    for (std::size_t i = 0; i < nodes; ++i) file += "00000001";
    return file;
}

// The complete tree of 2^levels - 1 nodes, every payload 7 (a small tree:
// the recursion goes `levels` deep).
std::string completeFile(unsigned levels)
{
    std::string code;
    auto emit = [&code](auto&& self, unsigned levelsLeft) -> void {
        if (levelsLeft <= 1) return;
        code += 'L';
        self(self, levelsLeft - 1);
        code += 'F';
        code += 'R';
        self(self, levelsLeft - 1);
        code += 'F';
    };
    emit(emit, levels);
    std::string file = "KX-3150-t1277" + code + "#";
    for (std::size_t i = 0; i < (std::size_t{1} << levels) - 1; ++i) file += "00000007";
    return file;
}

struct BoundCase {
    std::string name;
    std::string tree;  // the file's bytes
    std::vector<std::string> arguments;
    std::size_t bytesPerNode = 130;  // the view's bound
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

// The bound stated for the drawings: 128 bytes a node beside twice its label
// (one byte here), and the header line. DOT spends more a node (an invisible
// node and edge beside a lone child), and as boundedly.
constexpr std::size_t HEADER = 100;

class BoundedView : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundedView, WritesABoundedNumberOfBytesANode)
{
    const BoundCase& c = GetParam();
    ScratchDirectory scratch;
    writeFileBytes(scratch.path() / "Tree1.tre", c.tree);
    const std::size_t nodes = c.tree.size() / 9;  // a bound from above: every node takes 9 bytes or more
    const ChildRun run = runBuiltProgram("TreeShow", c.arguments, scratch.path(), "");
    ASSERT_EQ(run.end.failure, "");
    EXPECT_EQ(run.end.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(run.output.empty());
    EXPECT_LT(run.output.size(), c.bytesPerNode * nodes + HEADER) << "for " << nodes << " nodes at most";
}

const BoundCase BOUND_CASES[] = {
    {"left_chain_width_1000000", chainFile(CHAIN_NODES, 'L'), {"--width", "1000000"}},
    {"right_chain_width_1000000", chainFile(CHAIN_NODES, 'R'), {"--width", "1000000"}},
    {"left_chain_sideways_width_100000", chainFile(CHAIN_NODES, 'L'), {"--sideways", "--width", "100000"}},
    {"chain_depth_and_width_at_their_extremes", chainFile(CHAIN_NODES, 'R'),
     {"--width", "18446744073709551615", "--depth", "18446744073709551615"}},
    {"complete_tree_width_1000000", completeFile(14), {"--width", "1000000"}},
    {"chain_listed", chainFile(CHAIN_NODES, 'L'), {"--list"}},
    {"chain_as_dot", chainFile(CHAIN_NODES, 'L'), {"--dot"}, 256},
};

INSTANTIATE_TEST_SUITE_P(Views, BoundedView, ::testing::ValuesIn(BOUND_CASES),
                         [](const auto& param) { return param.param.name; });

// A stream that never ends (a pipe the test keeps open and full) is read
// only as far as the tree and one byte more.
TEST(BoundedReading, CheckOfAnEndlessStreamEndsWithItsReport)
{
    if (runsWindowsPrograms()) GTEST_SKIP() << "a pipe held open through the emulator";
    ScratchDirectory scratch;
    ChildOptions options;
    options.program = builtProgramPath("TreeShow");
    options.arguments = {"--check", "-"};
    options.directory = scratch.path();
    options.inputKind = InputKind::Pipe;
    options.input = std::string(1 << 20, '\0');
    options.deadline = std::chrono::seconds(60);
    ChildProcess child(std::move(options));
    const std::string zeros(1 << 20, '\0');
    for (int i = 0; i < 64 && child.runsFor(std::chrono::milliseconds(5)); ++i) child.send(zeros);
    const trees::testing::ChildEnd end = child.finish();
    ASSERT_EQ(end.failure, "") << "still reading an endless stream";
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(child.output().find("more than 1048576 bytes after the last record"), std::string::npos)
        << child.output();
    EXPECT_NE(child.output().find("standard input as the programs read it: kind 0000 (numbers), 1 node, height 0\n"),
              std::string::npos);
}

// A sparse file of 10 GB: the programs read a few bytes of it, the check
// learns its size without reading it.
TEST(BoundedReading, HugeSparseFileEndsPromptly)
{
    ScratchDirectory scratch;
    const fs::path tree = scratch.path() / "Tree1.tre";
    writeFileBytes(tree, "KX-3150-t1277#00000005");
    std::error_code error;
    fs::resize_file(tree, std::uintmax_t{10} << 30, error);
    if (error) GTEST_SKIP() << "no sparse file of 10 GB here: " << error.message();
    const std::string trailing = "offset 22: 10737418218 bytes after the last record";
    struct Run {
        std::string program;
        std::vector<std::string> arguments;
        int status;
        std::string output;  // a piece of it
    };
    const Run runs[] = {
        {"TreeShow", {}, 0, "Tree1.tre: kind 1277 (numbers), 1 node, height 0\n5\n"},
        {"TreeShow", {"--check"}, 1, trailing},
        {"NodeCountEn", {}, 0, ""},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.program);
        const auto started = std::chrono::steady_clock::now();
        const ChildRun run = runBuiltProgram(r.program, r.arguments, scratch.path(), "");
        ASSERT_EQ(run.end.failure, "");
        EXPECT_EQ(run.end.status, r.status) << run.errors;
        EXPECT_NE(run.output.find(withPlatformLineEnds(r.output)), std::string::npos) << run.output;
        // Reading the whole of it takes some 15 s here; a few bytes of it, a
        // few milliseconds (an emulator's start is given more).
        const auto deadline = runsWindowsPrograms() ? std::chrono::seconds(30) : std::chrono::seconds(5);
        EXPECT_LT(std::chrono::steady_clock::now() - started, deadline) << "read on through the file";
    }
}

// Standard input that goes on past what TreeMake takes (256 MiB) is refused
// with a short message, without holding it all.
TEST(BoundedReading, EndlessNotationIsRefused)
{
    if (runsWindowsPrograms()) GTEST_SKIP() << "a pipe held open through the emulator";
    ScratchDirectory scratch;
    ChildOptions options;
    options.program = builtProgramPath("TreeMake");
    options.directory = scratch.path();
    options.inputKind = InputKind::Pipe;
    // Feeding 400 MiB costs the harness itself most of the time, under the
    // sanitizers above all; what is checked is that TreeMake stops reading.
    options.deadline = std::chrono::seconds(240);
    ChildProcess child(std::move(options));
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 400 && child.runsFor(std::chrono::milliseconds(1)); ++i) child.send(chunk);
    const trees::testing::ChildEnd end = child.finish();
    ASSERT_EQ(end.failure, "") << "still reading an endless notation";
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(child.errors(), "TreeMake: standard input holds more than 256 MiB, more notation than TreeMake takes\n");
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

}  // namespace
