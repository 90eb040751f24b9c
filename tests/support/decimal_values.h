#pragma once
// Signed 32-bit numbers to write in decimal: every digit count, both signs
// and the ends of the range, then many random ones of every magnitude alike.

#include <cstdint>
#include <random>
#include <vector>

namespace trees::testing {

inline std::vector<std::int32_t> decimalTestValues()
{
    std::vector<std::int32_t> values{0, INT32_MIN, INT32_MIN + 1, INT32_MAX};
    for (std::int64_t power = 1; power <= 1'000'000'000; power *= 10) {
        for (std::int64_t near : {power - 1, power, power + 1}) {
            values.push_back(static_cast<std::int32_t>(near));
            values.push_back(static_cast<std::int32_t>(-near));
        }
    }
    std::mt19937 random(7);
    for (int i = 0; i < 100'000; ++i) {
        // A random count of random low bits.
        const std::uint32_t bits = static_cast<std::uint32_t>(random()) >> (random() % 32);
        values.push_back(static_cast<std::int32_t>(i % 2 == 0 ? bits : 0u - bits));
    }
    return values;
}

}  // namespace trees::testing
