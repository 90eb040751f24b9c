#include "tools/treeshow/tree_stats.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "treelib/text/digits.h"
#include "treelib/tree/tree_storage.h"

namespace trees::treeshow {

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

    // One depth-first walk does it all: the loader lays nodes out in
    // preorder, so this walk reads memory in order, where a level-order one
    // would jump about. A frame waits on the stack while its subtrees are
    // walked: stage 0 before the left one, 1 between the two (the inorder
    // visit), 2 after the right one.
    struct Frame {
        const BinaryNode* node;
        std::uint32_t leftHeight;  // in nodes: 0 for no subtree
        std::uint8_t stage;
    };
    // Heap numbering (the root 1, children 2i and 2i + 1) tells where a node
    // stands on its level; only the first 64 levels can be numbered, and only
    // they can be full. The numbers of the path to the current node suffice.
    constexpr std::size_t NUMBERED_LEVELS = 64;
    std::array<std::uint64_t, NUMBERED_LEVELS> pathIndex{};
    std::array<const BinaryNode*, NUMBERED_LEVELS> gap{};  // per level, the first node after a missing place
    // Both grow by a level at a time, to ten million on a chain: on huge
    // pages, where growing costs a copy and no page faults to speak of.
    LargeVector<std::uint64_t> perLevel;
    LargeVector<Frame> stack;
    const BinaryNode* previous = nullptr;  // in inorder
    auto enter = [&](const BinaryNode* node, std::uint64_t index) {
        const std::size_t level = stack.size();
        if (perLevel.size() == level) perLevel.push_back(0);
        if (level < NUMBERED_LEVELS) {
            pathIndex[level] = index;
            if (gap[level] == nullptr && index != (std::uint64_t{1} << level) + perLevel[level]) gap[level] = node;
        }
        ++perLevel[level];
        ++stats.nodes;
        const bool hasLeft = node->leftChild != nullptr;
        const bool hasRight = node->rightChild != nullptr;
        if (!hasLeft && !hasRight) ++stats.leaves;
        if (hasLeft != hasRight && stats.full) {
            stats.full = false;
            stats.oneChild = node;
        }
        stack.push_back({node, 0, 0});
    };
    enter(root, 1);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const BinaryNode& node = *frame.node;
        const std::uint64_t childIndex = stack.size() < NUMBERED_LEVELS ? 2 * pathIndex[stack.size() - 1] : 0;
        if (frame.stage == 0) {
            frame.stage = 1;
            if (node.leftChild != nullptr) {
                enter(node.leftChild, childIndex);
                continue;
            }
        }
        if (frame.stage == 1) {
            frame.stage = 2;
            if (stats.smallest == nullptr || payloadLess(node, *stats.smallest, strings)) stats.smallest = &node;
            if (stats.largest == nullptr || payloadLess(*stats.largest, node, strings)) stats.largest = &node;
            if (previous != nullptr && stats.searchTree && payloadLess(node, *previous, strings)) {
                stats.searchTree = false;
                stats.fallFrom = previous;
                stats.fallTo = &node;
            }
            previous = &node;
            if (node.rightChild != nullptr) {
                enter(node.rightChild, childIndex + 1);
                continue;
            }
        }
        // Both subtrees done. A node whose right subtree just ended hears its
        // height here and ends too, and so on up.
        std::uint32_t rightHeight = 0;
        for (;;) {
            const Frame done = stack.back();
            const std::uint32_t left = done.leftHeight;
            if ((left > rightHeight ? left - rightHeight : rightHeight - left) > 1) {
                stats.balanced = false;
                stats.unbalanced = done.node;
                stats.leftHeight = left;
                stats.rightHeight = rightHeight;
            }
            const std::uint32_t height = std::max(left, rightHeight) + 1;
            stack.pop_back();
            if (stack.empty()) break;
            if (stack.back().stage == 1) {  // it was a left subtree: the right one is still to come
                stack.back().leftHeight = height;
                break;
            }
            rightHeight = height;
        }
    }

    stats.height = perLevel.size() - 1;
    for (std::size_t level = 0; level < perLevel.size(); ++level) {
        if (perLevel[level] > stats.width) {
            stats.width = perLevel[level];
            stats.widestLevel = level;
        }
        if (stats.perfect && (level >= NUMBERED_LEVELS || perLevel[level] != std::uint64_t{1} << level)) {
            stats.perfect = false;
            stats.levelNotFull = level;
        }
    }
    // Complete: every level above the last full, and the last one without a
    // gap before any of its nodes.
    if (!stats.perfect && stats.levelNotFull < stats.height) {
        stats.complete = false;
    } else if (stats.height < NUMBERED_LEVELS && gap[stats.height] != nullptr) {
        stats.complete = false;
        stats.afterGap = gap[stats.height];
    }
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
    if (stats.complete) {
        verdict("complete", true, "every level full but the last, filled from the left");
    } else if (stats.afterGap != nullptr) {
        verdict("complete", false, "on the last level " + at(*stats.afterGap) + " comes after a missing child");
    } else {
        std::string why = "level ";
        appendDecimal(why, stats.levelNotFull);
        verdict("complete", false, why + " is not full, yet a level below it holds nodes");
    }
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

}  // namespace trees::treeshow
