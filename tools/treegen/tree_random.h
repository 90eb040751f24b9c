#pragma once
// The generator behind TreeGen's draws: a small one of our own, so that one
// second of the clock gives one tree on every platform and with every runtime.

#include <cstdint>

inline constexpr std::int32_t TREE_RANDOM_MAX = 32767;

// splitmix64 state; each draw advances it once.
struct TreeRandom {
    std::uint64_t state = 0;
};

TreeRandom seedTreeRandom(std::uint64_t seed);

// The next 64-bit output of the generator.
std::uint64_t nextTreeRandomWord(TreeRandom& random);

// One draw from 0 to TREE_RANDOM_MAX: the top 15 bits of the next output.
std::int32_t drawTreeRandom(TreeRandom& random);

// The calendar time in whole seconds, the seed of a run.
std::uint64_t clockSeconds();
