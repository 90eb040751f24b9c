// A block of its own for a large request: the mapping the system keeps for it
// is the block's own pages and no more, and none of it stays once the
// storage is released (Linux: seen in /proc/self/maps).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "treelib/tree/tree_storage.h"
#include "tests/support/scratch_directory.h"

#ifdef __linux__
#include <unistd.h>
#endif

namespace {

#ifdef __linux__

struct Mapping {
    std::uintptr_t start;
    std::uintptr_t end;
};

// The process's mappings, read whole before any is looked at.
std::vector<Mapping> mappings()
{
    const std::string maps = trees::testing::readFileBytes("/proc/self/maps");
    std::vector<Mapping> found;
    for (std::size_t line = 0; line < maps.size();) {
        unsigned long long start = 0;
        unsigned long long end = 0;
        if (std::sscanf(maps.c_str() + line, "%llx-%llx", &start, &end) == 2)
            found.push_back({static_cast<std::uintptr_t>(start), static_cast<std::uintptr_t>(end)});
        const std::size_t next = maps.find('\n', line);
        line = next == std::string::npos ? maps.size() : next + 1;
    }
    return found;
}

std::optional<Mapping> mappingHolding(std::uintptr_t address)
{
    for (const Mapping& mapping : mappings()) {
        if (mapping.start <= address && address < mapping.end) return mapping;
    }
    return std::nullopt;
}

bool anythingMappedIn(std::uintptr_t from, std::uintptr_t to)
{
    for (const Mapping& mapping : mappings()) {
        if (mapping.start < to && from < mapping.end) return true;
    }
    return false;
}

TEST(NodeStorage, ALargeBlockKeepsItsOwnPagesAndGivesThemAllBack)
{
    if (TREES_STORAGE_CHECKED) GTEST_SKIP() << "under the sanitizer every allocation is the allocator's own";
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The smallest request with a block of its own and one page past it,
    // a size that is no multiple of the page, and one that is.
    for (const std::size_t size : {std::size_t{4} << 20, (std::size_t{4} << 20) + 1, std::size_t{40'000'000},
                                   std::size_t{8} << 20}) {
        SCOPED_TRACE(size);
        const std::uintptr_t pages = (size + page - 1) / page * page;
        std::uintptr_t block = 0;
        {
            trees::NodeStorage storage;
            block = reinterpret_cast<std::uintptr_t>(storage.allocate(size, 16));
            EXPECT_EQ(block % (std::uintptr_t{2} << 20), 0u) << "not on a huge page's boundary";
            const std::optional<Mapping> mapping = mappingHolding(block);
            ASSERT_TRUE(mapping.has_value());
            EXPECT_LE(mapping->start, block);
            EXPECT_GE(mapping->end, block + pages);
            // The rest of what was mapped to find an aligned start is given
            // back: the page after the block's pages is free.
            EXPECT_FALSE(anythingMappedIn(block + pages, block + pages + page)) << "the mapping goes on past the block";
        }
        EXPECT_FALSE(anythingMappedIn(block, block + pages + page)) << "part of the block stayed mapped";
    }
}

// An array outside any tree: a large one on a huge page's boundary, as a
// large block is, which keeps what it holds as it grows and goes back whole;
// a small one from the heap keeps its numbers too.
TEST(LargeVector, LargeOnesAreMappedKeptWhileGrowingAndGivenBack)
{
    if (TREES_STORAGE_CHECKED) GTEST_SKIP() << "under the sanitizer every allocation is the allocator's own";
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct Case {
        std::size_t count;  // 64-bit numbers
        bool mapped;
    };
    for (const Case& c : {Case{16, false}, Case{(std::size_t{2} << 20) / 8, true}, Case{5'000'001, true}}) {
        SCOPED_TRACE(c.count);
        std::uintptr_t start = 0;
        std::uintptr_t pages = 0;
        {
            trees::LargeVector<std::uint64_t> numbers(c.count);
            for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = i * 3;
            numbers.push_back(7);  // grows it: a new array, the old one given back
            start = reinterpret_cast<std::uintptr_t>(numbers.data());
            pages = (numbers.capacity() * 8 + page - 1) / page * page;
            if (c.mapped) {
                EXPECT_EQ(start % (std::uintptr_t{2} << 20), 0u) << "not on a huge page's boundary";
            }
            EXPECT_EQ(numbers[c.count - 1], (c.count - 1) * 3);
            EXPECT_EQ(numbers.back(), 7u);
        }
        if (c.mapped) {
            EXPECT_FALSE(anythingMappedIn(start, start + pages)) << "part of the array stayed mapped";
        }
    }
}

#endif

}  // namespace
