#pragma once
// Summing the values of a number tree level by level, and the report of every
// level's sum and the largest of them, in an edition's texts.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/frame/report_text.h"
#include "treelib/tree/tree.h"

namespace trees::levelsum {

// Every level's sum below `root`, level 0 first, from one walk over the tree.
// A node below `deepestLevel` (at least 0; by default the last level the
// 32-bit level counter can name) stops the program with TREE_TOO_DEEP_TEXT.
std::vector<std::int32_t> sumLevels(const BinaryNode* root,
                                    std::int32_t deepestLevel = std::numeric_limits<std::int32_t>::max());

// The same for a whole tree (not empty): one pass down its nodes where the
// reader kept them in preorder, else the walk above.
std::vector<std::int32_t> sumLevels(const Tree<BinaryNode>& tree,
                                    std::int32_t deepestLevel = std::numeric_limits<std::int32_t>::max());

struct LevelSumTexts {
    std::string_view levelLine;    // %1$d the level, %2$d its sum
    std::string_view maximumLine;  // %1$d the largest level sum
};

// Writes the level lines of levels 0, 1, 2 ... (or from `firstLevel`, at
// least 0, on) in turn, as formatTo writes them from `pattern`, which is
// taken apart once.
class LevelLineWriter {
public:
    explicit LevelLineWriter(std::string_view pattern, std::int32_t firstLevel = 0);

    // The next level's line with its sum. After the line of the last level
    // the 32-bit counter can name, the next stops with TREE_TOO_DEEP_TEXT.
    void write(OutputBuffer& out, std::int32_t sum);

private:
    void nextLevel();

    ReportPattern pattern_;
    std::int32_t level_ = 0;
    bool counterSpent_ = false;  // the last level the counter can name has its line
};

// The report: a line per level from the root down, then the largest sum
// (which starts from the root's own, compared signed).
void writeLevelReport(OutputBuffer& out, const BinaryNode* root, const LevelSumTexts& texts);
void writeLevelReport(OutputBuffer& out, const Tree<BinaryNode>& tree, const LevelSumTexts& texts);
// The same from the levels' sums (not empty), as sumLevels gives them.
void writeLevelReport(OutputBuffer& out, const std::vector<std::int32_t>& sums, const LevelSumTexts& texts);

inline constexpr std::string_view TREE_TOO_DEEP_TEXT = "\nError: tree too deep.";

}  // namespace trees::levelsum
