// The listings on chains of ten million nodes: no walk may need stack in
// proportion to the depth, and every node is still listed once, in order, by
// the climbing walk and down the nodes kept in preorder alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/tools/treewalk/walk_test_support.h"

namespace {

using namespace trees;
using namespace trees::treewalk;
using namespace trees::testing;

constexpr std::int32_t CHAIN_NODES = 10'000'000;

// A chain file whose nodes hold 1 (root) to `nodes`, each a `side` child of the one before.
std::string chainFile(std::int32_t nodes, char side)
{
    std::string text = "KX-3150-t1277";
    text.append(static_cast<std::size_t>(nodes - 1), side);
    text.append(static_cast<std::size_t>(nodes - 1), 'F');
    text += '#';
    char field[9];
    for (std::int32_t i = 1; i <= nodes; ++i) {
        std::snprintf(field, sizeof field, "%08X", static_cast<unsigned>(i));
        text += field;
    }
    return text;
}

// The report of the payloads 1..nodes, rising or falling.
std::string countingListing(const char* title, std::int32_t nodes, bool rising)
{
    std::string text = std::string(title) + "\n";
    for (std::int32_t i = 1; i <= nodes; ++i) {
        text += '\n';
        text += std::to_string(rising ? i : nodes + 1 - i);
    }
    return text;
}

struct ChainCase {
    const char* name;
    char side;
    bool preorderRises;
    bool inorderRises;
    bool postorderRises;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class DeepChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DeepChain, ListsEveryNodeInEachOrder)
{
    const ChainCase& c = GetParam();
    ScratchDirectory scratch;
    const Tree<ParentLinkedNode> tree = loadTreeText<ParentLinkedNode>(chainFile(CHAIN_NODES, c.side));
    const struct {
        WalkOrder order;
        bool rises;
    } walks[] = {{PREORDER, c.preorderRises}, {INORDER, c.inorderRises}, {POSTORDER, c.postorderRises}};
    for (const auto& walk : walks) {
        const std::string expected = countingListing(walk.order.title, CHAIN_NODES, walk.rises);
        // Compared as a whole, but not printed: it is tens of megabytes.
        EXPECT_TRUE(listTraversal(tree.root(), tree.kind(), walk.order.order) == expected) << walk.order.title;
        EXPECT_TRUE(listTree(tree, walk.order.order) == expected) << walk.order.title << " down the preorder";
    }
}

INSTANTIATE_TEST_SUITE_P(TenMillionNodes, DeepChain,
    ::testing::Values(ChainCase{"left_chain", 'L', true, false, false},
                      ChainCase{"right_chain", 'R', true, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
