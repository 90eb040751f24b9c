#pragma once
// Counting the nodes, leaves and children of a tree, and the report built
// from the counts in an edition's texts.

#include <cstdint>
#include <span>
#include <string_view>

#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/tree/tree.h"

namespace trees::nodecount {

struct NodeCounts {
    std::int32_t nodeCount = 0;
    std::int32_t leafCount = 0;
    std::int32_t leftChildCount = 0;
    std::int32_t rightChildCount = 0;
};

// The counts of the subtree below `node` (never null), wrapping at 32 bits.
NodeCounts countNodes(const BinaryNode* node);

// The counts of the whole tree (not empty): as its shape code gave them
// where the reader kept them, by a walk otherwise.
NodeCounts countTree(const Tree<BinaryNode>& tree);

bool isEfraimTree(const NodeCounts& counts);   // more right children than left ones
bool isMenasheTree(const NodeCounts& counts);  // more left children than right ones
bool isFlatTree(const NodeCounts& counts);     // at least half the nodes, rounded up, are leaves

// An edition's report is a list of pieces, each appended when its condition
// holds. Every piece is given the four counts: %1$d nodes, %2$d leaves,
// %3$d left children, %4$d right children.
enum class PieceCondition { Always, Efraim, Menashe, Flat };

struct ReportPiece {
    PieceCondition when;
    std::string_view text;
};

using NodeCountTexts = std::span<const ReportPiece>;

void writeNodeCountReport(OutputBuffer& out, const NodeCounts& counts, NodeCountTexts edition);

}  // namespace trees::nodecount
