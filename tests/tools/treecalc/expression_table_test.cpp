// TreeCalc's computation on small expressions loaded from their tree files:
// the exact Result.txt text or the exact fault texts. Expected values were worked out apart from this code,
// with exact rational arithmetic rounded as the 80-bit and 64-bit formats
// round (see expected_values.py); none was taken from a run.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/tools/treecalc/expression_tree.h"

namespace {

using namespace trees::testing;
const std::string BIG = std::string("1").append(400, '0');  // 1e400: finite in extended precision, not in double

// The whole leaf text is quoted, not just the character that broke the parse, so "1 5" is expected
// back as "1 5".
std::string numberFault(const std::string& text) { return "\n\tError in number: " + text + "\n"; }
std::string nodeFault(const std::string& text) { return "\n\tError in node " + text + "\n"; }
// These are std::string objects so that the sticky flag cases can join them with + into the
// sequence of messages they expect.
const std::string DIVISION = "\n\tError: division by zero in node /\n";
const std::string ZERO_POWER = "\n\tError: negative degree of 0 in node ^\n";
const std::string NEGATIVE_POWER = "\n\tError: negative number in non-integral degree in node ^\n";

// One row of the tables below. The two builders fill it in just two ways: an empty console with a
// result, or fault texts with no result.
struct CalcCase {
    std::string name;
    ExpressionPtr tree;
    std::string console;                // exact fault texts shown
    std::optional<std::string> result;  // Result.txt; none: nothing is written
};

// GoogleTest finds this by argument type and uses it to show the parameter, so a failing case
// prints its tree in prefix form.
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name << ' ' << describe(c.tree); }

CalcCase ok(std::string name, ExpressionPtr tree, std::string result)
{
    return {std::move(name), std::move(tree), "", std::move(result)};
}

// nullopt differs from an empty string here: it demands that no result is produced at all.
CalcCase fails(std::string name, ExpressionPtr tree, std::string console)
{
    return {std::move(name), std::move(tree), std::move(console), std::nullopt};
}

// 10^400 is past the largest double, about 1.8e308. A leaf of 401 digits would not do, since that
// stays finite in extended precision.
ExpressionPtr infinity() { return node("^", leaf("10"), leaf("400")); }  // pow overflows
ExpressionPtr notANumber() { return node("-", infinity(), infinity()); }
// The product of -1 and 0 is -0. It has to be computed, because a leaf text has no sign: the minus
// comes from the subtraction 0 - 1.
ExpressionPtr negativeZero() { return node("*", negated("1"), leaf("0")); }
ExpressionPtr divideByZero() { return node("/", leaf("1"), leaf("0")); }

// Plain arithmetic, the accepted spellings of numbers, and the three ways shown here to get a zero
// divisor.
std::vector<CalcCase> operatorCases()
{
    // In number_forms the leaves read as 5, 0.25, 7 and 0, which makes 12.25. In texts_end_at_nul
    // the strings are built with explicit lengths to keep their inner NUL; what follows it is
    // ignored, so "+" adds 12 and 1 to give 13. A divisor of -0 is a fault just like 0, although
    // as a result -0 keeps its sign.
    return {
        ok("one_leaf", leaf("42"), "42.000000"),
        ok("add", node("+", leaf("1"), leaf("2.5")), "3.500000"),
        ok("subtract", node("-", leaf("1"), leaf("2")), "-1.000000"),
        ok("multiply", node("*", leaf("2.5"), leaf("4")), "10.000000"),
        ok("divide", node("/", leaf("1"), leaf("4")), "0.250000"),
        ok("divide_rounds_to_six_decimals", node("/", leaf("2"), leaf("3")), "0.666667"),
        ok("nested", node("*", node("+", leaf("1"), leaf("2")), node("-", leaf("10"), leaf("4"))), "18.000000"),
        ok("number_forms", node("+", node("+", leaf("5."), leaf(".25")), node("+", leaf("007"), leaf("."))), "12.250000"),
        ok("empty_leaf_is_zero", node("+", leaf(""), leaf("3")), "3.000000"),
        ok("texts_end_at_nul", node(std::string("+\0-", 3), leaf(std::string("12\0" "9", 4)), leaf("1")), "13.000000"),
        ok("negative_zero_result", negativeZero(), "-0.000000"),
        fails("divide_by_zero", node("/", leaf("1"), leaf("0.0")), DIVISION),
        fails("divide_by_empty_leaf", node("/", leaf("1"), leaf("")), DIVISION),
        fails("divide_by_negative_zero", node("/", leaf("1"), negativeZero()), DIVISION),
    };
}

