#pragma once
// A small pseudo-random generator of the bench's own, so that one seed gives
// one tree on every platform and with every standard library.

#include <cstdint>

// xoshiro256** state, seeded through splitmix64.
struct RandomSource {
    std::uint64_t state[4];
};

inline std::uint64_t splitMix(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15u;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// `stream` keeps the draws of separate jobs (shape, payloads) independent, so
// changing one option does not change what the other draws.
inline RandomSource makeRandomSource(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03u);
    RandomSource source{};
    for (std::uint64_t& word : source.state) {
        word = splitMix(x);
    }
    return source;
}

inline std::uint64_t rotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

inline std::uint64_t nextRandom(RandomSource& source) {
    std::uint64_t* s = source.state;
    const std::uint64_t result = rotateLeft(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotateLeft(s[3], 45);
    return result;
}

// Uniform in [0, bound), bound at least 1; exact (rejection of the biased
// low range), not a modulo.
inline std::uint32_t randomBelow(RandomSource& source, std::uint32_t bound) {
    std::uint64_t product = (nextRandom(source) >> 32) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(0u - bound) % bound;
        while (low < threshold) {
            product = (nextRandom(source) >> 32) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}
