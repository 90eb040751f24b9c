// Expressions of a million tokens: parentheses nested a million deep and
// million-term sums and powers. Nothing recurses, so none of them can
// exhaust the stack (the sanitizer build's stack is no larger).

#include <gtest/gtest.h>

#include <string>

#include "tools/treemake/notations.h"

namespace {

using trees::treemake::makeExpression;

constexpr int DEPTH = 1'000'000;

TEST(DeepNotation, NestedParenthesesAndLongSumsNeedNoRecursion)
{
    std::string nested(DEPTH, '(');
    nested += "7";
    nested.append(DEPTH, ')');
    const auto lone = makeExpression(nested, trees::KIND_PLAIN_STRINGS);
    EXPECT_EQ(lone.root()->leftChild, nullptr);
    EXPECT_STREQ(lone.root()->text, "7");

    // 1+1+...+1 binds to the left: a left spine of DEPTH - 1 operators.
    std::string sum = "1";
    for (int i = 1; i < DEPTH; ++i) sum += "+1";
    const auto tree = makeExpression(sum, trees::KIND_PLAIN_STRINGS);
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
    const auto right = makeExpression(powers, trees::KIND_PLAIN_STRINGS);
    int spine = 0;
    for (const trees::BinaryNode* node = right.root(); node->rightChild != nullptr; node = node->rightChild) ++spine;
    EXPECT_EQ(spine, DEPTH - 1);
    try {
        makeExpression(std::string(DEPTH, '(') + "1", trees::KIND_PLAIN_STRINGS);
        ADD_FAILURE() << "made a tree";
    } catch (const trees::NotationError& error) {
        EXPECT_EQ(error.offset, static_cast<std::size_t>(DEPTH - 1));
    }
}

}  // namespace
