#include "chain_test.h"

#include <vector>

#include "wrapping.h"

std::int32_t testChain(const BinaryNode* node, std::int32_t x)
{
    const std::int32_t yes = x;
    const std::int32_t no = wrapAdd(x, 1);
    // Nodes holding x whose left subtree is being tried; when it answers no,
    // the node's right side answers for the node.
    std::vector<const BinaryNode*> leftTried;
    for (;;) {
        if (node->value == x) {
            if (node->leftChild == nullptr) return yes;
            leftTried.push_back(node);
            node = node->leftChild;
            continue;
        }
        // `node` answered no; so did every left subtree it ends.
        if (leftTried.empty()) return no;
        const BinaryNode* tried = leftTried.back();
        leftTried.pop_back();
        if (tried->rightChild == nullptr) return yes;
        node = tried->rightChild;
    }
}
