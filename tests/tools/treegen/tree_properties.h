/*
 * Walks a tree once with its own stack of nodes and depths, and gathers its size, depth, value
 * range and whether a node carries text, so that tests can compare these facts with their limits.
 */
#pragma once
// What every tree TreeGen makes must satisfy, measured on a loaded tree.

#include <cstdint>
#include <vector>

#include "treelib/tree/binary_node.h"

namespace trees::testing {

struct TreeFacts {
    std::int32_t nodes = 0;
    std::int32_t deepest = 0;  // depth of the deepest node
    // The range starts inverted, so the first node visited replaces both ends.
    std::int32_t smallestValue = INT32_MAX;
    std::int32_t largestValue = INT32_MIN;
    bool anyText = false;
};

inline TreeFacts factsOf(const BinaryNode* root)
{
    TreeFacts facts;
    struct Item {
        const BinaryNode* node;
        std::int32_t depth;
    };
    // The root is read without a null check, so the tree must have at least one node; the root
    // counts as depth 0.
    std::vector<Item> todo{{root, 0}};
    while (!todo.empty()) {
        const Item item = todo.back();
        todo.pop_back();
        ++facts.nodes;
        if (item.depth > facts.deepest) facts.deepest = item.depth;
        if (item.node->value < facts.smallestValue) facts.smallestValue = item.node->value;
        if (item.node->value > facts.largestValue) facts.largestValue = item.node->value;
        if (item.node->text != nullptr) facts.anyText = true;
        if (item.node->leftChild != nullptr) todo.push_back({item.node->leftChild, item.depth + 1});
        if (item.node->rightChild != nullptr) todo.push_back({item.node->rightChild, item.depth + 1});
    }
    return facts;
}

}  // namespace trees::testing
