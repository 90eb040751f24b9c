// Subtree heights on small shapes, seen in the saved tree; on random trees
// and deep ones against the heights a walk with a stack gives, by the walk
// and from the back of the preorder the reader keeps; and on chains of ten
// million nodes.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/treeheight/tree_height.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/treefile/tree_file.h"
#include "treelib/text/wrapping.h"

namespace {

using namespace trees;
using namespace trees::treeheight;
using namespace trees::testing;

struct HeightCase {
    const char* name;
    std::string input;
    std::int32_t rootHeight;
    std::string saved;  // Tree2.tre under kind 1277
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class ComputesHeights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(ComputesHeights, EveryValueBecomesItsSubtreesHeight)
{
    const HeightCase& c = GetParam();
    ScratchDirectory scratch;
    Tree<BinaryNode> tree = loadTreeText<BinaryNode>(c.input);
    EXPECT_EQ(computeHeights(tree.root()), c.rootHeight);
    EXPECT_EQ(saveTreeText(tree, KIND_NUMBERS), c.saved);
    // The same from the back of the nodes the reader kept in preorder.
    Tree<BinaryNode> again = loadTreeText<BinaryNode>(c.input);
    ASSERT_FALSE(again.nodesInPreorder().empty());
    EXPECT_EQ(computeHeights(again), c.rootHeight);
    EXPECT_EQ(saveTreeText(again, KIND_NUMBERS), c.saved);
}

const HeightCase HEIGHT_CASES[] = {
    {"single_node", "KX-3150-t1277#12345678", 0, "KX-3150-t1277#00000000"},
    {"left_chain_of_three", "KX-3150-t1277LLFF#000000070000000700000007", 2, "KX-3150-t1277LLFF#000000020000000100000000"},
    {"right_chain_of_three", "KX-3150-t1277RRFF#000000070000000700000007", 2, "KX-3150-t1277RRFF#000000020000000100000000"},
    // Root: a left leaf, and a right child with one leaf.
    {"right_side_higher", "KX-3150-t1277LFRLFF#00000001000000020000000300000004", 2,
     "KX-3150-t1277LFRLFF#00000002000000000000000100000000"},
    {"left_side_higher", "KX-3150-t1277LRFFRF#00000001000000020000000300000004", 2,
     "KX-3150-t1277LRFFRF#00000002000000010000000000000000"},
    {"equal_sides", "KX-3150-t1277LLFRFFRLFRFF#00000009000000090000000900000009000000090000000900000009", 2,
     "KX-3150-t1277LLFRFFRLFRFF#00000002000000010000000000000000000000010000000000000000"},
    // Old values, negative or the largest, play no part.
    {"old_values_ignored", "KX-3150-t1277LFRF#FFFFFFFF7FFFFFFF80000000", 1,
     "KX-3150-t1277LFRF#000000010000000000000000"},
    {"sorted_kind_comes_out_as_numbers", "KX-3150-t0A77LF#0000000500000006", 1, "KX-3150-t1277LF#0000000100000000"},
};

INSTANTIATE_TEST_SUITE_P(SmallTrees, ComputesHeights, ::testing::ValuesIn(HEIGHT_CASES),
    [](const auto& p) { return std::string(p.param.name); });

// --- against the heights of a walk with a stack ---

// Children before parents, each node one more than its higher child.
void heightsWithAStack(BinaryNode* root)
{
    walkPostorder(root, [](BinaryNode* node) {
        std::int32_t height = 0;
        if (node->leftChild != nullptr && node->leftChild->value >= height) height = wrapAdd(node->leftChild->value, 1);
        if (node->rightChild != nullptr && node->rightChild->value >= height)
            height = wrapAdd(node->rightChild->value, 1);
        node->value = height;
    });
}

// Each node's value set to a number of its own, so that no height is left from before.
void scrambleValues(BinaryNode* root, std::mt19937& random)
{
    walkPreorder(root, [&](BinaryNode* node) { node->value = static_cast<std::int32_t>(random()); });
}

// Computes the heights with a stack, with the walk, and from the back of the
// preorder of the tree saved and read again; the saved trees, shape and
// values, must be the same.
void expectHeightsAsAStackGives(Tree<BinaryNode>& tree, std::mt19937& random)
{
    ScratchDirectory scratch;
    scrambleValues(tree.root(), random);
    const std::string file = saveTreeText(tree, KIND_NUMBERS);
    heightsWithAStack(tree.root());
    const std::string expected = saveTreeText(tree, KIND_NUMBERS);
    const std::int32_t expectedHeight = tree.root()->value;
    scrambleValues(tree.root(), random);
    EXPECT_EQ(computeHeights(tree.root()), expectedHeight);
    EXPECT_TRUE(saveTreeText(tree, KIND_NUMBERS) == expected) << expected.substr(0, 200);
    Tree<BinaryNode> read = loadTreeText<BinaryNode>(file);
    ASSERT_FALSE(read.nodesInPreorder().empty());
    EXPECT_EQ(computeHeights(read), expectedHeight);
    EXPECT_TRUE(saveTreeText(read, KIND_NUMBERS) == expected) << expected.substr(0, 200);
}

TEST(ComputeHeights, AgreesWithAWalkWithAStackOnRandomTrees)
{
    std::mt19937 random(4727);
    for (int round = 0; round < 2000; ++round) {
        Tree<BinaryNode> tree = randomTree(random, 1 + static_cast<std::size_t>(round % 50), (round % 4) / 3.0, KIND_NUMBERS);
        expectHeightsAsAStackGives(tree, random);
        if (::testing::Test::HasFailure()) FAIL() << "round " << round;
    }
}

// Deep shapes that turn at every level or hang a leaf off every spine node:
// the walk goes down and comes back up both kinds of link all the way.
TEST(ComputeHeights, AgreesWithAWalkWithAStackOnDeepZigzagsAndCombs)
{
    constexpr int DEPTH = 1'000'000;
    std::mt19937 random(6775);
    for (const char* shape : {"zigzag", "left_comb", "right_comb"}) {
        Tree<BinaryNode> tree;
        BinaryNode* node = tree.newNode();
        tree.setRoot(node);
        for (int depth = 1; depth < DEPTH; ++depth) {
            BinaryNode* next = tree.newNode(node);
            const std::string kind = shape;
            if (kind == "zigzag") {
                (depth % 2 == 0 ? node->leftChild : node->rightChild) = next;
            } else if (kind == "left_comb") {
                node->leftChild = next;
                node->rightChild = tree.newNode(node);
            } else {
                node->rightChild = next;
                node->leftChild = tree.newNode(node);
            }
            node = next;
        }
        expectHeightsAsAStackGives(tree, random);
        EXPECT_EQ(tree.root()->value, DEPTH - 1) << shape;
    }
}

class DeepChain : public ::testing::TestWithParam<char> {};

TEST_P(DeepChain, TenMillionNodesCountDownFromTheRoot)
{
    constexpr std::int32_t N = 10'000'000;
    const char side = GetParam();
    Tree<BinaryNode> tree;
    BinaryNode* root = tree.newNode();
    tree.setRoot(root);
    BinaryNode* last = root;
    for (std::int32_t i = 1; i < N; ++i) {
        BinaryNode* next = tree.newNode(last);
        next->value = -i;
        (side == 'L' ? last->leftChild : last->rightChild) = next;
        last = next;
    }
    EXPECT_EQ(computeHeights(root), N - 1);
    std::int32_t expected = N - 1;
    std::int32_t wrong = 0;
    for (BinaryNode* node = root; node != nullptr; node = side == 'L' ? node->leftChild : node->rightChild)
        if (node->value != expected--) ++wrong;
    EXPECT_EQ(expected, -1);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Chains, DeepChain, ::testing::Values('L', 'R'),
    [](const auto& p) { return std::string(p.param == 'L' ? "left_chain" : "right_chain"); });

}  // namespace
