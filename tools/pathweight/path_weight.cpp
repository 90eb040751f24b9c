#include "tools/pathweight/path_weight.h"

#include <algorithm>

#include "treelib/report_text.h"
#include "treelib/wrapping.h"

namespace trees {

namespace {

constexpr char PATH_WEIGHT_REPORT[] = "Max Weight=%d %s\nMin Weight=%d %s\n";

}  // namespace

// Spelled once at the end from the parent links: copying the running path at
// every new extreme would cost the leaf's depth each time, which grows
// quadratic on a deep tree whose leaves keep improving.
std::string pathTo(const ParentLinkedNode* node)
{
    std::string path;
    for (; node->parent != nullptr; node = node->parent) path.push_back(node->parent->leftChild == node ? 'L' : 'R');
    std::reverse(path.begin(), path.end());
    return path;
}

PathWeights weighPaths(const ParentLinkedNode* root)
{
    PathWeights found{0, 0, root, root};
    std::int32_t runningSum = 0;  // from the root down to the current node
    bool firstLeaf = true;
    climbWalk(root, [&](const ParentLinkedNode* node, CameFrom cameFrom) {
        if (cameFrom == CameFrom::Parent) {
            runningSum = wrapAdd(runningSum, node->value);
            if (node->leftChild == nullptr && node->rightChild == nullptr) {
                // Only a strictly better sum replaces an extreme: the leftmost leaf wins ties.
                if (firstLeaf || runningSum > found.heaviestWeight) {
                    found.heaviestWeight = runningSum;
                    found.heaviestLeaf = node;
                }
                if (firstLeaf || runningSum < found.lightestWeight) {
                    found.lightestWeight = runningSum;
                    found.lightestLeaf = node;
                }
                firstLeaf = false;
            }
        }
        if (isPostorderVisit(node, cameFrom)) runningSum = wrapSubtract(runningSum, node->value);  // left for good
    });
    return found;
}

void writePathWeightReport(OutputBuffer& out, const PathWeights& weights)
{
    // On a chain, and wherever one leaf holds both extremes, its path is
    // spelled once: spelling a path ten million edges long takes a while.
    const std::string heaviestPath = pathTo(weights.heaviestLeaf);
    const bool sameLeaf = weights.lightestLeaf == weights.heaviestLeaf;
    const std::string lightestPath = sameLeaf ? std::string() : pathTo(weights.lightestLeaf);
    formatTo(out, PATH_WEIGHT_REPORT,
             {weights.heaviestWeight, std::string_view(heaviestPath), weights.lightestWeight,
              std::string_view(sameLeaf ? heaviestPath : lightestPath)});
}

}  // namespace trees
