// Counting and the verdicts on small shapes, the English report lines, the
// counts against a plain walk on many random shapes, and chains deeper than
// any call stack.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/nodecount/node_count.h"
#include "treelib/tree_walk.h"

namespace {

using namespace trees;
using trees::testing::loadTreeText;
using trees::testing::ScratchDirectory;

NodeCountTexts edition(std::string_view code) { return editionTexts<NodeCountTexts>(NODE_COUNT_EDITIONS, code); }

void expectCounts(const NodeCounts& got, const NodeCounts& want)
{
    EXPECT_EQ(got.nodeCount, want.nodeCount);
    EXPECT_EQ(got.leafCount, want.leafCount);
    EXPECT_EQ(got.leftChildCount, want.leftChildCount);
    EXPECT_EQ(got.rightChildCount, want.rightChildCount);
}

struct CountCase {
    const char* name;
    const char* shape;  // shape code with its end mark
    NodeCounts counts;
    std::string englishReport;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountsAndVerdicts : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountsAndVerdicts, CountsTheShapeAndReportsIt)
{
    const CountCase& c = GetParam();
    ScratchDirectory scratch;
    // Payloads read as 0: they play no part in counting.
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(std::string("KX-3150-t1277") + c.shape);
    const NodeCounts counts = countNodes(tree.root());
    expectCounts(counts, c.counts);
    EXPECT_EQ(buildNodeCountReport(counts, edition("En")), c.englishReport);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CountsAndVerdicts, ::testing::Values(
    CountCase{"single_node_is_flat", "#", {1, 1, 0, 0},
        "left daughter nodes number - 0,\nright daughter nodes number - 0.\n\n"
        "Nodes number - 1, terminal nodes number - 1.\nFlat tree."},
    CountCase{"right_chain_of_three_is_efraim_not_flat", "RRFF#", {3, 1, 0, 2},
        "left daughter nodes number - 0,\nright daughter nodes number - 2.\nEfraim tree.\n\n"
        "Nodes number - 3, terminal nodes number - 1."},
    CountCase{"two_leaves_balanced_and_flat", "LFRF#", {3, 2, 1, 1},
        "left daughter nodes number - 1,\nright daughter nodes number - 1.\n\n"
        "Nodes number - 3, terminal nodes number - 2.\nFlat tree."},
    CountCase{"one_right_child_efraim_and_flat", "RF#", {2, 1, 0, 1},
        "left daughter nodes number - 0,\nright daughter nodes number - 1.\nEfraim tree.\n\n"
        "Nodes number - 2, terminal nodes number - 1.\nFlat tree."},
    CountCase{"one_left_child_menashe_and_flat", "LF#", {2, 1, 1, 0},
        "left daughter nodes number - 1,\nright daughter nodes number - 0.\nMenashe tree.\n\n"
        "Nodes number - 2, terminal nodes number - 1.\nFlat tree."},
    CountCase{"four_nodes_two_leaves_meet_the_threshold", "LLFFRF#", {4, 2, 2, 1},
        "left daughter nodes number - 2,\nright daughter nodes number - 1.\nMenashe tree.\n\n"
        "Nodes number - 4, terminal nodes number - 2.\nFlat tree."},
    CountCase{"five_nodes_two_leaves_miss_the_threshold", "LLLFFRFF#", {5, 2, 3, 1},
        "left daughter nodes number - 3,\nright daughter nodes number - 1.\nMenashe tree.\n\n"
        "Nodes number - 5, terminal nodes number - 2."}));

TEST(NodeCountHebrew, FlatVerdictJoinsTheLineBeforeIt)
{
    // Two leaves: no Efraim or Menashe verdict, so the flat verdict follows the right-children count.
    const NodeCounts twoLeaves{3, 2, 1, 1};
    const std::string report = buildNodeCountReport(twoLeaves, edition("He"));
    // .1 - מספר הבנים הימניים.עץ שתוח
    const std::string lastLine = ".1 -\x20\xee\xf1\xf4\xf8\x20\xe4\xe1\xf0\xe9\xed\x20\xe4\xe9\xee\xf0\xe9\xe9\xed"
                                 "\x2e\xf2\xf5\x20\xf9\xfa\xe5\xe7";
    ASSERT_GE(report.size(), lastLine.size());
    EXPECT_EQ(report.substr(report.size() - lastLine.size()), lastLine);
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3);
}

