// TreeMake's notations: the kinds each fits, and infix expressions: the
// string tree each makes, the value it holds (precedence and associativity
// seen from the evaluating side), and the error for each expression that
// makes no tree.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/tree_text.h"
#include "tools/treemake/notations.h"
#include "treelib/walks/stack_walk.h"

namespace {

using trees::NotationError;
using trees::treemake::makeExpression;
using trees::treemake::Notation;

trees::Tree<trees::BinaryNode> expression(std::string_view text)
{
    return makeExpression(text, trees::KIND_PLAIN_STRINGS);
}

// The value of an expression tree as a reader of it computes it: each
// operator over its two operands, in doubles, "%.6f" of the result (inf for
// a division by zero). Enough to see precedence and associativity in the
// tree the notation makes; TreeCalc's own arithmetic is tested with TreeCalc.
std::string valueOf(const trees::Tree<trees::BinaryNode>& tree)
{
    std::vector<double> operands;
    trees::walkPostorder(tree.root(), [&operands](const trees::BinaryNode* node) {
        if (node->leftChild == nullptr) {
            operands.push_back(std::strtod(node->text, nullptr));  // "", "." and "5." are TreeCalc's numbers too
            return;
        }
        const double right = operands.back();
        operands.pop_back();
        double& left = operands.back();
        switch (node->text[0]) {
        case '+': left += right; break;
        case '-': left -= right; break;
        case '*': left *= right; break;
        case '/': left /= right; break;
        default: left = std::pow(left, right); break;
        }
    });
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", operands.back());
    return text;
}

TEST(ExpressionTree, HoldsOperatorsAboveTheirOperandsAsWritten)
{
    // (3+4)*2: * over (+ over 3, 4) and 2; the leaves keep their spelling.
    EXPECT_EQ(trees::testing::saveTreeText(expression("(3+4)*2"), trees::KIND_PLAIN_STRINGS),
              "KX-3150-t2277LLFRFFRF#00000001*00000001+000000013000000014000000012");
    EXPECT_EQ(trees::testing::saveTreeText(expression(" 007 "), trees::KIND_PLAIN_STRINGS),
              "KX-3150-t2277#00000003007");
    EXPECT_EQ(trees::testing::saveTreeText(expression("((.5))^5."), trees::KIND_PLAIN_STRINGS),
              "KX-3150-t2277LFRF#00000001^00000002.5000000025.");
    // The kind asked for is the one written.
    EXPECT_EQ(trees::testing::saveTreeText(makeExpression("1-2", trees::KIND_SORTED_STRINGS),
                                           trees::KIND_SORTED_STRINGS),
              "KX-3150-t1A77LFRF#00000001-000000011000000012");
}

struct ValueCase {
    std::string expression;
    std::string result;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.expression; }

class ExpressionValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExpressionValue, IsWhatTheTreeHolds) { EXPECT_EQ(valueOf(expression(GetParam().expression)), GetParam().result); }

INSTANTIATE_TEST_SUITE_P(
    PrecedenceAndAssociativity, ExpressionValue,
    ::testing::Values(ValueCase{"(3+4)*2", "14.000000"},        // the example
                      ValueCase{"3+4*2", "11.000000"},          // * before +
                      ValueCase{"3*4+2", "14.000000"},
                      ValueCase{"8-3-2", "3.000000"},           // - binds left
                      ValueCase{"8-(3-2)", "7.000000"},
                      ValueCase{"16/4/2", "2.000000"},          // / binds left
                      ValueCase{"2*3/4", "1.500000"},           // * and / alike, from the left
                      ValueCase{"2^3^2", "512.000000"},         // ^ binds right
                      ValueCase{"(2^3)^2", "64.000000"},
                      ValueCase{"2*3^2", "18.000000"},          // ^ before *
                      ValueCase{"2^2*3", "12.000000"},
                      ValueCase{"1-2^2", "-3.000000"},
                      ValueCase{"(0-2)^3", "-8.000000"},        // the written-out negative
                      ValueCase{"1 + 2 * (3 - 1) / 4", "2.000000"},
                      ValueCase{".5+5.+.", "5.500000"},         // TreeCalc's number forms
                      ValueCase{"((((7))))", "7.000000"},
                      ValueCase{"1/0", "inf"}));

