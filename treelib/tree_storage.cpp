#include "tree_storage.h"

#include <cstdlib>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t BLOCK_SIZE = std::size_t{8} << 20;
constexpr std::size_t LARGE_REQUEST = BLOCK_SIZE / 8;  // gets a block of its own

struct Storage {
    std::vector<void*> blocks;
    unsigned char* cursor = nullptr;
    std::size_t left = 0;
    std::size_t liveAllocations = 0;
    std::size_t bytesHeld = 0;
};

Storage& storage()
{
    static Storage instance;
    return instance;
}

void* newBlock(Storage& s, std::size_t size)
{
    s.blocks.reserve(s.blocks.size() + 1);  // so that push_back below cannot throw
    void* block = std::malloc(size);
    if (block == nullptr) throw std::bad_alloc();
    s.blocks.push_back(block);
    s.bytesHeld += size;
    return block;
}

}  // namespace

void* allocateTreeBytes(std::size_t size, std::size_t alignment)
{
    Storage& s = storage();
    if (size >= LARGE_REQUEST) {
        if (size > SIZE_MAX - alignment) throw std::bad_alloc();
        void* block = newBlock(s, size);  // malloc aligns for every record type
        ++s.liveAllocations;
        return block;
    }
    std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(s.cursor) % alignment) % alignment;
    if (s.cursor == nullptr || pad + size > s.left) {
        s.cursor = static_cast<unsigned char*>(newBlock(s, BLOCK_SIZE));
        s.left = BLOCK_SIZE;
        pad = 0;
    }
    unsigned char* result = s.cursor + pad;
    s.cursor = result + size;
    s.left -= pad + size;
    ++s.liveAllocations;
    return result;
}

void releaseTreeBytes()
{
    Storage& s = storage();
    if (s.liveAllocations == 0) return;
    if (--s.liveAllocations != 0) return;
    for (void* block : s.blocks) std::free(block);
    s.blocks.clear();
    s.cursor = nullptr;
    s.left = 0;
    s.bytesHeld = 0;
}

std::size_t treeBytesHeld() { return storage().bytesHeld; }
