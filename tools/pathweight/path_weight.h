#pragma once
// The heaviest and the lightest root-to-leaf path of a number tree, found by a
// walk that climbs back through parent links instead of keeping a stack.

#include <cstdint>
#include <string>

#include "treelib/output/output_buffer.h"
#include "treelib/walks/parent_walk.h"
#include "treelib/tree/tree.h"

namespace trees::pathweight {

struct PathWeights {
    std::int32_t heaviestWeight = 0;  // sums wrap around at 32 bits
    std::int32_t lightestWeight = 0;
    const ParentLinkedNode* heaviestLeaf = nullptr;
    const ParentLinkedNode* lightestLeaf = nullptr;
};

// Weighs every root-to-leaf path of the tree below `root` (never null, its
// parent null). Among equal weights the leftmost leaf counts.
PathWeights weighPaths(const ParentLinkedNode* root);

// The same for a whole tree (not empty): one pass down its nodes where the
// reader kept them in preorder, else the walk above.
PathWeights weighPaths(const Tree<ParentLinkedNode>& tree);

// The path from the root down to `node`, one letter L or R per edge.
std::string pathTo(const ParentLinkedNode* node);

// The report: the heaviest weight and path, then the lightest.
inline constexpr char PATH_WEIGHT_REPORT[] = "Max Weight=%d %s\nMin Weight=%d %s\n";

// "Max Weight=<w> <path>\nMin Weight=<w> <path>\n".
void writePathWeightReport(OutputBuffer& out, const PathWeights& weights);

}  // namespace trees::pathweight
