#include "tools/treeheight/tree_height.h"

#include "treelib/tree_walk.h"
#include "treelib/wrapping.h"

namespace trees {

std::int32_t computeHeights(BinaryNode* node)
{
    // In postorder both children already hold their heights; the node's old
    // value plays no part.
    walkPostorder(node, [](BinaryNode* current) {
        std::int32_t height = 0;
        if (current->leftChild != nullptr) height = wrapAdd(current->leftChild->value, 1);
        if (current->rightChild != nullptr && current->rightChild->value >= height)
            height = wrapAdd(current->rightChild->value, 1);
        current->value = height;
    });
    return node->value;
}

}  // namespace trees
