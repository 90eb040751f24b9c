#include "tools/treemake/tree_building.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

namespace trees::treemake {

namespace {

// The Cartesian tree of `inorder`: each node above every node that comes
// after it in `rank` (lower rank higher up). With rank the insertion time,
// that is the search tree insertion builds; the rightmost path sits on the
// stack.
template <class Rank>
BinaryNode* linkCartesian(std::span<BinaryNode* const> inorder, Rank rank)
{
    std::vector<std::size_t> path;  // indices into inorder, ranks rising
    for (std::size_t i = 0; i < inorder.size(); ++i) {
        BinaryNode* node = inorder[i];
        node->leftChild = nullptr;
        node->rightChild = nullptr;
        BinaryNode* below = nullptr;
        while (!path.empty() && rank(path.back()) > rank(i)) {
            below = inorder[path.back()];
            path.pop_back();
        }
        node->leftChild = below;
        if (!path.empty()) inorder[path.back()]->rightChild = node;
        path.push_back(i);
    }
    return path.empty() ? nullptr : inorder[path.front()];
}

std::string_view textOf(const BinaryNode& node) { return node.text != nullptr ? node.text : std::string_view(); }

}  // namespace

BinaryNode* linkSearchTree(std::span<BinaryNode* const> nodes, bool strings)
{
    // Sorted by payload, equal ones in insertion order: the later one is the
    // greater, so it lies to the right, as insertion puts it.
    std::vector<std::size_t> byPayload(nodes.size());
    std::iota(byPayload.begin(), byPayload.end(), std::size_t{0});
    std::stable_sort(byPayload.begin(), byPayload.end(), [&](std::size_t a, std::size_t b) {
        // std::char_traits<char> compares as unsigned char: TreeSort's byte order.
        return strings ? textOf(*nodes[a]) < textOf(*nodes[b]) : nodes[a]->value < nodes[b]->value;
    });
    std::vector<BinaryNode*> inorder(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) inorder[i] = nodes[byPayload[i]];
    return linkCartesian(inorder, [&](std::size_t i) { return byPayload[i]; });
}

std::uint64_t SplitMix::next()
{
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::uint64_t SplitMix::below(std::uint64_t bound)
{
    // Draws from the top of the range that would favour small results are thrown back.
    const std::uint64_t rejected = (0 - bound) % bound;  // 2^64 mod bound
    for (;;) {
        const std::uint64_t draw = next();
        if (draw >= rejected) return draw % bound;
    }
}

Tree<BinaryNode> makeRandomTree(const RandomTreeRequest& request, TreeKind kind)
{
    Tree<BinaryNode> tree(kind);
    SplitMix random(request.seed);
    const std::size_t count = static_cast<std::size_t>(request.nodes);

    // Insertion times, a random permutation (Fisher-Yates), by inorder place.
    std::vector<std::uint32_t> inserted(count);
    std::iota(inserted.begin(), inserted.end(), 0u);
    for (std::size_t i = count; i > 1; --i)
        std::swap(inserted[i - 1], inserted[static_cast<std::size_t>(random.below(i))]);

    std::vector<BinaryNode*> inorder(count);
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{request.high} - request.low) + 1;
    char word[8];
    for (BinaryNode*& node : inorder) {
        node = tree.newNode(nullptr);
        if (request.strings) {
            const std::size_t length = 1 + static_cast<std::size_t>(random.below(8));
            for (std::size_t i = 0; i < length; ++i) word[i] = static_cast<char>('a' + random.below(26));
            node->text = tree.copyText(std::string_view(word, length));
            node->value = static_cast<std::int32_t>(length);
        } else {
            node->value = static_cast<std::int32_t>(request.low + static_cast<std::int64_t>(random.below(span)));
        }
    }
    tree.setRoot(linkCartesian(inorder, [&](std::size_t i) { return inserted[i]; }));
    return tree;
}

}  // namespace trees::treemake
