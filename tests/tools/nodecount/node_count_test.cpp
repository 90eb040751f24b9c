// Counting and the verdicts on small shapes, the English report lines, and a
// chain deeper than any call stack.

#include <gtest/gtest.h>

#include <algorithm>

#include "node_count.h"
#include "scratch_directory.h"
#include "tree_text.h"

namespace {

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
    std::string file = std::string("KX-3150-t1277") + c.shape;  // payloads read as 0: no part in counting
    loadTreeText<BinaryNode>(file);
    nodeCounts = NodeCounts{};
    countNodes(treeRoot<BinaryNode>);
    releaseTree(treeRoot<BinaryNode>);
    EXPECT_EQ(nodeCounts.nodeCount, c.counts.nodeCount);
    EXPECT_EQ(nodeCounts.leafCount, c.counts.leafCount);
    EXPECT_EQ(nodeCounts.leftChildCount, c.counts.leftChildCount);
    EXPECT_EQ(nodeCounts.rightChildCount, c.counts.rightChildCount);
    EXPECT_EQ(buildNodeCountReport(nodeCounts, NODE_COUNT_ENGLISH), c.englishReport);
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
    NodeCounts twoLeaves{3, 2, 1, 1};
    std::string report = buildNodeCountReport(twoLeaves, NODE_COUNT_HEBREW);
    // .1 - מספר הבנים הימניים.עץ שתוח
    const std::string lastLine = ".1 -\x20\xee\xf1\xf4\xf8\x20\xe4\xe1\xf0\xe9\xed\x20\xe4\xe9\xee\xf0\xe9\xe9\xed"
                                 "\x2e\xf2\xf5\x20\xf9\xfa\xe5\xe7";
    ASSERT_GE(report.size(), lastLine.size());
    EXPECT_EQ(report.substr(report.size() - lastLine.size()), lastLine);
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3);
}

TEST(NodeCountEditions, NoReportEndsWithALineFeed)
{
    for (NodeCountEdition edition : {NODE_COUNT_ENGLISH, NODE_COUNT_RUSSIAN, NODE_COUNT_HEBREW}) {
        for (NodeCounts counts : {NodeCounts{1, 1, 0, 0}, NodeCounts{3, 1, 0, 2}, NodeCounts{5, 2, 3, 1}}) {
            std::string report = buildNodeCountReport(counts, edition);
            ASSERT_FALSE(report.empty());
            EXPECT_NE(report.back(), '\n');
        }
    }
}

TEST(NodeCountDeep, ChainOfTenMillionNodes)
{
    constexpr std::size_t N = 10'000'000;
    ScratchDirectory scratch;
    std::string file = "KX-3150-t1277";
    file.append(N - 1, 'R');
    file.append(N - 1, 'F');
    file += '#';  // payloads missing: read as 0
    loadTreeText<BinaryNode>(file);
    nodeCounts = NodeCounts{};
    countNodes(treeRoot<BinaryNode>);
    releaseTree(treeRoot<BinaryNode>);
    EXPECT_EQ(nodeCounts.nodeCount, 10'000'000);
    EXPECT_EQ(nodeCounts.rightChildCount, 9'999'999);
    EXPECT_EQ(nodeCounts.leftChildCount, 0);
    EXPECT_EQ(nodeCounts.leafCount, 1);
}

}  // namespace
