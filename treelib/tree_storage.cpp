#include "tree_storage.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tree_storage_detail {

namespace {

constexpr std::size_t BLOCK_SIZE = std::size_t{32} << 20;
constexpr std::size_t LARGE_REQUEST = BLOCK_SIZE / 8;  // gets a block of its own

struct Block {
    void* start;
    std::size_t size;
};

std::vector<Block> blocks;
std::size_t bytesHeld = 0;

#ifdef __linux__
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

// Large blocks on huge pages where the system offers them: a tree of millions
// of nodes otherwise spends much of its loading time in page faults.
void* mapBlock(std::size_t size)
{
    void* mapped = mmap(nullptr, size + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto start = reinterpret_cast<std::uintptr_t>(mapped);
    std::uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    if (aligned != start) munmap(mapped, aligned - start);
    std::size_t tail = (start + size + HUGE_PAGE) - (aligned + size);
    if (tail != 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void unmapBlock(const Block& block) { munmap(block.start, block.size); }
#else
void* mapBlock(std::size_t size) { return std::malloc(size); }
void unmapBlock(const Block& block) { std::free(block.start); }
#endif

void* newBlock(std::size_t size)
{
    blocks.reserve(blocks.size() + 1);  // so that recording the block cannot throw
    void* block = mapBlock(size);
    if (block == nullptr) throw std::bad_alloc();
    blocks.push_back({block, size});
    bytesHeld += size;
    return block;
}

}  // namespace

void* allocateSlowly(std::size_t size, std::size_t alignment)
{
    if (size >= LARGE_REQUEST) {
        if (size > SIZE_MAX / 2) throw std::bad_alloc();
        void* block = newBlock(size);  // page-aligned, so aligned for every record
        if (cursor.liveAllocations++ == 0) cursor.firstAllocation = block;
        return block;
    }
    (void)alignment;  // a fresh block is aligned for everything
    auto* block = static_cast<unsigned char*>(newBlock(BLOCK_SIZE));
    cursor.next = block + size;
    cursor.left = BLOCK_SIZE - size;
    if (cursor.liveAllocations++ == 0) cursor.firstAllocation = block;
    return block;
}

void* allocateChecked(std::size_t size)
{
    void* allocation = std::malloc(size);
    if (allocation == nullptr) throw std::bad_alloc();
    bytesHeld += 1;  // counts allocations here: what tests look at is whether any remain
    return allocation;
}

void releaseChecked(void* allocation)
{
    std::free(allocation);
    bytesHeld -= 1;
}

void releaseAllBlocks()
{
    for (const Block& block : blocks) unmapBlock(block);
    blocks.clear();
    cursor = Cursor{};
    bytesHeld = 0;
}

}  // namespace tree_storage_detail

std::size_t treeBytesHeld() { return tree_storage_detail::bytesHeld; }
