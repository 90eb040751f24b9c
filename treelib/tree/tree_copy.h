#pragma once
// A copy of a tree, in the same record or another, laid out as a tree read
// in one piece is: its nodes one after another in preorder, kept with the
// shape's counts, its texts its own. What a program's computation runs on
// privately (the copy is the program's to change), made from a tree in
// memory rather than by reading its file again. Built without recursion.

#include <cstddef>
#include <new>
#include <span>
#include <vector>

#include "treelib/tree/tree.h"

namespace trees {

// `tree` in `Record`s: each node's value and text, its children and, for a
// record that asks, its parent.
template <NodeRecord Record, NodeRecord From>
Tree<Record> copyTreeAs(const Tree<From>& tree)
{
    Tree<Record> copy(tree.kind());
    if (tree.empty()) return copy;
    const std::span<From> nodes = tree.nodesInPreorder();
    if (!nodes.empty()) {
        // Laid out in preorder already: node i of the copy is node i of the
        // tree, its children found by their places, in two passes, no walk.
        Record* const room = copy.newNodeRoom(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            Record* node = ::new (static_cast<void*>(room + i)) Record();
            node->value = nodes[i].value;
            if (nodes[i].text != nullptr) node->text = copy.copyText(nodes[i].text);
        }
        if constexpr (WantsCreatedHook<Record>) room[0].onCreated(nullptr);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].leftChild != nullptr) {
                Record* child = room + (nodes[i].leftChild - nodes.data());
                room[i].leftChild = child;
                if constexpr (WantsCreatedHook<Record>) child->onCreated(room + i);
            }
            if (nodes[i].rightChild != nullptr) {
                Record* child = room + (nodes[i].rightChild - nodes.data());
                room[i].rightChild = child;
                if constexpr (WantsCreatedHook<Record>) child->onCreated(room + i);
            }
        }
        copy.setRoot(room);
        copy.keepShape(std::span<Record>(room, nodes.size()), *tree.shapeCounts());
        return copy;
    }
    // Not laid out so: walked once to count its nodes, once to copy them.
    std::size_t count = 0;
    for (std::vector<const From*> pending{tree.root()}; !pending.empty(); ++count) {
        const From* node = pending.back();
        pending.pop_back();
        if (node->rightChild != nullptr) pending.push_back(node->rightChild);
        if (node->leftChild != nullptr) pending.push_back(node->leftChild);
    }
    Record* const room = copy.newNodeRoom(count);
    struct Step {
        const From* from;
        Record* parent;
        bool left;
    };
    ShapeCounts counts;
    std::size_t made = 0;
    for (std::vector<Step> pending{{tree.root(), nullptr, false}}; !pending.empty();) {
        const Step step = pending.back();
        pending.pop_back();
        Record* node = ::new (static_cast<void*>(room + made++)) Record();
        if constexpr (WantsCreatedHook<Record>) node->onCreated(step.parent);
        if (step.parent == nullptr)
            copy.setRoot(node);
        else
            (step.left ? step.parent->leftChild : step.parent->rightChild) = node;
        node->value = step.from->value;
        if (step.from->text != nullptr) node->text = copy.copyText(step.from->text);
        counts.leaves += step.from->leftChild == nullptr && step.from->rightChild == nullptr ? 1 : 0;
        counts.leftChildren += step.from->leftChild != nullptr ? 1 : 0;
        counts.rightChildren += step.from->rightChild != nullptr ? 1 : 0;
        if (step.from->rightChild != nullptr) pending.push_back({step.from->rightChild, node, false});
        if (step.from->leftChild != nullptr) pending.push_back({step.from->leftChild, node, true});
    }
    counts.nodes = made;
    copy.keepShape(std::span<Record>(room, made), counts);
    return copy;
}

}  // namespace trees
