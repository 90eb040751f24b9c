#include "tools/levelsum/level_sum.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "treelib/walks/preorder_scan.h"
#include "treelib/frame/report_text.h"
#include "treelib/frame/tool_failure.h"
#include "treelib/text/wrapping.h"

namespace trees::levelsum {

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

std::vector<std::int32_t> sumLevels(const Tree<BinaryNode>& tree, std::int32_t deepestLevel)
{
    const std::span<const BinaryNode> nodes = tree.nodesInPreorder();
    if (nodes.empty()) return sumLevels(tree.root(), deepestLevel);
    const auto deepest = static_cast<std::size_t>(deepestLevel);
    // A level below those counted so far is always the next one, so the
    // count follows the deepest level met without a branch. No tree has more
    // levels than nodes: room for that many is taken at once, so that a deep
    // tree's sums never move, and only the levels met are touched.
    std::vector<std::int32_t> sums;
    sums.reserve(nodes.size());
    sums.resize(std::min<std::size_t>(nodes.size(), 64));
    std::int32_t* sum = sums.data();
    std::size_t levels = 0;
    std::size_t limit = std::min(sums.size(), deepest + 1);  // the first level that needs a look
    // A node's level is its parent's plus one; the root's "parent" is one
    // above level 0, which the unsigned count reaches by wrapping.
    scanPreorder(
        nodes, SIZE_MAX, [](std::size_t parentLevel, const BinaryNode&) { return parentLevel + 1; },
        [&](const BinaryNode& node, std::size_t level) {
            if (level >= limit) [[unlikely]] {
                if (level > deepest) failTool(std::string(TREE_TOO_DEEP_TEXT));
                sums.resize(std::max(std::min(sums.size() * 2, sums.capacity()), level + 1));
                sum = sums.data();
                limit = std::min(sums.size(), deepest + 1);
            }
            sum[level] = wrapAdd(sum[level], node.value);
            levels = level < levels ? levels : level + 1;
        });
    sums.resize(levels);
    return sums;
}

void writeLevelReport(OutputBuffer& out, const std::vector<std::int32_t>& sums, const LevelSumTexts& texts)
{
    std::int32_t maxLevelSum = sums.front();  // the root's own sum, however small
    LevelLineWriter levelLines(texts.levelLine);
    for (const std::int32_t sum : sums) {
        if (sum > maxLevelSum) maxLevelSum = sum;
        levelLines.write(out, sum);
    }
    formatTo(out, texts.maximumLine, {maxLevelSum});
}

void writeLevelReport(OutputBuffer& out, const BinaryNode* root, const LevelSumTexts& texts)
{
    writeLevelReport(out, sumLevels(root), texts);
}

void writeLevelReport(OutputBuffer& out, const Tree<BinaryNode>& tree, const LevelSumTexts& texts)
{
    writeLevelReport(out, sumLevels(tree), texts);
}

}  // namespace trees::levelsum
