#include "evaluate.h"

#include <vector>

#include "calc_texts.h"
#include "fault.h"
#include "number_parse.h"
#include "operators.h"

namespace {

// An operator node whose children are being evaluated.
struct PendingOperator {
    const BinaryNode* node;
    double left;  // its left operand, once the left subtree is done
    Operator op;
    bool leftDone;
};

// The start of one node's evaluation. A node that yields its value at once
// (failure already set, a fault, a number) gives it in `value` and returns
// false; an operator node returns true with its operator in `op`.
bool beginNode(const BinaryNode* node, Extended& value, Operator& op)
{
    value = 0;
    if (evaluationFailed) return false;
    const bool hasLeft = node->leftChild != nullptr;
    if (hasLeft != (node->rightChild != nullptr)) {
        reportFault(NODE_FAULT_TEXT, node->text);
        return false;
    }
    if (!hasLeft) {
        value = parseNumber(node->text);
        return false;
    }
    const std::optional<Operator> matched = matchOperator(node->text);
    if (!matched) {
        reportFault(NODE_FAULT_TEXT, node->text);
        return false;
    }
    op = *matched;
    return true;
}

}  // namespace

Extended evaluateNode(const BinaryNode* node)
{
    std::vector<PendingOperator> pending;
    Extended value = 0;
    Operator op = Operator::Add;
    for (;;) {
        // Descend along left children while operator nodes begin.
        while (beginNode(node, value, op)) {
            pending.push_back({node, 0.0, op, false});
            node = node->leftChild;
        }
        // Hand the value up: it is the left operand of the nearest pending
        // node that has none yet (whose right subtree begins next), or the
        // right operand of one that completes.
        for (;;) {
            if (pending.empty()) return value;
            PendingOperator& top = pending.back();
            if (!top.leftDone) {
                top.left = narrowToDouble(value);
                top.leftDone = true;
                node = top.node->rightChild;
                break;
            }
            value = applyOperator(top.op, top.left, value, top.node->text);
            pending.pop_back();
        }
    }
}
