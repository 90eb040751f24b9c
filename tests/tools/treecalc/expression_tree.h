#pragma once
// Small expression trees written as a test reads them, the tree files that
// hold them, and a run of TreeCalc's flow on such a file.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Expression;
using ExpressionPtr = std::shared_ptr<const Expression>;

struct Expression {
    std::string text;
    ExpressionPtr left;
    ExpressionPtr right;
};

ExpressionPtr leaf(std::string text);
ExpressionPtr node(std::string text, ExpressionPtr left, ExpressionPtr right);
ExpressionPtr leftOnly(std::string text, ExpressionPtr left);
ExpressionPtr rightOnly(std::string text, ExpressionPtr right);
ExpressionPtr negated(std::string text);  // "-" over 0 and the leaf `text`

// Prefix form for test names and failure messages: (/ x 2), (+ 1 _) for a
// missing child.
std::string describe(const ExpressionPtr& expression);

// The tree file of a string tree holding the expression (kind as four hex digits).
std::string treeFileText(const ExpressionPtr& root, std::string_view kind = "1A77");

struct CalcOutcome {
    int status = -1;
    std::string console;                // everything printed
    std::optional<std::string> result;  // Result.txt afterwards, if there is one
};

// Runs runTreeCalc in the current directory on `treeFile`, with `olderResult`
// as Result.txt beforehand if given, evaluationFailed cleared first.
CalcOutcome runCalcOn(const std::string& treeFile, const std::optional<std::string>& olderResult = std::nullopt);
