#include "expression_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "fault.h"
#include "scratch_directory.h"
#include "tool_frame.h"
#include "tree_calc.h"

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

CalcOutcome runCalcOn(const std::string& treeFile, const std::optional<std::string>& olderResult)
{
    evaluationFailed = false;
    writeFileBytes(TREE_INPUT_FILE, treeFile);
    if (olderResult) writeFileBytes(RESULT_FILE, *olderResult);
    CalcOutcome outcome;
    ::testing::internal::CaptureStdout();
    outcome.status = runTreeCalc();
    outcome.console = ::testing::internal::GetCapturedStdout();
    if (std::filesystem::exists(RESULT_FILE)) outcome.result = readFileBytes(RESULT_FILE);
    return outcome;
}
