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

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <span>
#include <vector>

#include "treelib/tree/binary_node.h"

namespace trees {

// For every node of `nodes` (a whole tree's nodes in preorder, root first):
// state = derive(parentState, node), where the root's parentState is
// `aboveRoot`, then visit(node, state). The state is an unsigned number, so
// that choosing between two takes a mask rather than a branch.
//
// The pending states live in a heap stack as deep as the tree has nodes
// with both children open on one path, but at most `keepAtMost` (at least
// 1) of them: a deeper one is not kept, and the node it was for, `next`,
// takes recover(leaf, leafState, next) as its parent's state instead, where
// `leaf` is the leaf just before it. Growing the stack may throw
// std::bad_alloc.
template <NodeRecord Record, std::unsigned_integral State, class Derive, class Visit, class Recover>
void scanPreorder(std::span<const Record> nodes, State aboveRoot, Derive derive, Visit visit,
                  std::size_t keepAtMost, Recover recover)
{
    // Entry 0 stays a spare, so that the leaf that ends the tree reads
    // within the stack; kept states are at 1 to top.
    const std::size_t largest = keepAtMost + 1;
    std::vector<State> stack(std::min<std::size_t>(64, largest), aboveRoot);
    State* pending = stack.data();
    std::size_t room = stack.size();
    std::size_t top = 0;  // states pending, kept or not
    State parentState = aboveRoot;
    for (std::size_t at = 0; at < nodes.size(); ++at) {
        const Record& node = nodes[at];
        const State state = derive(parentState, node);
        visit(node, state);
        const auto hasLeft = static_cast<std::size_t>(node.leftChild != nullptr);
        const auto hasRight = static_cast<std::size_t>(node.rightChild != nullptr);
        const std::size_t leaf = (hasLeft | hasRight) ^ 1u;
        if (top + 2 > room) [[unlikely]] {  // only on deep paths that branch at every level
            if (room < largest) {
                stack.resize(std::min(room * 2, largest));
                pending = stack.data();
                room = stack.size();
            } else {
                // The stack is full: a state beyond it is not kept.
                if ((hasLeft & hasRight) != 0) {
                    ++top;
                    if (top < room) pending[top] = state;
                    parentState = state;
                } else if (leaf != 0 && top != 0) {
                    parentState = top < room ? pending[top]
                                  : at + 1 < nodes.size() ? recover(node, state, nodes[at + 1])
                                                          : aboveRoot;
                    --top;
                } else {
                    parentState = state;
                }
                continue;
            }
        }
        pending[top + 1] = state;  // kept only when both children come
        top += hasLeft & hasRight;
        const State afterLeaf = static_cast<State>(State{0} - static_cast<State>(leaf));  // all ones after a leaf
        parentState = static_cast<State>((pending[top] & afterLeaf) | (state & static_cast<State>(~afterLeaf)));
        top -= leaf & static_cast<std::size_t>(top != 0);
    }
}

// The same keeping every pending state.
template <NodeRecord Record, std::unsigned_integral State, class Derive, class Visit>
void scanPreorder(std::span<const Record> nodes, State aboveRoot, Derive derive, Visit visit)
{
    scanPreorder(nodes, aboveRoot, derive, visit, nodes.size(),
                 [aboveRoot](const Record&, State, const Record&) { return aboveRoot; });  // never called: a tree has fewer pending than nodes
}

}  // namespace trees
