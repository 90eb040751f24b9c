#pragma once
// Summing the values of a number tree level by level, and the report of every
// level's sum and the largest of them, in an edition's texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "binary_node.h"

// The running sum of the level being measured, and whether a node of that
// level has a child; sumLevel adds to them, the level loop clears them.
inline std::int32_t levelSum = 0;
inline bool nextLevelFound = false;

// Adds to levelSum the value of every node exactly `depth` levels below
// `node` (node itself at depth 0), left subtree before right subtree, and sets
// nextLevelFound when one of them has a child. Clears neither.
void sumLevel(const BinaryNode* node, std::int32_t depth);

// Which number a level line shows first.
enum class LevelLineOrder { LevelThenSum, SumThenLevel };

struct LevelSumEdition {
    std::string_view levelLine;    // two %d: the level and its sum, in `order`
    LevelLineOrder order;
    std::string_view maximumLine;  // one %d: the largest level sum
};

extern const LevelSumEdition LEVEL_SUM_ENGLISH;
extern const LevelSumEdition LEVEL_SUM_RUSSIAN;
extern const LevelSumEdition LEVEL_SUM_HEBREW;

// The level loop: one walk from the root per level, a line per level from the
// root down, then the largest sum (which starts from the root's own).
std::string buildLevelReport(const BinaryNode* root, const LevelSumEdition& edition);

// The whole program: load, refuse a string tree, report, release; returns
// the exit status.
int runLevelSummer(const LevelSumEdition& edition);
