/*
 * Turns expressions built in memory into tree file text and runs the calculation on it. The
 * builders make immutable shared nodes, so one subtree may hang under several parents. A file is
 * written in two passes over the same tree, shape first and texts after, and both must go left
 * before right or texts would land on the wrong nodes.
 */
#include "tests/tools/treecalc/expression_tree.h"

#include <cstdio>

#include "tests/support/tree_text.h"

namespace trees::testing {

ExpressionPtr leaf(std::string text) { return std::make_shared<const Expression>(Expression{std::move(text), {}, {}}); }

ExpressionPtr node(std::string text, ExpressionPtr left, ExpressionPtr right)
{
    return std::make_shared<const Expression>(Expression{std::move(text), std::move(left), std::move(right)});
}

ExpressionPtr leftOnly(std::string text, ExpressionPtr left) { return node(std::move(text), std::move(left), {}); }
ExpressionPtr rightOnly(std::string text, ExpressionPtr right) { return node(std::move(text), {}, std::move(right)); }
ExpressionPtr negated(std::string text) { return node("-", leaf("0"), leaf(std::move(text))); }

// The helpers below recurse: test trees are a few levels deep.
std::string describe(const ExpressionPtr& expression)
{
    if (!expression) return "_";
    if (!expression->left && !expression->right) return expression->text.empty() ? "''" : expression->text;
    return "(" + expression->text + " " + describe(expression->left) + " " + describe(expression->right) + ")";
}

namespace {

// The root itself has no mark: a lone leaf gives an empty shape, and "+" over two leaves gives
// LFRF.
void appendShape(const Expression& at, std::string& out)
{
    if (at.left) {
        out += 'L';
        appendShape(*at.left, out);
        out += 'F';
    }
    if (at.right) {
        out += 'R';
        appendShape(*at.right, out);
        out += 'F';
    }
}

void appendPayloads(const Expression& at, std::string& out)
{
    // Eight hex digits and the terminating NUL. The length counts bytes, so a text may hold a NUL:
    // "+" is written as 00000001+.
    char length[9];
    std::snprintf(length, sizeof length, "%08X", static_cast<unsigned>(at.text.size()));
    out += length;
    out += at.text;
    if (at.left) appendPayloads(*at.left, out);
    if (at.right) appendPayloads(*at.right, out);
}

}  // namespace

std::string treeFileText(const ExpressionPtr& root, std::string_view kind)
{
    std::string out = "KX-3150-t";
    out += kind;
    appendShape(*root, out);
    out += '#';
    appendPayloads(*root, out);
    return out;
}

std::string RecordedEvaluation::shown() const
{
    StringOutput out;
    writeFaults(out, evaluation);
    return out.text();
}

CalcOutcome calculateOn(const std::string& treeFile)
{
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(treeFile);
    RecordedEvaluation recorded;
    CalcOutcome outcome;
    outcome.result = calculateResult(tree, recorded.evaluation);
    // The messages are copied out here because the recorded faults refer to node texts, which end
    // with the tree when this function returns.
    outcome.console = recorded.shown();
    return outcome;
}

}  // namespace trees::testing
