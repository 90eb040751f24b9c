// The heap-indexed list: the trees it makes and the errors, against a plain
// model of the array (slot i's children at 2i+1 and 2i+2) on random trees
// both ways, the round trip, and the limit that keeps a deep tree's list
// from running to gigabytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/chain_tree.h"
#include "tests/support/tree_text.h"
#include "tests/support/random_tree.h"
#include "treelib/notation/heap_list.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::BinaryNode;
using trees::NotationError;
using trees::StringOutput;

std::string made(std::string_view notation, bool strings = false)
{
    const trees::TreeKind kind = strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS;
    return trees::testing::saveTreeText(trees::makeHeapTree(notation, strings, kind), kind);
}

std::string listed(const BinaryNode* root, bool strings = false)
{
    StringOutput out;
    EXPECT_TRUE(trees::writeHeapList(out, root, strings, false));
    return out.text();
}

TEST(HeapList, MakesTheTreeItsIndicesSay)
{
    struct Case {
        std::string notation;
        std::string file;
    };
    const Case cases[] = {
        {"7", "KX-3150-t1277#00000007"},
        {"[1,null,2]", "KX-3150-t1277RF#0000000100000002"},
        {"1 2", "KX-3150-t1277LF#0000000100000002"},
        // Unlike the level order, a missing node's children keep their slots.
        {"1 null 2 null null 3 4", "KX-3150-t1277RLFRFF#00000001000000020000000300000004"},
        {"1 2 3 null 4 5", "KX-3150-t1277LRFFRLFF#0000000100000002000000040000000300000005"},
        {"1 2 null 3 null null null 4", "KX-3150-t1277LLLFFF#00000001000000020000000300000004"},
        {"1 2 null null null null null null null null null", "KX-3150-t1277LF#0000000100000002"},  // trailing nulls
        {"-2147483648, 2147483647", "KX-3150-t1277LF#80000000" "7FFFFFFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(made(c.notation), c.file) << c.notation;
    EXPECT_EQ(made("b \"a a\" \"null\"", true), "KX-3150-t2277LFRF#00000001b00000003a a00000004null");
}

TEST(HeapList, ErrorsNameWhatAndWhere)
{
    struct Case {
        std::string notation;
        std::size_t offset;
        std::string what;
    };
    const Case cases[] = {
        {"1 null null 4", 12,
         "index 3 has no parent: its parent's slot, index 1, is null (in a heap list the children of index i are at "
         "2i+1 and 2i+2)"},
        {"1 2 null null null 6", 19,
         "index 5 has no parent: its parent's slot, index 2, is null (in a heap list the children of index i are at "
         "2i+1 and 2i+2)"},
        {"", 0, "the notation is empty: a tree file holds at least one node"},
        {"null 1", 0, "the root cannot be null: a tree file holds at least one node"},
    };
    for (const Case& c : cases) {
        try {
            made(c.notation);
            ADD_FAILURE() << c.notation << " makes a tree";
        } catch (const NotationError& error) {
            EXPECT_EQ(error.offset, c.offset) << c.notation;
            EXPECT_EQ(error.what, c.what) << c.notation;
        }
    }
    // The tokens are the level order's: its errors too.
    EXPECT_THROW(made("1 x"), NotationError);
    EXPECT_THROW(made("1 2147483648"), NotationError);
    EXPECT_THROW(made("a \"b", true), NotationError);
}

// The model: the list as an array of slots, filled from the tree by its
// indices (nothing when the last index passes `most`), and a tree built
// from such an array by linking slot i to slot (i-1)/2.
std::optional<std::vector<std::optional<std::int32_t>>> modelSlots(const BinaryNode* root, std::uint64_t most)
{
    struct Step {
        const BinaryNode* node;
        std::uint64_t index;
    };
    std::vector<Step> placed;
    std::vector<Step> pending{{root, 0}};
    std::uint64_t last = 0;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (step.index >= most) return std::nullopt;  // most is far below 2^63: no wrap below
        placed.push_back(step);
        last = std::max(last, step.index);
        if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, 2 * step.index + 1});
        if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, 2 * step.index + 2});
    }
    std::vector<std::optional<std::int32_t>> slots(last + 1);
    for (const Step& step : placed) slots[step.index] = step.node->value;
    return slots;
}

std::string modelList(const std::vector<std::optional<std::int32_t>>& slots)
{
    std::string list = "[";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i != 0) list += ',';
        list += slots[i] ? std::to_string(*slots[i]) : "null";
    }
    return list + "]\n";
}

trees::Tree<BinaryNode> modelTree(const std::vector<std::optional<std::int32_t>>& slots)
{
    trees::Tree<BinaryNode> tree(trees::KIND_NUMBERS);
    std::vector<BinaryNode*> nodes(slots.size(), nullptr);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        nodes[i] = tree.newNode(nullptr);
        nodes[i]->value = *slots[i];
        if (i == 0) {
            tree.setRoot(nodes[0]);
        } else {
            (i % 2 == 1 ? nodes[(i - 1) / 2]->leftChild : nodes[(i - 1) / 2]->rightChild) = nodes[i];
        }
    }
    return tree;
}

