// The sorts on small trees: whole sorts seen in the saved file (the tool's,
// the pass-by-pass replay and the selection sort alike), and the two walks a
// selection pass is made of, node by node.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/tools/treesort/selection_sort.h"
#include "tools/treesort/tree_sort.h"

using namespace std::string_literals;

namespace {

using namespace trees;
using namespace trees::treesort;
using namespace trees::testing;

PayloadOrder orderOf(TreeKind kind) { return isStringKind(kind) ? PayloadOrder::Texts : PayloadOrder::Numbers; }

class SortTest : public ::testing::Test {
protected:
    SortNode* load(const std::string& fileText)
    {
        tree = loadTreeText<SortNode>(fileText);
        return tree.root();
    }
    ScratchDirectory scratch;
    Tree<SortNode> tree;
};

struct SortCase {
    const char* name;
    std::string input;
    std::string sorted;  // Tree2.tre after the sort
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortsTheTree : public SortTest, public ::testing::WithParamInterface<SortCase> {};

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
    EXPECT_EQ(sortedWith<SortNode>(c.input, sortBySelection), c.sorted) << "selection sort";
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

// The node reached from `root` by a path of L and R; "" is the root.
SortNode* nodeAt(SortNode* root, const std::string& path)
{
    SortNode* node = root;
    for (char side : path) node = side == 'L' ? node->leftChild : node->rightChild;
    return node;
}

// The path from `root` to a node of its tree, or "none" for null.
std::string pathOf(const SortNode* root, const SortNode* target)
{
    if (target == nullptr) return "none";
    struct Item {
        const SortNode* node;
        std::string path;
    };
    std::vector<Item> todo{{root, ""}};
    while (!todo.empty()) {
        Item item = todo.back();
        todo.pop_back();
        if (item.node == target) return item.path;
        if (item.node->leftChild != nullptr) todo.push_back({item.node->leftChild, item.path + 'L'});
        if (item.node->rightChild != nullptr) todo.push_back({item.node->rightChild, item.path + 'R'});
    }
    return "not in the tree";
}

struct CandidateCase {
    const char* name;
    std::string input;
    int claimsBefore;  // inorder positions placed before the search
    std::string found;
};

void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.name; }

class FindsTheCandidate : public SortTest, public ::testing::WithParamInterface<CandidateCase> {};

TEST_P(FindsTheCandidate, SmallestUnplacedFirstInPostorder)
{
    const CandidateCase& c = GetParam();
    SortNode* root = load(c.input);
    const TreeKind kind = tree.kind();
    WalkStack pending;
    for (int i = 0; i < c.claimsBefore; ++i) ASSERT_NE(claimNextInorder(root, pending), nullptr);
    const std::string before = saveTreeText(tree, kind);
    EXPECT_EQ(pathOf(root, findSmallestUnplaced(root, orderOf(kind), pending)), c.found);
    EXPECT_EQ(saveTreeText(tree, kind), before) << "the search changed the tree";
}

const CandidateCase CANDIDATE_CASES[] = {
    {"all_equal_leftmost_leaf", "KX-3150-t1277LLFRFFRLFRFF#00000007000000070000000700000007000000070000000700000007", 0,
     "LL"},
    {"left_subtree_before_right", "KX-3150-t1277LFRF#000000090000000100000001", 0, "L"},
    {"right_subtree_before_node", "KX-3150-t1277LFRF#000000010000000500000001", 0, "R"},
    {"deeper_left_before_shallower_right", "KX-3150-t1277LRFFRF#00000001000000030000000100000001", 0, "LR"},
    {"smaller_beats_earlier", "KX-3150-t1277LFRF#000000050000000400000003", 0, "R"},
    {"negative_is_smaller", "KX-3150-t1277LFRF#0000000000000001FFFFFFFF", 0, "R"},
    {"placed_node_is_never_chosen", "KX-3150-t1277LFRF#000000050000000000000003", 1, "R"},
    // Inorder L, LR, root: with L placed, its right child is still open.
    {"unplaced_below_a_placed_node", "KX-3150-t1277LRFF#000000050000000900000001", 1, "LR"},
    {"all_placed_is_none", "KX-3150-t1277LFRF#000000050000000000000003", 3, "none"},
    {"equal_texts_first_in_postorder", "KX-3150-t2277LFRF#00000001x00000001x00000001x", 0, "L"},
    {"text_prefix_is_smaller", "KX-3150-t2277LFRF#00000002ab00000003abc00000001b", 0, ""},
};

INSTANTIATE_TEST_SUITE_P(SmallTrees, FindsTheCandidate, ::testing::ValuesIn(CANDIDATE_CASES),
    [](const auto& p) { return std::string(p.param.name); });

struct ClaimCase {
    const char* name;
    std::string input;
    std::vector<std::string> claims;  // in order, then none
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class ClaimsInorder : public SortTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimsInorder, EachClaimTakesTheNextPositionAndMarksIt)
{
    const ClaimCase& c = GetParam();
    SortNode* root = load(c.input);
    WalkStack pending;
    for (const std::string& path : c.claims) {
        SortNode* claimed = claimNextInorder(root, pending);
        ASSERT_EQ(pathOf(root, claimed), path);
        EXPECT_EQ(claimed->placed, 1);
    }
    EXPECT_EQ(claimNextInorder(root, pending), nullptr);
}

const ClaimCase CLAIM_CASES[] = {
    {"one_node", "KX-3150-t1277#00000001", {""}},
    {"two_leaves", "KX-3150-t1277LFRF#000000010000000200000003", {"L", "", "R"}},
    {"inner_right_child", "KX-3150-t1277LRFFRF#00000001000000020000000300000004", {"L", "LR", "", "R"}},
    {"left_chain", "KX-3150-t1277LLFF#000000010000000200000003", {"LL", "L", ""}},
    {"right_chain", "KX-3150-t1277RRFF#000000010000000200000003", {"", "R", "RR"}},
    {"zigzag", "KX-3150-t1277LRLFFF#00000001000000020000000300000004", {"L", "LRL", "LR", ""}},
};

INSTANTIATE_TEST_SUITE_P(SmallTrees, ClaimsInorder, ::testing::ValuesIn(CLAIM_CASES),
    [](const auto& p) { return std::string(p.param.name); });

// Root 5, left 3, right 1, pass by pass: which node is the candidate, which
// the target, and where the payloads stand after each swap.
TEST_F(SortTest, WorkedExamplePassByPass)
{
    SortNode* root = load("KX-3150-t1277LFRF#000000050000000300000001");
    struct Pass {
        std::string candidate, target;
        std::int32_t root, left, right;
    };
    const Pass passes[] = {{"R", "L", 5, 1, 3}, {"R", "", 3, 1, 5}, {"R", "R", 3, 1, 5}};
    WalkStack pending;
    for (const Pass& pass : passes) {
        SortNode* candidate = findSmallestUnplaced(root, PayloadOrder::Numbers, pending);
        SortNode* target = claimNextInorder(root, pending);
        ASSERT_EQ(pathOf(root, candidate), pass.candidate);
        ASSERT_EQ(pathOf(root, target), pass.target);
        std::swap(candidate->value, target->value);
        EXPECT_EQ(nodeAt(root, "")->value, pass.root);
        EXPECT_EQ(nodeAt(root, "L")->value, pass.left);
        EXPECT_EQ(nodeAt(root, "R")->value, pass.right);
    }
    EXPECT_EQ(findSmallestUnplaced(root, PayloadOrder::Numbers, pending), nullptr);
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
