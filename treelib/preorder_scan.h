#pragma once
// One pass down the nodes of a tree kept in preorder, carrying to every node
// something that follows from its parent's (its depth, the sum of its path).
//
// In preorder the node after one with a child is that child; the node after
// a leaf is the right child of the nearest ancestor whose right side is still
// to come. So only nodes with both children need their state kept, until the
// leaf that ends their left side; everything else follows from the node just
// before. The steps take no branch on the shape, which a tree of random shape
// would mispredict at about every node: a pointer chase through the links
// pays that, and a cache miss, where this reads the nodes in order.

#include <concepts>
#include <cstddef>
#include <span>
#include <vector>

#include "treelib/binary_node.h"

namespace trees {

// For every node of `nodes` (a whole tree's nodes in preorder, root first):
// state = derive(parentState, node), where the root's parentState is
// `aboveRoot`, then visit(node, state). The state is an unsigned number, so
// that choosing between two takes a mask rather than a branch. The pending
// states live in a heap stack as deep as the tree has nodes with both
// children open on one path; growing it may throw std::bad_alloc.
template <NodeRecord Record, std::unsigned_integral State, class Derive, class Visit>
void scanPreorder(std::span<const Record> nodes, State aboveRoot, Derive derive, Visit visit)
{
    // Entry 0 stays a spare, so that the leaf that ends the tree reads
    // within the stack; pending states are at 1 to top.
    std::vector<State> stack(64, aboveRoot);
    State* pending = stack.data();
    std::size_t room = stack.size();
    std::size_t top = 0;
    State parentState = aboveRoot;
    for (const Record& node : nodes) {
        const State state = derive(parentState, node);
        visit(node, state);
        const auto hasLeft = static_cast<std::size_t>(node.leftChild != nullptr);
        const auto hasRight = static_cast<std::size_t>(node.rightChild != nullptr);
        if (top + 2 > room) [[unlikely]] {  // only on deep paths that branch at every level
            stack.resize(room * 2);
            pending = stack.data();
            room = stack.size();
        }
        pending[top + 1] = state;  // kept only when both children come
        top += hasLeft & hasRight;
        const std::size_t leaf = (hasLeft | hasRight) ^ 1u;
        const State afterLeaf = static_cast<State>(State{0} - static_cast<State>(leaf));  // all ones after a leaf
        parentState = static_cast<State>((pending[top] & afterLeaf) | (state & static_cast<State>(~afterLeaf)));
        top -= leaf & static_cast<std::size_t>(top != 0);
    }
}

}  // namespace trees
