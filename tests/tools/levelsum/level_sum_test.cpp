// The level summer on small trees that show its edge cases, on chains deep
// enough to exhaust a call stack, and against the per-level walk, one walk a
// level, on random and deep trees; each both by its walk from the root and by
// its pass down the nodes the reader kept in preorder.

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/preorder_copy.h"
#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/tools/levelsum/level_reports.h"
#include "tools/levelsum/editions.h"
#include "tools/levelsum/level_sum.h"
#include "treelib/frame/report_text.h"
#include "treelib/frame/tool_failure.h"

namespace {

using namespace trees;
using namespace trees::levelsum;
using namespace trees::testing;

const LevelSumTexts& englishTexts() { return editionTexts(LEVEL_SUM_EDITIONS, "En"); }

class LevelSumTest : public ::testing::Test {
protected:
    const BinaryNode* load(const std::string& fileText)
    {
        tree = loadTreeText<BinaryNode>(fileText);
        return tree.root();
    }
    ScratchDirectory scratch;
    Tree<BinaryNode> tree;
};

// Root 1; left 2 (left 4 with leaves 8 and 9, right 5 with a right leaf 11);
// right 3 (left 6 with a right leaf 13, right leaf 7). Each level is spread
// over both sides of the root at different branchings.
const std::string WIDE_TREE =
    "KX-3150-t1277LLLFRFFRRFFFRLRFFRFF#"
    "0000000100000002000000040000000800000009000000050000000B"
    "00000003000000060000000D00000007";

struct LevelCase {
    std::int32_t depth;
    std::int32_t sum;   // the level's sum
    bool childFound;    // a node of that level has a child
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "depth_" << c.depth; }

class SumLevelOnWideTree : public LevelSumTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SumLevelOnWideTree, AddsTheLevelAndFlagsAChild)
{
    const LevelCase& c = GetParam();
    const LevelSum measured = sumLevel(load(WIDE_TREE), c.depth);
    EXPECT_EQ(measured.sum, c.sum);
    EXPECT_EQ(measured.nextLevelFound, c.childFound);
}

INSTANTIATE_TEST_SUITE_P(Levels, SumLevelOnWideTree,
    ::testing::Values(LevelCase{0, 1, true}, LevelCase{1, 5, true}, LevelCase{2, 22, true},
                      LevelCase{3, 41, false}, LevelCase{4, 0, false}),
    [](const auto& p) { return "depth_" + std::to_string(p.param.depth); });

TEST_F(LevelSumTest, SumLevelMeasuresBelowAnyNode)
{
    const BinaryNode* root = load(WIDE_TREE);
    const LevelSum belowRight = sumLevel(root->rightChild, 1);  // 6 and 7, below the right child
    EXPECT_EQ(belowRight.sum, 13);
    EXPECT_TRUE(belowRight.nextLevelFound);  // 6 has a right leaf
    const LevelSum leavesOnTheLeft = sumLevel(root->leftChild, 2);  // 8, 9 and 11
    EXPECT_EQ(leavesOnTheLeft.sum, 28);
    EXPECT_FALSE(leavesOnTheLeft.nextLevelFound);
}

