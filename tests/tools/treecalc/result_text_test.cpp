// The final value's text: "%.6f" exactly rounded, and the non-finite values
// spelled the same everywhere.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "tools/treecalc/tree_calc.h"

namespace {

using trees::treecalc::formatResult;

struct FormatCase {
    // Becomes the test's name suffix, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    double value;
    std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatResult : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatResult, SpellsTheValue) { EXPECT_EQ(formatResult(GetParam().value), GetParam().text); }

constexpr double INF = std::numeric_limits<double>::infinity();
// Negating this flips only its sign bit, which some C libraries print as "-nan"; the cases below
// expect "nan" for both signs.
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Expected texts follow the exact binary value, not its short decimal spelling: 0x3p-7 is
// 0.0234375, a tie between 0.023437 and 0.023438, and goes to the even last digit 8. The sign
// survives rounding to zero, so -1e-9 keeps its minus. DBL_MAX has 309 digits before the point,
// 316 characters in all, so it also exercises the longest finite output without a sign.
INSTANTIATE_TEST_SUITE_P(Values, FormatResult,
    ::testing::Values(
        FormatCase{"whole", 7.0, "7.000000"},
        FormatCase{"negative", -2.5, "-2.500000"},
        FormatCase{"zero", 0.0, "0.000000"},
        FormatCase{"negative_zero", -0.0, "-0.000000"},
        FormatCase{"tiny_negative", -1e-9, "-0.000000"},
        // 2^-7 = 0.0078125 lies exactly halfway: to even
        FormatCase{"exact_tie_to_even", 0x1p-7, "0.007812"},
        FormatCase{"exact_tie_up_to_even", 0x3p-7, "0.023438"},
        // the doubles nearest these lie just below and just above the half
        FormatCase{"just_below_half", 5e-7, "0.000000"},
        FormatCase{"just_above_half", 1.0000005, "1.000001"},
        FormatCase{"largest_double", DBL_MAX,
                   "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817"
                   "15404589535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685"
                   "08455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124"
                   "858368.000000"},
        FormatCase{"infinity", INF, "inf"},
        FormatCase{"negative_infinity", -INF, "-inf"},
        FormatCase{"not_a_number", NOT_A_NUMBER, "nan"},
        FormatCase{"negative_not_a_number", -NOT_A_NUMBER, "nan"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
