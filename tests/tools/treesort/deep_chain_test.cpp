// Chains as deep as they are long: the sort's walks keep their pending nodes
// on the heap. A whole sort is quadratic, so it runs on 30,000 nodes; one
// pass of each walk runs on 10,000,000.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "treelib/tree.h"
#include "tools/treesort/tree_sort.h"

namespace {

using namespace trees;

// A chain of `nodes` nodes in `tree`, each the `side` child of the one
// above, holding value(depth).
template <class Value>
SortNode* buildChain(Tree<SortNode>& tree, std::int32_t nodes, char side, Value value)
{
    SortNode* root = tree.newNode();
    tree.setRoot(root);
    SortNode* last = root;
    root->value = value(0);
    for (std::int32_t depth = 1; depth < nodes; ++depth) {
        SortNode* next = tree.newNode(last);
        next->value = value(depth);
        (side == 'L' ? last->leftChild : last->rightChild) = next;
        last = next;
    }
    return root;
}

SortNode* childOn(char side, SortNode* node) { return side == 'L' ? node->leftChild : node->rightChild; }

class DeepChain : public ::testing::TestWithParam<char> {
protected:
    Tree<SortNode> tree;
};

TEST_P(DeepChain, ThirtyThousandNodesSortFromFallingToRising)
{
    constexpr std::int32_t N = 30'000;
    const char side = GetParam();
    // Inorder runs from the deepest node up on a left chain, from the root down on a right one.
    const bool deepestFirst = side == 'L';
    SortNode* root = buildChain(tree, N, side, [&](std::int32_t depth) { return deepestFirst ? depth + 1 : N - depth; });
    sortPayloads(root, PayloadOrder::Numbers);
    std::int32_t depth = 0;
    std::int32_t wrong = 0;
    for (SortNode* node = root; node != nullptr; node = childOn(side, node), ++depth) {
        const std::int32_t want = deepestFirst ? N - depth : depth + 1;
        if (node->value != want || node->placed != 1) ++wrong;
    }
    EXPECT_EQ(depth, N);
    EXPECT_EQ(wrong, 0);
}

TEST_P(DeepChain, TenMillionNodesTakeOnePassOfEachWalk)
{
    constexpr std::int32_t N = 10'000'000;
    const char side = GetParam();
    // The smallest payload halfway down, the others all equal.
    SortNode* root = buildChain(tree, N, side, [](std::int32_t depth) { return depth == N / 2 ? -5 : 3; });
    SortNode* halfway = root;
    for (std::int32_t i = 0; i < N / 2; ++i) halfway = childOn(side, halfway);
    SortNode* aboveDeepest = halfway;
    while (childOn(side, childOn(side, aboveDeepest)) != nullptr) aboveDeepest = childOn(side, aboveDeepest);
    SortNode* deepest = childOn(side, aboveDeepest);

    WalkStack pending;
    EXPECT_EQ(findSmallestUnplaced(root, PayloadOrder::Numbers, pending), halfway);
    EXPECT_EQ(claimNextInorder(root, pending), side == 'L' ? deepest : root);
    // All equal now: the first unplaced node in postorder, which begins at the deepest.
    halfway->value = 3;
    EXPECT_EQ(findSmallestUnplaced(root, PayloadOrder::Numbers, pending), side == 'L' ? aboveDeepest : deepest);
}

INSTANTIATE_TEST_SUITE_P(Chains, DeepChain, ::testing::Values('L', 'R'),
    [](const auto& p) { return std::string(p.param == 'L' ? "left_chain" : "right_chain"); });

}  // namespace