// Powers by sign of the base: a zero base needs an exponent above zero, and a negative base needs
// a whole exponent within the 32-bit signed range.
std::vector<CalcCase> powerCases()
{
    // For a base of -1 the exponent 2147483647 is odd and gives -1, and -2147483648 is even and
    // gives 1. One step past either end is refused with the message for non-integral degrees,
    // although the exponent is still whole. A base of -0 raised to 3 gives plain 0, where the
    // standard pow would keep the minus sign.
    return {
        ok("power", node("^", leaf("2"), leaf("10")), "1024.000000"),
        ok("power_root", node("^", leaf("4"), leaf(".5")), "2.000000"),
        ok("power_negative_exponent", node("^", leaf("2"), negated("1")), "0.500000"),
        ok("zero_to_positive", node("^", leaf("0"), leaf("3")), "0.000000"),
        ok("negative_zero_to_positive_is_plain_zero", node("^", negativeZero(), leaf("3")), "0.000000"),
        fails("zero_to_zero", node("^", leaf("0"), leaf("0")), ZERO_POWER),
        fails("zero_to_negative", node("^", leaf("0"), negated("1")), ZERO_POWER),
        fails("zero_to_negative_zero", node("^", leaf("0"), negativeZero()), ZERO_POWER),
        ok("negative_base_odd", node("^", negated("2"), leaf("3")), "-8.000000"),
        ok("negative_base_even", node("^", negated("2"), leaf("2")), "4.000000"),
        ok("negative_base_minus_one", node("^", negated("2"), negated("1")), "-0.500000"),
        ok("negative_base_minus_two", node("^", negated("2"), negated("2")), "0.250000"),
        ok("negative_base_int32_max", node("^", negated("1"), leaf("2147483647")), "-1.000000"),
        ok("negative_base_int32_min", node("^", negated("1"), negated("2147483648")), "1.000000"),
        fails("negative_base_half", node("^", negated("2"), leaf("0.5")), NEGATIVE_POWER),
        fails("negative_base_past_int32_max", node("^", negated("1"), leaf("2147483648")), NEGATIVE_POWER),
        fails("negative_base_past_int32_min", node("^", negated("1"), negated("2147483649")), NEGATIVE_POWER),
    };
}

// The right operand keeps bits that double loses; the left one is narrowed.
std::vector<CalcCase> precisionCases()
{
    // 9007199254740993 is 2^53 + 1. On the right it stays exact and the difference is -1; on the
    // left it narrows to 2^53 and the difference is 0. Past 64 bits the right side rounds too:
    // 2^64 + 3 lies midway between 2^64 + 2 and 2^64 + 4 and goes to the even one, hence -4. In
    // fraction_in_extended the leaf ends up 183 units of 2^-64 below 1, and 183 / 2^64 * 10^17 is
    // 0.992045.
    return {
        ok("right_keeps_2_53_plus_1", node("-", leaf("9007199254740992"), leaf("9007199254740993")), "-1.000000"),
        ok("left_loses_2_53_plus_1", node("-", leaf("9007199254740993"), leaf("9007199254740992")), "0.000000"),
        ok("right_keeps_2_64_minus_1", node("-", leaf("18446744073709551616"), leaf("18446744073709551615")),
           "1.000000"),
        ok("left_narrowed_right_kept", node("-", leaf("18446744073709551615"), leaf("18446744073709551614")),
           "2.000000"),
        ok("sum_carried_in_extended",
           node("-", leaf("18446744073709551616"), node("+", leaf("1"), leaf("18446744073709551614"))), "1.000000"),
        ok("past_64_bits_ties_to_even", node("-", leaf("18446744073709551616"), leaf("18446744073709551617")),
           "0.000000"),
        ok("past_64_bits_rounds_up", node("-", leaf("18446744073709551616"), leaf("18446744073709551619")),
           "-4.000000"),
        // Digit-by-digit rounding differs here from a correctly rounded
        // conversion (-64448.000000 and -111149056.000000 with one).
        ok("digit_by_digit_integer", node("-", leaf("926325471441701100000"), leaf("926325471441701108668")),
           "-64512.000000"),
        ok("digit_by_digit_fraction",
           node("*", node("-", leaf("0.538323640562"), leaf("0.538323640562")), node("^", leaf("2"), leaf("84"))),
           "-110100480.000000"),
        ok("fraction_in_extended", node("*", leaf("100000000000000000"), node("-", leaf("1"), leaf("0.99999999999999999"))),
           "0.992045"),
        // 1 / 1e400 is no zero in extended precision, though it is in double.
        ok("tiny_divisor_is_no_zero", node("/", leaf("1"), node("/", leaf("1"), leaf(BIG))), "inf"),
        // "^" sees its operands as doubles: this exponent is 0, and 3 + 1e-18 is whole.
        fails("tiny_exponent_of_zero_is_zero", node("^", leaf("0"), node("/", leaf("1"), leaf(BIG))), ZERO_POWER),
        ok("exponent_whole_as_double", node("^", negated("2"), node("+", leaf("3"), leaf("0.000000000000000001"))),
           "-8.000000"),
    };
}

