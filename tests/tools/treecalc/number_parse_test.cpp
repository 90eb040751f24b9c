// Leaf texts as numbers: the exact extended value of each step-by-step
// parse, and the texts outside the grammar.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "tests/tools/treecalc/expression_tree.h"

namespace {

using namespace trees;
using trees::testing::RecordedEvaluation;

struct ParseCase {
    const char* name;
    std::string text;
    Extended value;  // exact, as the digit-by-digit steps round it
};

// head, then `count` times `fill`, then tail
std::string spelled(const char* head, std::size_t count, char fill, const char* tail = "")
{
    std::string text = head;
    text.append(count, fill);
    text.append(tail);
    return text;
}

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name << " '" << c.text << "'"; }

class ParseNumber : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumber, BuildsTheValueDigitByDigit)
{
    const ParseCase& c = GetParam();
    RecordedEvaluation recorded;
    const Extended value = parseNumber(c.text.c_str(), recorded.evaluation);
    EXPECT_EQ(recorded.shown(), "");
    EXPECT_FALSE(recorded.evaluation.failed());
    EXPECT_EQ(value, c.value) << std::hexfloat << "got " << value << ", want " << c.value;
}

// Worked out with exact rationals rounded to 64-bit significands after every
// step (expected_values.py). Where a correctly rounded conversion differs,
// its value is in the comment.
INSTANTIATE_TEST_SUITE_P(Grammar, ParseNumber,
    ::testing::Values(
        ParseCase{"empty", "", 0.0L},
        ParseCase{"point_alone", ".", 0.0L},
        ParseCase{"point_last", "5.", 5.0L},
        ParseCase{"point_first", ".25", 0.25L},
        ParseCase{"leading_zeros", "007", 7.0L},
        ParseCase{"both_parts", "12.5", 12.5L},
        ParseCase{"one_tenth", "0.1", 0xcccccccccccccccdp-67L},
        ParseCase{"all_64_bits", "18446744073709551615", 0xffffffffffffffffp0L},
        ParseCase{"65_bits_tie_to_even", "18446744073709551617", 0x8000000000000000p1L},
        // correctly rounded: ...63efp6, ...0806ap-64, ...ff48p-64, ...aaabp-65, ...b90ap-57 (whole and
        // fraction summed apart), ...f9e6p1265
        ParseCase{"integer_rounded_per_digit", "926325471441701108668", 0xc8dd64b192fb63f0p6L},
        ParseCase{"fraction_rounded_per_digit", "0.538323640562", 0x89cf93fee0a08069p-64L},
        ParseCase{"seventeen_nines", "0.99999999999999999", 0xffffffffffffff49p-64L},
        ParseCase{"thirty_one_threes", "0.3333333333333333333333333333333", 0xaaaaaaaaaaaaaaaap-65L},
        ParseCase{"fraction_added_to_running_value", "68.074833", 0x88265082cf52b90bp-57L},
        ParseCase{"four_hundred_digits", spelled("1", 400, '0'), 0xda763fc8cb9ff9e4p1265L},
        // The divisor 10^51, built by multiplying, has rounded (a power
        // function would give ...5f96p-233).
        ParseCase{"divisor_built_by_multiplying", spelled(".", 50, '0', "1"), 0xbf8fdb78849a5f95p-233L}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ParseNumberRange, TooManyDigitsOverflowToInfinity)
{
    RecordedEvaluation recorded;
    EXPECT_TRUE(std::isinf(parseNumber(spelled("9", 5000, '9').c_str(), recorded.evaluation)));
    EXPECT_EQ(parseNumber(spelled(".", 6000, '0', "5").c_str(), recorded.evaluation), 0.0L);  // far below the smallest value
    EXPECT_FALSE(recorded.evaluation.failed());
    EXPECT_EQ(recorded.shown(), "");
}

class ParseRejected : public ::testing::TestWithParam<std::string> {};

TEST_P(ParseRejected, PrintsTheWholeTextSetsTheFlagAndYieldsOne)
{
    RecordedEvaluation recorded;
    const Extended value = parseNumber(GetParam().c_str(), recorded.evaluation);
    EXPECT_EQ(recorded.shown(), "\n\tError in number: " + GetParam() + "\n");
    EXPECT_TRUE(recorded.evaluation.failed());
    EXPECT_EQ(value, 1.0L);
}

INSTANTIATE_TEST_SUITE_P(OutsideTheGrammar, ParseRejected,
    ::testing::Values("-3", "+5", "1e3", "1,5", "1.2.3", "..", "1 5", " 7", "7 ", "x", "+", "0x1A", "5%s"));

}  // namespace
