// The characters and digits every reader and writer shares, checked against
// the C library in the C locale, at every boundary where the number of
// digits changes and on random values.
#include "treelib/text/digits.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using namespace trees;

TEST(Characters, AreWhatTheCLocaleSays)
{
    // -1 is what getc commonly returns at the end of input; it must come out as neither a space
    // nor a digit, and the C library is asked only about 0 to 255.
    for (int c = -1; c < 256; ++c) {
        EXPECT_EQ(isFormatSpace(c), c >= 0 && std::isspace(c) != 0) << c;
        int expected = -1;
        if (c >= 0 && std::isxdigit(c)) {
            // strtol reads up to a NUL, so the single digit gets one behind it: 'b' and 'B' both
            // give 11.
            const char digit[2] = {static_cast<char>(c), 0};
            expected = static_cast<int>(std::strtol(digit, nullptr, 16));
        }
        EXPECT_EQ(hexValue(c), expected) << c;
        if (c >= 0) {
            EXPECT_EQ(HEX_VALUES.value[c], expected) << c;
        }
    }
    std::string escape;
    appendHexEscape(escape, 0x1B);
    appendHexEscape(escape, 0xFF);
    appendHexEscape(escape, 0x00);
    EXPECT_EQ(escape, "\\x1b\\xff\\x00");
}

