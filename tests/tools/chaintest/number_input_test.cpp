// Reading x as "%d" reads it: what is taken, what is refused, and what stays
// unread for the key wait that may follow.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tools/chaintest/chain_test.h"

namespace {

using namespace trees;
using namespace trees::chaintest;
using trees::testing::ScratchDirectory;
using trees::testing::writeFileBytes;

struct NumberCase {
    const char* name;
    std::string input;
    std::optional<std::int32_t> number;
    int nextByte;  // what a following read gets
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class ReadNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, TakesWhatPercentDTakes)
{
    const NumberCase& c = GetParam();
    // A named file of our own: tmpfile() on Windows wants the drive's root
    // directory and fails now and then when several tests run at once.
    ScratchDirectory scratch;
    writeFileBytes("input.txt", c.input);
    std::FILE* input = std::fopen("input.txt", "rb");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(readNumber(input), c.number);
    EXPECT_EQ(std::fgetc(input), c.nextByte);
    std::fclose(input);
}

const NumberCase NUMBER_CASES[] = {
    {"plain_number_rest_of_line_unread", "42\n", 42, '\n'},
    {"blanks_and_line_breaks_skipped", " \t\r\n\n\v\f-17x", -17, 'x'},
    {"plus_sign_taken", "+8 9", 8, ' '},
    {"leading_zeros", "000000000000012", 12, EOF},
    {"largest_value", "2147483647", INT32_MAX, EOF},
    {"smallest_value", "-2147483648\n", INT32_MIN, '\n'},
    {"one_past_the_largest", "2147483648\n", std::nullopt, '\n'},
    {"one_past_the_smallest", "-2147483649\n", std::nullopt, '\n'},
    {"many_digits_all_taken", "99999999999999999999z", std::nullopt, 'z'},
    {"letter_stays_unread", "abc", std::nullopt, 'a'},
    {"end_of_input", "", std::nullopt, EOF},
    {"only_blanks", "  \n", std::nullopt, EOF},
    {"sign_alone", "-", std::nullopt, EOF},
    {"sign_then_blank", "- 5", std::nullopt, ' '},
    {"hex_prefix_stops_after_zero", "0x10", 0, 'x'},
};

INSTANTIATE_TEST_SUITE_P(Inputs, ReadNumber, ::testing::ValuesIn(NUMBER_CASES),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
