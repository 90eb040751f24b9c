// A level order of a million tokens: a chain as deep as it is long. Nothing
// recurses, so it cannot exhaust the stack (the sanitizer build's stack is
// no larger).

#include <gtest/gtest.h>

#include <string>

#include "treelib/walks/stack_walk.h"
#include "treelib/notation/tree_notation.h"

namespace {

constexpr int DEPTH = 1'000'000;

TEST(DeepNotation, LevelOrderChainIsBuiltAsDeepAsItIsLong)
{
    // 1, then each node's left child and a null for its right one: a left chain.
    std::string notation = "1";
    for (int value = 2; value <= DEPTH; ++value) {
        notation += ' ';
        notation += std::to_string(value);
        notation += " null";
    }
    const auto tree = trees::makeLevelOrder(notation, false, trees::KIND_NUMBERS);

    // Down the left side only, 1 to DEPTH in preorder.
    int expected = 1;
    bool chained = true;
    trees::walkPreorder(tree.root(), [&](const trees::BinaryNode* node) {
        chained = chained && node->value == expected++ && node->rightChild == nullptr &&
                  (node->leftChild == nullptr) == (node->value == DEPTH);
    });
    EXPECT_TRUE(chained);
    EXPECT_EQ(expected, DEPTH + 1);
}

}  // namespace