TEST(HeapList, AgreesWithThePlainModelOnRandomTrees)
{
    std::mt19937 random(2121);
    for (int round = 0; round < 400; ++round) {
        // Tree to list: a random tree no deeper than the model's array allows.
        const auto tree = trees::testing::randomTree(random, 1 + random() % 60, round % 5 == 0 ? 1.0 : 0.0, trees::KIND_NUMBERS);
        const auto slots = modelSlots(tree.root(), trees::HEAP_LIST_FLOOR);
        if (!slots) {
            StringOutput out;
            ASSERT_FALSE(trees::writeHeapList(out, tree.root(), false, false));
            ASSERT_EQ(out.text(), "");
            continue;
        }
        const std::string list = listed(tree.root());
        ASSERT_EQ(list, modelList(*slots));
        // And back: the same tree file.
        const std::string file = trees::testing::saveTreeText(tree, trees::KIND_NUMBERS);
        ASSERT_EQ(made(list), file) << list;

        // List to tree: random slots where each present one has a parent,
        // with trailing nulls now and then.
        std::vector<std::optional<std::int32_t>> array{trees::testing::randomNumber(random)};
        const std::size_t length = 1 + random() % 120;
        for (std::size_t i = 1; i < length; ++i) {
            const bool present = array[(i - 1) / 2].has_value() && random() % 3 != 0;
            array.push_back(present ? std::optional(trees::testing::randomNumber(random)) : std::nullopt);
        }
        const auto expected = modelTree(array);
        ASSERT_EQ(made(modelList(array)), trees::testing::saveTreeText(expected, trees::KIND_NUMBERS))
            << modelList(array);
    }
}

TEST(HeapList, RoundTripsTexts)
{
    std::mt19937 random(2122);
    for (int round = 0; round < 200; ++round) {
        const auto tree = trees::testing::randomTree(random, 1 + random() % 40, 0.0, trees::KIND_PLAIN_STRINGS);
        if (trees::measureHeapList(tree.root()).overLimit) continue;
        const std::string file = trees::testing::saveTreeText(tree, trees::KIND_PLAIN_STRINGS);
        ASSERT_EQ(made(listed(tree.root(), true), true), file);
    }
}

TEST(HeapList, MeasuresAndRefusesWhatWouldRunAway)
{
    // A right chain of k nodes ends at index 2^k - 2.
    const auto twenty = trees::testing::chainTree(20, false);
    const trees::HeapListSize fits = trees::measureHeapList(twenty.root());
    EXPECT_FALSE(fits.overLimit);
    EXPECT_EQ(fits.slots, (std::uint64_t{1} << 20) - 1);
    EXPECT_EQ(fits.nodes, 20u);
    EXPECT_TRUE(fits.sparse());
    const std::string list = listed(twenty.root());
    // "[", the values 1 to 20 (31 digits), the nulls, the commas, "]\n".
    EXPECT_EQ(list.size(), 1 + 31 + (fits.slots - 20) * 4 + (fits.slots - 1) + 2);

    for (const std::size_t nodes : {21u, 64u, 65u, 200u}) {  // the last ones past 2^64
        const auto deep = trees::testing::chainTree(nodes, false);
        const trees::HeapListSize size = trees::measureHeapList(deep.root());
        EXPECT_TRUE(size.overLimit) << nodes;
        EXPECT_GT(size.slots, size.limit);
        StringOutput out;
        EXPECT_FALSE(trees::writeHeapList(out, deep.root(), false, false));
        EXPECT_EQ(out.text(), "");
    }
    // A full tree is as long as its nodes and never sparse.
    const auto full = trees::makeHeapTree("1 2 3 4 5 6 7", false, trees::KIND_NUMBERS);
    EXPECT_FALSE(trees::measureHeapList(full.root()).sparse());
    EXPECT_EQ(trees::measureHeapList(full.root()).slots, 7u);
}

// Past the floor, a tree may take HEAP_LIST_PER_NODE slots a node: a full
// tree of 2^18 - 1 nodes with a right chain below its last slot, which
// doubles the length with each node.
TEST(HeapList, LimitGrowsWithTheTree)
{
    for (const std::size_t tail : {3u, 4u}) {
        trees::Tree<BinaryNode> tree(trees::KIND_NUMBERS);
        const std::size_t full = (std::size_t{1} << 18) - 1;
        std::vector<BinaryNode*> nodes(full);
        for (std::size_t i = 0; i < full; ++i) {
            nodes[i] = tree.newNode(nullptr);
            if (i == 0)
                tree.setRoot(nodes[0]);
            else
                (i % 2 == 1 ? nodes[(i - 1) / 2]->leftChild : nodes[(i - 1) / 2]->rightChild) = nodes[i];
        }
        BinaryNode* last = nodes.back();
        for (std::size_t i = 0; i < tail; ++i) last = last->rightChild = tree.newNode(nullptr);
        const trees::HeapListSize size = trees::measureHeapList(tree.root());
        EXPECT_EQ(size.limit, (full + tail) * trees::HEAP_LIST_PER_NODE);
        EXPECT_EQ(size.overLimit, tail == 4) << tail;
        if (tail == 3) {
            EXPECT_EQ(size.slots, (std::uint64_t{full} + 1) * 8 - 1);
        }
    }
}

TEST(HeapList, MeasuresAMillionNodeChainAtOnce)
{
    for (const bool left : {true, false}) {
        const auto deep = trees::testing::chainTree(1'000'000, left);
        const trees::HeapListSize size = trees::measureHeapList(deep.root());
        EXPECT_TRUE(size.overLimit);
        EXPECT_EQ(size.nodes, 1'000'000u);
        EXPECT_EQ(size.limit, 8'000'000u);
    }
}

}  // namespace
