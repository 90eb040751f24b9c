#pragma once
// Growing a random number tree of at most five levels (depth 0 to 4).

#include <cstdint>
#include <functional>

#include "binary_node.h"
#include "tree_kind.h"

// Where the numbers come from: one draw, 0 to 32767, per call. The program
// draws from its seeded generator; tests give a script of their own.
using DrawSource = std::function<std::int32_t()>;

inline constexpr int RANDOM_TREE_MAX_DEPTH = 4;

// Fills `node`, at `depth`, and grows its subtrees. Every node takes exactly
// three draws: its value, its left decision, its right decision; its whole
// left subtree draws between the two decisions. A child is made when the
// decision's draw is not a multiple of 5 - depth and depth is at most 3.
void growNode(BinaryNode* node, int depth, const DrawSource& draw);  // depth 0 to 4

// Creates the root, stores it in treeRoot<BinaryNode> and grows it at depth
// 0; the kind of the tree made is KIND_NUMBERS.
TreeKind makeRandomTree(const DrawSource& draw);
