#include "tools/levelsum/level_sum.h"

#include <cstddef>
#include <vector>

#include "treelib/report_text.h"
#include "treelib/tool_failure.h"
#include "treelib/wrapping.h"

namespace trees {

namespace {

// A right subtree still to be entered, and the level of its root.
template <class Depth>
struct PendingRight {
    const BinaryNode* node;
    Depth depth;
};

}  // namespace

LevelLineWriter::LevelLineWriter(std::string_view pattern, std::int32_t firstLevel)
    : pattern_(pattern), level_(firstLevel)
{
}

void LevelLineWriter::write(OutputBuffer& out, std::int32_t sum)
{
    if (counterSpent_) failTool(std::string(TREE_TOO_DEEP_TEXT));  // no line can name this level
    pattern_.write(out, {level_, sum});
    nextLevel();
}

void LevelLineWriter::nextLevel()
{
    if (level_ == std::numeric_limits<std::int32_t>::max()) {
        counterSpent_ = true;
        return;
    }
    ++level_;
}

LevelSum sumLevel(const BinaryNode* node, std::int32_t depth)
{
    LevelSum level;
    std::vector<PendingRight<std::int32_t>> pendingRights;  // how far below each the level lies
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

std::vector<std::int32_t> sumLevels(const BinaryNode* root, std::int32_t deepestLevel)
{
    std::vector<std::int32_t> sums;
    std::vector<PendingRight<std::size_t>> pendingRights;
    const auto deepest = static_cast<std::size_t>(deepestLevel);
    const BinaryNode* node = root;
    std::size_t depth = 0;
    for (;;) {
        // Preorder meets every level first through its leftmost node, one below a level already met.
        if (depth == sums.size()) {
            if (depth > deepest) failTool(std::string(TREE_TOO_DEEP_TEXT));
            sums.push_back(0);
        }
        sums[depth] = wrapAdd(sums[depth], node->value);
        const BinaryNode* left = node->leftChild;
        const BinaryNode* right = node->rightChild;
        if (left != nullptr) {
            if (right != nullptr) pendingRights.push_back({right, depth + 1});
            node = left;
            ++depth;
        } else if (right != nullptr) {
            node = right;
            ++depth;
        } else if (!pendingRights.empty()) {
            node = pendingRights.back().node;
            depth = pendingRights.back().depth;
            pendingRights.pop_back();
        } else {
            return sums;
        }
    }
}

void writeLevelReport(OutputBuffer& out, const BinaryNode* root, const LevelSumTexts& texts)
{
    const std::vector<std::int32_t> sums = sumLevels(root);
    std::int32_t maxLevelSum = sums.front();  // the root's own sum, however small
    LevelLineWriter levelLines(texts.levelLine);
    for (const std::int32_t sum : sums) {
        if (sum > maxLevelSum) maxLevelSum = sum;
        levelLines.write(out, sum);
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
