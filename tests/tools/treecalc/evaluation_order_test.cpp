// The evaluator keeps its pending nodes on the heap; it must visit nodes,
// print messages and compute values exactly as the recursive form that the
// algorithm is stated in. That form is written out here and both run on many
// small random trees full of faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/tools/treecalc/expression_tree.h"

namespace {

using namespace trees;
using namespace trees::treecalc;
using namespace trees::testing;

// One call per node, exactly in the stated steps.
Extended evaluateRecursively(const BinaryNode* node, Evaluation& evaluation)
{
    // The flag is tested only on entry. A node whose operands are already being computed when a
    // fault occurs still goes on to applyOperator, with 0 standing in for an operand skipped here.
    if (evaluation.failed()) return 0;
    // True when exactly one child is present, so past this point a null left child means a leaf
    // and a non-null one means both children exist.
    if ((node->leftChild == nullptr) != (node->rightChild == nullptr)) {
        reportFault(evaluation, NODE_FAULT_TEXT, node->text);
        return 0;
    }
    if (node->leftChild == nullptr) return parseNumber(node->text, evaluation);
    const std::optional<Operator> op = matchOperator(node->text);
    if (!op) {
        reportFault(evaluation, NODE_FAULT_TEXT, node->text);
        return 0;
    }
    // The operands are computed in separate statements to fix the order of their messages, left
    // before right. The left value is narrowed to double while the right keeps its extended
    // precision, so the two sides round differently.
    const double left = static_cast<double>(evaluateRecursively(node->leftChild, evaluation));
    const Extended right = evaluateRecursively(node->rightChild, evaluation);
    return applyOperator(*op, left, right, node->text, evaluation);
}

struct Outcome {
    std::string console;
    Extended value;
    bool failed;
};

// Each run gets a fresh evaluation, so a fault in one evaluator cannot stop the other. The console
// text is taken while the tree that owns the node texts is still alive.
template <class Evaluate>
Outcome runOn(const BinaryNode* root, Evaluate evaluate)
{
    RecordedEvaluation recorded;
    const Extended value = evaluate(root, recorded.evaluation);
    return {recorded.shown(), value, recorded.evaluation.failed()};
}

bool sameValue(Extended a, Extended b)
{
    // NaN compares unequal even to itself, so two NaNs are matched here. The signbit test below
    // separates 0 from -0, which == treats as equal.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

const char* const OPERATOR_TEXTS[] = {"+", "-", "*", "/", "^", "/", "^", "++"};
const char* const LEAF_TEXTS[] = {"0", "1", "2", "3", ".5", "", "x", "y", "10", "0.0", "400"};

ExpressionPtr randomExpression(std::mt19937& random, int depth)
{
    // Of 16 picks, 0 to 4 give a leaf, 5 only a left child, 6 only a right child and 7 to 15 both.
    // The pick is drawn even at depth 0, where the result is a leaf whatever it is.
    const std::uint32_t pick = random() % 16;
    if (depth == 0 || pick < 5) return leaf(LEAF_TEXTS[random() % std::size(LEAF_TEXTS)]);
    std::string text = OPERATOR_TEXTS[random() % std::size(OPERATOR_TEXTS)];
    if (pick == 5) return leftOnly(text, randomExpression(random, depth - 1));
    if (pick == 6) return rightOnly(text, randomExpression(random, depth - 1));
    // Built before the call below because C++ leaves the evaluation order of arguments open; with
    // both calls inside it, the draws, and so the trees, could differ between compilers.
    ExpressionPtr left = randomExpression(random, depth - 1);
    return node(text, left, randomExpression(random, depth - 1));
}

TEST(EvaluationOrder, MatchesTheRecursiveFormOnRandomTrees)
{
    ScratchDirectory scratch;
    std::mt19937 random(20240604);
    int withMessages = 0;
    for (int i = 0; i < 3000; ++i) {
        const ExpressionPtr expression = randomExpression(random, 5);
        const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(treeFileText(expression));
        const Outcome expected = runOn(tree.root(), evaluateRecursively);
        const Outcome got = runOn(tree.root(), evaluateNode);
        ASSERT_EQ(got.console, expected.console) << describe(expression);
        ASSERT_EQ(got.failed, expected.failed) << describe(expression);
        ASSERT_TRUE(sameValue(got.value, expected.value)) << describe(expression);
        // A rejected number's message holds one tab, so a second tab shows that something was
        // printed after the first fault.
        if (std::count(expected.console.begin(), expected.console.end(), '\t') > 1) ++withMessages;
    }
    EXPECT_GT(withMessages, 100) << "too few trees with follow-on messages to say anything about their order";
}

}  // namespace
