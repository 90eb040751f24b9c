// Counting and the verdicts on small shapes, the English report lines, and
// trees deeper than any call stack.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/nodecount/editions.h"
#include "tools/nodecount/node_count.h"

namespace {

using namespace trees;
using namespace trees::nodecount;
using trees::testing::loadTreeText;
using trees::testing::ScratchDirectory;

// The report writeNodeCountReport writes.
std::string buildNodeCountReport(const NodeCounts& counts, NodeCountTexts edition)
{
    StringOutput out;
    writeNodeCountReport(out, counts, edition);
    return out.text();
}

void expectCounts(const NodeCounts& got, const NodeCounts& want)
{
    EXPECT_EQ(got.nodeCount, want.nodeCount);
    EXPECT_EQ(got.leafCount, want.leafCount);
    EXPECT_EQ(got.leftChildCount, want.leftChildCount);
    EXPECT_EQ(got.rightChildCount, want.rightChildCount);
}

struct CountCase {
    const char* name;
    const char* shape;  // shape code with its end mark
    NodeCounts counts;
    std::string englishReport;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountsAndVerdicts : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountsAndVerdicts, CountsTheShapeAndReportsIt)
{
    const CountCase& c = GetParam();
    ScratchDirectory scratch;
    // Payloads read as 0: they play no part in counting.
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(std::string("KX-3150-t1277") + c.shape);
    const NodeCounts counts = countNodes(tree.root());
    expectCounts(counts, c.counts);
    EXPECT_EQ(buildNodeCountReport(counts, editionTexts(NODE_COUNT_EDITIONS, "En")), c.englishReport);
    expectCounts(countTree(tree), c.counts);  // the records are missing: a walk counts
    // With its records the file is read by blocks, which count as they read.
    std::string records;
    for (std::int32_t i = 0; i < c.counts.nodeCount; ++i) records += "00000000";
    const Tree<BinaryNode> whole = loadTreeText<BinaryNode>(std::string("KX-3150-t1277") + c.shape + records);
    ASSERT_TRUE(whole.shapeCounts().has_value());
    expectCounts(countTree(whole), c.counts);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CountsAndVerdicts, ::testing::Values(
    CountCase{"single_node_is_flat", "#", {1, 1, 0, 0},
        "left daughter nodes number - 0,\nright daughter nodes number - 0.\n\n"
        "Nodes number - 1, terminal nodes number - 1.\nFlat tree."},
    CountCase{"right_chain_of_three_is_efraim_not_flat", "RRFF#", {3, 1, 0, 2},
        "left daughter nodes number - 0,\nright daughter nodes number - 2.\nEfraim tree.\n\n"
        "Nodes number - 3, terminal nodes number - 1."},
    CountCase{"two_leaves_balanced_and_flat", "LFRF#", {3, 2, 1, 1},
        "left daughter nodes number - 1,\nright daughter nodes number - 1.\n\n"
        "Nodes number - 3, terminal nodes number - 2.\nFlat tree."},
    CountCase{"one_right_child_efraim_and_flat", "RF#", {2, 1, 0, 1},
        "left daughter nodes number - 0,\nright daughter nodes number - 1.\nEfraim tree.\n\n"
        "Nodes number - 2, terminal nodes number - 1.\nFlat tree."},
    CountCase{"one_left_child_menashe_and_flat", "LF#", {2, 1, 1, 0},
        "left daughter nodes number - 1,\nright daughter nodes number - 0.\nMenashe tree.\n\n"
        "Nodes number - 2, terminal nodes number - 1.\nFlat tree."},
    CountCase{"four_nodes_two_leaves_meet_the_threshold", "LLFFRF#", {4, 2, 2, 1},
        "left daughter nodes number - 2,\nright daughter nodes number - 1.\nMenashe tree.\n\n"
        "Nodes number - 4, terminal nodes number - 2.\nFlat tree."},
    CountCase{"five_nodes_two_leaves_miss_the_threshold", "LLLFFRFF#", {5, 2, 3, 1},
        "left daughter nodes number - 3,\nright daughter nodes number - 1.\nMenashe tree.\n\n"
        "Nodes number - 5, terminal nodes number - 2."}));

TEST(NodeCountHebrew, FlatVerdictJoinsTheLineBeforeIt)
{
    // Two leaves: no Efraim or Menashe verdict, so the flat verdict follows the right-children count.
    const NodeCounts twoLeaves{3, 2, 1, 1};
    const std::string report = buildNodeCountReport(twoLeaves, editionTexts(NODE_COUNT_EDITIONS, "He"));
    // .1 - מספר הבנים הימניים.עץ שתוח
    const std::string lastLine = ".1 -\x20\xee\xf1\xf4\xf8\x20\xe4\xe1\xf0\xe9\xed\x20\xe4\xe9\xee\xf0\xe9\xe9\xed"
                                 "\x2e\xf2\xf5\x20\xf9\xfa\xe5\xe7";
    ASSERT_GE(report.size(), lastLine.size());
    EXPECT_EQ(report.substr(report.size() - lastLine.size()), lastLine);
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3);
}

TEST(NodeCountEditions, NoReportEndsWithALineFeed)
{
    for (const Edition<NodeCountTexts>& each : NODE_COUNT_EDITIONS) {
        for (NodeCounts counts : {NodeCounts{1, 1, 0, 0}, NodeCounts{3, 1, 0, 2}, NodeCounts{5, 2, 3, 1}}) {
            const std::string report = buildNodeCountReport(counts, each.texts);
            ASSERT_FALSE(report.empty()) << each.code;
            EXPECT_NE(report.back(), '\n') << each.code;
        }
    }
}

TEST(NodeCountWalk, CountsASubtreeAlone)
{
    ScratchDirectory scratch;
    // Root with a left child that has two leaves, and a right chain of two.
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>("KX-3150-t1277LLFRFFRRFF#");
    expectCounts(countNodes(tree.root()->leftChild), {3, 2, 1, 1});
    expectCounts(countNodes(tree.root()->rightChild), {2, 1, 0, 1});
}

struct DeepCase {
    const char* name;
    const char* opening;  // repeated, then
    const char* closing;  // repeated as often, then the end mark
    std::size_t repeats;
    NodeCounts counts;
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class NodeCountDeep : public ::testing::TestWithParam<DeepCase> {};

TEST_P(NodeCountDeep, CountsTheWholeTree)
{
    const DeepCase& c = GetParam();
    ScratchDirectory scratch;
    std::string file = "KX-3150-t1277";
    for (std::size_t i = 0; i < c.repeats; ++i) file += c.opening;
    for (std::size_t i = 0; i < c.repeats; ++i) file += c.closing;
    file += '#';  // payloads missing: read as 0
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(file);
    expectCounts(countNodes(tree.root()), c.counts);
}

INSTANTIATE_TEST_SUITE_P(TenMillionDeep, NodeCountDeep, ::testing::Values(
    DeepCase{"right_chain", "R", "F", 9'999'999, {10'000'000, 1, 0, 9'999'999}},
    DeepCase{"left_chain", "L", "F", 9'999'999, {10'000'000, 1, 9'999'999, 0}},
    // A left spine whose every node but the last has a right leaf: each of
    // those leaves waits while the spine below it is counted.
    DeepCase{"left_comb", "L", "FRF", 4'999'999, {9'999'999, 5'000'000, 4'999'999, 4'999'999}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