struct ReportCase {
    const char* name;
    std::string tree;
    std::string report;  // English edition
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class EnglishReport : public LevelSumTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(EnglishReport, ListsEveryLevelThenTheMaximum)
{
    const ReportCase& c = GetParam();
    EXPECT_EQ(buildLevelReport(load(c.tree), englishTexts()), c.report);
    ASSERT_FALSE(tree.nodesInPreorder().empty());
    EXPECT_EQ(buildLevelReport(tree, englishTexts()), c.report);
}

const ReportCase REPORT_CASES[] = {
    {"single_node", "KX-3150-t1277#00000007", "\nLevel 0:  sum 7.\n\nMaximum sum - 7."},
    {"deeper_left_side_and_last_level_largest", "KX-3150-t1277LLFFRF#00000005000000030000000A00000004",
     "\nLevel 0:  sum 5.\nLevel 1:  sum 7.\nLevel 2:  sum 10.\n\nMaximum sum - 10."},
    {"all_negative_maximum_is_never_0", "KX-3150-t1277LFRF#FFFFFFFFFFFFFFFEFFFFFFFD",
     "\nLevel 0:  sum -1.\nLevel 1:  sum -5.\n\nMaximum sum - -1."},
    {"root_alone_is_the_largest", "KX-3150-t1277LFRF#000000640000000100000002",
     "\nLevel 0:  sum 100.\nLevel 1:  sum 3.\n\nMaximum sum - 100."},
    // 2147483647 + 1 wraps to the smallest value, which then loses to the root.
    {"level_sum_wraps_around", "KX-3150-t1277LFRF#FFFFFFFB7FFFFFFF00000001",
     "\nLevel 0:  sum -5.\nLevel 1:  sum -2147483648.\n\nMaximum sum - -5."},
    {"wrap_around_below_the_smallest_value", "KX-3150-t1277LFRF#000000008000000080000000",
     "\nLevel 0:  sum 0.\nLevel 1:  sum 0.\n\nMaximum sum - 0."},
    // Left, its right child, that one's left child: one node a level.
    {"path_of_four_turning_sides", "KX-3150-t1277LRLFFF#0000000300000009FFFFFFFE00000004",
     "\nLevel 0:  sum 3.\nLevel 1:  sum 9.\nLevel 2:  sum -2.\nLevel 3:  sum 4.\n\nMaximum sum - 9."},
    // Below the right child's depth only the left side goes on.
    {"left_side_much_deeper", "KX-3150-t1277LLLFFFRF#0000000100000002000000040000000800000003",
     "\nLevel 0:  sum 1.\nLevel 1:  sum 5.\nLevel 2:  sum 4.\nLevel 3:  sum 8.\n\nMaximum sum - 8."},
    {"wide_tree", WIDE_TREE,
     "\nLevel 0:  sum 1.\nLevel 1:  sum 5.\nLevel 2:  sum 22.\nLevel 3:  sum 41.\n\nMaximum sum - 41."},
    {"sorted_kind_is_summed_alike", "KX-3150-t0A77RF#0000000200000003",
     "\nLevel 0:  sum 2.\nLevel 1:  sum 3.\n\nMaximum sum - 3."},
};

INSTANTIATE_TEST_SUITE_P(Trees, EnglishReport, ::testing::ValuesIn(REPORT_CASES),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelSumTest, EditionOrderPutsTheSumFirstWhenAsked)
{
    const BinaryNode* root = load("KX-3150-t1277LF#0000000500000003");
    const LevelSumTexts levelFirst{"<%1$d:%2$d>", "[%1$d]"};
    const LevelSumTexts sumFirst{"<%2$d:%1$d>", "[%1$d]"};
    EXPECT_EQ(buildLevelReport(root, levelFirst), "<0:5><1:3>[5]");
    EXPECT_EQ(buildLevelReport(root, sumFirst), "<5:0><3:1>[5]");
}

// Deep trees: every level is one walk from the root, levels x nodes in all.
constexpr int DEEP_NODES = 30'000;
constexpr std::int32_t LEAF_VALUE = 1'000'000;

std::string hex8(std::int32_t n)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(n));
    return digits;
}

std::string treeText(const std::string& shape, const std::string& payloads)
{
    return "KX-3150-t1277" + shape + "#" + payloads;
}

// Chains whose node on level d holds d, every link on one side.
std::string chainText(char side)
{
    std::string payloads;
    for (int d = 0; d < DEEP_NODES; ++d) payloads += hex8(d);
    return treeText(std::string(DEEP_NODES - 1, side) + std::string(DEEP_NODES - 1, 'F'), payloads);
}

std::string chainReport()
{
    std::string report;
    for (int d = 0; d < DEEP_NODES; ++d) report += "\nLevel " + std::to_string(d) + ":  sum " + std::to_string(d) + ".";
    return report + "\n\nMaximum sum - " + std::to_string(DEEP_NODES - 1) + ".";
}

// Spines whose node on level d holds d, each but the last with a leaf
// holding LEAF_VALUE on the other side: every level below the root holds a
// spine node and the leaf beside the one above it. With the spine on the
// left, each walk keeps a right leaf pending for every level it passes.
constexpr int SPINE = DEEP_NODES / 2;

std::string leftSpineText()
{
    std::string shape = std::string(SPINE - 1, 'L');
    for (int i = 0; i < SPINE - 1; ++i) shape += "FRF";
    std::string payloads;
    for (int d = 0; d < SPINE; ++d) payloads += hex8(d);                 // the spine, top down
    for (int d = 0; d < SPINE - 1; ++d) payloads += hex8(LEAF_VALUE);  // then the leaves, bottom up
    return treeText(shape, payloads);
}

std::string rightSpineText()
{
    std::string shape;
    for (int i = 0; i < SPINE - 1; ++i) shape += "LFR";
    shape += std::string(SPINE - 1, 'F');
    std::string payloads;
    for (int d = 0; d < SPINE; ++d) {
        payloads += hex8(d);
        if (d < SPINE - 1) payloads += hex8(LEAF_VALUE);
    }
    return treeText(shape, payloads);
}

