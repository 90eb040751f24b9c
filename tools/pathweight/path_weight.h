#pragma once
// The heaviest and the lightest root-to-leaf path of a number tree, found by a
// walk that climbs back through parent links instead of keeping a stack.

#include <string>

#include "weigh_node.h"

// For `node` and every node below it: clears visitMarks and links each child
// to its parent. `node`'s own parent is left as it is.
void linkParents(WeighNode* node);

// Prepares the tree below `root` (never null), weighs every root-to-leaf path
// (sums wrap around at 32 bits) and replaces `report` with
// "Max Weight=<w> <path>\nMin Weight=<w> <path>\n", each path spelled in L
// and R from the root down. Among equal weights the leftmost leaf counts.
void weighPaths(WeighNode* root, std::string& report);
