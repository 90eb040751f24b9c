#include "tools/treegen/random_tree.h"

#include <ctime>
#include <vector>

namespace trees::treegen {

namespace {

bool makesChild(std::int32_t decision, int depth)
{
    // The depth test first: at the deepest level the modulus would be 1 anyway.
    return depth < RANDOM_TREE_MAX_DEPTH && decision % (RANDOM_TREE_MAX_DEPTH + 1 - depth) != 0;
}

struct Growing {
    BinaryNode* node;
    int depth;
    bool leftDecided;
};

}  // namespace

void growNode(Tree<BinaryNode>& tree, BinaryNode* node, int depth, const DrawSource& draw)
{
    // The nodes whose own draws are not all taken yet, one per level at most.
    std::vector<Growing> pending;
    auto start = [&](BinaryNode* fresh, int freshDepth) {
        fresh->value = draw();
        fresh->text = nullptr;
        pending.push_back({fresh, freshDepth, false});
    };
    start(node, depth);
    while (!pending.empty()) {
        Growing& top = pending.back();
        BinaryNode* current = top.node;
        const int currentDepth = top.depth;
        if (!top.leftDecided) {
            top.leftDecided = true;
            if (makesChild(draw(), currentDepth)) {
                current->leftChild = tree.newNode(current);
                start(current->leftChild, currentDepth + 1);
            }
            continue;
        }
        pending.pop_back();  // the right decision is the node's last draw of its own
        if (makesChild(draw(), currentDepth)) {
            current->rightChild = tree.newNode(current);
            start(current->rightChild, currentDepth + 1);
        }
    }
}

Tree<BinaryNode> makeRandomTree(const DrawSource& draw)
{
    Tree<BinaryNode> tree(KIND_NUMBERS);
    tree.setRoot(tree.newNode(nullptr));
    growNode(tree, tree.root(), 0, draw);
    return tree;
}

TreeRandom seedTreeRandom(std::uint64_t seed) { return TreeRandom{seed}; }

std::uint64_t nextTreeRandomWord(TreeRandom& random)
{
    random.state += 0x9E3779B97F4A7C15u;
    std::uint64_t z = random.state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::int32_t drawTreeRandom(TreeRandom& random)
{
    return static_cast<std::int32_t>(nextTreeRandomWord(random) >> 49);
}

std::uint64_t clockSeconds()
{
    // Wraps a negative time into the seed's range rather than failing on it.
    return static_cast<std::uint64_t>(std::time(nullptr));
}

}  // namespace trees::treegen
