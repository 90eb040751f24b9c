#pragma once
// Reading a whole tree from a tree file: the signature, the kind, the shape
// code, then one payload record per node in preorder.
//
// Trees may be as deep as they are long (a chain of millions of nodes), so
// every walk here keeps its pending work in a heap stack, never in calls.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "treelib/binary_node.h"
#include "treelib/tree.h"
#include "treelib/tree_input.h"
#include "treelib/tree_kind.h"
#include "treelib/tree_walk.h"

namespace trees {

namespace tree_reader_detail {

// How far a node's shape code has been read.
enum class ShapeStage : unsigned char { LeftDone, RightDone };

template <NodeRecord Record>
struct ShapeStep {
    Record* node;
    ShapeStage stage;
};

}  // namespace tree_reader_detail

// Creates the children of `node` from the shape code. Each node consumes its
// children's codes and then one closing character. Only a node's first
// character and the one after its left subtree are tested, and only against
// capital L and R; the end of the file closes every open node.
template <NodeRecord Record>
void readShape(Tree<Record>& tree, Record* node, TreeInput& input)
{
    using tree_reader_detail::ShapeStage;
    // The parents still open above `node`, each with the side it was left by.
    std::vector<tree_reader_detail::ShapeStep<Record>> open;
    int c = input.get();
    for (;;) {
        while (c == 'L') {
            Record* left = tree.newNode(node);
            node->leftChild = left;
            open.push_back({node, ShapeStage::LeftDone});
            node = left;
            c = input.get();
        }
        // c is node's first character or the one after its left subtree.
        if (c == 'R') {
            Record* right = tree.newNode(node);
            node->rightChild = right;
            open.push_back({node, ShapeStage::RightDone});
            node = right;
            c = input.get();
            continue;
        }
        // c closed node: climb past every parent whose right subtree it ends.
        for (;;) {
            if (open.empty()) return;
            auto step = open.back();
            open.pop_back();
            node = step.node;
            if (step.stage == ShapeStage::LeftDone) break;
            input.get();  // the character after a right subtree closes the node, whatever it is
        }
        c = input.get();  // the character after node's left subtree
        if (c == 'L') c = 0;  // only R is tested here: an L closes node like any other
    }
}

// Fills value and text of every node of the subtree, in preorder.
template <NodeRecord Record>
void readPayloads(Tree<Record>& tree, Record* node, TreeInput& input)
{
    const bool strings = isStringKind(tree.kind());
    std::string line;
    walkPreorder(node, [&](Record* current) {
        current->value = static_cast<std::int32_t>(input.readHex(8));
        if constexpr (WantsPayloadHook<Record>) current->onPayloadRead();
        if (!strings) {
            current->text = nullptr;
            return;
        }
        // A negative length reads nothing; a large one only what the file holds.
        input.readLine(current->value > 0 ? static_cast<std::size_t>(current->value) : 0, line);
        current->text = tree.copyText(line);
    });
}

// Reads a whole tree from a stream positioned at the start of a tree file.
// The signature is read but never checked; the kind's low 16 bits count,
// taken as signed. The caller closes the stream.
template <NodeRecord Record>
Tree<Record> loadTreeFile(std::FILE* stream)
{
    TreeInput input(stream);
    std::string signature;
    input.readLine(9, signature);
    Tree<Record> tree(static_cast<TreeKind>(static_cast<std::uint16_t>(input.readHex(4) & 0xFFFFu)));
    Record* root = tree.newNode(nullptr);
    tree.setRoot(root);
    readShape(tree, root, input);
    readPayloads(tree, root, input);
    return tree;
}

}  // namespace trees
