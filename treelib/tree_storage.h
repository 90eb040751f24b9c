#pragma once
// Where the nodes and texts of the loaded tree live.
//
// A tree of millions of nodes would pay a heap header per node and per text;
// instead both are carved from large blocks. Releasing a node or a text only
// counts it off; when the last one is released, every block goes back at
// once. Nothing is reused in between, which suits programs that build one
// tree, use it and release it.
//
// When a loaded tree is the only one in the blocks, everything in them is
// that tree's, so releasing its root gives the blocks back without visiting
// every node.

#include <cstddef>
#include <cstdint>
#include <new>

#include "binary_node.h"

// Under AddressSanitizer every node and text is an allocation of its own, so
// that the sanitizer sees the bounds and the lifetime of each.
#if defined(__SANITIZE_ADDRESS__)
#define TREE_STORAGE_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREE_STORAGE_CHECKED 1
#endif
#endif
#ifndef TREE_STORAGE_CHECKED
#define TREE_STORAGE_CHECKED 0
#endif

namespace tree_storage_detail {

struct Cursor {
    unsigned char* next = nullptr;
    std::size_t left = 0;
    std::size_t liveAllocations = 0;
    const void* firstAllocation = nullptr;
    const void* soleRoot = nullptr;  // the root of the only tree noted, if it came first
    unsigned treesNoted = 0;
};

inline Cursor cursor;

void* allocateSlowly(std::size_t size, std::size_t alignment);  // a new block
void releaseAllBlocks();
void* allocateChecked(std::size_t size);
void releaseChecked(void* allocation);

}  // namespace tree_storage_detail

// Memory for one node or text; throws std::bad_alloc when there is none.
inline void* allocateTreeBytes(std::size_t size, std::size_t alignment)
{
    using namespace tree_storage_detail;
    if constexpr (TREE_STORAGE_CHECKED) return allocateChecked(size);
    std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(cursor.next) % alignment) % alignment;
    if (cursor.next == nullptr || size + pad > cursor.left) return allocateSlowly(size, alignment);
    unsigned char* result = cursor.next + pad;
    cursor.next = result + size;
    cursor.left -= pad + size;
    if (cursor.liveAllocations++ == 0) cursor.firstAllocation = result;
    return result;
}

// One allocation of allocateTreeBytes is no longer used.
inline void releaseTreeBytes(void* allocation)
{
    using namespace tree_storage_detail;
    if constexpr (TREE_STORAGE_CHECKED) return releaseChecked(allocation);
    if (cursor.liveAllocations != 0 && --cursor.liveAllocations == 0) releaseAllBlocks();
}

template <NodeRecord Record>
Record* allocateNode()
{
    return ::new (allocateTreeBytes(sizeof(Record), alignof(Record))) Record();
}

template <NodeRecord Record>
void releaseNode(Record* node)
{
    node->~Record();
    releaseTreeBytes(node);
}

// A text of `length` characters (plus the terminating NUL the caller writes).
inline char* allocateText(std::size_t length)
{
    return static_cast<char*>(allocateTreeBytes(length + 1, 1));
}

inline void releaseText(char* text) { releaseTreeBytes(text); }

// The loader notes the root of every tree it makes.
inline void noteTreeRoot(const void* root)
{
    using namespace tree_storage_detail;
    ++cursor.treesNoted;
    cursor.soleRoot = cursor.treesNoted == 1 && root == cursor.firstAllocation ? root : nullptr;
}

// Releases all the blocks if `node` is the root of the only tree in them.
inline bool releaseStorageOf(const void* node)
{
    using namespace tree_storage_detail;
    if (TREE_STORAGE_CHECKED || node == nullptr || node != cursor.soleRoot) return false;
    releaseAllBlocks();
    return true;
}

// Storage held right now: bytes in blocks (allocations, under the sanitizer);
// zero once everything is released. For tests of the release accounting.
std::size_t treeBytesHeld();
