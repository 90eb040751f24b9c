#pragma once
// TreeMake --bst and --random: trees built rather than written out. Both
// link nodes in one pass over their inorder sequence, with a stack of their
// own on the heap, so that no input (a sorted one gives a chain of a million
// nodes) costs more than sorting it.

#include <cstdint>
#include <span>

#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees::treemake {

// Links `nodes` (given in insertion order, their payloads set, their links
// overwritten) into the search tree that inserting them one after another
// gives: a smaller payload to the left, an equal or greater one to the
// right, in TreeSort's order. Returns the root (null for no node).
BinaryNode* linkSearchTree(std::span<BinaryNode* const> nodes, bool strings);

// A generator of the suite's own, splitmix64, so that one seed gives one
// tree on every platform and with every standard library.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform from 0 to bound - 1 (bound at least 1), without the bias of a
    // plain remainder.
    std::uint64_t below(std::uint64_t bound);

private:
    std::uint64_t state_;
};

struct RandomTreeRequest {
    std::uint64_t nodes = 1;  // at least 1
    std::uint64_t seed = 0;
    std::int32_t low = 0;     // numbers from low to high, both included
    std::int32_t high = 99;
    bool strings = false;     // texts: words of 1 to 8 small letters
};

inline constexpr std::uint64_t RANDOM_TREE_MAX_NODES = 100'000'000;

// A tree of `nodes` nodes whose shape is that of a search tree built by
// inserting a random permutation (each insertion order as likely as any
// other), with payloads drawn independently of it.
Tree<BinaryNode> makeRandomTree(const RandomTreeRequest& request, TreeKind kind);

}  // namespace trees::treemake