// Feeds both Decimal tests. Duplicates, such as 0 and 1 from several steps, do no harm, since each
// value is checked by itself.
std::vector<std::uint64_t> boundaries()
{
    std::vector<std::uint64_t> values{0, 1, std::numeric_limits<std::uint64_t>::max()};
    for (std::uint64_t power = 1;; power *= 10) {
        values.insert(values.end(), {power - 1, power, power + 1});
        // Leaves before the multiplication would wrap: 10^18 is still at most max / 10, so 10^19
        // is inserted too, and there the loop ends.
        if (power > std::numeric_limits<std::uint64_t>::max() / 10) break;
    }
    for (unsigned bit = 0; bit < 64; ++bit) {
        const std::uint64_t value = std::uint64_t{1} << bit;
        values.insert(values.end(), {value - 1, value, value + 1});
    }
    // The fixed seed gives the same values on every run. The shift by 0 to 63 brings in short
    // numbers; unshifted, nearly all would have 19 or 20 digits.
    std::mt19937_64 random(11);
    for (int i = 0; i < 100'000; ++i) values.push_back(random() >> (random() % 64));
    return values;
}

TEST(Decimal, WritesWhatPrintfWritesWithinItsRoom)
{
    for (const std::uint64_t value : boundaries()) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%" PRIu64, value);
        // One guard character on each side of the room: writing starts at room + 1, so a '#' lost
        // at either end shows a write outside DECIMAL_ROOM.
        char room[DECIMAL_ROOM + 2];
        std::memset(room, '#', sizeof room);
        char* const end = formatDecimal(room + 1, value);
        ASSERT_EQ(std::string(room + 1, end), expected);
        ASSERT_EQ(room[0], '#');
        ASSERT_EQ(room[sizeof room - 1], '#') << value;
        ASSERT_EQ(decimalDigits(value), std::strlen(expected)) << value;

        // Unsigned subtraction wraps modulo 2^64: 1 becomes -1, 2^63 the smallest value, and 2^63
        // + 1 comes out positive as 2^63 - 1.
        const auto negative = static_cast<std::int64_t>(0u - value);  // every sign, the smallest value included
        std::snprintf(expected, sizeof expected, "%" PRId64, negative);
        ASSERT_EQ(decimalText(negative), expected);
    }
    EXPECT_EQ(decimalText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(decimalText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(decimalText(std::uint32_t{4294967295u}), "4294967295");
    std::string text = "at ";
    appendDecimal(text, std::uint64_t{0});
    EXPECT_EQ(text, "at 0");
}

// 32-bit numbers have a writer of their own: the same bytes as the C++
// library's and as the 64-bit writer, within DECIMAL_ROOM_32, on every 32-bit
// boundary (0, INT32_MIN, INT32_MAX, powers of ten and of two and their
// neighbours) and on random values of every magnitude.
TEST(Decimal, ThirtyTwoBitNumbersAsPrintfAndTheWideWriterWriteThem)
{
    std::vector<std::uint32_t> values;
    for (const std::uint64_t value : boundaries())
        if (value <= std::numeric_limits<std::uint32_t>::max()) values.push_back(static_cast<std::uint32_t>(value));
    std::mt19937 random(17);
    for (int i = 0; i < 200'000; ++i) values.push_back(static_cast<std::uint32_t>(random()));
    // Generic, so that one body serves signed and unsigned values. A failed ASSERT returns from
    // this lambda only, and the loop below goes on to the next value.
    const auto check = [](auto value) {
        const std::string expected = std::to_string(value);
        char room[DECIMAL_ROOM_32 + 2];
        std::memset(room, '#', sizeof room);
        const auto length = static_cast<std::size_t>(formatDecimal(room + 1, value) - (room + 1));
        ASSERT_LE(length, DECIMAL_ROOM_32);
        ASSERT_EQ(std::string_view(room + 1, length), expected);
        ASSERT_EQ(room[0], '#');
        ASSERT_EQ(room[sizeof room - 1], '#') << expected;
        char wide[DECIMAL_ROOM];
        using Wide = std::conditional_t<std::is_signed_v<decltype(value)>, std::int64_t, std::uint64_t>;
        // The braces accept only a widening that keeps the value, so -1 stays -1 and both writers
        // must give the same text.
        const auto wideLength = static_cast<std::size_t>(formatDecimal(wide, Wide{value}) - wide);
        ASSERT_LE(wideLength, DECIMAL_ROOM);
        ASSERT_EQ(std::string_view(wide, wideLength), expected);
    };
    for (const std::uint32_t value : values) {
        check(value);
        // The same 32 bits read as signed: 4294967295 is checked again as -1, 2147483648 as
        // INT32_MIN.
        check(static_cast<std::int32_t>(value));
    }
    EXPECT_EQ(decimalText(std::int32_t{INT32_MAX}), "2147483647");
    EXPECT_EQ(decimalText(std::int32_t{INT32_MIN}), "-2147483648");
    EXPECT_EQ(decimalText(std::int32_t{-100000000}), "-100000000");
    EXPECT_EQ(decimalText(std::uint32_t{999999999u}), "999999999");
    EXPECT_EQ(decimalText(std::uint32_t{1000000000u}), "1000000000");
    EXPECT_EQ(decimalText(std::int32_t{0}), "0");
}

TEST(Hex, WritesWhatPrintfWritesForEveryCount)
{
    std::mt19937 random(5);
    std::vector<std::uint32_t> values{0, 1, 0xF, 0x10, 0xFFFF, 0x10000, 0xABCDEF01u, 0xFFFFFFFFu};
    for (int i = 0; i < 10'000; ++i) values.push_back(static_cast<std::uint32_t>(random()) >> (random() % 32));
    for (const std::uint32_t value : values) {
        for (int count = 1; count <= 8; ++count) {
            char expected[16];
            // Only the low `count` digits are expected: 0xABCDEF01 with count 4 gives EF01. Eight
            // digits are a case apart, because shifting a 32-bit 1 by 32 is undefined.
            const std::uint32_t kept = count == 8 ? value : value & ((1u << (4 * count)) - 1u);
            std::snprintf(expected, sizeof expected, "%0*" PRIX32, count, kept);
            char room[10];
            std::memset(room, '#', sizeof room);
            char* const end = formatHex(room + 1, value, static_cast<std::size_t>(count));
            ASSERT_EQ(std::string(room + 1, end), expected) << value << " " << count;
            ASSERT_EQ(room[0], '#');
            // The right guard is the character after the last digit asked for, not the end of the
            // room: a count of 3 must leave room[4] alone.
            ASSERT_EQ(room[1 + count], '#');
        }
    }
    EXPECT_EQ(hexText(0x2A, 4), "002A");
    EXPECT_EQ(hexText(0xFFFFFFFFu), "FFFFFFFF");
}

}  // namespace
