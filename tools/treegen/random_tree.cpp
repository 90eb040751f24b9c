#include "random_tree.h"

#include <vector>

#include "tree_file.h"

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

void growNode(BinaryNode* node, int depth, const DrawSource& draw)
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
                current->leftChild = allocateNode<BinaryNode>();
                start(current->leftChild, currentDepth + 1);
            }
            continue;
        }
        pending.pop_back();  // the right decision is the node's last draw of its own
        if (makesChild(draw(), currentDepth)) {
            current->rightChild = allocateNode<BinaryNode>();
            start(current->rightChild, currentDepth + 1);
        }
    }
}

TreeKind makeRandomTree(const DrawSource& draw)
{
    BinaryNode* root = allocateNode<BinaryNode>();
    treeRoot<BinaryNode> = root;
    growNode(root, 0, draw);
    return KIND_NUMBERS;
}
