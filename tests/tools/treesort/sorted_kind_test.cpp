// The kind a sorted tree is saved under, and the kinds that have none.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/treesort/tree_sort.h"

namespace {

using trees::TreeKind;
using trees::treesort::sortedKindOf;

// Each case pairs an input kind with the result expected of sortedKindOf. Names give the kind in
// hex and the fields in decimal, so 1277 is 4727.
struct KindCase {
    const char* name;
    TreeKind input;
    // Empty means no sorted kind exists, which differs from 0, the valid result for 2048.
    std::optional<TreeKind> sorted;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class SortedKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(SortedKind, IsTheInputKindLessTheOffsetWhereThatKeepsTheSortOfTree)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(sortedKindOf(c.input), c.sorted);
}

// The rows sit at the edges of a subtraction of 2048: 2047 would fall below zero, and 6144 to 8191
// would land on 4096 to 6143, among the number kinds.
const KindCase KIND_CASES[] = {
    {"numbers_1277_become_0A77", 4727, 2679},
    {"strings_2277_become_1A77", 8823, 6775},
    {"lowest_with_a_counterpart_0800", 2048, 0},
    {"highest_number_kind_17FF", 6143, 4095},
    {"lowest_string_kind_that_stays_a_string_kind_2000", 8192, 6144},
    {"highest_kind_7FFF", 32767, 30719},
    {"below_the_offset_07FF", 2047, std::nullopt},
    {"zero", 0, std::nullopt},
    {"negative_FFFF", -1, std::nullopt},
    {"most_negative_8000", -32768, std::nullopt},
    {"string_kind_1800_would_become_numbers", 6144, std::nullopt},
    {"string_kind_1FFF_would_become_numbers", 8191, std::nullopt},
};

// Case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SortedKind, ::testing::ValuesIn(KIND_CASES),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
