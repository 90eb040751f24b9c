#pragma once
// Summing the values of a number tree level by level, and the report of every
// level's sum and the largest of them, in an edition's texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "treelib/binary_node.h"
#include "treelib/edition.h"
#include "treelib/output_buffer.h"

namespace trees {

// One level as sumLevel measures it.
struct LevelSum {
    std::int32_t sum = 0;         // the values on the level, wrapping at 32 bits
    bool nextLevelFound = false;  // a node of the level has a child
};

// The level exactly `depth` levels below `node` (node itself at depth 0),
// left subtree before right subtree.
LevelSum sumLevel(const BinaryNode* node, std::int32_t depth);

struct LevelSumTexts {
    std::string_view levelLine;    // %1$d the level, %2$d its sum
    std::string_view maximumLine;  // %1$d the largest level sum
};

extern const Edition<LevelSumTexts> LEVEL_SUM_EDITIONS[3];

// The level loop: one walk from the root per level, a line per level from the
// root down, then the largest sum (which starts from the root's own).
void writeLevelReport(OutputBuffer& out, const BinaryNode* root, const LevelSumTexts& texts);
std::string buildLevelReport(const BinaryNode* root, const LevelSumTexts& texts);

inline constexpr std::string_view TREE_TOO_DEEP_TEXT = "\nError: tree too deep.";

}  // namespace trees
