#pragma once
// Selection sort of a tree's payloads over its inorder positions, in place:
// pass k moves the smallest payload among the positions not yet placed into
// the k-th inorder node. The shape never changes.

#include <vector>

#include "sort_node.h"

// How payloads compare: numbers as signed 32-bit values; texts byte by byte
// as unsigned values up to their NUL, a prefix before its extensions, with
// value playing no part.
enum class PayloadOrder { Numbers, Texts };

// The pending nodes of a walk. Its storage is kept from one pass to the next,
// so that a pass allocates nothing once the first has grown it.
using WalkStack = std::vector<SortNode*>;

// The unplaced node of the subtree below `node` (not null) with the smallest
// payload, the first in postorder among equals; null when all are placed.
// Placed nodes are walked through but never chosen. Changes nothing.
SortNode* findSmallestUnplaced(SortNode* node, PayloadOrder order, WalkStack& pending);

// The first unplaced node of the subtree in inorder, now marked placed; null
// when there is none.
SortNode* claimNextInorder(SortNode* node, WalkStack& pending);

// One pass per node until every node is placed: the candidate is chosen
// first, then the target claimed, then their payloads (value and text) swap.
void sortPayloads(SortNode* root, PayloadOrder order);
