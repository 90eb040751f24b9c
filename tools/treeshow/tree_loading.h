#pragma once
// TreeShow's one reading of a tree file: the tree as the programs read it,
// and how many places of the file depart from the format.

#include <cstdint>
#include <cstdio>

#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"

namespace trees::treeshow {

struct ShownTree {
    Tree<BinaryNode> tree;
    std::uint64_t faults = 0;  // places where the file departs from the format
    bool readFailed = false;   // the stream reported an error (errno says which)
};

// Reads `stream` (a tree file opened by openInputTree, at its start) once: by
// blocks where the file is well-formed, which leaves nothing for a strict
// reading to find; otherwise by one strict reading that both builds the tree
// the programs read and counts the faults. Memory running out throws
// std::bad_alloc.
ShownTree readShownTree(std::FILE* stream);

}  // namespace trees::treeshow
