#pragma once
// The level summer's reports as texts, for the tests: the tool's, from its
// one walk or its one pass down the preorder, and the reference they are
// compared with, the level loop as it first ran: one depth-limited walk from
// the root per level (sumLevel), until a level has no node with a child.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelsum/level_sum.h"
#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/frame/report_text.h"
#include "treelib/tree/tree.h"
#include "treelib/text/wrapping.h"

namespace trees::testing {

// The report writeLevelReport writes, by the walk from the root.
inline std::string buildLevelReport(const BinaryNode* root, const levelsum::LevelSumTexts& texts)
{
    StringOutput out;
    levelsum::writeLevelReport(out, root, texts);
    return out.text();
}

// The same for a whole tree: by the pass down its nodes where it keeps them
// in preorder.
inline std::string buildLevelReport(const Tree<BinaryNode>& tree, const levelsum::LevelSumTexts& texts)
{
    StringOutput out;
    levelsum::writeLevelReport(out, tree, texts);
    return out.text();
}

// One level as sumLevel measures it.
struct LevelSum {
    std::int32_t sum = 0;         // the values on the level, wrapping at 32 bits
    bool nextLevelFound = false;  // a node of the level has a child
};

// The level exactly `depth` levels below `node` (node itself at depth 0),
// left subtree before right subtree: one walk that goes no deeper.
inline LevelSum sumLevel(const BinaryNode* node, std::int32_t depth)
{
    struct PendingRight {
        const BinaryNode* node;
        std::int32_t depth;  // how far below it the level lies
    };
    LevelSum level;
    std::vector<PendingRight> pendingRights;
    for (;;) {
        // Down to the level: the left child first, its right sibling waits.
        while (depth > 0) {
            const BinaryNode* left = node->leftChild;
            const BinaryNode* right = node->rightChild;
            if (left != nullptr) {
                if (right != nullptr) pendingRights.push_back({right, depth - 1});
                node = left;
            } else if (right != nullptr) {
                node = right;
            } else {
                break;  // this branch ends above the level
            }
            --depth;
        }
        if (depth == 0) {
            level.sum = wrapAdd(level.sum, node->value);
            if (node->leftChild != nullptr || node->rightChild != nullptr) level.nextLevelFound = true;
        }
        if (pendingRights.empty()) return level;
        node = pendingRights.back().node;
        depth = pendingRights.back().depth;
        pendingRights.pop_back();
    }
}

// The report of the level loop: a line per level from the root down, then
// the largest sum.
inline std::string perLevelReport(const BinaryNode* root, const levelsum::LevelSumTexts& texts)
{
    std::string report;
    std::int32_t maxLevelSum = 0;
    for (std::int32_t level = 0;; ++level) {
        const LevelSum measured = sumLevel(root, level);
        if (level == 0 || measured.sum > maxLevelSum) maxLevelSum = measured.sum;
        appendFormatted(report, texts.levelLine, {level, measured.sum});
        if (!measured.nextLevelFound) break;
    }
    appendFormatted(report, texts.maximumLine, {maxLevelSum});
    return report;
}

}  // namespace trees::testing
