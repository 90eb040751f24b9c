#pragma once
// Walks over a tree that keep their pending nodes in a heap stack, so that the
// depth of a tree never exhausts the call stack. Growing the stack may throw
// std::bad_alloc, which the frame reports as running out of memory.

#include <vector>

#include "treelib/tree/binary_node.h"

namespace trees {

// visit(node) for every node below and including `node`: node, left subtree, right subtree.
template <TreeNode Record, class Visit>
void walkPreorder(Record* node, Visit visit)
{
    std::vector<Record*> rightsLeft;
    for (;;) {
        visit(node);
        if (node->leftChild != nullptr) {
            if (node->rightChild != nullptr) rightsLeft.push_back(node->rightChild);
            node = node->leftChild;
        } else if (node->rightChild != nullptr) {
            node = node->rightChild;
        } else if (!rightsLeft.empty()) {
            node = rightsLeft.back();
            rightsLeft.pop_back();
        } else {
            return;
        }
    }
}

// visit(node) for every node below and including `node`: left subtree, right
// subtree, node. A visit may release the node it is given.
template <TreeNode Record, class Visit>
void walkPostorder(Record* node, Visit visit)
{
    struct Step {
        Record* node;
        bool rightTaken;
    };
    std::vector<Step> pending;
    for (;;) {
        while (node->leftChild != nullptr) {  // down the left side first
            pending.push_back({node, false});
            node = node->leftChild;
        }
        if (node->rightChild != nullptr) {
            pending.push_back({node, true});
            node = node->rightChild;
            continue;
        }
        // node has nothing left below it: visit it and every parent it completes.
        for (;;) {
            visit(node);
            if (pending.empty()) return;
            Step& step = pending.back();
            node = step.node;
            if (!step.rightTaken && node->rightChild != nullptr) {
                step.rightTaken = true;
                node = node->rightChild;
                break;
            }
            pending.pop_back();
        }
    }
}

}  // namespace trees
