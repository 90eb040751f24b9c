// Weighing the paths of small trees: ties, one-sided nodes, negative values,
// wrap-around of the running sum, and a tree walked a second time.

#include <gtest/gtest.h>

#include <string>

#include "path_weight.h"
#include "scratch_directory.h"
#include "tree_text.h"

namespace {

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
    ScratchDirectory scratch;
    loadTreeText<WeighNode>(c.fileText);
    std::string report = "left over from before";
    weighPaths(treeRoot<WeighNode>, report);
    EXPECT_EQ(report, c.report);
    releaseTree(treeRoot<WeighNode>);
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
    loadTreeText<WeighNode>("KX-3150-t1277LLFRFFRF#0000000100000002000000030000000400000005");
    std::string first;
    weighPaths(treeRoot<WeighNode>, first);
    std::string second;
    weighPaths(treeRoot<WeighNode>, second);  // the marks of the first walk must not steer this one
    EXPECT_EQ(first, "Max Weight=7 LR\nMin Weight=6 LL\n");
    EXPECT_EQ(second, first);
    releaseTree(treeRoot<WeighNode>);
}

TEST(LinkParents, LinksEveryChildAndClearsEveryMark)
{
    ScratchDirectory scratch;
    loadTreeText<WeighNode>("KX-3150-t1277LRFFRF#00000001000000020000000300000004");
    WeighNode* root = treeRoot<WeighNode>;
    walkPreorder(root, [](WeighNode* node) { node->visitMarks = LEFT_DONE | RIGHT_DONE; });
    linkParents(root->leftChild);  // a subtree: the nodes above it stay as they are
    EXPECT_EQ(root->visitMarks, LEFT_DONE | RIGHT_DONE);
    EXPECT_EQ(root->leftChild->visitMarks, 0u);
    EXPECT_EQ(root->leftChild->rightChild->visitMarks, 0u);
    EXPECT_EQ(root->leftChild->rightChild->parent, root->leftChild);
    EXPECT_EQ(root->rightChild->parent, nullptr);
    EXPECT_EQ(root->rightChild->visitMarks, LEFT_DONE | RIGHT_DONE);
    releaseTree(root);
}

}  // namespace
