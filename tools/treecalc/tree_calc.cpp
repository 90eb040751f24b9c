#include "tree_calc.h"

#include "calc_texts.h"
#include "evaluate.h"
#include "fault.h"
#include "result_text.h"
#include "tool_frame.h"

int runTreeCalc()
{
    TreeKind kind = 0;
    if (!loadInputTree<BinaryNode>(kind)) return reportMissingInput(MissingInputStatus::One);
    BinaryNode*& root = treeRoot<BinaryNode>;
    if (!isStringKind(kind)) {
        releaseTree(root);
        return refuseTree(NUMBERS_TREE_TEXT, PrintStyle::Formatted, 1);
    }
    if (root == nullptr) return 0;
    const Extended value = evaluateNode(root);
    // After a fault nothing is written: an older report stays as it was.
    if (!evaluationFailed) writeResultFile(formatResult(narrowToDouble(value)));
    releaseTree(root);
    return 0;
}