// Infinity and NaN are ordinary results, written as "inf" and "nan"; they are no faults by
// themselves.
std::vector<CalcCase> nonFiniteCases()
{
    // The leaf of 401 digits is finite while it is computed with and turns into "inf" only as a
    // result. NaN follows the rules of this "^", not those of pow: NaN to the power 0 stays NaN,
    // where pow gives 1, and 0 to a NaN power is 0. A negative base refuses both NaN and infinity
    // as exponents, since neither is a whole number in range.
    return {
        ok("power_overflow", node("^", leaf("2"), leaf("2000")), "inf"),
        ok("negative_power_overflow", node("^", negated("2"), leaf("2001")), "-inf"),
        ok("long_leaf", leaf(BIG), "inf"),
        ok("long_leaf_negated", negated(BIG), "-inf"),
        ok("infinity_minus_infinity", notANumber(), "nan"),
        ok("not_a_number_base", node("^", notANumber(), leaf("2")), "nan"),
        ok("not_a_number_base_to_zero", node("^", notANumber(), leaf("0")), "nan"),
        ok("divide_by_not_a_number", node("/", leaf("1"), notANumber()), "nan"),
        ok("zero_to_not_a_number", node("^", leaf("0"), notANumber()), "0.000000"),
        ok("positive_to_not_a_number", node("^", leaf("2"), notANumber()), "nan"),
        fails("negative_to_not_a_number", node("^", negated("2"), notANumber()), NEGATIVE_POWER),
        fails("negative_to_infinity", node("^", negated("2"), infinity()), NEGATIVE_POWER),
    };
}

// Each tree here holds a fault that yields exactly one message: a bad leaf text, a node with one
// child, or a text that is no operator.
std::vector<CalcCase> faultCases()
{
    // Operators must match to the character, so a blank on either side is a fault. A node with one
    // child is faulted even when its text, such as "7", would read as a number. Under "%" both
    // children would report if they were visited, so the single message shows that the operator is
    // checked before either child.
    return {
        fails("bad_number", leaf("1e3"), numberFault("1e3")),
        fails("number_with_blank", node("+", leaf("1 5"), leaf("2")), numberFault("1 5")),
        fails("operator_as_leaf", leaf("+"), numberFault("+")),
        fails("left_child_only", leftOnly("+", leaf("1")), nodeFault("+")),
        fails("right_child_only", rightOnly("+", leaf("1")), nodeFault("+")),
        fails("one_child_below_operator", node("+", leaf("1"), rightOnly("7", leaf("1"))), nodeFault("7")),
        fails("double_operator", node("++", leaf("1"), leaf("2")), nodeFault("++")),
        fails("blank_before_operator", node(" +", leaf("1"), leaf("2")), nodeFault(" +")),
        fails("blank_after_operator", node("+ ", leaf("1"), leaf("2")), nodeFault("+ ")),
        fails("number_as_operator", node("5", leaf("1"), leaf("2")), nodeFault("5")),
        fails("empty_operator", node("", leaf("1"), leaf("2")), nodeFault("")),
        fails("unknown_operator_visits_no_child", node("%", leaf("x"), divideByZero()), nodeFault("%")),
    };
}

