#pragma once
// A chain of `nodes` nodes, each the left (or right) child of the one
// before, numbered 1, 2, ... from the root down: the deepest tree of its
// size, for tests of what must not recurse.

#include <cstddef>
#include <cstdint>

#include "treelib/tree/tree.h"

namespace trees::testing {

inline Tree<BinaryNode> chainTree(std::size_t nodes, bool left, TreeKind kind = KIND_NUMBERS)
{
    Tree<BinaryNode> tree(kind);
    BinaryNode* node = tree.newNode(nullptr);
    node->value = 1;
    tree.setRoot(node);
    for (std::size_t i = 1; i < nodes; ++i) {
        BinaryNode* child = tree.newNode(node);
        child->value = static_cast<std::int32_t>(static_cast<std::uint32_t>(i + 1));
        (left ? node->leftChild : node->rightChild) = child;
        node = child;
    }
    return tree;
}

}  // namespace trees::testing
