#pragma once
// Growing a random number tree of at most five levels (depth 0 to 4), and
// the generator behind its draws: a small one of our own, so that one second
// of the clock gives one tree on every platform and with every runtime.

#include <cstdint>
#include <functional>

#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees::treegen {

// Where the numbers come from: one draw, 0 to 32767, per call. The program
// draws from its seeded generator; tests give a script of their own.
using DrawSource = std::function<std::int32_t()>;

inline constexpr int RANDOM_TREE_MAX_DEPTH = 4;

// Fills `node`, at `depth`, and grows its subtrees. Every node takes exactly
// three draws: its value, its left decision, its right decision; its whole
// left subtree draws between the two decisions. A child is made when the
// decision's draw is not a multiple of 5 - depth and depth is at most 3.
void growNode(Tree<BinaryNode>& tree, BinaryNode* node, int depth, const DrawSource& draw);  // depth 0 to 4

// A whole random tree, grown from a new root at depth 0, of kind KIND_NUMBERS.
Tree<BinaryNode> makeRandomTree(const DrawSource& draw);

inline constexpr std::int32_t TREE_RANDOM_MAX = 32767;

// splitmix64 state; each draw advances it once.
struct TreeRandom {
    std::uint64_t state = 0;
};

TreeRandom seedTreeRandom(std::uint64_t seed);

// The next 64-bit output of the generator.
std::uint64_t nextTreeRandomWord(TreeRandom& random);

// One draw from 0 to TREE_RANDOM_MAX: the top 15 bits of the next output.
std::int32_t drawTreeRandom(TreeRandom& random);

// The calendar time in whole seconds, the seed of a run.
std::uint64_t clockSeconds();

}  // namespace trees::treegen

