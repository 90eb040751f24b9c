// A tree copied into another record: every node's value, text and children
// as the source has them, walked side by side in preorder; the copy's nodes
// lie in preorder in one array with the shape's counts, and a record with a
// parent link knows its parent. Random trees of every shape, string trees,
// and chains deep enough that a recursive copy would exhaust the stack.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "tests/support/chain_tree.h"
#include "tests/support/random_tree.h"
#include "treelib/tree/tree_copy.h"
#include "treelib/walks/parent_walk.h"

namespace {

using namespace trees;
using namespace trees::testing;

constexpr TreeKind STRINGS = 0x2277;

void expectSameTree(const Tree<BinaryNode>& source, const Tree<ParentLinkedNode>& copy)
{
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.kind(), source.kind());
    const std::span<const ParentLinkedNode> nodes = copy.nodesInPreorder();
    ShapeCounts counts;
    std::size_t place = 0;
    std::vector<std::pair<const BinaryNode*, const ParentLinkedNode*>> pending{{source.root(), copy.root()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        ASSERT_LT(place, nodes.size()) << "more nodes than the copy's array";
        ASSERT_EQ(to, &nodes[place]) << "node " << place << " is not where preorder puts it";
        ++place;
        ASSERT_EQ(from->value, to->value);
        ASSERT_EQ(from->text == nullptr, to->text == nullptr);
        if (from->text != nullptr) {
            EXPECT_NE(from->text, to->text) << "the copy's texts are its own";
            ASSERT_STREQ(from->text, to->text);
        }
        ASSERT_EQ(from->leftChild == nullptr, to->leftChild == nullptr);
        ASSERT_EQ(from->rightChild == nullptr, to->rightChild == nullptr);
        if (to->leftChild != nullptr) {
            ASSERT_EQ(to->leftChild->parent, to);
        }
        if (to->rightChild != nullptr) {
            ASSERT_EQ(to->rightChild->parent, to);
        }
        counts.leaves += from->leftChild == nullptr && from->rightChild == nullptr ? 1 : 0;
        counts.leftChildren += from->leftChild != nullptr ? 1 : 0;
        counts.rightChildren += from->rightChild != nullptr ? 1 : 0;
        if (from->rightChild != nullptr) pending.emplace_back(from->rightChild, to->rightChild);
        if (from->leftChild != nullptr) pending.emplace_back(from->leftChild, to->leftChild);
    }
    EXPECT_EQ(place, nodes.size());
    EXPECT_EQ(copy.root()->parent, nullptr);
    ASSERT_TRUE(copy.shapeCounts().has_value());
    EXPECT_EQ(copy.shapeCounts()->nodes, place);
    EXPECT_EQ(copy.shapeCounts()->leaves, counts.leaves);
    EXPECT_EQ(copy.shapeCounts()->leftChildren, counts.leftChildren);
    EXPECT_EQ(copy.shapeCounts()->rightChildren, counts.rightChildren);
}

TEST(CopyTreeAs, RandomTreesOfEveryShapeAndKind)
{
    std::mt19937 random(2027);
    for (const TreeKind kind : {KIND_NUMBERS, STRINGS}) {
        for (const double chainBias : {0.0, 0.5, 0.95}) {
            for (const std::size_t nodes : {std::size_t{1}, std::size_t{2}, std::size_t{17}, std::size_t{3000}}) {
                SCOPED_TRACE(::testing::Message() << "kind " << kind << ", bias " << chainBias << ", " << nodes << " nodes");
                const Tree<BinaryNode> source = randomTree(random, nodes, chainBias, kind);
                expectSameTree(source, copyTreeAs<ParentLinkedNode>(source));
                // A copy of a copy: from a tree laid out in preorder already.
                const Tree<BinaryNode> again = copyTreeAs<BinaryNode>(source);
                expectSameTree(again, copyTreeAs<ParentLinkedNode>(again));
            }
        }
    }
}

TEST(CopyTreeAs, DeepChainsWithoutRecursion)
{
    for (const bool left : {true, false}) {
        const Tree<BinaryNode> chain = chainTree(300'000, left);
        expectSameTree(chain, copyTreeAs<ParentLinkedNode>(chain));
    }
}

TEST(CopyTreeAs, AnEmptyTreeKeepsItsKind)
{
    const Tree<BinaryNode> empty(STRINGS);
    const Tree<ParentLinkedNode> copy = copyTreeAs<ParentLinkedNode>(empty);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.kind(), STRINGS);
}

}  // namespace
