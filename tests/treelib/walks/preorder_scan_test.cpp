// The pass down a tree's nodes in preorder: every node's depth, carried from
// its parent's, against the depth its parent links count, on random trees of
// every shape; with every pending state kept, and with a stack so small that
// deep ones are found again by climbing, kept and found ones mixed.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <span>
#include <vector>

#include "tests/support/preorder_copy.h"
#include "tests/support/random_tree.h"
#include "treelib/walks/parent_walk.h"
#include "treelib/walks/preorder_scan.h"

namespace {

using namespace trees;
using namespace trees::testing;

using Node = ParentLinkedNode;

std::size_t depthByLinks(const Node* node)
{
    std::size_t depth = 0;
    for (; node->parent != nullptr; node = node->parent) ++depth;
    return depth;
}

// Depths as the scan gives them, one per node in the order it visits them;
// keepAtMost 0 keeps every pending depth.
std::vector<std::size_t> scannedDepths(std::span<const Node> nodes, std::size_t keepAtMost, std::size_t& recovered)
{
    std::vector<std::size_t> depths;
    const auto derive = [](std::size_t parentDepth, const Node&) { return parentDepth + 1; };
    const auto visit = [&depths, nodes](const Node& node, std::size_t depth) {
        EXPECT_EQ(&node, nodes.data() + depths.size()) << "visited out of order";
        depths.push_back(depth);
    };
    if (keepAtMost == 0) {
        scanPreorder(nodes, SIZE_MAX, derive, visit);
    } else {
        scanPreorder(nodes, SIZE_MAX, derive, visit, keepAtMost,
                     [&recovered](const Node& leaf, std::size_t leafDepth, const Node& next) {
                         ++recovered;
                         std::size_t depth = leafDepth;
                         for (const Node* up = &leaf; up != next.parent; up = up->parent) --depth;
                         return depth;
                     });
    }
    return depths;
}

TEST(ScanPreorder, CarriesEveryDepthDownFromTheParent)
{
    std::mt19937 random(6143);
    std::size_t recoveredInAll = 0;
    for (const double chainBias : {0.0, 0.5, 0.9, 1.0}) {
        for (int round = 0; round < 60; ++round) {
            const auto count = std::uniform_int_distribution<std::size_t>(1, 400)(random);
            const Tree<Node> tree = preorderCopy(randomTree<Node>(random, count, chainBias, KIND_NUMBERS));
            const std::span<const Node> nodes = tree.nodesInPreorder();
            std::vector<std::size_t> expected;
            for (const Node& node : nodes) expected.push_back(depthByLinks(&node));
            for (const std::size_t keepAtMost : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                                 std::size_t{70}}) {
                std::size_t recovered = 0;
                ASSERT_EQ(scannedDepths(nodes, keepAtMost, recovered), expected)
                    << count << " nodes, chain bias " << chainBias << ", keeping " << keepAtMost;
                if (keepAtMost == 0) {
                    EXPECT_EQ(recovered, 0u);
                }
                recoveredInAll += recovered;
            }
        }
    }
    EXPECT_GT(recoveredInAll, 0u) << "no tree went past a small stack";
}

// A left spine whose every node has a right leaf keeps one depth pending per
// level: past the stack's first room, and past a small limit.
TEST(ScanPreorder, DeepTwoSidedSpine)
{
    constexpr std::size_t SPINE = 5'000;
    Tree<Node> built(KIND_NUMBERS);
    Node* node = built.newNode(nullptr);
    built.setRoot(node);
    for (std::size_t level = 1; level < SPINE; ++level) {
        node->rightChild = built.newNode(node);
        node->leftChild = built.newNode(node);
        node = node->leftChild;
    }
    const Tree<Node> tree = preorderCopy(built);
    const std::span<const Node> nodes = tree.nodesInPreorder();
    std::vector<std::size_t> expected;
    for (const Node& each : nodes) expected.push_back(depthByLinks(&each));
    for (const std::size_t keepAtMost : {std::size_t{0}, std::size_t{100}}) {
        std::size_t recovered = 0;
        EXPECT_EQ(scannedDepths(nodes, keepAtMost, recovered), expected) << "keeping " << keepAtMost;
        EXPECT_EQ(recovered, keepAtMost == 0 ? 0u : SPINE - 1 - 100) << "keeping " << keepAtMost;
    }
}

}  // namespace
