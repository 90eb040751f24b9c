// The level-order list of a number tree read in one piece, made from its
// nodes in memory order, against the list made hop by hop from the root (the
// reference): random trees of every shape, deep spines and a long chain, the
// extreme numbers, and a tree that was not read in one piece.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "tests/support/preorder_copy.h"
#include "tests/support/random_tree.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/output/output_buffer.h"

namespace {

using namespace trees;
using namespace trees::testing;

std::string listedByLinks(const Tree<BinaryNode>& tree)
{
    StringOutput out;
    writeLevelOrder(out, tree.root(), false, false);
    return out.text();
}

std::string listedWhole(const Tree<BinaryNode>& tree)
{
    StringOutput out;
    writeLevelOrder(out, tree, false, false);
    return out.text();
}

TEST(LevelOrderListing, InMemoryOrderMatchesTheWalkFromTheRoot)
{
    std::mt19937 random(2909);
    for (const double chainBias : {0.0, 0.5, 0.9, 1.0}) {
        for (int round = 0; round < 80; ++round) {
            const auto count = std::uniform_int_distribution<std::size_t>(1, 500)(random);
            const Tree<BinaryNode> built = randomTree(random, count, chainBias, KIND_NUMBERS);
            const Tree<BinaryNode> read = preorderCopy(built);
            ASSERT_FALSE(read.nodesInPreorder().empty());
            ASSERT_EQ(listedWhole(read), listedByLinks(read)) << count << " nodes, chain bias " << chainBias;
        }
    }
}

TEST(LevelOrderListing, ExtremeNumbersAndShapes)
{
    constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t HIGHEST = std::numeric_limits<std::int32_t>::max();
    std::mt19937 random(77);
    std::int32_t next = 0;
    const std::int32_t extremes[] = {LOWEST, HIGHEST, 0, -1, 99999999, 100000000, -100000000};
    auto fill = [&](Tree<BinaryNode>&, BinaryNode* node) { node->value = extremes[next++ % 7]; };
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{300}}) {
        const Tree<BinaryNode> read = preorderCopy(randomTree<BinaryNode>(random, count, 0.3, KIND_NUMBERS, fill));
        EXPECT_EQ(listedWhole(read), listedByLinks(read)) << count << " nodes";
    }
    const Tree<BinaryNode> one = preorderCopy(randomTree<BinaryNode>(random, 1, 0, KIND_NUMBERS, fill));
    std::string expected = "[";
    expected += std::to_string(extremes[(next - 1) % 7]);
    expected += "]\n";
    EXPECT_EQ(listedWhole(one), expected);
}

// A left spine whose nodes each have a right leaf (a level of two nodes each
// time), and right chains: the nulls between and after.
TEST(LevelOrderListing, DeepSpineAndLongChain)
{
    Tree<BinaryNode> spine(KIND_NUMBERS);
    BinaryNode* node = spine.newNode();
    spine.setRoot(node);
    for (std::int32_t level = 1; level < 3000; ++level) {
        node->rightChild = spine.newNode();
        node->rightChild->value = -level;
        node->leftChild = spine.newNode();
        node->leftChild->value = level;
        node = node->leftChild;
    }
    const Tree<BinaryNode> readSpine = preorderCopy(spine);
    EXPECT_EQ(listedWhole(readSpine), listedByLinks(readSpine));

    // Below and above the depth where the list is left to the walk.
    for (const std::int32_t length : {60'000, 100'000}) {
        Tree<BinaryNode> chain(KIND_NUMBERS);
        node = chain.newNode();
        chain.setRoot(node);
        for (std::int32_t level = 1; level < length; ++level) {
            node->rightChild = chain.newNode();
            node = node->rightChild;
            node->value = level;
        }
        const Tree<BinaryNode> readChain = preorderCopy(chain);
        const std::string listed = listedWhole(readChain);
        EXPECT_EQ(listed, listedByLinks(readChain)) << length;
        EXPECT_EQ(listed.substr(0, 16), "[0,null,1,null,2") << length;
    }
}

// Nodes made one by one, not read in one piece: the walk from the root.
TEST(LevelOrderListing, TreeNotReadInOnePiece)
{
    std::mt19937 random(5);
    const Tree<BinaryNode> built = randomTree(random, 200, 0.2, KIND_NUMBERS);
    ASSERT_TRUE(built.nodesInPreorder().empty());
    EXPECT_EQ(listedWhole(built), listedByLinks(built));
}

}  // namespace
