#pragma once
// Where the nodes and texts of one tree live.
//
// A tree of millions of nodes would pay a heap header per node and per text;
// instead both are carved from large blocks that the tree owns, and the tree
// gives them all back at once when it goes, without visiting a node.
//
// Under AddressSanitizer every node and text is an allocation of its own, so
// that the sanitizer sees the bounds and the lifetime of each.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TREES_STORAGE_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREES_STORAGE_CHECKED 1
#endif
#endif
#ifndef TREES_STORAGE_CHECKED
#define TREES_STORAGE_CHECKED 0
#endif

namespace trees {

class NodeStorage {
public:
    NodeStorage() = default;
    ~NodeStorage() { releaseAll(); }
    NodeStorage(NodeStorage&& other) noexcept;
    NodeStorage& operator=(NodeStorage&& other) noexcept;
    NodeStorage(const NodeStorage&) = delete;
    NodeStorage& operator=(const NodeStorage&) = delete;

    // Memory for one node or text; throws std::bad_alloc when there is none.
    void* allocate(std::size_t size, std::size_t alignment)
    {
        if constexpr (TREES_STORAGE_CHECKED) return allocateChecked(size);
        std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
        if (next_ == nullptr || size + pad > left_) return allocateSlowly(size);
        unsigned char* result = next_ + pad;
        next_ = result + size;
        left_ -= pad + size;
        return result;
    }

    // Gives back everything at once.
    void releaseAll() noexcept;

    // Storage held right now: bytes in blocks (allocations, under the
    // sanitizer); zero once everything is released.
    std::size_t bytesHeld() const { return bytesHeld_; }

    // Blocks taken so far (allocations, under the sanitizer): allocations
    // made while this stays the same come from one block.
    std::size_t blockCount() const { return blocks_.size(); }

private:
    struct Block {
        void* start;
        std::size_t size;
    };

    void* allocateSlowly(std::size_t size);  // a new block
    void* allocateChecked(std::size_t size);
    void* newBlock(std::size_t size);

    unsigned char* next_ = nullptr;
    std::size_t left_ = 0;
    std::vector<Block> blocks_;
    std::size_t bytesHeld_ = 0;
};

// Memory for a large array that belongs to no tree (a file's bytes, a
// number for every node): from huge pages where it is large, as a tree's
// blocks are, since on small pages a hundred megabytes cost more in page
// faults than the work done in them; from the heap otherwise. Throws
// std::bad_alloc when there is none.
void* allocateLarge(std::size_t size);
void releaseLarge(void* start, std::size_t size) noexcept;

template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept  // NOLINT(google-explicit-constructor): allocators convert
    {
    }
    // The element's size, a pointer's where the array holds pointers.
    static constexpr std::size_t ELEMENT = sizeof(T);  // NOLINT(bugprone-sizeof-expression): T may be a pointer, meant
    T* allocate(std::size_t count)
    {
        if (count > SIZE_MAX / ELEMENT) throw std::bad_alloc();
        return static_cast<T*>(allocateLarge(count * ELEMENT));
    }
    void deallocate(T* start, std::size_t count) noexcept { releaseLarge(start, count * ELEMENT); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace trees
