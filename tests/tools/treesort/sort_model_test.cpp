// The n log n sorts against the design's selection sort, transcribed
// straight (recursive, one pass per node), on many small random trees full
// of equal payloads. Texts padded with NUL bytes to a
// length of their own compare equal to the unpadded text but keep their own
// value, so the values show which of two equal texts went where.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/treesort/tree_sort.h"
#include "treelib/walks/stack_walk.h"

namespace {

using namespace trees;
using namespace trees::treesort;
using namespace trees::testing;

// The model's node record: the shared fields and the mark of an inorder
// position that holds its final payload.
struct SortNode : NodeFields<SortNode> {
    std::uint8_t placed = 0;
};

// The model; the trees here have forty nodes at most, so recursion is safe.
bool modelLess(const SortNode* a, const SortNode* b, bool texts)
{
    if (!texts) return a->value < b->value;
    for (std::size_t i = 0;; ++i) {
        const auto x = static_cast<unsigned char>(a->text[i]);
        const auto y = static_cast<unsigned char>(b->text[i]);
        if (x != y) return x < y;
        if (x == 0) return false;
    }
}

SortNode* modelFind(SortNode* node, bool texts)
{
    SortNode* left = node->leftChild != nullptr ? modelFind(node->leftChild, texts) : nullptr;
    SortNode* right = node->rightChild != nullptr ? modelFind(node->rightChild, texts) : nullptr;
    SortNode* best = left;
    if (right != nullptr && (best == nullptr || modelLess(right, best, texts))) best = right;
    if (node->placed == 0 && (best == nullptr || modelLess(node, best, texts))) best = node;
    return best;
}

SortNode* modelClaim(SortNode* node)
{
    for (;;) {
        if (node->leftChild != nullptr) {
            if (SortNode* found = modelClaim(node->leftChild)) return found;
        }
        if (node->placed == 0) {
            node->placed = 1;
            return node;
        }
        if (node->rightChild == nullptr) return nullptr;
        node = node->rightChild;
    }
}

void modelSort(SortNode* root, bool texts)
{
    while (SortNode* candidate = modelFind(root, texts)) {
        SortNode* target = modelClaim(root);
        std::swap(candidate->value, target->value);
        std::swap(candidate->text, target->text);
    }
}

// Few distinct payloads, so that most trees hold equal ones.
const std::int32_t NUMBERS[] = {0, 1, -1, INT32_MIN, INT32_MAX, 7};
const char* const TEXTS[] = {"", "a", "b", "ab", "B", "\x80", "a\x80", "abcdefgh", "abcdefghi", "abcdefghj"};
constexpr std::size_t TAG_WIDTH = 10;  // a padded text has a length of at least this

// How the texts of a random string tree are padded.
enum class Ties {
    ToldApart,  // every text to a length of its own: no two payloads alike
    Alike,      // none: equal texts are equal payloads
    Mixed,      // some by one or two NULs, some not: both kinds of ties
};

std::string randomTree(int nodes, bool texts, Ties ties, std::mt19937& random)
{
    std::string file = texts ? "KX-3150-t2277" : "KX-3150-t1277";
    file += randomShapeCode(random, static_cast<std::size_t>(nodes)) + "#";
    char field[9];
    for (int i = 0; i < nodes; ++i) {
        if (!texts) {
            const std::int32_t number = NUMBERS[std::uniform_int_distribution<std::size_t>(0, std::size(NUMBERS) - 1)(random)];
            std::snprintf(field, sizeof field, "%08X", static_cast<std::uint32_t>(number));
            file += field;
            continue;
        }
        std::string text = TEXTS[std::uniform_int_distribution<std::size_t>(0, std::size(TEXTS) - 1)(random)];
        if (ties == Ties::ToldApart)
            text.resize(TAG_WIDTH + static_cast<std::size_t>(i), '\0');
        else if (ties == Ties::Mixed)
            text.resize(text.size() + std::uniform_int_distribution<std::size_t>(0, 2)(random), '\0');
        std::snprintf(field, sizeof field, "%08X", static_cast<unsigned>(text.size()));
        file += field + text;
    }
    return file;
}

PayloadOrder orderOf(TreeKind kind) { return isStringKind(kind) ? PayloadOrder::Texts : PayloadOrder::Numbers; }

// What a sort leaves: the saved file, and every node's value and text (up to
// its NUL) in preorder.
struct Sorted {
    std::string saved;
    std::vector<std::pair<std::int32_t, std::string>> payloads;
    bool operator==(const Sorted&) const = default;
};

void PrintTo(const Sorted& sorted, std::ostream* os)
{
    *os << ::testing::PrintToString(sorted.saved) << " holding";
    for (const auto& [value, text] : sorted.payloads) *os << " (" << value << ", " << ::testing::PrintToString(text) << ")";
}

template <class Record, class Sort>
Sorted sortedWith(const std::string& file, Sort sort)
{
    Tree<Record> tree = loadTreeText<Record>(file);
    sort(tree.root(), orderOf(tree.kind()));
    Sorted sorted{saveTreeText(tree, sortedKindOf(tree.kind()).value()), {}};
    walkPreorder(tree.root(), [&sorted](const Record* node) {
        sorted.payloads.emplace_back(node->value, node->text != nullptr ? node->text : "(none)");
    });
    return sorted;
}

// The tool's own sort of the tree as loaded, which reads the nodes in the
// order the loader made them.
Sorted asTheToolSorts(const std::string& file)
{
    Tree<BinaryNode> tree = loadTreeText<BinaryNode>(file);
    EXPECT_FALSE(tree.nodesInPreorder().empty()) << "the loader kept no preorder: the sort walked the tree instead";
    sortTreePayloads(tree, orderOf(tree.kind()));
    Sorted sorted{saveTreeText(tree, sortedKindOf(tree.kind()).value()), {}};
    for (const BinaryNode& node : tree.nodesInPreorder())
        sorted.payloads.emplace_back(node.value, node.text != nullptr ? node.text : "(none)");
    return sorted;
}

Sorted byTheModel(const std::string& file)
{
    return sortedWith<SortNode>(file, [](SortNode* root, PayloadOrder order) { modelSort(root, order == PayloadOrder::Texts); });
}

struct RandomCase {
    const char* name;
    bool texts;
    Ties ties;
    std::mt19937::result_type seed;
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class AgreesWithTheModel : public ::testing::TestWithParam<RandomCase> {};

TEST_P(AgreesWithTheModel, OnRandomTreesWithEqualPayloads)
{
    const RandomCase& c = GetParam();
    ScratchDirectory scratch;
    std::mt19937 random(c.seed);
    for (int round = 0; round < 1'000; ++round) {
        const int nodes = 1 + round % 40;
        const std::string file = randomTree(nodes, c.texts, c.ties, random);
        const Sorted expected = byTheModel(file);
        ASSERT_EQ(sortedWith<BinaryNode>(file, sortPayloads), expected) << "input: " << ::testing::PrintToString(file);
        ASSERT_EQ(sortedWith<BinaryNode>(file, sortPayloadsPassByPass), expected)
            << "input: " << ::testing::PrintToString(file);
        ASSERT_EQ(asTheToolSorts(file), expected) << "input: " << ::testing::PrintToString(file);
    }
}

INSTANTIATE_TEST_SUITE_P(Payloads, AgreesWithTheModel,
    ::testing::Values(RandomCase{"numbers", false, Ties::Alike, 30}, RandomCase{"texts_told_apart", true, Ties::ToldApart, 40},
                      RandomCase{"texts_alike", true, Ties::Alike, 50}, RandomCase{"texts_mixed", true, Ties::Mixed, 60}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
