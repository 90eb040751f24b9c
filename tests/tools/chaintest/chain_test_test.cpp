// The chain test's answers on small trees that show where a chain may end,
// its wrap-around answer, and trees deep enough to exhaust a call stack.

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <string>

#include "chain_test.h"
#include "scratch_directory.h"
#include "tree_text.h"

namespace {

struct ChainCase {
    const char* name;
    std::string tree;
    std::int32_t x;
    bool chain;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainAnswer : public ::testing::TestWithParam<ChainCase> {
protected:
    void TearDown() override
    {
        releaseTree(treeRoot<BinaryNode>);
        treeRoot<BinaryNode> = nullptr;
    }
    ScratchDirectory scratch;
};

TEST_P(ChainAnswer, IsXForYesAndXPlusOneForNo)
{
    const ChainCase& c = GetParam();
    loadTreeText<BinaryNode>(c.tree);
    const std::int32_t no = c.x == INT32_MAX ? INT32_MIN : c.x + 1;
    EXPECT_EQ(testChain(treeRoot<BinaryNode>, c.x), c.chain ? c.x : no);
}

// Trees of 5s and 6s; a missing child ends a chain, a present one answers for its side.
const ChainCase CHAIN_CASES[] = {
    {"single_node_holding_x", "KX-3150-t1277#00000005", 5, true},
    {"single_node_holding_another", "KX-3150-t1277#00000005", 4, false},
    {"root_not_x_whatever_lies_below", "KX-3150-t1277LFRF#000000060000000500000005", 5, false},
    {"only_a_right_child_holding_another", "KX-3150-t1277RF#0000000500000006", 5, true},
    {"only_a_left_child_holding_another", "KX-3150-t1277LF#0000000500000006", 5, true},
    {"both_children_hold_another", "KX-3150-t1277LFRF#000000050000000600000006", 5, false},
    {"found_on_the_right_side", "KX-3150-t1277LFRF#000000050000000600000005", 5, true},
    // Root 5, children 5 and 5, each with two children 6.
    {"two_levels_of_x_then_none", "KX-3150-t1277LLFRFFRLFRFF#00000005000000050000000600000006000000050000000600000006", 5, false},
    // Root 5; left 5 whose children hold 6; right 5 whose left holds 6 and right 5 a leaf.
    {"left_fails_then_found_down_the_right", "KX-3150-t1277LLFRFFRLFRFF#00000005000000050000000600000006000000050000000600000005", 5, true},
    // Root 5; left 5 with only a left child 6; right 6: the left 5 ends a chain.
    {"left_child_fails_below_a_node_lacking_a_right_one", "KX-3150-t1277LLFFRF#00000005000000050000000600000006", 5, true},
    // Root 5; left 5 whose left 5 is a leaf; right 6.
    {"found_down_the_left", "KX-3150-t1277LLFFRF#00000005000000050000000500000006", 5, true},
    {"minus_one_matches_FFFFFFFF", "KX-3150-t1277#FFFFFFFF", -1, true},
    {"largest_value_no_wraps_around", "KX-3150-t1277#00000005", INT32_MAX, false},
    {"largest_value_yes", "KX-3150-t1277#7FFFFFFF", INT32_MAX, true},
    {"smallest_value_matches_80000000", "KX-3150-t1277LFRF#800000008000000000000000", INT32_MIN, true},
    {"sorted_kind_is_tested_alike", "KX-3150-t0A77LFRF#000000050000000600000006", 5, false},
};

INSTANTIATE_TEST_SUITE_P(Trees, ChainAnswer, ::testing::ValuesIn(CHAIN_CASES),
    [](const auto& p) { return std::string(p.param.name); });

// Deep trees built in place: a spine of nodes holding x, each with a leaf on
// the other side holding x + 1, the last spine node a leaf of its own.
class DeepChain : public ::testing::Test {
protected:
    static constexpr std::int32_t X = 7;

    BinaryNode* makeSpine(std::size_t spineNodes, bool spineOnLeft, bool withLeaves, std::int32_t lastValue)
    {
        root_ = allocateNode<BinaryNode>();
        BinaryNode* node = root_;
        for (std::size_t i = 1; i < spineNodes; ++i) {
            node->value = X;
            BinaryNode* next = allocateNode<BinaryNode>();
            BinaryNode* leaf = withLeaves ? allocateNode<BinaryNode>() : nullptr;
            if (leaf != nullptr) leaf->value = X + 1;
            (spineOnLeft ? node->leftChild : node->rightChild) = next;
            (spineOnLeft ? node->rightChild : node->leftChild) = leaf;
            node = next;
        }
        node->value = lastValue;
        return root_;
    }
    void TearDown() override { releaseTree(root_); }

    BinaryNode* root_ = nullptr;
};

constexpr std::size_t TEN_MILLION = 10'000'000;

TEST_F(DeepChain, LeftChainOfTenMillionNodesHoldingX)
{
    // Every node is entered: the chain ends only at the bottom, which lacks a left child.
    EXPECT_EQ(testChain(makeSpine(TEN_MILLION, true, false, X), X), X);
}

TEST_F(DeepChain, LeftSpineWithRightLeavesEndingInAnother)
{
    // Each right leaf is tried on the way back up, and none holds x.
    EXPECT_EQ(testChain(makeSpine(TEN_MILLION / 2, true, true, X + 1), X), X + 1);
}

TEST_F(DeepChain, LeftSpineWithRightLeavesEndingInX)
{
    EXPECT_EQ(testChain(makeSpine(TEN_MILLION / 2, true, true, X), X), X);
}

TEST_F(DeepChain, RightSpineWithLeftLeavesEndingInX)
{
    EXPECT_EQ(testChain(makeSpine(TEN_MILLION / 2, false, true, X), X), X);
}

}  // namespace
