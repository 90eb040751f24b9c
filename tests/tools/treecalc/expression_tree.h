#pragma once
// Small expression trees written as a test reads them, the tree files that
// hold them, and TreeCalc's computation run on such a file.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/treecalc/tree_calc.h"

namespace trees::testing {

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

// An evaluation, and the console text its faults make (while the texts of
// the nodes they name live).
struct RecordedEvaluation {
    treecalc::Evaluation evaluation;
    std::string shown() const;
};

struct CalcOutcome {
    std::string console;                // every fault text, in order
    std::optional<std::string> result;  // what Result.txt gets; none after a fault
};

// Loads `treeFile` (in the current directory: call inside a
// ScratchDirectory) and computes TreeCalc's result for it.
CalcOutcome calculateOn(const std::string& treeFile);

}  // namespace trees::testing
