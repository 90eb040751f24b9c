// The chain test's answers on small trees that show where a chain may end,
// its wrap-around answer, the answers of the stated recursion on many random
// trees, and trees deep enough to exhaust a call stack.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/chaintest/chain_test.h"

namespace {

using namespace trees;
using namespace trees::chaintest;
using trees::testing::loadTreeText;
using trees::testing::randomTree;
using trees::testing::ScratchDirectory;

struct ChainCase {
    const char* name;
    std::string tree;
    std::int32_t x;
    bool chain;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainAnswer : public ::testing::TestWithParam<ChainCase> {
protected:
    ScratchDirectory scratch;
};

TEST_P(ChainAnswer, IsXForYesAndXPlusOneForNo)
{
    const ChainCase& c = GetParam();
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(c.tree);
    const std::int32_t no = c.x == INT32_MAX ? INT32_MIN : c.x + 1;
    EXPECT_EQ(testChain(tree.root(), c.x), c.chain ? c.x : no);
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

// The chain test in the steps it is stated in, one call per node: the
// reference for small trees.
std::int32_t testChainAsStated(const BinaryNode* node, std::int32_t x)
{
    const std::int32_t no = x == INT32_MAX ? INT32_MIN : x + 1;
    if (node->value != x) return no;
    if (node->leftChild == nullptr) return x;
    if (testChainAsStated(node->leftChild, x) == x) return x;
    if (node->rightChild == nullptr) return x;
    return testChainAsStated(node->rightChild, x);
}

TEST(ChainAnswerAsStated, AgreesOnRandomTrees)
{
    constexpr std::int32_t X = -3;
    std::mt19937 random(20240612);
    int yes = 0;
    for (int i = 0; i < 3000; ++i) {
        // Most nodes hold x, some x + 1.
        std::bernoulli_distribution holdsX(0.8);
        const Tree<BinaryNode> tree = randomTree<BinaryNode>(random, 1 + random() % 40, 0.5, KIND_NUMBERS,
                                                             [&](Tree<BinaryNode>&, BinaryNode* node) {
                                                                 node->value = holdsX(random) ? X : X + 1;
                                                             });
        const std::int32_t expected = testChainAsStated(tree.root(), X);
        ASSERT_EQ(testChain(tree.root(), X), expected) << "tree " << i;
        if (expected == X) ++yes;
    }
    // Both answers must be common for the comparison to say anything.
    EXPECT_GT(yes, 300);
    EXPECT_LT(yes, 2700);
}

// Deep trees built in place: a spine of nodes holding x, each with a leaf on
// the other side holding x + 1 (or no other child), the last spine node a
// leaf of its own.
class DeepChain : public ::testing::Test {
protected:
    static constexpr std::int32_t X = 7;

    const BinaryNode* makeSpine(std::size_t spineNodes, bool spineOnLeft, bool withLeaves, std::int32_t lastValue)
    {
        BinaryNode* node = tree_.newNode();
        tree_.setRoot(node);
        for (std::size_t i = 1; i < spineNodes; ++i) {
            node->value = X;
            BinaryNode* next = tree_.newNode(node);
            BinaryNode* leaf = withLeaves ? tree_.newNode(node) : nullptr;
            if (leaf != nullptr) leaf->value = X + 1;
            (spineOnLeft ? node->leftChild : node->rightChild) = next;
            (spineOnLeft ? node->rightChild : node->leftChild) = leaf;
            node = next;
        }
        node->value = lastValue;
        return tree_.root();
    }

    Tree<BinaryNode> tree_;
};

constexpr std::size_t TEN_MILLION = 10'000'000;

TEST_F(DeepChain, LeftChainOfTenMillionNodesHoldingX)
{
    // The chain ends at the bottom, which lacks a left child (and at every
    // node above it, which lacks a right one).
    EXPECT_EQ(testChain(makeSpine(TEN_MILLION, true, false, X), X), X);
}

TEST_F(DeepChain, RightChainOfTenMillionNodesHoldingX)
{
    EXPECT_EQ(testChain(makeSpine(TEN_MILLION, false, false, X), X), X);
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

TEST_F(DeepChain, RightSpineWithLeftLeavesEndingInAnother)
{
    // Each left leaf answers no before the spine goes on to the right.
    EXPECT_EQ(testChain(makeSpine(TEN_MILLION / 2, false, true, X + 1), X), X + 1);
}

}  // namespace
