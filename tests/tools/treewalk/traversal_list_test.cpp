// The three listings on small trees: every one-sided shape, both kinds of
// payload, and every tree shape of up to seven nodes against an independent
// stack-based walk; and the listings down the nodes kept in preorder against
// the climbing walk on random trees of every shape.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/preorder_copy.h"
#include "tests/support/random_tree.h"
#include "tests/support/decimal_values.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/tools/treewalk/walk_test_support.h"
#include "treelib/walks/stack_walk.h"

using namespace std::string_literals;

namespace {

using namespace trees;
using namespace trees::treewalk;
using namespace trees::testing;

using WalkNode = ParentLinkedNode;

struct ListCase {
    const char* name;
    std::string fileText;
    std::vector<std::string> preorder;
    std::vector<std::string> inorder;
    std::vector<std::string> postorder;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListsEveryOrder : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListsEveryOrder, OnTheLoadedTree)
{
    const ListCase& c = GetParam();
    ScratchDirectory scratch;
    const Tree<WalkNode> tree = loadTreeText<WalkNode>(c.fileText);
    EXPECT_EQ(listTraversal(tree.root(), tree.kind(), ListOrder::Preorder), listing("Preorder", c.preorder));
    EXPECT_EQ(listTraversal(tree.root(), tree.kind(), ListOrder::Inorder), listing("Inorder", c.inorder));
    EXPECT_EQ(listTraversal(tree.root(), tree.kind(), ListOrder::Postorder), listing("Postorder", c.postorder));
    EXPECT_EQ(listTree(tree, ListOrder::Preorder), listing("Preorder", c.preorder));
    EXPECT_EQ(listTree(tree, ListOrder::Inorder), listing("Inorder", c.inorder));
    EXPECT_EQ(listTree(tree, ListOrder::Postorder), listing("Postorder", c.postorder));
}

INSTANTIATE_TEST_SUITE_P(SmallTrees, ListsEveryOrder,
    ::testing::Values(
        ListCase{"single_node", "KX-3150-t1277#00000007", {"7"}, {"7"}, {"7"}},
        ListCase{"root_with_two_leaves", "KX-3150-t1277LFRF#0000000A0000001400000030",
                 {"10", "20", "48"}, {"20", "10", "48"}, {"20", "48", "10"}},
        ListCase{"left_chain", "KX-3150-t1277LLFF#000000010000000200000003",
                 {"1", "2", "3"}, {"3", "2", "1"}, {"3", "2", "1"}},
        ListCase{"right_chain", "KX-3150-t1277RRFF#000000010000000200000003",
                 {"1", "2", "3"}, {"1", "2", "3"}, {"3", "2", "1"}},
        // Root 1; left 2 with only a right leaf 3; right leaf 4.
        ListCase{"left_child_with_only_a_right_child", "KX-3150-t1277LRFFRF#00000001000000020000000300000004",
                 {"1", "2", "3", "4"}, {"2", "3", "1", "4"}, {"3", "2", "4", "1"}},
        // Root 1; left 2 with only a left leaf 3; right 4 with only a right leaf 5.
        ListCase{"one_sided_children_on_both_sides", "KX-3150-t1277LLFFRRFF#0000000100000002000000030000000400000005",
                 {"1", "2", "3", "4", "5"}, {"3", "2", "1", "4", "5"}, {"3", "2", "5", "4", "1"}},
        // A left spine whose nodes each have a right leaf: the walk climbs
        // from right children and from left children in turn.
        ListCase{"comb", "KX-3150-t1277LLFRFFRF#0000000100000002000000030000000400000005",
                 {"1", "2", "3", "4", "5"}, {"3", "2", "4", "1", "5"}, {"3", "4", "2", "5", "1"}},
        ListCase{"negative_and_extreme_numbers", "KX-3150-t1277LFRF#FFFFFFFF800000007FFFFFFF",
                 {"-1", "-2147483648", "2147483647"}, {"-2147483648", "-1", "2147483647"},
                 {"-2147483648", "2147483647", "-1"}},
        // A negative kind is a number tree whatever its payloads look like.
        ListCase{"negative_kind_lists_numbers", "KX-3150-tFFFFLF#0000000200000001", {"2", "1"}, {"1", "2"}, {"1", "2"}},
        ListCase{"string_tree_lists_texts", "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma",
                 {"beta", "alpha", "gamma"}, {"alpha", "beta", "gamma"}, {"alpha", "gamma", "beta"}},
        ListCase{"empty_text_gives_an_empty_line", "KX-3150-t1A77LFRF#00000001m0000000000000001z",
                 {"m", "", "z"}, {"", "m", "z"}, {"", "z", "m"}},
        // A text ends at its first NUL byte wherever it is used.
        ListCase{"text_ends_at_its_first_nul", "KX-3150-t2000LF#00000003a\0b00000002cd"s,
                 {"a", "cd"}, {"cd", "a"}, {"cd", "a"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The numbers of a long listing, each as "%d" writes it: every digit count,
// both signs and the ends of the range, on lines enough to cross many
// flushes of the output's buffer. (Each number alone is the decimal
// writer's, tested with the library.)
TEST(ListsEveryOrder, NumbersAcrossManyBufferFlushes)
{
    const std::vector<std::int32_t> values = trees::testing::decimalTestValues();
    // A right chain: preorder lists the values as they stand.
    Tree<WalkNode> tree(KIND_NUMBERS);
    WalkNode* node = tree.newNode(nullptr);
    tree.setRoot(node);
    node->value = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) {
        node->rightChild = tree.newNode(node);
        node = node->rightChild;
        node->value = values[i];
    }
    std::string expected = "Preorder\n";
    for (const std::int32_t value : values) {
        char line[16];
        std::snprintf(line, sizeof line, "\n%d", static_cast<int>(value));
        expected += line;
    }
    const std::string listed = listTraversal(tree.root(), tree.kind(), ListOrder::Preorder);
    EXPECT_TRUE(listed == expected) << "the first lines written:\n" << listed.substr(0, 200);
}

// --- every shape of up to seven nodes ---

// Shape codes of every tree of each size, built up from smaller ones: a tree
// is a root with any left subtree and any right subtree of the sizes left.
std::vector<std::vector<std::string>> shapeCodesUpTo(int nodes)
{
    std::vector<std::vector<std::string>> codes(static_cast<std::size_t>(nodes) + 1);
    codes[1] = {""};
    for (int size = 2; size <= nodes; ++size) {
        for (int leftSize = 0; leftSize < size; ++leftSize) {
            int rightSize = size - 1 - leftSize;
            std::vector<std::string> lefts = leftSize == 0 ? std::vector<std::string>{"-"} : codes[static_cast<std::size_t>(leftSize)];
            std::vector<std::string> rights = rightSize == 0 ? std::vector<std::string>{"-"} : codes[static_cast<std::size_t>(rightSize)];
            for (const std::string& left : lefts)
                for (const std::string& right : rights)
                    codes[static_cast<std::size_t>(size)].push_back((left == "-" ? "" : "L" + left + "F") +
                                                                    (right == "-" ? "" : "R" + right + "F"));
        }
    }
    return codes;
}

// The orders the classic way, with a stack of pending nodes, as a yardstick.
std::vector<std::string> stackInorder(const WalkNode* root)
{
    std::vector<std::string> values;
    std::vector<const WalkNode*> pending;
    const WalkNode* node = root;
    while (node != nullptr || !pending.empty()) {
        while (node != nullptr) {
            pending.push_back(node);
            node = node->leftChild;
        }
        node = pending.back();
        pending.pop_back();
        values.push_back(std::to_string(node->value));
        node = node->rightChild;
    }
    return values;
}

std::vector<std::string> stackPreorder(const WalkNode* root)
{
    std::vector<std::string> values;
    walkPreorder(root, [&](const WalkNode* node) { values.push_back(std::to_string(node->value)); });
    return values;
}

std::vector<std::string> stackPostorder(const WalkNode* root)
{
    std::vector<std::string> values;
    walkPostorder(root, [&](const WalkNode* node) { values.push_back(std::to_string(node->value)); });
    return values;
}

std::string numberRecords(int nodes)
{
    std::string records;
    char field[9];
    for (int i = 1; i <= nodes; ++i) {
        std::snprintf(field, sizeof field, "%08X", static_cast<unsigned>(i));
        records += field;
    }
    return records;
}

TEST(ListsEveryShape, AsAStackBasedWalkDoes)
{
    const auto codes = shapeCodesUpTo(7);
    ASSERT_EQ(codes[7].size(), 429u);  // the Catalan number: no shape is missing
    ScratchDirectory scratch;
    int shapes = 0;
    for (int nodes = 1; nodes <= 7; ++nodes) {
        for (const std::string& code : codes[static_cast<std::size_t>(nodes)]) {
            const Tree<WalkNode> tree = loadTreeText<WalkNode>("KX-3150-t1277" + code + "#" + numberRecords(nodes));
            const WalkNode* root = tree.root();
            EXPECT_EQ(listTraversal(root, tree.kind(), ListOrder::Preorder), listing("Preorder", stackPreorder(root)))
                << code;
            EXPECT_EQ(listTraversal(root, tree.kind(), ListOrder::Inorder), listing("Inorder", stackInorder(root)))
                << code;
            EXPECT_EQ(listTraversal(root, tree.kind(), ListOrder::Postorder),
                      listing("Postorder", stackPostorder(root)))
                << code;
            // Read by blocks, the nodes kept in preorder list it going down them.
            ASSERT_FALSE(tree.nodesInPreorder().empty()) << code;
            EXPECT_EQ(listTree(tree, ListOrder::Preorder), listing("Preorder", stackPreorder(root))) << code;
            EXPECT_EQ(listTree(tree, ListOrder::Inorder), listing("Inorder", stackInorder(root))) << code;
            EXPECT_EQ(listTree(tree, ListOrder::Postorder), listing("Postorder", stackPostorder(root))) << code;
            ++shapes;
        }
    }
    EXPECT_EQ(shapes, 1 + 2 + 5 + 14 + 42 + 132 + 429);
}

// Larger trees, from bushy to chains turning at random, of numbers and of
// texts: every order down the preorder against the climbing walk.
TEST(ListsDownThePreorder, AsTheClimbingWalkDoes)
{
    std::mt19937 random(1277);
    for (const TreeKind kind : {KIND_NUMBERS, KIND_SORTED_STRINGS}) {
        for (const double chainBias : {0.0, 0.5, 0.9, 1.0}) {
            for (int round = 0; round < 25; ++round) {
                const auto nodes = std::uniform_int_distribution<std::size_t>(1, 2000)(random);
                const Tree<WalkNode> tree = randomTree<WalkNode>(random, nodes, chainBias, kind);
                const Tree<WalkNode> inPreorder = preorderCopy(tree);
                for (const WalkOrder& walk : {PREORDER, INORDER, POSTORDER})
                    ASSERT_EQ(listTree(inPreorder, walk.order), listTraversal(tree.root(), kind, walk.order))
                        << walk.title << ", " << nodes << " nodes, chain bias " << chainBias << ", kind " << kind;
            }
        }
    }
}

}  // namespace
