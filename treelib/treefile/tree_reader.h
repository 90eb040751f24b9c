#pragma once
// Reading a whole tree from a tree file: the signature, the kind, the shape
// code, then one payload record per node in preorder.
//
// The shape code creates the nodes in preorder, and the records come in
// preorder, so the records are read into the nodes in the order they were
// created: the reader keeps that order as a few runs of neighbouring nodes
// (the storage carves them one after another from large blocks) and fills
// each run front to back, without walking the tree again. Trees may be as
// deep as they are long (a chain of millions of nodes); nothing here recurses
// or keeps a stack as deep as the tree.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/treefile/block_reader.h"
#include "treelib/treefile/file_bytes.h"
#include "treelib/tree/tree.h"
#include "treelib/treefile/tree_input.h"
#include "treelib/tree/tree_kind.h"

namespace trees {

namespace tree_reader_detail {

// The nodes of a tree in the order they were created, as runs of records
// that lie one after another in one block of the tree's storage.
template <NodeRecord Record>
class CreationOrder {
public:
    struct Run {
        unsigned char* first;  // the first record's bytes
        std::size_t count;
    };

    // `node` was created just now, in the block that `blocks` blocks of
    // storage end with.
    void add(Record* node, std::size_t blocks)
    {
        auto* bytes = reinterpret_cast<unsigned char*>(node);
        if (bytes == expected_ && blocks == blocks_) {
            ++runs_.back().count;
        } else {
            runs_.push_back({bytes, 1});
            blocks_ = blocks;
        }
        expected_ = bytes + sizeof(Record);
    }

