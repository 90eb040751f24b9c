#include "tools/nodecount/node_count.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "treelib/report_text.h"
#include "treelib/wrapping.h"

namespace trees {

NodeCounts countNodes(const BinaryNode* node)
{
    // Down the left side in a loop, keeping only the right subtrees of nodes
    // that have both children for later. The counts and the pushes are plain
    // additions, whichever way a node's children go, so that a random shape
    // costs no mispredicted branches; only reaching a leaf branches.
    std::vector<const BinaryNode*> rightsLeft(64, nullptr);  // slots past `pending` hold old entries or null
    std::size_t pending = 0;
    std::uint32_t nodes = 0;
    std::uint32_t lefts = 0;
    std::uint32_t rights = 0;
    std::uint32_t leaves = 0;
    for (;;) {
        const BinaryNode* left = node->leftChild;
        const BinaryNode* right = node->rightChild;
        ++nodes;
        lefts += static_cast<std::uint32_t>(left != nullptr);
        rights += static_cast<std::uint32_t>(right != nullptr);
        rightsLeft[pending] = right;  // kept only when there is a left child too
        pending += static_cast<std::size_t>(left != nullptr && right != nullptr);
        if (pending == rightsLeft.size()) rightsLeft.resize(2 * pending, nullptr);
        const BinaryNode* next = left != nullptr ? left : right;
        if (next == nullptr) {
            ++leaves;
            if (pending == 0) break;
            next = rightsLeft[--pending];
        }
        node = next;
    }
    // Wrapping at 32 bits, as the counters of the report do.
    return {static_cast<std::int32_t>(nodes), static_cast<std::int32_t>(leaves), static_cast<std::int32_t>(lefts),
            static_cast<std::int32_t>(rights)};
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

}  // namespace

void writeNodeCountReport(OutputBuffer& out, const NodeCounts& counts, NodeCountTexts edition)
{
    for (const ReportPiece& piece : edition) {
        if (!holds(piece.when, counts)) continue;
        formatTo(out, piece.text,
                 {counts.nodeCount, counts.leafCount, counts.leftChildCount, counts.rightChildCount}, ArgumentUse::Any);
    }
}

std::string buildNodeCountReport(const NodeCounts& counts, NodeCountTexts edition)
{
    StringOutput out;
    writeNodeCountReport(out, counts, edition);
    return out.text();
}

}  // namespace trees
