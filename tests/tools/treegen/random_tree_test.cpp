// Growing a tree from given draws: the order in which the draws are taken,
// the modulus of each level and the depth limit, and the bounds of trees
// grown from the program's own generator.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/tree_text.h"
#include "tests/tools/treegen/tree_properties.h"
#include "tools/treegen/random_tree.h"

namespace {

using namespace trees;
using namespace trees::treegen;
using namespace trees::testing;

// Hands out the scripted draws in order, then repeats the last one; counts
// every draw taken.
struct ScriptedDraws {
    std::vector<std::int32_t> draws;
    std::size_t taken = 0;
    DrawSource source()
    {
        return [this] {
            const std::int32_t draw = draws[taken < draws.size() ? taken : draws.size() - 1];
            ++taken;
            return draw;
        };
    }
};

struct GrowCase {
    const char* name;
    std::vector<std::int32_t> draws;
    std::size_t drawsTaken;
    std::string file;  // Tree2.tre: the tree saved under its kind
};

void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.name; }

class GrowsFromTheDraws : public ::testing::TestWithParam<GrowCase> {};

TEST_P(GrowsFromTheDraws, ThreeDrawsPerNodeLeftSubtreeBetweenTheDecisions)
{
    const GrowCase& c = GetParam();
    ScriptedDraws script{c.draws};
    const Tree<BinaryNode> tree = makeRandomTree(script.source());
    EXPECT_EQ(tree.kind(), KIND_NUMBERS);
    EXPECT_EQ(script.taken, c.drawsTaken);
    EXPECT_EQ(saveTreeText(tree, tree.kind()), c.file);
}

// The shape code of a full tree of `levels` levels.
std::string fullShape(int levels)
{
    if (levels == 1) return "";
    const std::string below = fullShape(levels - 1);
    std::string shape;
    shape.append("L").append(below).append("FR").append(below).append("F");
    return shape;
}

std::string repeatedRecord(const char* record, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += record;
    return out;
}

const GrowCase GROW_CASES[] = {
    {"worked_example", {100, 7, 200, 8, 9, 300, 6, 3, 10}, 9, "KX-3150-t1277LRFF#00000064000000C80000012C"},
    // A multiple of 5 right after the root's value: no left child, and the
    // next draw still decides the right one.
    {"no_left_child_right_still_decided", {1, 5, 7, 2, 0, 4}, 6, "KX-3150-t1277RF#0000000100000002"},
    {"both_decisions_zero_is_a_leaf", {32767, 0, 0}, 3, "KX-3150-t1277#00007FFF"},
    // 1 is no multiple of 5, 4, 3 or 2: every node that may have children has
    // both, down to depth 4, and the leaves there still take their two draws.
    {"full_five_levels", {1}, 93, "KX-3150-t1277" + fullShape(5) + "#" + repeatedRecord("00000001", 31)},
    // 4 is a multiple of 4 and 2: the root's children are leaves.
    {"modulus_4_at_depth_1", {4}, 9, "KX-3150-t1277LFRF#000000040000000400000004"},
    // 3 is a multiple of 3 only: the nodes at depth 2 are leaves.
    {"modulus_3_at_depth_2", {3}, 21, "KX-3150-t1277" + fullShape(3) + "#" + repeatedRecord("00000003", 7)},
    // 2 is a multiple of 2 only: the nodes at depth 3 are leaves.
    {"modulus_2_at_depth_3", {2}, 45, "KX-3150-t1277" + fullShape(4) + "#" + repeatedRecord("00000002", 15)},
};

INSTANTIATE_TEST_SUITE_P(Scripts, GrowsFromTheDraws, ::testing::ValuesIn(GROW_CASES),
    [](const auto& p) { return std::string(p.param.name); });

TEST(GrowNode, StartsAtTheGivenDepth)
{
    // At depth 3 the modulus is 2 and the children are at depth 4, where none
    // of their decisions can make a child but both are still drawn.
    ScriptedDraws script{{9, 1, 8, 7, 7, 3, 6, 5, 5}};
    Tree<BinaryNode> tree(KIND_NUMBERS);
    BinaryNode* node = tree.newNode();
    tree.setRoot(node);
    growNode(tree, node, 3, script.source());
    EXPECT_EQ(script.taken, 9u);
    ASSERT_NE(node->leftChild, nullptr);
    ASSERT_NE(node->rightChild, nullptr);
    EXPECT_EQ(node->value, 9);
    EXPECT_EQ(node->leftChild->value, 8);
    EXPECT_EQ(node->rightChild->value, 6);
    for (const BinaryNode* child : {node->leftChild, node->rightChild}) {
        EXPECT_EQ(child->leftChild, nullptr);
        EXPECT_EQ(child->rightChild, nullptr);
    }
}

// Trees from the generator, seed after seed: always inside the bounds, and
// the bounds are reached.
TEST(GeneratedTrees, StayWithinFiveLevelsAndFifteenBitValues)
{
    constexpr int TREES = 3000;
    long totalNodes = 0;
    int singleNodes = 0;
    int reachingDepth4 = 0;
    std::int32_t mostNodes = 0;
    std::int32_t smallest = INT32_MAX;
    std::int32_t largest = INT32_MIN;
    for (std::uint64_t seed = 0; seed < TREES; ++seed) {
        TreeRandom random = seedTreeRandom(seed);
        const Tree<BinaryNode> tree = makeRandomTree([&random] { return drawTreeRandom(random); });
        const TreeFacts facts = factsOf(tree.root());
        ASSERT_LE(facts.deepest, 4) << "seed " << seed;
        ASSERT_LE(facts.nodes, 31) << "seed " << seed;
        ASSERT_GE(facts.smallestValue, 0) << "seed " << seed;
        ASSERT_LE(facts.largestValue, 32767) << "seed " << seed;
        ASSERT_FALSE(facts.anyText) << "seed " << seed;
        totalNodes += facts.nodes;
        if (facts.nodes == 1) ++singleNodes;
        if (facts.deepest == 4) ++reachingDepth4;
        mostNodes = std::max(mostNodes, facts.nodes);
        smallest = std::min(smallest, facts.smallestValue);
        largest = std::max(largest, facts.largestValue);
    }
    // Each side's chance of a child is 4/5, 3/4, 2/3, 1/2 by depth: 11.4
    // nodes on average, a lone root once in 25 trees.
    EXPECT_NEAR(static_cast<double>(totalNodes) / TREES, 11.4, 0.5);
    EXPECT_NEAR(singleNodes, TREES / 25, 40);
    EXPECT_GT(reachingDepth4, TREES / 2);
    EXPECT_GE(mostNodes, 20);
    EXPECT_LT(smallest, 100);
    EXPECT_GT(largest, 32667);
}

}  // namespace
