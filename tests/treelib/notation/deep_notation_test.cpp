// Notations of a million tokens: a chain as deep as it is long, parentheses
// nested a million deep and a million-term sum. Nothing recurses, so none of
// them can exhaust the stack (the sanitizer build's stack is no larger).

#include <gtest/gtest.h>

#include <string>

#include "treelib/walks/stack_walk.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::Notation;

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
    const auto tree = trees::makeTree(notation, Notation::Numbers, trees::KIND_NUMBERS);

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

TEST(DeepNotation, NestedParenthesesAndLongSumsNeedNoRecursion)
{
    std::string nested(DEPTH, '(');
    nested += "7";
    nested.append(DEPTH, ')');
    const auto lone = trees::makeTree(nested, Notation::Expression, trees::KIND_PLAIN_STRINGS);
    EXPECT_EQ(lone.root()->leftChild, nullptr);
    EXPECT_STREQ(lone.root()->text, "7");

    // 1+1+...+1 binds to the left: a left spine of DEPTH - 1 operators.
    std::string sum = "1";
    for (int i = 1; i < DEPTH; ++i) sum += "+1";
    const auto tree = trees::makeTree(sum, Notation::Expression, trees::KIND_PLAIN_STRINGS);
    int leftSpine = 0;
    const trees::BinaryNode* operand = tree.root();
    for (; operand->leftChild != nullptr; operand = operand->leftChild) {
        ++leftSpine;
        ASSERT_STREQ(operand->text, "+");
        ASSERT_STREQ(operand->rightChild->text, "1");
        ASSERT_EQ(operand->rightChild->leftChild, nullptr);
    }
    EXPECT_EQ(leftSpine, DEPTH - 1);
    EXPECT_STREQ(operand->text, "1");

    // 1^1^...^1 binds to the right: a right spine; an unclosed parenthesis deep inside is found.
    std::string powers = "1";
    for (int i = 1; i < DEPTH; ++i) powers += "^1";
    const auto right = trees::makeTree(powers, Notation::Expression, trees::KIND_PLAIN_STRINGS);
    int spine = 0;
    for (const trees::BinaryNode* node = right.root(); node->rightChild != nullptr; node = node->rightChild) ++spine;
    EXPECT_EQ(spine, DEPTH - 1);
    try {
        trees::makeTree(std::string(DEPTH, '(') + "1", Notation::Expression, trees::KIND_PLAIN_STRINGS);
        ADD_FAILURE() << "made a tree";
    } catch (const trees::NotationError& error) {
        EXPECT_EQ(error.offset, static_cast<std::size_t>(DEPTH - 1));
    }
}

}  // namespace
