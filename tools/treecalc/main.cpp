// TreeCalc: evaluates the expression tree in Tree1.tre into Result.txt.
#include <optional>
#include <string>
#include <utility>

#include "tools/treecalc/tree_calc.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using namespace trees::treecalc;

Product work(Tree<BinaryNode>& tree)
{
    Evaluation evaluation;
    std::optional<std::string> result = calculateResult(tree, evaluation);
    // After a fault nothing is written (an older report stays as it was): the
    // faults are shown, and the status tells a caller that no value came.
    if (!result)
        return Product::shown([faults = std::move(evaluation)](OutputBuffer& out) { writeFaults(out, faults); },
                              EVALUATION_FAULT_STATUS);
    return Product::report(std::move(*result));
}

constexpr bool isNumberKind(TreeKind kind) { return !isStringKind(kind); }

constexpr KindGate GATES[] = {{isNumberKind, {NUMBERS_TREE_TEXT, LineEnd::None, 1}}};

constexpr ToolProfile<BinaryNode> PROFILE{
    .name = "TreeCalc",
    .usage = "Evaluates the arithmetic expression held in the string tree in Tree1.tre\n"
             "(inner nodes + - * / ^, leaves decimal numbers) and writes its value to\n"
             "Result.txt as %.6f. A fault in the expression is printed and nothing is\n"
             "written. Asks nothing.\n"
             "Status: 0 when the value is written; 1 after a fault in the expression, when\n"
             "Tree1.tre is missing (after a key), holds a number tree (after a key), or\n"
             "when Result.txt cannot be written.\n",
    .missingInput = MissingInputStatus::Failure,
    .gates = GATES,
    .work = work,
};

}  // namespace

int main(int argc, char** argv) { return runProgram(PROFILE, argc, argv); }
