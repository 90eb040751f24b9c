/*
 * Counts a tree's nodes, leaves and children and writes the report from them. The counts come from
 * the tree's stored shape where there is one, otherwise from a preorder walk, and the verdicts
 * that select the conditional pieces are derived from the counts alone.
 */
#include "tools/nodecount/node_count.h"

#include <optional>

#include "treelib/frame/report_text.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/text/wrapping.h"

namespace trees::nodecount {

NodeCounts countNodes(const BinaryNode* node)
{
    NodeCounts c;
    walkPreorder(node, [&c](const BinaryNode* current) {
        c.nodeCount = wrapAdd(c.nodeCount, 1);
        if (current->leftChild != nullptr) c.leftChildCount = wrapAdd(c.leftChildCount, 1);
        if (current->rightChild != nullptr) c.rightChildCount = wrapAdd(c.rightChildCount, 1);
        if (current->leftChild == nullptr && current->rightChild == nullptr) c.leafCount = wrapAdd(c.leafCount, 1);
    });
    return c;
}

NodeCounts countTree(const Tree<BinaryNode>& tree)
{
    const std::optional<ShapeCounts>& shape = tree.shapeCounts();
    if (!shape) return countNodes(tree.root());
    // Keeps the low 32 bits, so both ways of counting agree even past the range: 2147483648
    // becomes -2147483648, as repeated wrapAdd would give.
    auto wrapped = [](std::uint64_t count) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(count)); };
    return {wrapped(shape->nodes), wrapped(shape->leaves), wrapped(shape->leftChildren), wrapped(shape->rightChildren)};
}

// Both comparisons are strict, so equal counts make a tree neither Efraim nor Menashe.
bool isEfraimTree(const NodeCounts& counts) { return counts.leftChildCount < counts.rightChildCount; }
bool isMenasheTree(const NodeCounts& counts) { return counts.rightChildCount < counts.leftChildCount; }
// Adding 1 before halving rounds up: 5 nodes need 3 leaves, 4 nodes need 2.
bool isFlatTree(const NodeCounts& counts) { return counts.leafCount >= wrapAdd(counts.nodeCount, 1) / 2; }

namespace {

bool holds(PieceCondition when, const NodeCounts& counts)
{
    switch (when) {
    case PieceCondition::Always: return true;
    case PieceCondition::Efraim: return isEfraimTree(counts);
    case PieceCondition::Menashe: return isMenasheTree(counts);
    case PieceCondition::Flat: return isFlatTree(counts);
    }
    return false;
}

}  // namespace

void writeNodeCountReport(OutputBuffer& out, const NodeCounts& counts, NodeCountTexts edition)
{
    for (const ReportPiece& piece : edition) {
        if (!holds(piece.when, counts)) continue;
        // Every piece gets all four counts in this fixed order, whichever it uses; a verdict piece
        // uses none.
        formatTo(out, piece.text,
                 {counts.nodeCount, counts.leafCount, counts.leftChildCount, counts.rightChildCount}, ArgumentUse::Any);
    }
}

}  // namespace trees::nodecount