TEST(NodeCountEditions, NoReportEndsWithALineFeed)
{
    for (const Edition<NodeCountTexts>& each : NODE_COUNT_EDITIONS) {
        for (NodeCounts counts : {NodeCounts{1, 1, 0, 0}, NodeCounts{3, 1, 0, 2}, NodeCounts{5, 2, 3, 1}}) {
            const std::string report = buildNodeCountReport(counts, each.texts);
            ASSERT_FALSE(report.empty()) << each.code;
            EXPECT_NE(report.back(), '\n') << each.code;
        }
    }
}

// The counts as the four rules state them, visited by the library's plain
// preorder walk.
NodeCounts countedByTheRules(const BinaryNode* root)
{
    NodeCounts c;
    walkPreorder(root, [&c](const BinaryNode* node) {
        ++c.nodeCount;
        if (node->leftChild != nullptr) ++c.leftChildCount;
        if (node->rightChild != nullptr) ++c.rightChildCount;
        if (node->leftChild == nullptr && node->rightChild == nullptr) ++c.leafCount;
    });
    return c;
}

// A random tree of `nodes` nodes: each subtree's remaining nodes split
// between its sides at random, or all to one side with the chance given.
// Built from the top with a list of pending subtrees, so any depth will do.
Tree<BinaryNode> randomTree(std::mt19937& random, std::size_t nodes, double oneSided)
{
    Tree<BinaryNode> tree(KIND_NUMBERS);
    struct Pending {
        BinaryNode* node;
        std::size_t below;
    };
    tree.setRoot(tree.newNode());
    std::vector<Pending> pending{{tree.root(), nodes - 1}};
    std::bernoulli_distribution allToOneSide(oneSided);
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        if (at.below == 0) continue;
        std::size_t left = 0;
        if (allToOneSide(random)) {
            left = random() % 2 == 0 ? at.below : 0;
        } else {
            left = std::uniform_int_distribution<std::size_t>(0, at.below)(random);
        }
        const std::size_t right = at.below - left;
        if (left > 0) {
            at.node->leftChild = tree.newNode(at.node);
            pending.push_back({at.node->leftChild, left - 1});
        }
        if (right > 0) {
            at.node->rightChild = tree.newNode(at.node);
            pending.push_back({at.node->rightChild, right - 1});
        }
    }
    return tree;
}

TEST(NodeCountWalk, AgreesWithThePlainWalkOnRandomShapes)
{
    std::mt19937 random(20240611);
    for (int i = 0; i < 400; ++i) {
        const std::size_t nodes = 1 + random() % 300;
        const double oneSided = (i % 4) / 4.0;  // from bushy to nearly a chain
        const Tree<BinaryNode> tree = randomTree(random, nodes, oneSided);
        SCOPED_TRACE(::testing::Message() << "tree " << i << ", " << nodes << " nodes");
        const NodeCounts counts = countNodes(tree.root());
        expectCounts(counts, countedByTheRules(tree.root()));
        EXPECT_EQ(counts.nodeCount, static_cast<std::int32_t>(nodes));
    }
}

TEST(NodeCountWalk, CountsASubtreeAlone)
{
    ScratchDirectory scratch;
    // Root with a left child that has two leaves, and a right chain of two.
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>("KX-3150-t1277LLFRFFRRFF#");
    expectCounts(countNodes(tree.root()->leftChild), {3, 2, 1, 1});
    expectCounts(countNodes(tree.root()->rightChild), {2, 1, 0, 1});
}

struct DeepCase {
    const char* name;
    char side;  // the shape letter every node but the last is left by
    NodeCounts counts;
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class NodeCountDeep : public ::testing::TestWithParam<DeepCase> {};

TEST_P(NodeCountDeep, ChainOfTenMillionNodes)
{
    constexpr std::size_t N = 10'000'000;
    ScratchDirectory scratch;
    std::string file = "KX-3150-t1277";
    file.append(N - 1, GetParam().side);
    file.append(N - 1, 'F');
    file += '#';  // payloads missing: read as 0
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(file);
    expectCounts(countNodes(tree.root()), GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(Chains, NodeCountDeep, ::testing::Values(
    DeepCase{"right", 'R', {10'000'000, 1, 0, 9'999'999}},
    DeepCase{"left", 'L', {10'000'000, 1, 9'999'999, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
