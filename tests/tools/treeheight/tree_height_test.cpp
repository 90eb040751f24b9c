// Subtree heights on small shapes, seen in the saved tree, and on chains of
// ten million nodes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "scratch_directory.h"
#include "tree_file.h"
#include "tree_height.h"
#include "tree_text.h"

namespace {

class HeightTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        releaseTree(treeRoot<BinaryNode>);
        treeRoot<BinaryNode> = nullptr;
    }
};

struct HeightCase {
    const char* name;
    std::string input;
    std::int32_t rootHeight;
    std::string saved;  // Tree2.tre under kind 1277
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class ComputesHeights : public HeightTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(ComputesHeights, EveryValueBecomesItsSubtreesHeight)
{
    const HeightCase& c = GetParam();
    ScratchDirectory scratch;
    loadTreeText<BinaryNode>(c.input);
    EXPECT_EQ(computeHeights(treeRoot<BinaryNode>), c.rootHeight);
    EXPECT_EQ(saveTreeText<BinaryNode>(KIND_NUMBERS), c.saved);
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

class DeepChain : public HeightTest, public ::testing::WithParamInterface<char> {};

TEST_P(DeepChain, TenMillionNodesCountDownFromTheRoot)
{
    constexpr std::int32_t N = 10'000'000;
    const char side = GetParam();
    BinaryNode* root = allocateNode<BinaryNode>();
    treeRoot<BinaryNode> = root;
    BinaryNode* last = root;
    for (std::int32_t i = 1; i < N; ++i) {
        BinaryNode* next = allocateNode<BinaryNode>();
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
