#pragma once
// Trees whose nodes link back to their parents, and the walk that climbs
// those links instead of keeping a stack: it needs no memory of its own,
// however deep the tree.

#include "treelib/tree/binary_node.h"

namespace trees {

// A record with a link to its parent, set by the loader as each node is
// created (null at the root), before the node's own children exist.
struct ParentLinkedNode : NodeFields<ParentLinkedNode> {
    ParentLinkedNode* parent = nullptr;  // not owned
    void onCreated(ParentLinkedNode* p) { parent = p; }
};

// From where the walk reached the node it visits.
enum class CameFrom : unsigned char { Parent, LeftChild, RightChild };

// visit(node, cameFrom) at every visit of every node below and including
// `root`: on arriving from its parent, on coming back from its left subtree
// and on coming back from its right subtree, where it has them; left before
// right. The walk does not climb above `root`.
template <class Node, class Visit>
void climbWalk(Node* root, Visit visit)
{
    Node* node = root;
    CameFrom cameFrom = CameFrom::Parent;
    for (;;) {
        visit(node, cameFrom);
        if (cameFrom == CameFrom::Parent && node->leftChild != nullptr) {
            node = node->leftChild;
            continue;
        }
        if (cameFrom != CameFrom::RightChild && node->rightChild != nullptr) {
            node = node->rightChild;
            cameFrom = CameFrom::Parent;
            continue;
        }
        if (node == root) return;
        Node* parent = node->parent;
        cameFrom = parent->leftChild == node ? CameFrom::LeftChild : CameFrom::RightChild;
        node = parent;
    }
}

// Which visit of a node is its place in each order.
template <class Node>
constexpr bool isPreorderVisit(const Node*, CameFrom cameFrom)
{
    return cameFrom == CameFrom::Parent;
}

template <class Node>
constexpr bool isInorderVisit(const Node* node, CameFrom cameFrom)
{
    return cameFrom == CameFrom::LeftChild || (cameFrom == CameFrom::Parent && node->leftChild == nullptr);
}

// The last visit: the walk leaves the node for good afterwards.
template <class Node>
constexpr bool isPostorderVisit(const Node* node, CameFrom cameFrom)
{
    return cameFrom == CameFrom::RightChild ||
           (node->rightChild == nullptr && (node->leftChild == nullptr || cameFrom == CameFrom::LeftChild));
}

}  // namespace trees
