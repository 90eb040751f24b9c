// The generator's words are splitmix64's; the published outputs for the seed
// 1234567 pin them down on every platform, and each draw is a word's top 15 bits.

#include <gtest/gtest.h>

#include <cstdint>

#include "tools/treegen/random_tree.h"

namespace {

using namespace trees;
using namespace trees::treegen;

constexpr std::uint64_t PUBLISHED_WORDS[] = {6457827717110365317u, 3203168211198807973u, 9817491932198370423u,
                                             4593380528125082431u, 16408922859458223821u};

TEST(TreeRandom, WordsAreTheReferenceSequence)
{
    TreeRandom random = seedTreeRandom(1234567);
    for (std::uint64_t word : PUBLISHED_WORDS) EXPECT_EQ(nextTreeRandomWord(random), word);
}

TEST(TreeRandom, DrawsAreTheTopFifteenBitsOfEachWord)
{
    TreeRandom random = seedTreeRandom(1234567);
    for (std::uint64_t word : PUBLISHED_WORDS) {
        const std::int32_t draw = drawTreeRandom(random);
        EXPECT_EQ(draw, static_cast<std::int32_t>(word >> 49));
        EXPECT_LE(draw, TREE_RANDOM_MAX);
    }
}

}  // namespace
