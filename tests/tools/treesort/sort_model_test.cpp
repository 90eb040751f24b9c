// The iterative sort against a straight recursive transcription of the
// selection passes, on many small random trees full of equal payloads. In a
// string tree the texts are padded with NUL bytes to a length of their own,
// so the saved lengths show which of two equal texts went where.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/treesort/tree_sort.h"

namespace {

using namespace trees;
using namespace trees::testing;

// The model; the trees here have a dozen nodes at most, so recursion is safe.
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

// The shape code of a random tree of `nodes` nodes, each subtree's size
// split at random between its two sides.
std::string randomShape(int nodes, std::mt19937& random)
{
    const int left = std::uniform_int_distribution<int>(0, nodes - 1)(random);
    const int right = nodes - 1 - left;
    std::string code;
    if (left > 0) code.append("L").append(randomShape(left, random)).append("F");
    if (right > 0) code.append("R").append(randomShape(right, random)).append("F");
    return code;
}

// Few distinct payloads, so that most trees hold equal ones.
const std::int32_t NUMBERS[] = {0, 1, -1, INT32_MIN, INT32_MAX, 7};
const char* const TEXTS[] = {"", "a", "b", "ab", "B", "\x80", "a\x80"};
constexpr std::size_t TAG_WIDTH = 8;  // every text is padded to a length of at least this

std::string randomTree(int nodes, bool texts, std::mt19937& random)
{
    std::string file = texts ? "KX-3150-t2277" : "KX-3150-t1277";
    file += randomShape(nodes, random) + "#";
    char field[9];
    for (int i = 0; i < nodes; ++i) {
        if (!texts) {
            const std::int32_t number = NUMBERS[std::uniform_int_distribution<std::size_t>(0, std::size(NUMBERS) - 1)(random)];
            std::snprintf(field, sizeof field, "%08X", static_cast<std::uint32_t>(number));
            file += field;
            continue;
        }
        std::string text = TEXTS[std::uniform_int_distribution<std::size_t>(0, std::size(TEXTS) - 1)(random)];
        text.resize(TAG_WIDTH + static_cast<std::size_t>(i), '\0');  // the length tells the nodes apart
        std::snprintf(field, sizeof field, "%08X", static_cast<unsigned>(text.size()));
        file += field + text;
    }
    return file;
}

std::string sortedBy(bool model, const std::string& file)
{
    Tree<SortNode> tree = loadTreeText<SortNode>(file);
    const bool texts = isStringKind(tree.kind());
    if (model)
        modelSort(tree.root(), texts);
    else
        sortPayloads(tree.root(), texts ? PayloadOrder::Texts : PayloadOrder::Numbers);
    return saveTreeText(tree, sortedKindOf(tree.kind()).value());
}

class AgreesWithTheModel : public ::testing::TestWithParam<bool> {};

TEST_P(AgreesWithTheModel, OnRandomTreesWithEqualPayloads)
{
    const bool texts = GetParam();
    ScratchDirectory scratch;
    std::mt19937 random(texts ? 20 : 10);
    for (int round = 0; round < 600; ++round) {
        const int nodes = 1 + round % 12;
        const std::string file = randomTree(nodes, texts, random);
        ASSERT_EQ(sortedBy(false, file), sortedBy(true, file)) << "input: " << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Payloads, AgreesWithTheModel, ::testing::Values(false, true),
    [](const auto& p) { return std::string(p.param ? "texts" : "numbers"); });

}  // namespace
