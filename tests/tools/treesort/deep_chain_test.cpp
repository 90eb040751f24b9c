// Chains as deep as they are long: the sorts keep what they walk in arrays
// of their own, never on the call stack, and stay n log n on them.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>

#include "tools/treesort/tree_sort.h"
#include "treelib/tree/tree.h"

namespace {

using namespace trees;
using namespace trees::treesort;

// A chain of `nodes` nodes in `tree`, each the `side` child of the one
// above, holding value(depth). Its nodes lie in preorder, as the loader
// makes them; the tree says so where `keepPreorder` asks it to.
template <class Value>
BinaryNode* buildChain(Tree<BinaryNode>& tree, std::int32_t nodes, char side, bool keepPreorder, Value value)
{
    const auto count = static_cast<std::size_t>(nodes);
    BinaryNode* const all = tree.newNodeRoom(count);
    for (std::size_t depth = 0; depth < count; ++depth) {
        BinaryNode* node = ::new (all + depth) BinaryNode();
        node->value = value(static_cast<std::int32_t>(depth));
        if (depth > 0) (side == 'L' ? all[depth - 1].leftChild : all[depth - 1].rightChild) = node;
    }
    tree.setRoot(all);
    const std::uint64_t links = count - 1;
    if (keepPreorder) tree.keepShape(std::span<BinaryNode>(all, count), {count, 1, side == 'L' ? links : 0, side == 'L' ? 0 : links});
    return all;
}

BinaryNode* childOn(char side, BinaryNode* node) { return side == 'L' ? node->leftChild : node->rightChild; }

using Sort = void (*)(Tree<BinaryNode>&, PayloadOrder);

void sortByWalks(Tree<BinaryNode>& tree, PayloadOrder order) { sortPayloads(tree.root(), order); }
void sortPassByPass(Tree<BinaryNode>& tree, PayloadOrder order) { sortPayloadsPassByPass(tree.root(), order); }

struct ChainCase {
    const char* name;
    char side;
    Sort sort;
    bool keepPreorder;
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
    BinaryNode* root = buildChain(tree, n, c.side, c.keepPreorder,
                                  [&](std::int32_t depth) { return deepestFirst ? depth + 1 : n - depth; });
    c.sort(tree, PayloadOrder::Numbers);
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
    ::testing::Values(ChainCase{"left_chain_10M", 'L', sortByWalks, false, 10'000'000},
                      ChainCase{"right_chain_10M", 'R', sortByWalks, false, 10'000'000},
                      ChainCase{"left_chain_10M_in_preorder", 'L', sortTreePayloads, true, 10'000'000},
                      ChainCase{"right_chain_10M_in_preorder", 'R', sortTreePayloads, true, 10'000'000},
                      ChainCase{"left_chain_1M_pass_by_pass", 'L', sortPassByPass, false, 1'000'000},
                      ChainCase{"right_chain_1M_pass_by_pass", 'R', sortPassByPass, false, 1'000'000}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
