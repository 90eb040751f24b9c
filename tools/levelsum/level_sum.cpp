#include "tools/levelsum/level_sum.h"

#include <limits>
#include <vector>

#include "treelib/report_text.h"
#include "treelib/tool_failure.h"
#include "treelib/wrapping.h"

namespace trees {

namespace {

// A right subtree still to be entered, and how far below its root the level lies.
struct PendingRight {
    const BinaryNode* node;
    std::int32_t depth;
};

LevelSum sumLevelWith(const BinaryNode* node, std::int32_t depth, std::vector<PendingRight>& pendingRights)
{
    LevelSum level;
    pendingRights.clear();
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

}  // namespace

LevelSum sumLevel(const BinaryNode* node, std::int32_t depth)
{
    std::vector<PendingRight> pendingRights;
    return sumLevelWith(node, depth, pendingRights);
}

void writeLevelReport(OutputBuffer& out, const BinaryNode* root, const LevelSumTexts& texts)
{
    std::vector<PendingRight> pendingRights;  // reused by every level's walk
    std::int32_t maxLevelSum = 0;
    for (std::int32_t level = 0;; ++level) {
        const LevelSum measured = sumLevelWith(root, level, pendingRights);
        if (level == 0 || measured.sum > maxLevelSum) maxLevelSum = measured.sum;
        formatTo(out, texts.levelLine, {level, measured.sum});
        if (!measured.nextLevelFound) break;
        // The level counter is 32 bits; a tree with more levels is refused.
        if (level == std::numeric_limits<std::int32_t>::max()) failTool(std::string(TREE_TOO_DEEP_TEXT));
    }
    formatTo(out, texts.maximumLine, {maxLevelSum});
}

std::string buildLevelReport(const BinaryNode* root, const LevelSumTexts& texts)
{
    StringOutput out;
    writeLevelReport(out, root, texts);
    return out.text();
}

}  // namespace trees