    // visit(node) for every node, in the order they were created.
    template <class Visit>
    void forEach(Visit visit) const
    {
        for (const Run& run : runs_) {
            unsigned char* bytes = run.first;
            for (std::size_t i = 0; i < run.count; ++i, bytes += sizeof(Record))
                visit(std::launder(reinterpret_cast<Record*>(bytes)));
        }
    }

private:
    std::vector<Run> runs_;
    const unsigned char* expected_ = nullptr;  // where the next record would lie in this run
    std::size_t blocks_ = 0;
};

// While the shape code is read, a node's text field, unused until its record
// is read, holds its parent: the way back up needs no stack as deep as the
// tree. Reading the records clears the field before anything else.
template <NodeRecord Record>
void keepParent(Record* node, Record* parent)
{
    node->text = reinterpret_cast<char*>(parent);
}

template <NodeRecord Record>
Record* keptParent(const Record* node)
{
    return reinterpret_cast<Record*>(node->text);
}

// The next character of the span [at, limit), refilled from `input` when it
// runs out, or TreeInput::END.
inline int nextCharacter(TreeInput& input, const unsigned char*& at, const unsigned char*& limit)
{
    if (at == limit) {
        input.skipTo(at);
        if (!input.refill()) return TreeInput::END;
        at = input.next();
        limit = input.limit();
    }
    return *at++;
}

// Creates the children of `root` from the shape code. Each node consumes its
// children's codes and then one closing character. Only a node's first
// character and the one after its left subtree are tested, and only against
// capital L and R; the end of the file closes every open node.
template <NodeRecord Record>
void readShape(Tree<Record>& tree, Record* root, TreeInput& input, CreationOrder<Record>& order)
{
    const unsigned char* at = input.next();
    const unsigned char* limit = input.limit();
    auto create = [&](Record* parent) {
        Record* child = tree.newNode(parent);
        keepParent(child, parent);
        order.add(child, tree.storage().blockCount());
        return child;
    };
    Record* node = root;
    int c = nextCharacter(input, at, limit);  // the node's first character
    for (;;) {
        while (c == 'L') {
            Record* left = create(node);
            node->leftChild = left;
            node = left;
            c = nextCharacter(input, at, limit);
        }
        // c is the node's first character or the one after its left subtree.
        if (c == 'R') {
            Record* right = create(node);
            node->rightChild = right;
            node = right;
            c = nextCharacter(input, at, limit);
            continue;
        }
        // c closed the node: climb past every parent whose right subtree it ends.
        for (;;) {
            if (node == root) {
                input.skipTo(at);
                return;
            }
            Record* parent = keptParent(node);
            const bool fromLeft = parent->rightChild != node;
            node = parent;
            if (fromLeft) break;
            nextCharacter(input, at, limit);  // the character after a right subtree closes the node, whatever it is
        }
        c = nextCharacter(input, at, limit);  // the character after the node's left subtree
        if (c == 'L') c = 0;                  // only R is tested here: an L closes the node like any other
    }
}

// The node's number field: eight clean digits straight from the span
// [at, limit), anything else through `input`.
inline std::int32_t readNumber(TreeInput& input, const unsigned char*& at, const unsigned char*& limit)
{
    if (limit - at >= 8) {
        const std::uint64_t word = tree_input_detail::loadWord(at);
        if (tree_input_detail::isHexWord(word)) {
            at += 8;
            return static_cast<std::int32_t>(tree_input_detail::decodeHexWord(word));
        }
    }
    input.skipTo(at);
    const std::uint32_t number = input.readHexSlowly(8);
    at = input.next();
    limit = input.limit();
    return static_cast<std::int32_t>(number);
}

// Fills value and text of every node, in the order they were created.
template <NodeRecord Record>
void readPayloads(Tree<Record>& tree, const CreationOrder<Record>& order, TreeInput& input)
{
    const unsigned char* at = input.next();
    const unsigned char* limit = input.limit();
    if (!isStringKind(tree.kind())) {
        order.forEach([&](Record* node) {
            node->text = nullptr;
            node->value = readNumber(input, at, limit);
        });
        input.skipTo(at);
        return;
    }
    std::string line;
    order.forEach([&](Record* node) {
        node->text = nullptr;  // as the record finds it until its text is read
        node->value = readNumber(input, at, limit);
        // A negative length reads nothing; a large one only what the file holds.
        const std::size_t length = node->value > 0 ? static_cast<std::size_t>(node->value) : 0;
        if (length <= static_cast<std::size_t>(limit - at) && std::memchr(at, '\n', length) == nullptr) {
            char* text = tree.newText(length);  // the whole text is in the buffer
            if (length != 0) std::memcpy(text, at, length);
            text[length] = '\0';
            at += length;
            node->text = text;
            return;
        }
        input.skipTo(at);
        input.readLine(length, line);
        at = input.next();
        limit = input.limit();
        node->text = tree.copyText(line);
    });
    input.skipTo(at);
}

}  // namespace tree_reader_detail

// Reads a whole tree from a stream positioned at the start of a tree file,
// one character at a time: the rule for every file, whatever it holds.
// The signature is read but never checked; the kind's low 16 bits count,
// taken as signed. The caller closes the stream.
template <NodeRecord Record>
Tree<Record> readTreeByCharacters(std::FILE* stream)
{
    TreeInput input(stream);
    std::string signature;
    input.readLine(9, signature);
    Tree<Record> tree(static_cast<TreeKind>(static_cast<std::uint16_t>(input.readHex(4) & 0xFFFFu)));
    Record* root = tree.newNode(nullptr);
    tree.setRoot(root);
    tree_reader_detail::CreationOrder<Record> order;
    order.add(root, tree.storage().blockCount());
    tree_reader_detail::readShape(tree, root, input, order);
    tree_reader_detail::readPayloads(tree, order, input);
    return tree;
}

// Reads a whole tree from a stream positioned at the start of a tree file:
// by blocks where the file is one that the block reader reads exactly as the
// character reader does (every file the writer makes), by characters from
// the start otherwise. The result is the same tree either way.
template <NodeRecord Record>
Tree<Record> loadTreeFile(std::FILE* stream)
{
    {
        StreamBytes bytes(stream);
        if (bytes.usable()) {
            if (std::optional<Tree<Record>> tree = loadTreeByBlocks<Record>(bytes)) return std::move(*tree);
        }
    }  // the stream stands where it stood
    return readTreeByCharacters<Record>(stream);
}

}  // namespace trees
