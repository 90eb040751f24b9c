#include "tools/treeheight/tree_height.h"

#include <cstddef>
#include <span>

#include "treelib/text/wrapping.h"

namespace trees::treeheight {

namespace {

// A node on the way down holds this while the walk is in its left subtree.
// Any other value there is the height its left side gave (0 without a left
// child) while the walk is in its right subtree. A height of 2^32 - 2 would
// need more nodes than memory can hold.
constexpr std::int32_t IN_LEFT_SUBTREE = -1;

}  // namespace

// Heights need every child before its parent, and a tree may be a chain of
// millions of nodes: rather than a stack of the nodes still open, the walk
// turns the link it goes down into a link back up and turns it back on the
// way up (each node's old value is overwritten anyway, so it holds the
// walk's state meanwhile). No memory besides the tree, whatever its shape.
std::int32_t computeHeights(BinaryNode* node)
{
    BinaryNode* above = nullptr;  // the parent of `node`, reached through the turned links
    for (;;) {
        // Down to the first node without children, turning each link taken.
        for (;;) {
            BinaryNode* down = nullptr;
            if (node->leftChild != nullptr) {
                node->value = IN_LEFT_SUBTREE;
                down = node->leftChild;
                node->leftChild = above;
            } else if (node->rightChild != nullptr) {
                node->value = 0;
                down = node->rightChild;
                node->rightChild = above;
            } else {
                break;
            }
            above = node;
            node = down;
        }
        std::int32_t height = 0;  // of the subtree below `node`, which is complete
        node->value = height;
        // Up while each parent is complete, turning the links back.
        for (;;) {
            if (above == nullptr) return height;
            BinaryNode* parent = above;
            const std::int32_t fromBelow = wrapAdd(height, 1);
            if (parent->value == IN_LEFT_SUBTREE) {
                above = parent->leftChild;
                parent->leftChild = node;
                if (parent->rightChild != nullptr) {  // its right subtree next
                    parent->value = fromBelow;
                    node = parent->rightChild;
                    parent->rightChild = above;
                    above = parent;
                    break;
                }
                height = fromBelow;
            } else {
                above = parent->rightChild;
                parent->rightChild = node;
                if (height >= parent->value) {  // as high as the left side gave, or higher
                    height = fromBelow;
                } else {
                    height = parent->value;
                }
            }
            parent->value = height;
            node = parent;
        }
    }
}

std::int32_t computeHeights(Tree<BinaryNode>& tree)
{
    const std::span<BinaryNode> nodes = tree.nodesInPreorder();
    if (nodes.empty()) return computeHeights(tree.root());
    // Preorder puts every node before its children: from the back, both
    // children's heights are there when their parent's is made. No child
    // counts as -1, so a leaf comes to 0.
    for (std::size_t i = nodes.size(); i-- != 0;) {
        BinaryNode& node = nodes[i];
        const std::int32_t left = node.leftChild != nullptr ? node.leftChild->value : -1;
        const std::int32_t right = node.rightChild != nullptr ? node.rightChild->value : -1;
        node.value = wrapAdd(left > right ? left : right, 1);
    }
    return nodes.front().value;
}

}  // namespace trees::treeheight
