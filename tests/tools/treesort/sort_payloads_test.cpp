// The sorts on small trees, seen in the saved file (the tool's and the
// pass-by-pass replay alike), and on a large one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/treesort/tree_sort.h"

using namespace std::string_literals;

namespace {

using namespace trees;
using namespace trees::treesort;
using namespace trees::testing;

PayloadOrder orderOf(TreeKind kind) { return isStringKind(kind) ? PayloadOrder::Texts : PayloadOrder::Numbers; }

struct SortCase {
    const char* name;
    std::string input;
    std::string sorted;  // Tree2.tre after the sort
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortsTheTree : public ::testing::TestWithParam<SortCase> {
protected:
    ScratchDirectory scratch;
};

template <class Record>
std::string sortedWith(const std::string& input, void (*sort)(Record*, PayloadOrder))
{
    Tree<Record> tree = loadTreeText<Record>(input);
    sort(tree.root(), orderOf(tree.kind()));
    return saveTreeText(tree, sortedKindOf(tree.kind()).value());
}

TEST_P(SortsTheTree, SavedUnderTheSortedKindWithTheShapeUnchanged)
{
    const SortCase& c = GetParam();
    EXPECT_EQ(sortedWith<BinaryNode>(c.input, sortPayloads), c.sorted) << "the tool's sort";
    EXPECT_EQ(sortedWith<BinaryNode>(c.input, sortPayloadsPassByPass), c.sorted) << "pass by pass";
}

const SortCase SORT_CASES[] = {
    // Inorder 3, 5, 1 becomes 1, 3, 5.
    {"root_5_left_3_right_1", "KX-3150-t1277LFRF#000000050000000300000001",
     "KX-3150-t0A77LFRF#000000030000000100000005"},
    {"one_node_keeps_its_payload", "KX-3150-t1277#0000002A", "KX-3150-t0A77#0000002A"},
    // Claiming the target before choosing the candidate would hide the 1 already in place.
    {"rising_inorder_stays", "KX-3150-t1277LFRF#000000020000000100000003",
     "KX-3150-t0A77LFRF#000000020000000100000003"},
    // Inorder: left child, its right child, root, right child.
    {"inner_shape_follows_inorder", "KX-3150-t1277LRFFRF#00000004000000030000000200000001",
     "KX-3150-t0A77LRFFRF#00000003000000010000000200000004"},
    {"left_chain_inorder_is_deepest_first", "KX-3150-t1277LLLFFF#00000001000000020000000300000004",
     "KX-3150-t0A77LLLFFF#00000004000000030000000200000001"},
    {"numbers_compare_signed", "KX-3150-t1277RRRFFF#00000000FFFFFFFF7FFFFFFF80000000",
     "KX-3150-t0A77RRRFFF#80000000FFFFFFFF000000007FFFFFFF"},
    {"equal_numbers_gather", "KX-3150-t1277RRRFFF#00000002000000010000000200000001",
     "KX-3150-t0A77RRRFFF#00000001000000010000000200000002"},
    // Bytes as unsigned: B (42) before a (61), a prefix before its extensions,
    // a byte of 80 or above after every ASCII one; each text keeps its length.
    {"texts_compare_bytes_unsigned", "KX-3150-t2277RRRRRFFFFF#00000001a00000001B00000001\x80"
                                     "00000003abc00000002ab00000000",
     "KX-3150-t1A77RRRRRFFFFF#0000000000000001B00000001a00000002ab00000003abc00000001\x80"},
    {"text_length_plays_no_part", "KX-3150-t2277RRFF#00000002zz00000003aaa00000001m",
     "KX-3150-t1A77RRFF#00000003aaa00000001m00000002zz"},
    // a\0z compares equal to a; each is written as the one character it
    // shows (which one went where: EqualTextsFirstInPostorderMoveFirst).
    {"equal_texts_first_in_postorder_moves_first", "KX-3150-t2277RRFF#00000001b00000003a\0z00000001a"s,
     "KX-3150-t1A77RRFF#00000001a00000001a00000001b"},
};

INSTANTIATE_TEST_SUITE_P(SmallTrees, SortsTheTree, ::testing::ValuesIn(SORT_CASES),
    [](const auto& p) { return std::string(p.param.name); });

// a\0z compares equal to a: the a held deeper, first in postorder, moves
// first; the value fields, kept in memory, show which one went where.
TEST(Sort, EqualTextsFirstInPostorderMoveFirst)
{
    ScratchDirectory scratch;
    Tree<BinaryNode> tree = loadTreeText<BinaryNode>("KX-3150-t2277RRFF#00000001b00000003a\0z00000001a"s);
    BinaryNode* root = tree.root();
    sortPayloads(root, PayloadOrder::Texts);
    EXPECT_EQ(std::string(root->text), "a");
    EXPECT_EQ(root->value, 1);
    EXPECT_EQ(std::string(root->rightChild->text), "a");
    EXPECT_EQ(root->rightChild->value, 3);
    EXPECT_EQ(std::string(root->rightChild->rightChild->text), "b");
}

}  // namespace

namespace {

// The values of the tree in inorder.
std::vector<std::int32_t> inorderValues(const BinaryNode* root)
{
    std::vector<std::int32_t> values;
    std::vector<const BinaryNode*> pending;
    const BinaryNode* node = root;
    for (;;) {
        for (; node != nullptr; node = node->leftChild) pending.push_back(node);
        if (pending.empty()) return values;
        node = pending.back();
        pending.pop_back();
        values.push_back(node->value);
        node = node->rightChild;
    }
}

// A tree far larger than the selection sort could take, with values of
// every magnitude and sign, both ends of the range and many repeats: its
// inorder sequence afterwards is its values in ascending order.
TEST(Sort, LargeNumberTreesEndWithTheirValuesAscendingInInorder)
{
    std::mt19937 random(515);
    Tree<BinaryNode> tree = randomTree(random, 300'000, 0.0, KIND_NUMBERS);
    BinaryNode* root = tree.root();
    std::vector<std::int32_t> expected = inorderValues(root);
    std::sort(expected.begin(), expected.end());
    sortPayloads(root, PayloadOrder::Numbers);
    EXPECT_TRUE(inorderValues(root) == expected);
}

}  // namespace
