#pragma once
// The tree file: reading a whole tree from a stream, writing one to
// Tree2.tre, and releasing it.
//
// Trees may be as deep as they are long (a chain of millions of nodes), so
// every walk here keeps its pending work in a heap stack, never in calls.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "binary_node.h"
#include "output_file.h"
#include "tree_input.h"
#include "tree_kind.h"
#include "tree_storage.h"
#include "tree_walk.h"

// The root of the program's tree, one per record type (a program has one).
template <NodeRecord Record>
inline Record* treeRoot = nullptr;

inline constexpr char TREE_OUTPUT_FILE[] = "Tree2.tre";

namespace tree_file_detail {

template <NodeRecord Record>
Record* createNode(Record* parent)
{
    Record* node = allocateNode<Record>();
    if constexpr (WantsCreatedHook<Record>) node->onCreated(parent);
    return node;
}

// How far a node's shape code has been read or written.
enum class ShapeStage : unsigned char { Start, LeftDone, RightDone };

template <TreeNode Node>
struct ShapeStep {
    Node* node;
    ShapeStage stage;
};

inline constexpr char UPPER_HEX[] = "0123456789ABCDEF";

// A number as eight uppercase hexadecimal digits ("%08X").
inline void writeHex8(OutputFile& out, std::uint32_t number)
{
    char* digits = out.room(8);
    for (int i = 7; i >= 0; --i) {
        digits[i] = UPPER_HEX[number & 0xFu];
        number >>= 4;
    }
}

void writeHex4(OutputFile& out, std::uint16_t number);

}  // namespace tree_file_detail

// Creates the children of `node` from the shape code. Each node consumes its
// children's codes and then one closing character. Only a node's first
// character and the one after its left subtree are tested, and only against
// capital L and R; the end of the file closes every open node.
template <NodeRecord Record>
void readShape(Record* node, TreeInput& input)
{
    // The parents still open above `node`, each with the side it was left by.
    using Step = tree_file_detail::ShapeStep<Record>;
    std::vector<Step> open;
    int c = input.get();
    for (;;) {
        while (c == 'L') {
            Record* left = tree_file_detail::createNode(node);
            node->leftChild = left;
            open.push_back({node, tree_file_detail::ShapeStage::LeftDone});
            node = left;
            c = input.get();
        }
        // c is node's first character or the one after its left subtree.
        if (c == 'R') {
            Record* right = tree_file_detail::createNode(node);
            node->rightChild = right;
            open.push_back({node, tree_file_detail::ShapeStage::RightDone});
            node = right;
            c = input.get();
            continue;
        }
        // c closed node: climb past every parent whose right subtree it ends.
        for (;;) {
            if (open.empty()) return;
            Step step = open.back();
            open.pop_back();
            node = step.node;
            if (step.stage == tree_file_detail::ShapeStage::LeftDone) break;
            input.get();  // the character after a right subtree closes the node, whatever it is
        }
        c = input.get();  // the character after node's left subtree
        if (c == 'L') c = 0;  // only R is tested here: an L closes node like any other
    }
}

// Fills value and text of every node of the subtree, in preorder.
template <NodeRecord Record>
void readPayloads(Record* node, TreeInput& input, TreeKind kind)
{
    const bool strings = isStringKind(kind);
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
        current->text = allocateText(line.size());
        std::memcpy(current->text, line.data(), line.size());
        current->text[line.size()] = '\0';
    });
}

// Reads a whole tree from a stream positioned at the start of a tree file and
// stores its root in treeRoot. The signature is read but never checked; the
// kind's low 16 bits count, taken as signed. The caller closes the stream.
template <NodeRecord Record>
TreeKind loadTreeFile(std::FILE* stream)
{
    TreeInput input(stream);
    std::string signature;
    input.readLine(9, signature);
    const auto kind = static_cast<TreeKind>(static_cast<std::uint16_t>(input.readHex(4) & 0xFFFFu));
    Record* root = tree_file_detail::createNode<Record>(nullptr);
    noteTreeRoot(root);
    treeRoot<Record> = root;
    readShape(root, input);
    readPayloads(root, input, kind);
    return kind;
}

// Writes the shape code of the subtree (without the root's closing "#").
template <NodeRecord Record>
void writeShape(const Record* node, OutputFile& out)
{
    // The parents whose codes are still open above `node`, each with the side it was left by.
    using Step = tree_file_detail::ShapeStep<const Record>;
    std::vector<Step> open;
    for (;;) {
        while (node->leftChild != nullptr) {
            out.put('L');
            open.push_back({node, tree_file_detail::ShapeStage::LeftDone});
            node = node->leftChild;
        }
        for (;;) {
            // node's left part is written; its right part follows.
            if (node->rightChild != nullptr) {
                out.put('R');
                open.push_back({node, tree_file_detail::ShapeStage::RightDone});
                node = node->rightChild;
                break;
            }
            // node is complete: close it, and every parent whose right child it ends.
            Step step{nullptr, tree_file_detail::ShapeStage::RightDone};
            while (step.stage == tree_file_detail::ShapeStage::RightDone) {
                if (open.empty()) return;
                step = open.back();
                open.pop_back();
                out.put('F');
            }
            node = step.node;
        }
    }
}

// Writes the payload records of the subtree in preorder; texts (up to their
// terminator) when the kind is a string kind. value is written as it stands.
template <NodeRecord Record>
void writePayloads(const Record* node, OutputFile& out, TreeKind kind)
{
    const bool strings = isStringKind(kind);
    walkPreorder(node, [&](const Record* current) {
        tree_file_detail::writeHex8(out, static_cast<std::uint32_t>(current->value));
        if (strings && current->text != nullptr) out.write(current->text, std::strlen(current->text));
    });
}

// Writes treeRoot to Tree2.tre under `kind` (0 to 32767), replacing the file
// only once the new one is complete; stops the program if it cannot.
template <NodeRecord Record>
void saveTreeFile(TreeKind kind)
{
    OutputFile out(TREE_OUTPUT_FILE);
    out.write(TREE_SIGNATURE, sizeof TREE_SIGNATURE - 1);
    tree_file_detail::writeHex4(out, static_cast<std::uint16_t>(kind));
    writeShape<Record>(treeRoot<Record>, out);
    out.put('#');
    writePayloads<Record>(treeRoot<Record>, out, kind);
    if (!out.commit()) failWriting(TREE_OUTPUT_FILE);
}

// Releases every node and every text of the subtree, in postorder. The root
// of the tree takes all of its storage back at once, without a walk.
template <NodeRecord Record>
void releaseTree(Record* node)
{
    if (node == nullptr) return;
    if (releaseStorageOf(node)) return;
    walkPostorder(node, [](Record* current) {
        if (current->text != nullptr) releaseText(current->text);
        releaseNode(current);
    });
}
