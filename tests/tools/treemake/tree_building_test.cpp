// --bst against insertion done the plain way, one node at a time from the
// root; --random for its shape's law, its bounds and its fixed draws.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/tree_text.h"
#include "tools/treemake/tree_building.h"
#include "treelib/notation/tree_notation.h"

namespace trees::treemake {
namespace {

// The reference: each node walks down from the root, left where it is
// smaller, right otherwise, and hangs where the walk ends.
std::string insertedOneByOne(const std::vector<std::int32_t>& values)
{
    Tree<BinaryNode> tree(KIND_NUMBERS);
    for (std::int32_t value : values) {
        BinaryNode* node = tree.newNode(nullptr);
        node->value = value;
        if (tree.empty()) {
            tree.setRoot(node);
            continue;
        }
        BinaryNode* at = tree.root();
        for (;;) {
            // This is a reference to the link itself, so storing the node in it hangs the node.
            // The strict < sends an equal value right: after 2, 1, 2 a second 1 goes left of the
            // root, finds 1 < 1 false and becomes the right child of the first 1.
            BinaryNode*& next = value < at->value ? at->leftChild : at->rightChild;
            if (next == nullptr) {
                next = node;
                break;
            }
            at = next;
        }
    }
    return testing::saveTreeText(tree, KIND_NUMBERS);
}

// The same values through linkSearchTree, which gets all the nodes at once. Their place in the
// vector stands for the order of insertion, so they are pushed in the order of the values; the
// result must match insertedOneByOne byte for byte.
std::string linked(const std::vector<std::int32_t>& values)
{
    Tree<BinaryNode> tree(KIND_NUMBERS);
    std::vector<BinaryNode*> nodes;
    for (std::int32_t value : values) {
        nodes.push_back(tree.newNode(nullptr));
        nodes.back()->value = value;
        // For the first node this is a link to itself; left standing, it would make a loop that
        // the saving walk could not leave.
        nodes.back()->leftChild = nodes.front();  // stale links are overwritten
    }
    tree.setRoot(linkSearchTree(nodes, false));
    return testing::saveTreeText(tree, KIND_NUMBERS);
}

TEST(SearchTree, AgreesWithInsertionOneByOne)
{
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::int32_t> values(1 + random() % 40);
        // Odd rounds draw from -2 to 2, so a list longer than five must repeat a value; even
        // rounds draw from -2 to 997. The remainder is taken unsigned and only then cast, which
        // keeps -2 the lower bound.
        const std::uint32_t spread = round % 2 ? 5 : 1000;  // many equal values, or few
        for (auto& value : values) value = static_cast<std::int32_t>(random() % spread) - 2;
        if (round % 10 == 0) std::sort(values.begin(), values.end());
        ASSERT_EQ(linked(values), insertedOneByOne(values)) << round;
    }
}

TEST(SearchTree, KnownShapes)
{
    struct Case {
        std::vector<std::int32_t> values;
        // Missing children are written as null and those at the end are left out, so [3,2,null,1]
        // is 3 with a left child 2 and no right one, and 1 to the left of 2. The writer ends the
        // line itself.
        std::string_view levelOrder;
    };
    const Case cases[] = {
        {{5, 3, 8, 1, 4, 9}, "[5,3,8,1,4,null,9]\n"},
        {{1, 2, 3}, "[1,null,2,null,3]\n"},        // rising: a chain to the right
        {{3, 2, 1}, "[3,2,null,1]\n"},
        {{2, 2, 2}, "[2,null,2,null,2]\n"},        // equal values to the right
        {{2, 1, 2, 1}, "[2,1,2,null,1]\n"},
    };
    for (const Case& c : cases) {
        Tree<BinaryNode> tree(KIND_NUMBERS);
        std::vector<BinaryNode*> nodes;
        for (std::int32_t value : c.values) {
            nodes.push_back(tree.newNode(nullptr));
            nodes.back()->value = value;
        }
        tree.setRoot(linkSearchTree(nodes, false));
        StringOutput out;
        writeLevelOrder(out, tree.root(), false, false);
        EXPECT_EQ(out.text(), c.levelOrder);
    }
}

TEST(SearchTree, TextsInUnsignedByteOrderAndAMillionSortedValues)
{
    Tree<BinaryNode> texts = makeLevelOrder("m \"\\xe9\" a", true, KIND_PLAIN_STRINGS);
    // The nodes are gathered before linkSearchTree overwrites the links that lead to them.
    // Insertion order is m, E9, a: the byte E9 is 233 unsigned and goes right of m (109), while as
    // a signed char it would be -23 and go left.
    std::vector<BinaryNode*> nodes{texts.root(), texts.root()->leftChild, texts.root()->rightChild};
    texts.setRoot(linkSearchTree(nodes, true));
    StringOutput out;
    writeLevelOrder(out, texts.root(), true, true);
    EXPECT_EQ(out.text(), "[m,a,\"\\xe9\"]\n");

    Tree<BinaryNode> chain(KIND_NUMBERS);
    std::vector<BinaryNode*> rising(1'000'000);
    for (std::size_t i = 0; i < rising.size(); ++i) {
        rising[i] = chain.newNode(nullptr);
        rising[i]->value = static_cast<std::int32_t>(i);
    }
    // Inserted one at a time, the value i would walk past i nodes, about 5 * 10^11 steps in all,
    // so a million sorted values are practical only when the links are found some other way.
    const BinaryNode* node = linkSearchTree(rising, false);
    std::size_t length = 0;
    for (; node != nullptr; node = node->rightChild, ++length) ASSERT_EQ(node->leftChild, nullptr);
    EXPECT_EQ(length, rising.size());
}

std::string randomFile(const RandomTreeRequest& request)
{
    const TreeKind kind = request.strings ? KIND_PLAIN_STRINGS : KIND_NUMBERS;
    return testing::saveTreeText(makeRandomTree(request, kind), kind);
}

// The same seed gives the same file on every platform: these bytes are the
// ones the tests under Wine check too.
TEST(RandomTree, FixedBySeed)
{
    RandomTreeRequest request;
    request.nodes = 6;
    request.seed = 42;
    const std::string numbers = randomFile(request);
    EXPECT_EQ(numbers, randomFile(request));
    EXPECT_EQ(numbers, "KX-3150-t1277LLFFRLRFFF#00000008000000190000003E00000007000000050000004A");
    request.strings = true;
    EXPECT_EQ(randomFile(request),
              "KX-3150-t2277LLFFRLRFFF#00000006dkrddb00000008ievlhmwh00000007xmrgvcy00000002an00000004fgpo00000006txvuim");
    request.strings = false;
    request.seed = 43;
    EXPECT_NE(randomFile(request), numbers);
}

TEST(RandomTree, ValuesStayInTheirRange)
{
    for (auto [low, high] : {std::pair{0, 99}, {-5, -5}, {INT32_MIN, INT32_MAX}, {INT32_MAX - 1, INT32_MAX}}) {
        RandomTreeRequest request;
        request.nodes = 5000;
        request.seed = 1;
        request.low = low;
        request.high = high;
        const Tree<BinaryNode> tree = makeRandomTree(request, KIND_NUMBERS);
        std::vector<const BinaryNode*> pending{tree.root()};
        std::size_t count = 0;
        std::int32_t least = INT32_MAX, most = INT32_MIN;
        while (!pending.empty()) {
            const BinaryNode* node = pending.back();
            pending.pop_back();
            ++count;
            least = std::min(least, node->value);
            most = std::max(most, node->value);
            for (const BinaryNode* child : {node->leftChild, node->rightChild})
                if (child != nullptr) pending.push_back(child);
        }
        EXPECT_EQ(count, 5000u);
        EXPECT_GE(least, low);
        EXPECT_LE(most, high);
        // Widened first, because the full range spans 4294967295, which 32 signed bits cannot
        // hold. That range is left out here: 5000 draws would hardly meet both of its ends.
        if (std::int64_t{high} - low < 100) {
            EXPECT_EQ(least, low);  // 5000 draws reach both ends of a small range
            EXPECT_EQ(most, high);
        }
    }
}

// Three nodes have five shapes; insertion orders give them 1, 1, 2, 1, 1
// times in six (the balanced one from 2 1 3 and 2 3 1).
TEST(RandomTree, ShapesFollowInsertionOrders)
{
    std::map<std::string, int> shapes;
    constexpr int DRAWS = 30000;
    RandomTreeRequest request;
    request.nodes = 3;
    for (int seed = 0; seed < DRAWS; ++seed) {
        request.seed = static_cast<std::uint64_t>(seed);
        const std::string file = randomFile(request);
        // The header KX-3150-t1277 takes 13 characters and the shape runs from there to the #, so
        // a balanced tree is counted under LFRF.
        ++shapes[file.substr(13, file.find('#') - 13)];
    }
    // Checked before the loop, which sees only the shapes that came up: one that never came would
    // otherwise go unnoticed.
    ASSERT_EQ(shapes.size(), 5u);
    for (const auto& [shape, count] : shapes) {
        // 10000 for the balanced shape and 5000 for each of the others, allowed to be off by 500
        // and 250. The seeds run from 0 upwards, so the counts are the same on every run.
        const double expected = shape == "LFRF" ? DRAWS / 3.0 : DRAWS / 6.0;
        EXPECT_NEAR(count, expected, expected * 0.05) << shape;
    }
}

}  // namespace
}  // namespace trees::treemake
