#include "tools/pathweight/path_weight.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "treelib/walks/preorder_scan.h"
#include "treelib/frame/report_text.h"
#include "treelib/text/wrapping.h"

namespace trees::pathweight {

namespace {

constexpr std::size_t PENDING_SUMS_KEPT = std::size_t{1} << 14;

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

PathWeights weighPaths(const Tree<ParentLinkedNode>& tree)
{
    const std::span<const ParentLinkedNode> nodes = tree.nodesInPreorder();
    if (nodes.empty()) return weighPaths(tree.root());
    // Preorder meets the leaves from left to right, so a strictly better sum
    // alone replaces an extreme and the leftmost leaf wins ties. Both
    // extremes start outside the 32-bit range, where the first leaf beats
    // them whatever it weighs; the choices take no branch.
    std::int64_t heaviest = std::numeric_limits<std::int64_t>::min();
    std::int64_t lightest = std::numeric_limits<std::int64_t>::max();
    const ParentLinkedNode* heaviestLeaf = tree.root();
    const ParentLinkedNode* lightestLeaf = tree.root();
    // A node's path weighs its parent's and its own value, wrapping at 32 bits.
    scanPreorder(
        nodes, std::uint32_t{0},
        [](std::uint32_t parentSum, const ParentLinkedNode& node) {
            return parentSum + static_cast<std::uint32_t>(node.value);
        },
        [&](const ParentLinkedNode& node, std::uint32_t sum) {
            const bool leaf = (node.leftChild == nullptr) & (node.rightChild == nullptr);
            const std::int64_t weight = static_cast<std::int32_t>(sum);
            const bool heavier = leaf & (weight > heaviest);
            const bool lighter = leaf & (weight < lightest);
            heaviest = heavier ? weight : heaviest;
            heaviestLeaf = heavier ? &node : heaviestLeaf;
            lightest = lighter ? weight : lightest;
            lightestLeaf = lighter ? &node : lightestLeaf;
        },
        // A comb would keep a sum for every tooth; past a few thousand the
        // sum of the next node's parent is found from the leaf's by climbing
        // to it, giving back the values passed, so memory stays the tree's.
        PENDING_SUMS_KEPT,
        [](const ParentLinkedNode& leaf, std::uint32_t leafSum, const ParentLinkedNode& next) {
            std::uint32_t sum = leafSum;
            for (const ParentLinkedNode* up = &leaf; up != nullptr && up != next.parent; up = up->parent)
                sum -= static_cast<std::uint32_t>(up->value);
            return sum;
        });
    return {static_cast<std::int32_t>(heaviest), static_cast<std::int32_t>(lightest), heaviestLeaf, lightestLeaf};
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

}  // namespace trees::pathweight
