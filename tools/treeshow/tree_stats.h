#pragma once
// TreeShow --stats and --order: a tree's measures and properties as a
// course on trees names them, and its payloads listed in one of the four
// orders. Every walk keeps its pending nodes on the heap (a chain of ten
// million nodes is one more tree) and does a bounded amount of work per node.

#include <cstdint>
#include <optional>
#include <string_view>

#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/drawing/payload_label.h"

namespace trees::treeshow {

struct TreeStats {
    std::uint64_t nodes = 0;
    std::uint64_t leaves = 0;
    std::uint64_t height = 0;        // edges from the root to the deepest node
    std::uint64_t width = 0;         // nodes on the widest level
    std::uint64_t widestLevel = 0;   // the first level of that many nodes
    const BinaryNode* smallest = nullptr;  // the first node in inorder holding the least payload
    const BinaryNode* largest = nullptr;   // ... and the greatest
    // The inorder sequence never falls, in TreeSort's order (numbers signed,
    // texts as unsigned bytes up to a NUL); else the first pair where it does.
    bool searchTree = true;
    const BinaryNode* fallFrom = nullptr;
    const BinaryNode* fallTo = nullptr;
    bool balanced = true;   // at every node the subtrees' heights differ by at most one
    bool complete = true;   // every level full but the last, which fills from the left
    bool perfect = true;    // every level full
    bool full = true;       // every node has no child or two
    // Where each of them fails: the unbalanced node nearest the root (the
    // last in postorder) with its subtrees'
    // heights (in nodes); the first node of the last level that comes after
    // a missing place (null where a level above the last is not full); the
    // first level not full; the first node in preorder with one child.
    const BinaryNode* unbalanced = nullptr;
    std::uint64_t leftHeight = 0;
    std::uint64_t rightHeight = 0;
    const BinaryNode* afterGap = nullptr;
    std::uint64_t levelNotFull = 0;
    const BinaryNode* oneChild = nullptr;
};

// TreeSort's order of payloads.
bool payloadLess(const BinaryNode& a, const BinaryNode& b, bool strings);

TreeStats computeStats(const BinaryNode* root, bool strings);

// One measure a line: "nodes: 7", ..., "search tree: no (the inorder
// sequence falls from 10 to 4)".
void writeStats(OutputBuffer& out, const TreeStats& stats, const LabelStyle& style);

enum class TraversalOrder { Preorder, Inorder, Postorder, LevelOrder };

// "pre", "in", "post" or "level".
std::optional<TraversalOrder> parseTraversalOrder(std::string_view name);

// The payloads one a line in that order.
void writeOrder(OutputBuffer& out, const BinaryNode* root, TraversalOrder order, const LabelStyle& style);

}  // namespace trees::treeshow
