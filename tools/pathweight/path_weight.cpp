#include "path_weight.h"

#include <algorithm>

#include "report_text.h"
#include "tree_walk.h"
#include "wrapping.h"

namespace {

constexpr char PATH_WEIGHT_REPORT[] = "Max Weight=%d %s\nMin Weight=%d %s\n";

// The path from the root down to `leaf`, one letter per edge. Spelled once at
// the end from the parent links: copying the running path at every new
// extreme would cost the leaf's depth each time, which grows quadratic on a
// deep tree whose leaves keep improving.
std::string pathTo(const WeighNode* leaf)
{
    std::string path;
    for (const WeighNode* node = leaf; node->parent != nullptr; node = node->parent)
        path.push_back(node->parent->leftChild == node ? 'L' : 'R');
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void linkParents(WeighNode* node)
{
    walkPreorder(node, [](WeighNode* current) {
        current->visitMarks = 0;
        if (current->leftChild != nullptr) current->leftChild->parent = current;
        if (current->rightChild != nullptr) current->rightChild->parent = current;
    });
}

void weighPaths(WeighNode* root, std::string& report)
{
    linkParents(root);
    root->parent = nullptr;

    std::int32_t runningSum = 0;  // from the root down to the current node
    bool firstLeaf = true;
    std::int32_t heaviestWeight = 0;
    std::int32_t lightestWeight = 0;
    const WeighNode* heaviestLeaf = root;
    const WeighNode* lightestLeaf = root;

    WeighNode* current = root;
    while (current != nullptr) {
        const std::uint32_t marks = current->visitMarks;
        if (marks == 0) runningSum = wrapAdd(runningSum, current->value);  // first arrival
        if (current->leftChild != nullptr && (marks & LEFT_DONE) == 0) {
            current->visitMarks = marks | LEFT_DONE;
            current = current->leftChild;
            continue;
        }
        if (current->rightChild != nullptr && (marks & RIGHT_DONE) == 0) {
            current->visitMarks = marks | RIGHT_DONE;
            current = current->rightChild;
            continue;
        }
        if (current->leftChild == nullptr && current->rightChild == nullptr) {
            // Only a strictly better sum replaces an extreme: the leftmost leaf wins ties.
            if (firstLeaf || runningSum > heaviestWeight) {
                heaviestWeight = runningSum;
                heaviestLeaf = current;
            }
            if (firstLeaf || runningSum < lightestWeight) {
                lightestWeight = runningSum;
                lightestLeaf = current;
            }
            firstLeaf = false;
        }
        runningSum = wrapSubtract(runningSum, current->value);  // left for good
        current = current->parent;
    }

    const std::string heaviestPath = pathTo(heaviestLeaf);
    const std::string lightestPath = pathTo(lightestLeaf);
    report.clear();
    appendFormatted(report, PATH_WEIGHT_REPORT,
                    {heaviestWeight, std::string_view(heaviestPath), lightestWeight, std::string_view(lightestPath)});
}
