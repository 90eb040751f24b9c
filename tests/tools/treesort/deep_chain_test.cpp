// Chains as deep as they are long: the sorts keep what they walk in arrays
// of their own, never on the call stack, and stay n log n on them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/treesort/tree_sort.h"
#include "treelib/tree.h"

namespace {

using namespace trees;

// A chain of `nodes` nodes in `tree`, each the `side` child of the one
// above, holding value(depth).
template <class Value>
BinaryNode* buildChain(Tree<BinaryNode>& tree, std::int32_t nodes, char side, Value value)
{
    BinaryNode* root = tree.newNode();
    tree.setRoot(root);
    BinaryNode* last = root;
    root->value = value(0);
    for (std::int32_t depth = 1; depth < nodes; ++depth) {
        BinaryNode* next = tree.newNode(last);
        next->value = value(depth);
        (side == 'L' ? last->leftChild : last->rightChild) = next;
        last = next;
    }
    return root;
}

BinaryNode* childOn(char side, BinaryNode* node) { return side == 'L' ? node->leftChild : node->rightChild; }

using Sort = void (*)(BinaryNode*, PayloadOrder);

struct ChainCase {
    const char* name;
    char side;
    Sort sort;
    std::int32_t nodes;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class DeepChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DeepChain, SortsFromFallingToRising)
{
    const ChainCase& c = GetParam();
    Tree<BinaryNode> tree;
    // Inorder runs from the deepest node up on a left chain, from the root down on a right one.
    const bool deepestFirst = c.side == 'L';
    const std::int32_t n = c.nodes;
    BinaryNode* root = buildChain(tree, n, c.side, [&](std::int32_t depth) { return deepestFirst ? depth + 1 : n - depth; });
    c.sort(root, PayloadOrder::Numbers);
    std::int32_t depth = 0;
    std::int32_t wrong = 0;
    for (BinaryNode* node = root; node != nullptr; node = childOn(c.side, node), ++depth) {
        const std::int32_t want = deepestFirst ? n - depth : depth + 1;
        if (node->value != want) ++wrong;
    }
    EXPECT_EQ(depth, n);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Chains, DeepChain,
    ::testing::Values(ChainCase{"left_chain_10M", 'L', sortPayloads, 10'000'000},
                      ChainCase{"right_chain_10M", 'R', sortPayloads, 10'000'000},
                      ChainCase{"left_chain_1M_pass_by_pass", 'L', sortPayloadsPassByPass, 1'000'000},
                      ChainCase{"right_chain_1M_pass_by_pass", 'R', sortPayloadsPassByPass, 1'000'000}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
