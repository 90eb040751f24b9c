#include "node_count.h"

#include "report_text.h"
#include "tool_frame.h"
#include "tree_walk.h"
#include "wrapping.h"

void countNodes(const BinaryNode* node)
{
    walkPreorder(node, [](const BinaryNode* current) {
        NodeCounts& c = nodeCounts;
        c.nodeCount = wrapAdd(c.nodeCount, 1);
        if (current->leftChild != nullptr) c.leftChildCount = wrapAdd(c.leftChildCount, 1);
        if (current->rightChild != nullptr) c.rightChildCount = wrapAdd(c.rightChildCount, 1);
        if (current->leftChild == nullptr && current->rightChild == nullptr) c.leafCount = wrapAdd(c.leafCount, 1);
    });
}

bool isEfraimTree(const NodeCounts& counts) { return counts.leftChildCount < counts.rightChildCount; }
bool isMenasheTree(const NodeCounts& counts) { return counts.rightChildCount < counts.leftChildCount; }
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

std::int32_t countOf(Count which, const NodeCounts& counts)
{
    switch (which) {
    case Count::Nodes: return counts.nodeCount;
    case Count::Leaves: return counts.leafCount;
    case Count::LeftChildren: return counts.leftChildCount;
    case Count::RightChildren: return counts.rightChildCount;
    case Count::None: break;
    }
    return 0;
}

}  // namespace

std::string buildNodeCountReport(const NodeCounts& counts, NodeCountEdition edition)
{
    std::string report;
    for (const ReportPiece& piece : edition) {
        if (!holds(piece.when, counts)) continue;
        if (piece.second != Count::None)
            appendFormatted(report, piece.text, {countOf(piece.first, counts), countOf(piece.second, counts)});
        else if (piece.first != Count::None)
            appendFormatted(report, piece.text, {countOf(piece.first, counts)});
        else
            appendFormatted(report, piece.text);
    }
    return report;
}

int runNodeCounter(NodeCountEdition edition)
{
    TreeKind kind = 0;  // counted alike for every kind
    if (!loadInputTree<BinaryNode>(kind)) return reportMissingInput(MissingInputStatus::KeyCode);
    if (treeRoot<BinaryNode> == nullptr) return 0;
    countNodes(treeRoot<BinaryNode>);
    releaseTree(treeRoot<BinaryNode>);
    writeResultFile(buildNodeCountReport(nodeCounts, edition));
    return 0;
}
