#pragma once
// The tree file writer as it was before it wrote the shape without a branch
// per node and the records from the preorder array: a walk over the links
// with a branch for each kind of node. The fast writer is compared with it.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/text/digits.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/tree/tree_kind.h"

namespace trees::testing {

// The whole tree file of the tree below `root` under `kind`.
template <TreeNode Node>
std::string referenceTreeFile(const Node* root, TreeKind kind)
{
    std::string out = TREE_SIGNATURE;
    out += hexText(static_cast<std::uint16_t>(kind), 4);
    struct PendingRight {
        const Node* right;
        std::size_t closingsAfter;
    };
    std::vector<PendingRight> pending;
    std::size_t closings = 0;  // F's due once the subtree below `node` is written
    for (const Node* node = root;;) {
        if (node->leftChild != nullptr) {
            out += 'L';
            if (node->rightChild != nullptr) {
                pending.push_back({node->rightChild, closings});
                closings = 1;
            } else {
                ++closings;
            }
            node = node->leftChild;
        } else if (node->rightChild != nullptr) {
            out += 'R';
            ++closings;
            node = node->rightChild;
        } else {
            out.append(closings, 'F');
            if (pending.empty()) break;
            out += 'R';
            node = pending.back().right;
            closings = 1 + pending.back().closingsAfter;
            pending.pop_back();
        }
    }
    out += '#';
    walkPreorder(root, [&](const Node* node) {
        if (!isStringKind(kind)) {
            out += hexText(static_cast<std::uint32_t>(node->value));
            return;
        }
        const std::size_t length = node->text != nullptr ? std::strlen(node->text) : 0;
        out += hexText(static_cast<std::uint32_t>(length));
        if (length != 0) out.append(node->text, length);
    });
    return out;
}

}  // namespace trees::testing
