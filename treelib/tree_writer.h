#pragma once
// Writing a tree as a tree file to an output it is given: the signature, the
// kind, the shape code with its end mark, the payload records in preorder.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "treelib/binary_node.h"
#include "treelib/output_buffer.h"
#include "treelib/tree.h"
#include "treelib/tree_kind.h"
#include "treelib/tree_walk.h"

namespace trees {

namespace tree_writer_detail {

inline constexpr char UPPER_HEX[] = "0123456789ABCDEF";

// A number as eight uppercase hexadecimal digits ("%08X").
inline void writeHex8(OutputBuffer& out, std::uint32_t number)
{
    char* digits = out.room(8);
    for (int i = 7; i >= 0; --i) {
        digits[i] = UPPER_HEX[number & 0xFu];
        number >>= 4;
    }
}

void writeHex4(OutputBuffer& out, std::uint16_t number);

template <class Node>
struct OpenNode {
    Node* node;
    bool rightTaken;
};

}  // namespace tree_writer_detail

// Writes the shape code of the subtree (without the root's closing "#").
template <TreeNode Node>
void writeShape(const Node* node, OutputBuffer& out)
{
    // The parents whose codes are still open above `node`, each with the side it was left by.
    std::vector<tree_writer_detail::OpenNode<const Node>> open;
    for (;;) {
        while (node->leftChild != nullptr) {
            out.put('L');
            open.push_back({node, false});
            node = node->leftChild;
        }
        for (;;) {
            // node's left part is written; its right part follows.
            if (node->rightChild != nullptr) {
                out.put('R');
                open.push_back({node, true});
                node = node->rightChild;
                break;
            }
            // node is complete: close it, and every parent whose right child it ends.
            tree_writer_detail::OpenNode<const Node> step{nullptr, true};
            while (step.rightTaken) {
                if (open.empty()) return;
                step = open.back();
                open.pop_back();
                out.put('F');
            }
            node = step.node;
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
    const bool strings = isStringKind(kind);
    walkPreorder(node, [&](const Node* current) {
        if (!strings) {
            tree_writer_detail::writeHex8(out, static_cast<std::uint32_t>(current->value));
            return;
        }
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