// After a fault no node begins, but the "/" and "^" nodes above it finish
// with the values that came back (1 from a rejected number, 0 otherwise).
std::vector<CalcCase> stickyFlagCases()
{
    // In faults_finish_in_order 1/0 reports and gives 0, the leaf 5 is skipped as 0, so 0^0
    // reports and gives 0; the leaf 3 is skipped too, and 0/0 reports last. A rejected number can
    // hide a later message: x + 2 becomes 1 + 0, and 1/1 is no fault. It can also cause one: 0.5 +
    // x becomes 1.5, which a base of -2 refuses.
    return {
        fails("divide_after_bad_number", node("/", leaf("x"), leaf("2")), numberFault("x") + DIVISION),
        fails("add_after_bad_number", node("+", leaf("x"), leaf("2")), numberFault("x")),
        fails("subtract_after_bad_number", node("-", leaf("x"), leaf("2")), numberFault("x")),
        fails("multiply_after_bad_number", node("*", leaf("x"), leaf("2")), numberFault("x")),
        fails("rejected_number_divides_as_one", node("/", leaf("1"), node("+", leaf("x"), leaf("2"))), numberFault("x")),
        fails("right_side_not_parsed_after_fault", node("+", divideByZero(), leaf("y")), DIVISION),
        fails("right_division_never_begins", node("-", divideByZero(), node("/", leaf("2"), leaf("0"))), DIVISION),
        fails("both_divisions_above_fault", node("/", divideByZero(), node("/", leaf("2"), leaf("0"))),
              DIVISION + DIVISION),
        fails("faults_finish_in_order", node("/", node("^", divideByZero(), leaf("5")), leaf("3")),
              DIVISION + ZERO_POWER + DIVISION),
        fails("fault_in_exponent", node("/", leaf("7"), node("^", leaf("0"), divideByZero())),
              DIVISION + ZERO_POWER + DIVISION),
        fails("rejected_exponent_is_one", node("^", negated("2"), leaf("x")), numberFault("x")),
        fails("rejected_number_in_exponent_sum", node("^", negated("2"), node("+", leaf("0.5"), leaf("x"))),
              numberFault("x") + NEGATIVE_POWER),
        fails("power_of_rejected_base", node("^", leaf("x"), leaf("0")), numberFault("x")),
        fails("node_fault_then_division", node("/", leftOnly("*", leaf("1")), leaf("2")), nodeFault("*") + DIVISION),
        fails("number_then_node_fault_below_power", node("^", node("+", leaf("a"), leaf("1")), node("$", leaf("1"), leaf("2"))),
              numberFault("a")),
    };
}

class ExpressionRun : public ::testing::TestWithParam<CalcCase> {
protected:
    // GoogleTest builds a new fixture for each case, so the tree file of one case is not left for
    // the next. It must exist before calculateOn runs, which works in the current directory.
    ScratchDirectory scratch;
};

TEST_P(ExpressionRun, GivesTheExactReportOrMessages)
{
    const CalcCase& c = GetParam();
    const CalcOutcome outcome = calculateOn(treeFileText(c.tree));
    // Both checks are EXPECT, so a case that goes wrong shows its messages and its result
    // together.
    EXPECT_EQ(outcome.console, c.console);
    EXPECT_EQ(outcome.result, c.result);
}

// The name becomes part of the test's name, so it must be unique within its table and hold only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<CalcCase>& info) { return info.param.name; }

// The first argument is the prefix of the test names, as in
// Operators/ExpressionRun.GivesTheExactReportOrMessages/one_leaf, so one table can be run alone
// with a filter.
INSTANTIATE_TEST_SUITE_P(Operators, ExpressionRun, ::testing::ValuesIn(operatorCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Power, ExpressionRun, ::testing::ValuesIn(powerCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Precision, ExpressionRun, ::testing::ValuesIn(precisionCases()), caseName);
INSTANTIATE_TEST_SUITE_P(NonFinite, ExpressionRun, ::testing::ValuesIn(nonFiniteCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Faults, ExpressionRun, ::testing::ValuesIn(faultCases()), caseName);
INSTANTIATE_TEST_SUITE_P(StickyFlag, ExpressionRun, ::testing::ValuesIn(stickyFlagCases()), caseName);

}  // namespace
