// The parent-linked record and the climbing walk: the loader links every
// child to its parent, and the walk makes every visit a walk with a stack
// would make, in the same order, without climbing above where it began.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "treelib/walks/parent_walk.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/treefile/tree_file.h"

namespace {

using namespace trees;
using trees::testing::loadTreeText;
using trees::testing::randomTree;
using trees::testing::ScratchDirectory;

using Node = ParentLinkedNode;
using Visit = std::pair<const Node*, CameFrom>;

// Every visit of every node, the way a walk with a stack of open nodes makes
// them: on arrival, after the left subtree, after the right subtree.
std::vector<Visit> visitsWithAStack(const Node* root)
{
    struct Open {
        const Node* node;
        int stage;  // 0: just arrived, 1: left subtree done, 2: right subtree done
    };
    std::vector<Visit> visits;
    std::vector<Open> open{{root, 0}};
    while (!open.empty()) {
        const Open top = open.back();
        open.back().stage = top.stage + 1;
        const Node* node = top.node;
        if (top.stage == 0) {
            visits.emplace_back(node, CameFrom::Parent);
            if (node->leftChild != nullptr) open.push_back({node->leftChild, 0});
        } else if (top.stage == 1) {
            if (node->leftChild != nullptr) visits.emplace_back(node, CameFrom::LeftChild);
            if (node->rightChild != nullptr) open.push_back({node->rightChild, 0});
        } else {
            if (node->rightChild != nullptr) visits.emplace_back(node, CameFrom::RightChild);
            open.pop_back();
        }
    }
    return visits;
}

std::vector<Visit> climbingVisits(const Node* root)
{
    std::vector<Visit> visits;
    climbWalk(root, [&](const Node* node, CameFrom cameFrom) { visits.emplace_back(node, cameFrom); });
    return visits;
}

// The nodes whose visits `isOrderVisit` picks, in the order of the visits.
template <class Pick>
std::vector<const Node*> picked(const std::vector<Visit>& visits, Pick isOrderVisit)
{
    std::vector<const Node*> nodes;
    for (const auto& [node, cameFrom] : visits)
        if (isOrderVisit(node, cameFrom)) nodes.push_back(node);
    return nodes;
}

// The three orders as the walks with a stack give them.
std::vector<const Node*> preorder(const Node* root)
{
    std::vector<const Node*> nodes;
    walkPreorder(root, [&](const Node* node) { nodes.push_back(node); });
    return nodes;
}

std::vector<const Node*> postorder(const Node* root)
{
    std::vector<const Node*> nodes;
    walkPostorder(root, [&](const Node* node) { nodes.push_back(node); });
    return nodes;
}

std::vector<const Node*> inorder(const Node* root)
{
    std::vector<const Node*> nodes;
    std::vector<const Node*> leftOpen;  // nodes whose left subtree is being listed
    for (const Node* node = root; node != nullptr || !leftOpen.empty();) {
        for (; node != nullptr; node = node->leftChild) leftOpen.push_back(node);
        node = leftOpen.back();
        leftOpen.pop_back();
        nodes.push_back(node);
        node = node->rightChild;
    }
    return nodes;
}

TEST(ClimbWalk, MakesTheVisitsOfAWalkWithAStackOnRandomTrees)
{
    std::mt19937 random(20261222);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t nodes = 1 + static_cast<std::size_t>(round % 40);
        const Tree<Node> tree = randomTree<Node>(random, nodes, 0.0, KIND_NUMBERS);
        const std::vector<Visit> expected = visitsWithAStack(tree.root());
        const std::vector<Visit> visits = climbingVisits(tree.root());
        ASSERT_EQ(visits, expected) << "round " << round;

        // Each order's rule picks one visit of every node, in that order.
        EXPECT_EQ(picked(visits, isPreorderVisit<Node>), preorder(tree.root())) << "round " << round;
        EXPECT_EQ(picked(visits, isInorderVisit<Node>), inorder(tree.root())) << "round " << round;
        EXPECT_EQ(picked(visits, isPostorderVisit<Node>), postorder(tree.root())) << "round " << round;
    }
}

// Root 1; left 2 with only a right child 3; right 4.
const std::string LOADED = "KX-3150-t1277LRFFRF#00000001000000020000000300000004";

TEST(ParentLinkedNode, TheLoaderLinksEveryChildToItsParentAndTheRootToNull)
{
    ScratchDirectory scratch;
    const Tree<Node> tree = loadTreeText<Node>(LOADED);
    const Node* root = tree.root();
    EXPECT_EQ(root->parent, nullptr);
    int linked = 0;
    climbWalk(root, [&](const Node* node, CameFrom cameFrom) {
        if (cameFrom != CameFrom::Parent) return;
        for (const Node* child : {node->leftChild, node->rightChild}) {
            if (child == nullptr) continue;
            EXPECT_EQ(child->parent, node) << "child " << child->value;
            ++linked;
        }
    });
    EXPECT_EQ(linked, 3);
}

TEST(ClimbWalk, StaysInsideTheSubtreeItBeganAt)
{
    ScratchDirectory scratch;
    const Tree<Node> tree = loadTreeText<Node>(LOADED);
    const Node* left = tree.root()->leftChild;
    std::vector<std::int32_t> values;
    std::vector<CameFrom> sides;
    climbWalk(left, [&](const Node* node, CameFrom cameFrom) {
        values.push_back(node->value);
        sides.push_back(cameFrom);
    });
    EXPECT_EQ(values, (std::vector<std::int32_t>{2, 3, 2}));
    EXPECT_EQ(sides, (std::vector<CameFrom>{CameFrom::Parent, CameFrom::Parent, CameFrom::RightChild}));
}

}  // namespace