std::string spineReport()
{
    std::string report = "\nLevel 0:  sum 0.";
    for (int d = 1; d < SPINE; ++d) report += "\nLevel " + std::to_string(d) + ":  sum " + std::to_string(d + LEAF_VALUE) + ".";
    return report + "\n\nMaximum sum - " + std::to_string(SPINE - 1 + LEAF_VALUE) + ".";
}

struct DeepCase {
    const char* name;
    std::string (*tree)();
    std::string (*report)();
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class DeepTree : public LevelSumTest, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepTree, EveryLevelIsListed)
{
    const DeepCase& c = GetParam();
    const std::string expected = c.report();
    EXPECT_EQ(buildLevelReport(load(c.tree()), englishTexts()), expected);
    ASSERT_FALSE(tree.nodesInPreorder().empty());
    EXPECT_EQ(buildLevelReport(tree, englishTexts()), expected);
}

INSTANTIATE_TEST_SUITE_P(ThirtyThousandNodes, DeepTree,
    ::testing::Values(DeepCase{"left_chain", [] { return chainText('L'); }, chainReport},
                      DeepCase{"right_chain", [] { return chainText('R'); }, chainReport},
                      DeepCase{"left_spine_with_right_leaves", leftSpineText, spineReport},
                      DeepCase{"right_spine_with_left_leaves", rightSpineText, spineReport}),
    [](const auto& p) { return std::string(p.param.name); });


