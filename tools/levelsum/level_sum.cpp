#include "level_sum.h"

#include <limits>
#include <vector>

#include "report_text.h"
#include "tool_failure.h"
#include "wrapping.h"

namespace {

// A right subtree still to be entered, and how far below its root the level lies.
struct PendingRight {
    const BinaryNode* node;
    std::int32_t depth;
};

// Kept between levels so that each walk reuses the room the deepest one needed.
std::vector<PendingRight> pendingRights;

}  // namespace

void sumLevel(const BinaryNode* node, std::int32_t depth)
{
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
            levelSum = wrapAdd(levelSum, node->value);
            if (node->leftChild != nullptr || node->rightChild != nullptr) nextLevelFound = true;
        }
        if (pendingRights.empty()) return;
        node = pendingRights.back().node;
        depth = pendingRights.back().depth;
        pendingRights.pop_back();
    }
}

std::string buildLevelReport(const BinaryNode* root, const LevelSumEdition& edition)
{
    std::string report;
    std::int32_t maxLevelSum = 0;
    for (std::int32_t level = 0;; ++level) {
        levelSum = 0;
        nextLevelFound = false;
        sumLevel(root, level);
        if (level == 0 || levelSum > maxLevelSum) maxLevelSum = levelSum;
        if (edition.order == LevelLineOrder::LevelThenSum)
            appendFormatted(report, edition.levelLine, {level, levelSum});
        else
            appendFormatted(report, edition.levelLine, {levelSum, level});
        if (!nextLevelFound) break;
        // The level counter is 32 bits; a tree with more levels is refused.
        if (level == std::numeric_limits<std::int32_t>::max()) failTool("\nError: tree too deep.");
    }
    appendFormatted(report, edition.maximumLine, {maxLevelSum});
    return report;
}
