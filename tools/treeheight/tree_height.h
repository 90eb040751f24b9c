#pragma once
// Subtree heights: a leaf is 0, any other node one more than its higher child.

#include <cstdint>

#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"

namespace trees::treeheight {

// Replaces the value of `node` (not null) and of every node below it by the
// height of its subtree, children before parents; returns the node's height.
std::int32_t computeHeights(BinaryNode* node);

// The same for the whole tree (not empty): where the reader kept its nodes
// in preorder, from the last to the first, each after its children.
std::int32_t computeHeights(Tree<BinaryNode>& tree);

}  // namespace trees::treeheight
