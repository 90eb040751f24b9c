#include "tools/levelsum/level_sum.h"

#include <cstddef>
#include <vector>

#include "treelib/report_text.h"
#include "treelib/tool_failure.h"
#include "treelib/wrapping.h"

namespace trees {

namespace {

// A right subtree still to be entered, and the level of its root.
struct PendingRight {
    const BinaryNode* node;
    std::size_t depth;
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

std::vector<std::int32_t> sumLevels(const BinaryNode* root, std::int32_t deepestLevel)
{
    std::vector<std::int32_t> sums;
    std::vector<PendingRight> pendingRights;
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

}  // namespace trees