struct ErrorCase {
    std::string name;
    std::string expression;
    std::size_t offset;
    std::string what;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

std::string errorName(const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; }

class ExpressionErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ExpressionErrors, NameWhatAndWhere)
{
    const ErrorCase& c = GetParam();
    try {
        expression(c.expression);
        ADD_FAILURE() << "made a tree";
    } catch (const NotationError& error) {
        EXPECT_EQ(error.what, c.what);
        EXPECT_EQ(error.offset, c.offset);
    }
}

const std::string UNARY_MINUS = "a minus sign cannot begin an operand (TreeCalc's numbers have no sign): write (0-x)";

INSTANTIATE_TEST_SUITE_P(
    Infix, ExpressionErrors,
    ::testing::Values(
        ErrorCase{"empty", "  ", 2, "the expression is empty: a tree file holds at least one node"},
        ErrorCase{"leading_minus", "-3", 0, UNARY_MINUS},
        ErrorCase{"minus_after_operator", "2*-3", 2, UNARY_MINUS},
        ErrorCase{"minus_after_parenthesis", "2*(-3)", 3, UNARY_MINUS},
        ErrorCase{"leading_plus", "+3", 0, "\"+\" where a number or \"(\" is expected"},
        // A character of several bytes is named whole; the typeset minus gets a word of its own.
        ErrorCase{"typeset_minus", "1\xe2\x88\x92" "2", 1,
                  "\"\xe2\x88\x92\" is neither a number nor one of + - * / ^ ( ) (a typeset minus: TreeCalc's minus is -)"},
        ErrorCase{"letter_of_two_bytes", "1+\xd0\xb6", 2, "\"\xd0\xb6\" is neither a number nor one of + - * / ^ ( )"},
        ErrorCase{"two_operators", "1*/2", 2, "\"/\" where a number or \"(\" is expected"},
        ErrorCase{"ends_after_operator", "1+", 2, "the expression ends where a number or \"(\" is expected"},
        ErrorCase{"unclosed", "(1+(2)", 0, "this \"(\" is never closed"},
        ErrorCase{"unopened", "1+2)", 3, "\")\" has no \"(\" before it"},
        ErrorCase{"empty_parentheses", "()", 1, "\")\" where a number or \"(\" is expected"},
        ErrorCase{"two_numbers", "1 2", 2, "\"2\" where an operator or \")\" is expected"},
        ErrorCase{"number_before_parenthesis", "2(3)", 1, "\"(\" where an operator or \")\" is expected"},
        ErrorCase{"two_points", "1.2.3", 0, "\"1.2.3\" is not a number: digits with at most one \".\""},
        ErrorCase{"letter", "2*x", 2, "\"x\" is neither a number nor one of + - * / ^ ( )"},
        ErrorCase{"comma", "1,5", 1, "\",\" is neither a number nor one of + - * / ^ ( )"},
        ErrorCase{"control_byte_shown_escaped", "1+\x1b", 2, "\"\\x1b\" is neither a number nor one of + - * / ^ ( )"}),
    errorName);

TEST(NotationKinds, TextsAbove17FFNumbersAtOrBelowIt)
{
    using trees::treemake::kindFits;
    EXPECT_TRUE(kindFits(0x17FF, Notation::Numbers));
    EXPECT_FALSE(kindFits(0x1800, Notation::Numbers));
    EXPECT_TRUE(kindFits(0x1800, Notation::Strings));
    EXPECT_FALSE(kindFits(0x17FF, Notation::Expression));
    EXPECT_TRUE(kindFits(*trees::parseKind("8000"), Notation::Numbers));  // negative: numbers
    EXPECT_FALSE(kindFits(*trees::parseKind("8000"), Notation::Strings));
}

}  // namespace
