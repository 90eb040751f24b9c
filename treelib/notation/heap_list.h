#pragma once
// The heap-indexed list, as textbooks and array-backed heaps lay a tree out:
// the root at index 0, the children of index i at 2i+1 and 2i+2, and a
// missing node keeping its slot as "null". TreeMake --heap reads it and
// TreeShow --list --heap writes it, with the tokens of the level order
// (treelib/notation/tree_notation.h), so that one reads exactly what the other writes.
//
// A node's index doubles with every level, so the list of a deep tree is
// mostly nulls: a chain of 30 nodes takes a billion slots. The writer
// measures first and refuses a list longer than HEAP_LIST_FLOOR slots or
// HEAP_LIST_PER_NODE slots a node, whichever allows more.

#include <cstdint>
#include <string_view>

#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees {

// The tree a heap list describes, under `kind` (which must fit the
// payloads): texts when `strings`. Trailing nulls may be left out. A node
// whose parent's slot is null is an error naming both indices. Throws NotationError; memory running out
// throws std::bad_alloc.
Tree<BinaryNode> makeHeapTree(std::string_view notation, bool strings, TreeKind kind);

inline constexpr std::uint64_t HEAP_LIST_FLOOR = std::uint64_t{1} << 20;  // slots any tree may take
inline constexpr std::uint64_t HEAP_LIST_PER_NODE = 8;                    // and a larger tree, per node
// A list with more slots than this many a node (and more than a screenful)
// is mostly nulls: worth a word to the user.
inline constexpr std::uint64_t HEAP_LIST_SPARSE_PER_NODE = 4;
inline constexpr std::uint64_t HEAP_LIST_SPARSE_FLOOR = 1024;

struct HeapListSize {
    std::uint64_t nodes = 0;
    std::uint64_t slots = 0;  // the last node's index plus one; when overLimit, only more than limit
    std::uint64_t limit = 0;  // the most slots the writer writes for this tree
    bool overLimit = false;

    bool sparse() const
    {
        return slots > HEAP_LIST_SPARSE_FLOOR && slots / HEAP_LIST_SPARSE_PER_NODE >= nodes;
    }
};

// The length of the tree's heap list, found without writing it; counting
// stops at the first index past the limit, so a deep tree costs no more
// than a walk.
HeapListSize measureHeapList(const BinaryNode* root);

// The heap list as one line in brackets, texts when `strings`, ending in a
// line feed; trailing nulls are left out. Writes nothing and returns false
// when the list is over the limit (measureHeapList says so beforehand).
bool writeHeapList(OutputBuffer& out, const BinaryNode* root, bool strings, bool ascii);

}  // namespace trees
