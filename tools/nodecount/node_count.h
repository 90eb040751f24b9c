#pragma once
// Counting the nodes, leaves and children of a tree, and the report built
// from the counts in an edition's texts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "binary_node.h"

struct NodeCounts {
    std::int32_t nodeCount = 0;
    std::int32_t leafCount = 0;
    std::int32_t leftChildCount = 0;
    std::int32_t rightChildCount = 0;
};

inline NodeCounts nodeCounts;  // the program's counters, zero at start

// Adds the subtree below `node` (included) to nodeCounts.
void countNodes(const BinaryNode* node);

bool isEfraimTree(const NodeCounts& counts);   // more right children than left ones
bool isMenasheTree(const NodeCounts& counts);  // more left children than right ones
bool isFlatTree(const NodeCounts& counts);     // at least half the nodes, rounded up, are leaves

// An edition's report is a list of pieces, each appended when its condition holds.
enum class PieceCondition { Always, Efraim, Menashe, Flat };
enum class Count { None, Nodes, Leaves, LeftChildren, RightChildren };

struct ReportPiece {
    PieceCondition when;
    std::string_view text;
    Count first = Count::None;
    Count second = Count::None;
};

using NodeCountEdition = std::span<const ReportPiece>;

extern const NodeCountEdition NODE_COUNT_ENGLISH;
extern const NodeCountEdition NODE_COUNT_RUSSIAN;
extern const NodeCountEdition NODE_COUNT_HEBREW;

std::string buildNodeCountReport(const NodeCounts& counts, NodeCountEdition edition);

// The whole program: load, count, release, report; returns the exit status.
int runNodeCounter(NodeCountEdition edition);
