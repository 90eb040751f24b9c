#pragma once
// TreeCalc: the value of the arithmetic expression held in a string tree.
// Inner nodes hold one of the operators + - * / ^, leaves decimal numbers;
// the first fault is recorded and stops the evaluation of every node that
// begins after it.

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/tree/tree.h"

namespace trees::treecalc {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "TreeCalc needs long double in the x87 80-bit extended format (64-bit significand); "
              "build it with GCC or Clang for x86 or x86-64 (MinGW-w64 included), not with MSVC or "
              "for a target whose long double is double or 128-bit");
static_assert(std::numeric_limits<double>::is_iec559, "TreeCalc needs IEEE 754 double precision");

// Narrowing to double: rounds to nearest, overflows to infinity.
constexpr double narrowToDouble(Extended value) { return static_cast<double>(value); }

// The status after the faults are shown: nothing was written.
inline constexpr int EVALUATION_FAULT_STATUS = 1;

inline constexpr std::string_view NUMBERS_TREE_TEXT = "Error: the numbers tree.\nPress any key ...";

inline constexpr std::string_view NUMBER_FAULT_TEXT = "\n\tError in number: %s\n";
inline constexpr std::string_view NODE_FAULT_TEXT = "\n\tError in node %s\n";
inline constexpr std::string_view DIVISION_FAULT_TEXT = "\n\tError: division by zero in node %s\n";
inline constexpr std::string_view ZERO_POWER_FAULT_TEXT = "\n\tError: negative degree of 0 in node %s\n";
inline constexpr std::string_view NEGATIVE_POWER_FAULT_TEXT =
    "\n\tError: negative number in non-integral degree in node %s\n";

// A fault as it happened: one of the fault texts, and the text of the node
// (owned by the tree) for its %s.
struct EvaluationFault {
    std::string_view pattern;
    const char* nodeText;
};

// One evaluation's faults, in the order they happened. After the first, no
// node begins to evaluate and no report is written; operators already begun
// may still add theirs on the way up.
struct Evaluation {
    std::vector<EvaluationFault> faults;
    bool failed() const { return !faults.empty(); }
};

// Records the fault `pattern` at the node whose text is `nodeText`; the
// evaluation goes on up the tree.
void reportFault(Evaluation& evaluation, std::string_view pattern, const char* nodeText);

// The console text of the faults: each fault text with its node's text, in
// order, its controls escaped so that no tree drives the console.
void writeFaults(OutputBuffer& out, const Evaluation& evaluation);

// The value of a leaf text, built digit by digit in extended precision (so
// its rounding is that of these steps, not of a library conversion): digits
// with at most one '.', anywhere; an empty text and "." are 0. A text outside
// the grammar reports its fault and yields 1.
Extended parseNumber(const char* text, Evaluation& evaluation);

// parseNumber, the very same value and faults, for a text from whose start
// Tree::TEXT_READ_AHEAD bytes may be read.
Extended parseNumberReadingAhead(const char* text, Evaluation& evaluation);

enum class Operator : unsigned char { Add, Subtract, Multiply, Divide, Power };

// The operator a node's text names: exactly one of + - * / ^ and nothing
// after it. Longer texts, texts with blanks and the empty text name none.
inline std::optional<Operator> matchOperator(const char* text)
{
    if (text[0] == '\0' || text[1] != '\0') return std::nullopt;
    switch (text[0]) {
    case '+': return Operator::Add;
    case '-': return Operator::Subtract;
    case '*': return Operator::Multiply;
    case '/': return Operator::Divide;
    case '^': return Operator::Power;
    default: return std::nullopt;
    }
}

// "/" and "^" (on doubles) with their faults, reported with `nodeText`;
// a fault yields 0.
Extended divide(double left, Extended right, const char* nodeText, Evaluation& evaluation);
double power(double base, double exponent, const char* nodeText, Evaluation& evaluation);

// The value of an operator node whose left operand, already narrowed to
// double, is `left` and whose right operand is `right`. Inline: it runs once
// for every operator node of trees of millions.
inline Extended applyOperator(Operator op, double left, Extended right, const char* nodeText,
                              Evaluation& evaluation)
{
    const auto l = static_cast<Extended>(left);  // exact
    switch (op) {
    case Operator::Add: return l + right;
    case Operator::Subtract: return l - right;
    case Operator::Multiply: return l * right;
    case Operator::Divide: return divide(left, right, nodeText, evaluation);
    case Operator::Power: return static_cast<Extended>(power(left, narrowToDouble(right), nodeText, evaluation));
    }
    return 0;
}

// The value of the subtree below `node` (never null), evaluated as if each
// node called itself on its children: a node with both children is an
// operator node (its operator checked before either child is visited, the
// left value narrowed to double, the right one kept in extended precision), a
// node with none a number, a node with one child a fault. Once the
// evaluation has failed, every node that begins yields 0 at once. The
// pending operator nodes are kept on the heap, so the depth of the tree is
// no limit.
Extended evaluateNode(const BinaryNode* node, Evaluation& evaluation);

// evaluateNode with room made at once for `pendingAtMost` pending operator
// nodes, where the caller knows that no more can be pending (each has both
// children): a comb of millions then never moves them to a larger place as
// it deepens, and room that is never used costs no memory until touched.
// With `textsReadAhead`, every leaf's text may be read ahead as
// parseNumberReadingAhead reads it.
Extended evaluateNodeWithRoom(const BinaryNode* node, Evaluation& evaluation, std::size_t pendingAtMost,
                              bool textsReadAhead = false);

// The text of the expression's value in Result.txt: "%.6f" of a finite value;
// inf, -inf and nan (whatever its sign) otherwise, the same on every platform.
std::string formatResult(double value);

// What TreeCalc writes to Result.txt for the expression below `root`: the
// text of its value narrowed to double, or nothing once the evaluation has
// failed (its faults are in `evaluation`).
std::optional<std::string> calculateResult(const BinaryNode* root, Evaluation& evaluation);

// The same for a whole tree, with room for its pending operator nodes made
// at once where the tree's counts bound them.
std::optional<std::string> calculateResult(const Tree<BinaryNode>& tree, Evaluation& evaluation);

// What a view of the evaluation hears: each node's value once it is known (a
// number's, an operator's once applied, 0 for a node begun after a fault),
// in the order the evaluation finds them.
using ValueSeen = std::function<void(const BinaryNode* node, Extended value)>;

// calculateResult for a whole tree, the very same evaluation, telling `seen`
// of every value it finds.
std::optional<std::string> calculateResultSeeing(const Tree<BinaryNode>& tree, Evaluation& evaluation,
                                                 const ValueSeen& seen);

}  // namespace trees::treecalc