struct RandomCase {
    const char* name;
    int rounds;
    int largest;      // nodes in a tree, at most
    double chainBias;
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class AgreesWithThePerLevelWalk : public ::testing::TestWithParam<RandomCase> {};

TEST_P(AgreesWithThePerLevelWalk, InEveryEdition)
{
    const RandomCase& c = GetParam();
    std::mt19937 random(static_cast<std::mt19937::result_type>(c.largest));
    for (int round = 0; round < c.rounds; ++round) {
        const int nodes = std::uniform_int_distribution<int>(1, c.largest)(random);
        const Tree<BinaryNode> tree = randomTree(random, static_cast<std::size_t>(nodes), c.chainBias, KIND_NUMBERS);
        const Tree<BinaryNode> inPreorder = preorderCopy(tree);
        for (const Edition<LevelSumTexts>& edition : LEVEL_SUM_EDITIONS) {
            const std::string expected = perLevelReport(tree.root(), edition.texts);
            ASSERT_EQ(buildLevelReport(tree.root(), edition.texts), expected)
                << "round " << round << ", " << nodes << " nodes, edition " << edition.code;
            ASSERT_EQ(buildLevelReport(inPreorder, edition.texts), expected)
                << "in preorder, round " << round << ", " << nodes << " nodes, edition " << edition.code;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, AgreesWithThePerLevelWalk,
    ::testing::Values(RandomCase{"bushy", 400, 60, 0.0}, RandomCase{"mixed", 200, 400, 0.6},
                      RandomCase{"deep", 12, 3000, 0.97}, RandomCase{"chains_turning_at_random", 6, 3000, 1.0}),
    [](const auto& p) { return std::string(p.param.name); });

// Below the deepest level the counter can name: the guard stops the program.
TEST_F(LevelSumTest, NodeBelowTheDeepestLevelIsTooDeep)
{
    const BinaryNode* root = load("KX-3150-t1277LRLFFF#0000000300000009FFFFFFFE00000004");  // levels 0 to 3
    ASSERT_FALSE(tree.nodesInPreorder().empty());
    EXPECT_EQ(sumLevels(root, 3), (std::vector<std::int32_t>{3, 9, -2, 4}));
    EXPECT_EQ(sumLevels(tree, 3), (std::vector<std::int32_t>{3, 9, -2, 4}));
    for (const bool scan : {false, true}) {
        try {
            if (scan)
                sumLevels(tree, 2);
            else
                sumLevels(root, 2);
            FAIL() << "a node on level 3 passed a deepest level of 2" << (scan ? " in the scan" : "");
        } catch (const ToolFailure& failure) {
            EXPECT_EQ(failure.text, TREE_TOO_DEEP_TEXT);
        }
    }
    EXPECT_EQ(sumLevels(load("KX-3150-t1277#00000005"), 0), std::vector<std::int32_t>{5});
    EXPECT_EQ(sumLevels(tree, 0), std::vector<std::int32_t>{5});
}

// Chains of ten million nodes, the node on level d holding d, laid out in
// preorder as the reader lays them out: the walk and the pass down the
// array, no call per level in either.
class TenMillionChain : public ::testing::TestWithParam<char> {};

TEST_P(TenMillionChain, EveryLevelHoldsItsOneNode)
{
    constexpr std::int32_t N = 10'000'000;
    Tree<BinaryNode> tree;
    BinaryNode* const nodes = tree.newNodeRoom(N);
    for (std::int32_t depth = 0; depth < N; ++depth) {
        BinaryNode* node = ::new (nodes + depth) BinaryNode();
        node->value = depth;
        if (depth > 0) (GetParam() == 'L' ? nodes[depth - 1].leftChild : nodes[depth - 1].rightChild) = node;
    }
    tree.setRoot(nodes);
    tree.keepShape(std::span<BinaryNode>(nodes, N),
                   {N, 1, GetParam() == 'L' ? N - 1u : 0u, GetParam() == 'L' ? 0u : N - 1u});
    for (const bool scan : {false, true}) {
        const std::vector<std::int32_t> sums = scan ? sumLevels(tree) : sumLevels(tree.root());
        ASSERT_EQ(sums.size(), static_cast<std::size_t>(N));
        std::size_t wrong = 0;
        for (std::size_t d = 0; d < sums.size(); ++d) if (sums[d] != static_cast<std::int32_t>(d)) ++wrong;
        EXPECT_EQ(wrong, 0u) << (scan ? "scan" : "walk");
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, TenMillionChain, ::testing::Values('L', 'R'),
    [](const auto& p) { return std::string(p.param == 'L' ? "left_chain" : "right_chain"); });

// The level line writer against formatTo, line by line, on the editions'
// patterns and on patterns it must leave to formatTo, across levels where
// the level's digits carry.
struct LinePatternCase {
    const char* name;
    std::string pattern;
};

void PrintTo(const LinePatternCase& c, std::ostream* os) { *os << c.name; }

class LevelLinesAsFormatted : public ::testing::TestWithParam<LinePatternCase> {};

TEST_P(LevelLinesAsFormatted, FromTheFirstLevelOnAndNearTheLast)
{
    const std::string& pattern = GetParam().pattern;
    std::mt19937 random(5);
    const std::int32_t sums[] = {0, 9, 10, -1, -10, 99, 100, 12345678, INT32_MAX, INT32_MIN, INT32_MIN + 1, 1000000000};
    for (const std::int32_t firstLevel : {0, 95, 999'999'990, INT32_MAX - 1'000}) {
        StringOutput lines;
        std::string expected;
        LevelLineWriter writer(pattern, firstLevel);
        for (std::int32_t i = 0; i <= 1'000; ++i) {  // up to the last level the counter names
            const std::int32_t level = firstLevel + i;
            const std::int32_t sum = i % 3 == 0 ? static_cast<std::int32_t>(random()) : sums[static_cast<std::size_t>(i) % std::size(sums)];
            writer.write(lines, sum);
            appendFormatted(expected, pattern, {level, sum});
        }
        ASSERT_EQ(lines.text(), expected) << "from level " << firstLevel;
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, LevelLinesAsFormatted,
    ::testing::Values(LinePatternCase{"english", std::string(englishTexts().levelLine)},
                      LinePatternCase{"russian", std::string(LEVEL_SUM_EDITIONS[1].texts.levelLine)},
                      LinePatternCase{"hebrew_sum_first", std::string(LEVEL_SUM_EDITIONS[2].texts.levelLine)},
                      LinePatternCase{"in_order_with_percent_signs", "%%%d%%:%d%%"},
                      LinePatternCase{"numbers_side_by_side", "%2$d%1$d"},
                      LinePatternCase{"texts_longer_than_a_piece_room",
                                      std::string(40, 'a') + "%1$d" + std::string(33, 'b') + "%2$d" + std::string(50, 'c')},
                      LinePatternCase{"position_with_a_leading_zero", "<%01$d|%2$d>"},
                      LinePatternCase{"percent_sign_at_the_end", "%1$d %2$d %"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LevelLineWriter, NoLineBelowTheLastLevelTheCounterNames)
{
    StringOutput lines;
    LevelLineWriter writer("\n%1$d %2$d", INT32_MAX - 1);
    writer.write(lines, 4);
    writer.write(lines, 5);
    EXPECT_EQ(lines.text(), "\n2147483646 4\n2147483647 5");
    try {
        writer.write(lines, 6);
        FAIL() << "a line for the level below 2147483647";
    } catch (const ToolFailure& failure) {
        EXPECT_EQ(failure.text, TREE_TOO_DEEP_TEXT);
    }
}

}  // namespace
