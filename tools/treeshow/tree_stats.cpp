#include "tools/treeshow/tree_stats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "treelib/digits.h"

namespace trees {

namespace {

std::string_view textOf(const BinaryNode& node) { return node.text != nullptr ? node.text : std::string_view(); }

// Calls `visit` on every node in inorder, with an explicit stack.
template <class Visit>
void walkInorder(const BinaryNode* root, Visit&& visit)
{
    std::vector<const BinaryNode*> pending;
    const BinaryNode* node = root;
    while (node != nullptr || !pending.empty()) {
        for (; node != nullptr; node = node->leftChild) pending.push_back(node);
        node = pending.back();
        pending.pop_back();
        visit(*node);
        node = node->rightChild;
    }
}

}  // namespace

bool payloadLess(const BinaryNode& a, const BinaryNode& b, bool strings)
{
    // std::char_traits<char> compares as unsigned char: TreeSort's byte order.
    return strings ? textOf(a) < textOf(b) : a.value < b.value;
}

TreeStats computeStats(const BinaryNode* root, bool strings)
{
    TreeStats stats;
    if (root == nullptr) return stats;

    // Level order, kept whole: a node's children follow one another, so the
    // backward pass below finds them without any link of its own.
    std::vector<const BinaryNode*> order{root};
    bool gapSeen = false;  // a missing child place before this one, in level order
    for (std::size_t levelStart = 0, level = 0; levelStart < order.size(); ++level) {
        const std::size_t levelEnd = order.size();
        if (levelEnd - levelStart > stats.width) {
            stats.width = levelEnd - levelStart;
            stats.widestLevel = level;
        }
        stats.height = level;
        if (stats.perfect && levelEnd - levelStart != std::uint64_t{1} << std::min<std::size_t>(level, 63)) {
            stats.perfect = false;
            stats.levelNotFull = level;
        }
        for (std::size_t i = levelStart; i < levelEnd; ++i) {
            const BinaryNode* node = order[i];
            const bool hasLeft = node->leftChild != nullptr;
            const bool hasRight = node->rightChild != nullptr;
            if (!hasLeft && !hasRight) ++stats.leaves;
            if (hasLeft != hasRight && stats.full) {
                stats.full = false;
                stats.oneChild = node;
            }
            for (const BinaryNode* child : {node->leftChild, node->rightChild}) {
                if (child == nullptr) {
                    gapSeen = true;
                } else {
                    if (gapSeen && stats.complete) {
                        stats.complete = false;
                        stats.afterGap = child;
                    }
                    order.push_back(child);
                }
            }
        }
        levelStart = levelEnd;
    }
    stats.nodes = order.size();

    // Heights bottom-up: children come after their parents in level order.
    // The children of node i begin where those of the nodes before it end.
    std::vector<std::uint32_t> heights(order.size());  // 1 for a leaf, 0 for none
    std::size_t childrenEnd = order.size();
    for (std::size_t i = order.size(); i-- > 0;) {
        const BinaryNode* node = order[i];
        const std::size_t count = (node->leftChild != nullptr ? 1u : 0u) + (node->rightChild != nullptr ? 1u : 0u);
        const std::size_t first = childrenEnd - count;
        const std::uint32_t left = node->leftChild != nullptr ? heights[first] : 0;
        const std::uint32_t right = node->rightChild != nullptr ? heights[childrenEnd - 1] : 0;
        if ((left > right ? left - right : right - left) > 1) {
            stats.balanced = false;
            stats.unbalanced = node;
            stats.leftHeight = left;
            stats.rightHeight = right;
        }
        heights[i] = std::max(left, right) + 1;
        childrenEnd = first;
    }
    std::vector<std::uint32_t>().swap(heights);
    std::vector<const BinaryNode*>().swap(order);

    const BinaryNode* previous = nullptr;
    walkInorder(root, [&](const BinaryNode& node) {
        if (stats.smallest == nullptr || payloadLess(node, *stats.smallest, strings)) stats.smallest = &node;
        if (stats.largest == nullptr || payloadLess(*stats.largest, node, strings)) stats.largest = &node;
        if (previous != nullptr && stats.searchTree && payloadLess(node, *previous, strings)) {
            stats.searchTree = false;
            stats.fallFrom = previous;
            stats.fallTo = &node;
        }
        previous = &node;
    });
    return stats;
}

void writeStats(OutputBuffer& out, const TreeStats& stats, const LabelStyle& style)
{
    std::string text;
    auto count = [&](std::string_view name, std::uint64_t number) {
        text += name;
        text += ": ";
        appendDecimal(text, number);
        text += '\n';
    };
    auto verdict = [&](std::string_view name, bool yes, std::string_view why) {
        text += name;
        text += yes ? ": yes (" : ": no (";
        text += why;
        text += ")\n";
    };
    count("nodes", stats.nodes);
    count("leaves", stats.leaves);
    text += "height: ";
    appendDecimal(text, stats.height);
    text += " (edges from the root down to the deepest node)\n";
    text += "width: ";
    appendDecimal(text, stats.width);
    text += " (nodes on the widest level, level ";
    appendDecimal(text, stats.widestLevel);
    text += ")\n";
    if (stats.smallest != nullptr) {
        text += "smallest: ";
        appendLabel(text, *stats.smallest, style);
        text += "\nlargest: ";
        appendLabel(text, *stats.largest, style);
        text += '\n';
    }
    const std::string_view order = style.strings ? "texts by their bytes" : "numbers signed";
    if (stats.searchTree) {
        verdict("search tree", true, "the inorder sequence never falls, " + std::string(order));
    } else {
        std::string why = "the inorder sequence falls from ";
        appendLabel(why, *stats.fallFrom, style);
        why += " to ";
        appendLabel(why, *stats.fallTo, style);
        verdict("search tree", false, why);
    }
    auto at = [&](const BinaryNode& node) {
        std::string where;
        appendLabel(where, node, style);
        return where;
    };
    if (stats.balanced) {
        verdict("height-balanced", true, "at every node the two subtrees' heights differ by at most 1");
    } else {
        std::string why = "below " + at(*stats.unbalanced) + " the left subtree has ";
        appendDecimal(why, stats.leftHeight);
        why += stats.leftHeight == 1 ? " level, the right one " : " levels, the right one ";
        appendDecimal(why, stats.rightHeight);
        verdict("height-balanced", false, why);
    }
    if (stats.complete)
        verdict("complete", true, "every level full but the last, filled from the left");
    else
        verdict("complete", false, "in level order " + at(*stats.afterGap) + " comes after a missing child");
    if (stats.perfect) {
        verdict("perfect", true, "every level full");
    } else {
        std::string why = "level ";
        appendDecimal(why, stats.levelNotFull);
        verdict("perfect", false, why + " is not full");
    }
    if (stats.full)
        verdict("full", true, "every node has two children or none");
    else
        verdict("full", false, at(*stats.oneChild) + " has one child");
    out.write(text);
}

std::optional<TraversalOrder> parseTraversalOrder(std::string_view name)
{
    if (name == "pre" || name == "preorder") return TraversalOrder::Preorder;
    if (name == "in" || name == "inorder") return TraversalOrder::Inorder;
    if (name == "post" || name == "postorder") return TraversalOrder::Postorder;
    if (name == "level" || name == "levelorder") return TraversalOrder::LevelOrder;
    return std::nullopt;
}

void writeOrder(OutputBuffer& out, const BinaryNode* root, TraversalOrder order, const LabelStyle& style)
{
    if (root == nullptr) return;
    std::string line;
    auto write = [&](const BinaryNode& node) {
        line.clear();
        appendLabel(line, node, style);
        line += '\n';
        out.write(line);
    };
    switch (order) {
    case TraversalOrder::Preorder: {
        std::vector<const BinaryNode*> pending{root};
        while (!pending.empty()) {
            const BinaryNode* node = pending.back();
            pending.pop_back();
            write(*node);
            if (node->rightChild != nullptr) pending.push_back(node->rightChild);
            if (node->leftChild != nullptr) pending.push_back(node->leftChild);
        }
        break;
    }
    case TraversalOrder::Inorder: walkInorder(root, write); break;
    case TraversalOrder::Postorder: {
        // Each node waits on the stack until the subtree it came up from is
        // its last one.
        std::vector<const BinaryNode*> pending;
        const BinaryNode* node = root;
        const BinaryNode* lastWritten = nullptr;
        while (node != nullptr || !pending.empty()) {
            for (; node != nullptr; node = node->leftChild) pending.push_back(node);
            const BinaryNode* top = pending.back();
            if (top->rightChild != nullptr && top->rightChild != lastWritten) {
                node = top->rightChild;
            } else {
                write(*top);
                lastWritten = top;
                pending.pop_back();
            }
        }
        break;
    }
    case TraversalOrder::LevelOrder: {
        std::vector<const BinaryNode*> queue{root};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const BinaryNode* node = queue[i];
            write(*node);
            if (node->leftChild != nullptr) queue.push_back(node->leftChild);
            if (node->rightChild != nullptr) queue.push_back(node->rightChild);
        }
        break;
    }
    }
}

}  // namespace trees
