// Weighing the paths of small trees: ties, one-sided nodes, negative values,
// wrap-around of the running sum, a tree walked a second time, and random
// trees against the walk with visit marks and a running path; by the climbing
// walk and by the pass down the nodes the reader kept in preorder alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/preorder_copy.h"
#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/pathweight/path_weight.h"
#include "treelib/frame/report_text.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/text/wrapping.h"

namespace {

using namespace trees;
using namespace trees::pathweight;
using namespace trees::testing;

std::string reportOf(const PathWeights& weights)
{
    StringOutput out;
    writePathWeightReport(out, weights);
    return out.text();
}

std::string weighLoaded(const std::string& fileText)
{
    ScratchDirectory scratch;
    const Tree<ParentLinkedNode> tree = loadTreeText<ParentLinkedNode>(fileText);
    EXPECT_FALSE(tree.nodesInPreorder().empty());
    const std::string report = reportOf(weighPaths(tree));
    EXPECT_EQ(reportOf(weighPaths(tree.root())), report) << "the walk and the scan differ";
    return report;
}

struct WeighCase {
    const char* name;
    std::string fileText;
    std::string report;
};

void PrintTo(const WeighCase& c, std::ostream* os) { *os << c.name; }

class WeighsPaths : public ::testing::TestWithParam<WeighCase> {};

TEST_P(WeighsPaths, ReportsBothExtremesWithTheirPaths)
{
    const WeighCase& c = GetParam();
    EXPECT_EQ(weighLoaded(c.fileText), c.report);
}

INSTANTIATE_TEST_SUITE_P(SmallTrees, WeighsPaths,
    ::testing::Values(
        // A root without children is a leaf with an empty path.
        WeighCase{"root_alone", "KX-3150-t1277#00000007", "Max Weight=7 \nMin Weight=7 \n"},
        WeighCase{"equal_leaves_report_the_left_one", "KX-3150-t1277LFRF#000000010000000200000002",
                  "Max Weight=3 L\nMin Weight=3 L\n"},
        WeighCase{"negative_left_leaf", "KX-3150-t1277LFRF#00000005FFFFFFFD00000004",
                  "Max Weight=9 R\nMin Weight=2 L\n"},
        // A node with one child is no leaf: the only leaf is at the end of LR.
        WeighCase{"one_leaf_below_one_sided_nodes", "KX-3150-t1277LRFF#000000010000000200000003",
                  "Max Weight=6 LR\nMin Weight=6 LR\n"},
        WeighCase{"right_chain", "KX-3150-t1277RRFF#000000010000000200000003",
                  "Max Weight=6 RR\nMin Weight=6 RR\n"},
        // Root 0; left leaf -5; right -1 with a left leaf -1.
        WeighCase{"negative_values_count_as_they_are", "KX-3150-t1277LFRLFF#00000000FFFFFFFBFFFFFFFFFFFFFFFF",
                  "Max Weight=-2 RL\nMin Weight=-5 L\n"},
        // Leaves LL 2, LR 0, RL 2, RR 0: the later equal sums replace nothing.
        WeighCase{"ties_on_both_sides_keep_the_leftmost", "KX-3150-t1277LLFRFFRLFRFF#0000000000000001" "00000001FFFFFFFF" "0000000100000001FFFFFFFF",
                  "Max Weight=2 LL\nMin Weight=0 LR\n"},
        // Every sum is below zero: the first leaf sets the maximum, whatever it was.
        WeighCase{"all_sums_negative", "KX-3150-t1277LFRF#FFFFFFFBFFFFFFFFFFFFFFFE",
                  "Max Weight=-6 L\nMin Weight=-7 R\n"},
        // Every sum is above zero: the first leaf sets the minimum too.
        WeighCase{"all_sums_positive", "KX-3150-t1277LFRF#000000050000000200000001",
                  "Max Weight=7 L\nMin Weight=6 R\n"},
        // 2147483647 + 1 wraps to the smallest weight.
        WeighCase{"sum_wraps_past_the_largest_number", "KX-3150-t1277LFRF#7FFFFFFF0000000100000000",
                  "Max Weight=2147483647 R\nMin Weight=-2147483648 L\n"},
        // The left subtree's sum wraps to 0; leaving it must unwrap the sum
        // exactly, or the right leaf (2147483647 - 2147483648 = -1) is misweighed.
        WeighCase{"sum_unwraps_on_the_way_back", "KX-3150-t1277LLFFRF#7FFFFFFF7FFFFFFF0000000280000000",
                  "Max Weight=0 LL\nMin Weight=-1 R\n"},
        // A left spine with right leaves: the maximum improves at every leaf
        // the walk meets, the last one nearest the root.
        WeighCase{"extreme_improving_up_a_spine", "KX-3150-t1277LLLFRFFRFFRF#00000000000000000000000000000000" "000000010000000200000003",
                  "Max Weight=3 R\nMin Weight=0 LLL\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WeighPaths, ASecondWalkOfTheSameTreeGivesTheSameReport)
{
    ScratchDirectory scratch;
    const Tree<ParentLinkedNode> tree =
        loadTreeText<ParentLinkedNode>("KX-3150-t1277LLFRFFRF#0000000100000002000000030000000400000005");
    const std::string first = reportOf(weighPaths(tree.root()));
    const std::string second = reportOf(weighPaths(tree.root()));  // the first walk must leave nothing that steers this one
    EXPECT_EQ(first, "Max Weight=7 LR\nMin Weight=6 LL\n");
    EXPECT_EQ(second, first);
}

// --- against the walk with visit marks and a running path ---

// A node with the marks of that walk and a parent link that it fills itself.
constexpr std::uint32_t LEFT_DONE = 1;
constexpr std::uint32_t RIGHT_DONE = 2;

struct MarkedNode : NodeFields<MarkedNode> {
    std::uint32_t visitMarks = 0;
    MarkedNode* parent = nullptr;
};

// Clears the marks of `node` and of every node below it and links each child to its parent.
void linkParents(MarkedNode* node)
{
    walkPreorder(node, [](MarkedNode* current) {
        current->visitMarks = 0;
        if (current->leftChild != nullptr) current->leftChild->parent = current;
        if (current->rightChild != nullptr) current->rightChild->parent = current;
    });
}

// Marks say which way to go next; the running path is copied at every new extreme.
std::string weighWithMarks(MarkedNode* root)
{
    linkParents(root);
    root->parent = nullptr;
    std::int32_t runningSum = 0;
    std::string runningPath;
    bool firstLeaf = true;
    std::int32_t heaviest = 0;
    std::int32_t lightest = 0;
    std::string heaviestPath;
    std::string lightestPath;
    for (MarkedNode* current = root; current != nullptr;) {
        const std::uint32_t marks = current->visitMarks;
        if (marks == 0) runningSum = wrapAdd(runningSum, current->value);
        if (current->leftChild != nullptr && (marks & LEFT_DONE) == 0) {
            current->visitMarks |= LEFT_DONE;
            runningPath += 'L';
            current = current->leftChild;
            continue;
        }
        if (current->rightChild != nullptr && (marks & RIGHT_DONE) == 0) {
            current->visitMarks |= RIGHT_DONE;
            runningPath += 'R';
            current = current->rightChild;
            continue;
        }
        if (current->leftChild == nullptr && current->rightChild == nullptr) {
            if (firstLeaf || runningSum > heaviest) {
                heaviest = runningSum;
                heaviestPath = runningPath;
            }
            if (firstLeaf || runningSum < lightest) {
                lightest = runningSum;
                lightestPath = runningPath;
            }
            firstLeaf = false;
        }
        if (!runningPath.empty()) runningPath.pop_back();
        runningSum = wrapSubtract(runningSum, current->value);
        current = current->parent;
    }
    std::string report;
    appendFormatted(report, "Max Weight=%d %s\nMin Weight=%d %s\n",
                    {heaviest, std::string_view(heaviestPath), lightest, std::string_view(lightestPath)});
    return report;
}

TEST(WeighPaths, AgreesWithTheWalkWithVisitMarksOnRandomTrees)
{
    // Few distinct values, so that equal weights abound; now and then an
    // extreme one, so that sums wrap around both ways.
    constexpr std::int32_t EXTREMES[] = {INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1};
    std::mt19937 random(1205);
    ScratchDirectory scratch;
    for (int round = 0; round < 2000; ++round) {
        std::string text = "KX-3150-t1277" + randomShapeCode(random, 1 + static_cast<std::size_t>(round % 30)) + "#";
        const std::size_t nodes = static_cast<std::size_t>(std::count(text.begin(), text.end(), 'F')) + 1;
        for (std::size_t i = 0; i < nodes; ++i) {
            std::int32_t value = static_cast<std::int32_t>(random() % 5) - 2;
            if (random() % 8 == 0) value = EXTREMES[random() % 4];
            char field[9];
            std::snprintf(field, sizeof field, "%08X", static_cast<unsigned>(value));
            text += field;
        }
        Tree<MarkedNode> marked = loadTreeText<MarkedNode>(text);
        const Tree<ParentLinkedNode> linked = loadTreeText<ParentLinkedNode>(text);
        const std::string expected = weighWithMarks(marked.root());
        ASSERT_EQ(reportOf(weighPaths(linked.root())), expected) << text;
        ASSERT_FALSE(linked.nodesInPreorder().empty());
        ASSERT_EQ(reportOf(weighPaths(linked)), expected) << "in preorder: " << text;
    }
}

// Larger trees, from bushy to chains turning at random, with payloads that
// reach both ends of 32 bits: the pass down the preorder against the walk.
TEST(WeighPaths, ScanAgreesWithTheWalkOnTreesOfEveryShape)
{
    std::mt19937 random(2679);
    for (const double chainBias : {0.0, 0.5, 0.9, 0.99, 1.0}) {
        for (int round = 0; round < 40; ++round) {
            const auto nodes = std::uniform_int_distribution<std::size_t>(1, 3000)(random);
            const Tree<ParentLinkedNode> tree = randomTree<ParentLinkedNode>(random, nodes, chainBias, KIND_NUMBERS);
            const Tree<ParentLinkedNode> inPreorder = preorderCopy(tree);
            ASSERT_EQ(reportOf(weighPaths(inPreorder)), reportOf(weighPaths(tree.root())))
                << nodes << " nodes, chain bias " << chainBias << ", round " << round;
        }
    }
}

}  // namespace
