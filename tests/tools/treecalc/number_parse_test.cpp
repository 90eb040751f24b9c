// Leaf texts as numbers: the exact extended value of each step-by-step
// parse, and the texts outside the grammar.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <vector>
#include <string>

#include "tests/tools/treecalc/expression_tree.h"
#include "treelib/treefile/block_reader.h"
#include "treelib/treefile/file_bytes.h"

namespace {

using namespace trees;
using namespace trees::treecalc;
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

// The parse that reads eight bytes at once against the one that reads a
// character at a time: the same value to the bit and the same faults, for
// texts followed by any bytes after their terminator.
void expectSameParse(const std::string& text, const std::string& after)
{
    std::vector<char> room(text.begin(), text.end());
    room.push_back('\0');
    room.insert(room.end(), after.begin(), after.end());
    if (room.size() < Tree<BinaryNode>::TEXT_READ_AHEAD) room.resize(Tree<BinaryNode>::TEXT_READ_AHEAD, '7');
    RecordedEvaluation want;
    RecordedEvaluation got;
    const Extended wanted = parseNumber(room.data(), want.evaluation);
    const Extended value = parseNumberReadingAhead(room.data(), got.evaluation);
    EXPECT_EQ(std::memcmp(&value, &wanted, 10), 0)
        << std::hexfloat << "'" << text << "': got " << value << ", want " << wanted;
    EXPECT_EQ(got.shown(), want.shown()) << "'" << text << "'";
    EXPECT_EQ(got.evaluation.failed(), want.evaluation.failed()) << "'" << text << "'";
}

TEST(ParseReadingAhead, AgreesWithTheParseByCharacters)
{
    const std::string edges[] = {"", "0", "9", "00000000", "99999999", "12345678", "123456789", "1234567.",
                                 "1234567x", "12345678.5", ".5", "5.", "18446744073709551615",
                                 "18446744073709551617", "926325471441701108668", "0.538323640562", "-3", "1e3",
                                 "7 ", " 7", "1.2.3", spelled("9", 400, '9'), "12\x80", "3\xb9", "3\xff" "9"};
    const std::string afters[] = {"", "12345678", "\xff\xff\xff\xff\xff\xff\xff\xff", "........"};
    for (const std::string& text : edges) {
        for (const std::string& after : afters) expectSameParse(text, after);
        // Cut short by a NUL at every place.
        for (std::size_t at = 0; at < text.size(); ++at) expectSameParse(std::string(text).replace(at, 1, 1, '\0'), "9");
    }
    std::mt19937 rng(20);
    const std::string letters = "0123456789012345678901234567890123456789..-+e x\xff\xb0";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const std::size_t length = rng() % 24;
        for (std::size_t k = 0; k < length; ++k) text.push_back(letters[rng() % letters.size()]);
        std::string after;
        for (std::size_t k = 0; k < 16; ++k) after.push_back(static_cast<char>(rng()));
        expectSameParse(text, after);
        if (::testing::Test::HasFailure()) return;
    }
}

// A tree file read by blocks lets its texts be read ahead; one text added
// afterwards ends that.
TEST(ParseReadingAhead, OnlyTreesWhoseTextsAllowIt)
{
    std::string file = "KX-3150-t1A77LFRF#000000012000000013000000012";
    MemoryBytes bytes(std::span(reinterpret_cast<const unsigned char*>(file.data()), file.size()));
    std::optional<Tree<BinaryNode>> tree = loadTreeByBlocks<BinaryNode>(bytes);
    ASSERT_TRUE(tree.has_value());
    EXPECT_TRUE(tree->textsReadAhead());
    tree->root()->text = tree->copyText("+");
    EXPECT_FALSE(tree->textsReadAhead());
    Tree<BinaryNode> built(KIND_SORTED_STRINGS);
    EXPECT_FALSE(built.textsReadAhead());
}

}  // namespace
