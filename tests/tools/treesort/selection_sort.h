#pragma once
// TreeSort's selection sort as the tool first had it, kept as the reference
// that the n log n sort is compared with: pass k finds the smallest unplaced
// payload by a whole-tree search, claims the k-th inorder node and swaps
// their payloads. Quadratic, so for small trees and single passes.

#include <cstdint>
#include <vector>

#include "tools/treesort/tree_sort.h"
#include "treelib/tree/binary_node.h"

namespace trees::testing {

// The selection sort's node record: the shared fields and the mark of a finished
// inorder position, 0 as every node is created.
struct SortNode : NodeFields<SortNode> {
    std::uint8_t placed = 0;  // 1 once the position holds its final payload; only claimNextInorder sets it
};

// The pending nodes of a walk. Its storage is kept from one pass to the next,
// so that a pass allocates nothing once the first has grown it.
using WalkStack = std::vector<SortNode*>;

// The unplaced node of the subtree below `node` (not null) with the smallest
// payload, the first in postorder among equals; null when all are placed.
// Placed nodes are walked through but never chosen. Changes nothing.
SortNode* findSmallestUnplaced(SortNode* node, treesort::PayloadOrder order, WalkStack& pending);

// The first unplaced node of the subtree in inorder, now marked placed; null
// when there is none.
SortNode* claimNextInorder(SortNode* node, WalkStack& pending);

// One pass per node until every node is placed: the candidate is chosen
// first, then the target claimed, then their payloads (value and text) swap.
void sortBySelection(SortNode* root, treesort::PayloadOrder order);

}  // namespace trees::testing
