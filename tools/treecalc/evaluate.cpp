#include "evaluate.h"

#include <vector>

#include "calc_texts.h"
#include "fault.h"
#include "number_parse.h"
#include "operators.h"

namespace {

// An operator node whose children are being evaluated. Sixteen bytes: a
// comb of millions of nodes keeps one per level.
struct PendingOperator {
    const BinaryNode* node;
    double left;  // its left operand, once the left subtree is done
};

// The start of one node's evaluation. A node that yields its value at once
// (failure already set, a fault, a number) gives it in `value` and returns
// false; an operator node returns true.
bool beginsOperator(const BinaryNode* node, Extended& value)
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
    if (!matchOperator(node->text)) {
        reportFault(NODE_FAULT_TEXT, node->text);
        return false;
    }
    return true;
}

}  // namespace

Extended evaluateNode(const BinaryNode* node)
{
    std::vector<PendingOperator> pending;
    Extended value = 0;
    for (;;) {
        // Descend along left children while operator nodes begin.
        while (beginsOperator(node, value)) {
            pending.push_back({node, 0.0});
            node = node->leftChild;
        }
        // `value` is that of `node`: the left operand of its parent, whose
        // right subtree begins next, or the right one, which completes the
        // parent and hands its value further up. (A node owns its children,
        // so the two are distinct nodes.)
        for (;;) {
            if (pending.empty()) return value;
            PendingOperator& parent = pending.back();
            if (node == parent.node->leftChild) {
                parent.left = narrowToDouble(value);
                node = parent.node->rightChild;
                break;
            }
            value = applyOperator(*matchOperator(parent.node->text), parent.left, value, parent.node->text);
            node = parent.node;
            pending.pop_back();
        }
    }
}
