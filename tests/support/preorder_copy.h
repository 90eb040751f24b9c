#pragma once
// A copy of a tree laid out as the reader lays out a tree read in one piece:
// its nodes one after another in preorder, kept with the shape's counts. For
// the tests of the scans over that array, on trees too large or too deep to
// go through a file quickly. Built without recursion.

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "treelib/walks/stack_walk.h"
#include "treelib/tree/tree.h"

namespace trees::testing {

template <NodeRecord Record>
Tree<Record> preorderCopy(const Tree<Record>& source)
{
    std::size_t count = 0;
    walkPreorder(source.root(), [&count](const Record*) { ++count; });
    Tree<Record> copy(source.kind());
    Record* const nodes = copy.newNodeRoom(count);
    struct PendingRight {
        const Record* from;
        Record* parent;  // its copy's parent, made already
    };
    std::vector<PendingRight> rights;
    ShapeCounts counts{count, 0, 0, 0};
    const Record* from = source.root();
    Record* parent = nullptr;
    bool right = false;
    for (std::size_t i = 0; i < count; ++i) {
        Record* node = ::new (nodes + i) Record();
        if constexpr (WantsCreatedHook<Record>) node->onCreated(parent);
        node->value = from->value;
        if (from->text != nullptr) node->text = copy.copyText(from->text);
        if (parent != nullptr) (right ? parent->rightChild : parent->leftChild) = node;
        if (from->leftChild != nullptr) {
            ++counts.leftChildren;
            if (from->rightChild != nullptr) {
                ++counts.rightChildren;
                rights.push_back({from->rightChild, node});
            }
            parent = node;
            right = false;
            from = from->leftChild;
        } else if (from->rightChild != nullptr) {
            ++counts.rightChildren;
            parent = node;
            right = true;
            from = from->rightChild;
        } else {
            ++counts.leaves;
            if (rights.empty()) break;
            from = rights.back().from;
            parent = rights.back().parent;
            right = true;
            rights.pop_back();
        }
    }
    copy.setRoot(nodes);
    copy.keepShape(std::span<Record>(nodes, count), counts);
    return copy;
}

}  // namespace trees::testing
