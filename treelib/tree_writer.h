#pragma once
// Writing a tree as a tree file to an output it is given: the signature, the
// kind, the shape code with its end mark, the payload records in preorder.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "treelib/binary_node.h"
#include "treelib/digits.h"
#include "treelib/output_buffer.h"
#include "treelib/stack_walk.h"
#include "treelib/tree.h"
#include "treelib/tree_kind.h"

namespace trees {

namespace tree_writer_detail {

// A number field, "%08X", and the kind, "%04X".
inline void writeHex8(OutputBuffer& out, std::uint32_t number) { formatHex(out.room(8), number, 8); }
inline void writeHex4(OutputBuffer& out, std::uint16_t number) { formatHex(out.room(4), number, 4); }

// `count` copies of `c`.
inline void writeRepeated(OutputBuffer& out, char c, std::size_t count)
{
    while (count > 0) {
        const std::size_t now = std::min(count, OutputBuffer::ROOM_LIMIT);
        std::memset(out.room(now), c, now);
        count -= now;
    }
}

// A node whose right subtree waits while its left one is written, and the
// closing marks that follow the right subtree's own.
template <class Node>
struct PendingRight {
    Node* right;
    std::size_t closingsAfter;
};

}  // namespace tree_writer_detail

// Writes the shape code of the subtree (without the root's closing "#").
// Every child's code is its side's letter, its own children's codes and an
// F. Only nodes with two children are remembered on the way down; the F's
// between them are counted, so that a chain needs no memory at all.
template <TreeNode Node>
void writeShape(const Node* node, OutputBuffer& out)
{
    std::vector<tree_writer_detail::PendingRight<const Node>> pending;
    std::size_t closings = 0;  // F's due once the subtree below `node` is written
    for (;;) {
        if (node->leftChild != nullptr) {
            out.put('L');
            if (node->rightChild != nullptr) {
                pending.push_back({node->rightChild, closings});
                closings = 1;
            } else {
                ++closings;
            }
            node = node->leftChild;
        } else if (node->rightChild != nullptr) {
            out.put('R');
            ++closings;
            node = node->rightChild;
        } else {
            tree_writer_detail::writeRepeated(out, 'F', closings);
            if (pending.empty()) return;
            out.put('R');
            node = pending.back().right;
            closings = 1 + pending.back().closingsAfter;
            pending.pop_back();
        }
    }
}

// Writes the payload records of the subtree in preorder. A number record is
// value as it stands. A string record is its text up to the terminator, under
// the number of characters written: a text cut off in the input, or ended
// early by a NUL, would otherwise claim more than follows it and every later
// record would be misread.
template <TreeNode Node>
void writePayloads(const Node* node, OutputBuffer& out, TreeKind kind)
{
    if (!isStringKind(kind)) {
        walkPreorder(node, [&out](const Node* current) {
            tree_writer_detail::writeHex8(out, static_cast<std::uint32_t>(current->value));
        });
        return;
    }
    walkPreorder(node, [&out](const Node* current) {
        const std::size_t length = current->text != nullptr ? std::strlen(current->text) : 0;
        // A longer text has no record that reads back: only as much as one can say is written.
        const std::size_t written = std::min<std::size_t>(length, INT32_MAX);
        tree_writer_detail::writeHex8(out, static_cast<std::uint32_t>(written));
        out.write(current->text, written);
    });
}

// Writes the tree below `root` (never null) as a whole tree file under `kind`.
template <TreeNode Node>
void saveTreeFile(const Node* root, TreeKind kind, OutputBuffer& out)
{
    out.write(TREE_SIGNATURE, sizeof TREE_SIGNATURE - 1);
    tree_writer_detail::writeHex4(out, static_cast<std::uint16_t>(kind));
    writeShape(root, out);
    out.put('#');
    writePayloads(root, out, kind);
}

// The same for a whole tree, under `kind`.
template <NodeRecord Record>
void saveTreeFile(const Tree<Record>& tree, TreeKind kind, OutputBuffer& out)
{
    saveTreeFile(static_cast<const Record*>(tree.root()), kind, out);
}

}  // namespace trees
