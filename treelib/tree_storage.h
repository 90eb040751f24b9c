#pragma once
// Where the nodes and texts of the loaded tree live.
//
// A tree of millions of nodes would pay a heap header per node and per text;
// instead both are carved from large blocks. Releasing a node or a text only
// counts it off; when the last one of the program's tree is released, every
// block goes back at once. Nothing is reused in between, which suits programs
// that build one tree, use it and release it.

#include <cstddef>
#include <new>

#include "binary_node.h"

void* allocateTreeBytes(std::size_t size, std::size_t alignment);  // throws std::bad_alloc
void releaseTreeBytes();  // one allocation of allocateTreeBytes is no longer used

template <NodeRecord Record>
Record* allocateNode()
{
    return ::new (allocateTreeBytes(sizeof(Record), alignof(Record))) Record();
}

template <NodeRecord Record>
void releaseNode(Record* node)
{
    node->~Record();
    releaseTreeBytes();
}

// A text of `length` characters (plus the terminating NUL the caller writes).
inline char* allocateText(std::size_t length)
{
    return static_cast<char*>(allocateTreeBytes(length + 1, 1));
}

inline void releaseText(char* /*text*/) { releaseTreeBytes(); }

// Bytes held in blocks right now; for tests of the release accounting.
std::size_t treeBytesHeld();
