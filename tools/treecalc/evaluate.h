#pragma once
// The value of an expression tree.

#include "binary_node.h"
#include "extended.h"

// The value of the subtree below `node` (never null), evaluated as if each
// node called itself on its children: a node with both children is an
// operator node (its operator checked before either child is visited, the
// left value narrowed to double, the right one kept in extended precision), a
// node with none a number, a node with one child a fault. Once
// evaluationFailed is set, every node that begins yields 0 at once. The
// pending operator nodes are kept on the heap, so the depth of the tree is
// no limit.
Extended evaluateNode(const BinaryNode* node);
