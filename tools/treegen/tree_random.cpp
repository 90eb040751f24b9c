#include "tree_random.h"

#include <ctime>

TreeRandom seedTreeRandom(std::uint64_t seed) { return TreeRandom{seed}; }

std::uint64_t nextTreeRandomWord(TreeRandom& random)
{
    random.state += 0x9E3779B97F4A7C15u;
    std::uint64_t z = random.state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::int32_t drawTreeRandom(TreeRandom& random)
{
    return static_cast<std::int32_t>(nextTreeRandomWord(random) >> 49);
}

std::uint64_t clockSeconds()
{
    // Wraps a negative time into the seed's range rather than failing on it.
    return static_cast<std::uint64_t>(std::time(nullptr));
}
