#include "treelib/tree/tree_storage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace trees {

namespace {

constexpr std::size_t BLOCK_SIZE = std::size_t{32} << 20;
constexpr std::size_t LARGE_REQUEST = BLOCK_SIZE / 8;  // gets a block of its own
// A small tree takes small blocks from the heap: a block of huge pages costs
// a huge page cleared however little of it is used. Blocks double from the
// first up to BLOCK_SIZE; from MAPPED_BLOCK on they are mapped.
constexpr std::size_t FIRST_BLOCK = std::size_t{256} << 10;
constexpr std::size_t MAPPED_BLOCK = std::size_t{2} << 20;

bool isMapped(std::size_t size) { return !TREES_STORAGE_CHECKED && size >= MAPPED_BLOCK; }

#ifdef __linux__
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

// Large blocks on huge pages where the system offers them: a tree of millions
// of nodes otherwise spends much of its loading time in page faults. The
// mapping is made larger by a huge page and trimmed to an aligned block of
// whole pages (only whole pages can be given back); a trim that fails gives
// everything back rather than keep what the block does not use.
void* mapBlock(std::size_t size)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t length = (size + page - 1) / page * page;
    void* mapping = mmap(nullptr, length + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return nullptr;
    auto* const mapped = static_cast<unsigned char*>(mapping);
    const std::size_t head = (HUGE_PAGE - reinterpret_cast<std::uintptr_t>(mapped) % HUGE_PAGE) % HUGE_PAGE;
    unsigned char* const block = mapped + head;
    // The tail is never empty: the block starts less than a huge page in.
    const bool trimmed = (head == 0 || munmap(mapped, head) == 0) && munmap(block + length, HUGE_PAGE - head) == 0;
    if (!trimmed) {
        munmap(mapped, length + HUGE_PAGE);  // what is gone already is no error
        return nullptr;
    }
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void unmapBlock(void* start, std::size_t size) { munmap(start, size); }
#else
void* mapBlock(std::size_t size) { return std::malloc(size); }
void unmapBlock(void* start, std::size_t) { std::free(start); }
#endif

}  // namespace

NodeStorage::NodeStorage(NodeStorage&& other) noexcept
    : next_(std::exchange(other.next_, nullptr)),
      left_(std::exchange(other.left_, 0)),
      blocks_(std::move(other.blocks_)),
      bytesHeld_(std::exchange(other.bytesHeld_, 0))
{
    other.blocks_.clear();
}

NodeStorage& NodeStorage::operator=(NodeStorage&& other) noexcept
{
    if (this != &other) {
        releaseAll();
        next_ = std::exchange(other.next_, nullptr);
        left_ = std::exchange(other.left_, 0);
        blocks_ = std::move(other.blocks_);
        other.blocks_.clear();
        bytesHeld_ = std::exchange(other.bytesHeld_, 0);
    }
    return *this;
}

void* NodeStorage::newBlock(std::size_t size)
{
    // Room first, so that recording the block cannot throw once it exists.
    if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.capacity() + 8);
    void* block = isMapped(size) ? mapBlock(size) : std::malloc(size);
    if (block == nullptr) throw std::bad_alloc();
    blocks_.push_back({block, size});
    bytesHeld_ += TREES_STORAGE_CHECKED ? 1 : size;
    return block;
}

void* NodeStorage::allocateSlowly(std::size_t size)
{
    if (size >= LARGE_REQUEST) {
        if (size > SIZE_MAX / 2) throw std::bad_alloc();
        return newBlock(size);  // page-aligned, so aligned for every record
    }
    const std::size_t doublings = blocks_.size() < 7 ? blocks_.size() : 7;
    const std::size_t blockSize = std::max(FIRST_BLOCK << doublings, size);
    auto* block = static_cast<unsigned char*>(newBlock(blockSize));
    next_ = block + size;
    left_ = blockSize - size;
    return block;
}

void* NodeStorage::allocateChecked(std::size_t size)
{
    // One allocation per node or text; bytesHeld_ counts them.
    return newBlock(size == 0 ? 1 : size);
}

void NodeStorage::releaseAll() noexcept
{
    for (const Block& block : blocks_) {
        if (!isMapped(block.size))
            std::free(block.start);
        else
            unmapBlock(block.start, block.size);
    }
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
    bytesHeld_ = 0;
}

void* allocateLarge(std::size_t size)
{
    void* start = isMapped(size) ? mapBlock(size) : std::malloc(size == 0 ? 1 : size);
    if (start == nullptr) throw std::bad_alloc();
    return start;
}

void releaseLarge(void* start, std::size_t size) noexcept
{
    if (start == nullptr) return;
    if (isMapped(size))
        unmapBlock(start, size);
    else
        std::free(start);
}

}  // namespace trees
