#pragma once
// Characters and digits as every reader and writer of the suite takes them,
// in the C locale whatever the process's: the white space a formatted read
// skips, hexadecimal digits of either case, the one decimal and one
// hexadecimal writer that every number written goes through, and the one
// reader of a signed 32-bit number that people type.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace trees {

// The white space that a formatted read ("%X", "%d") skips in the C locale:
// blank, tab, line feed, vertical tab, form feed, carriage return. Takes a
// byte's value (0 to 255) or EOF.
constexpr bool isFormatSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

namespace digits_detail {

struct HexValues {
    signed char value[256];
    constexpr HexValues() : value()
    {
        for (int c = 0; c < 256; ++c) {
            value[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                       : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                                              : static_cast<signed char>(-1);
        }
    }
};

}  // namespace digits_detail

// The value of each byte as a hexadecimal digit of either case, or -1: one
// look-up for a reader's tight loop.
inline constexpr digits_detail::HexValues HEX_VALUES;

// The same for a byte's value (0 to 255) or EOF.
constexpr int hexValue(int c) { return c >= 0 && c < 256 ? HEX_VALUES.value[c] : -1; }

inline constexpr char UPPER_HEX[] = "0123456789ABCDEF";
inline constexpr char LOWER_HEX[] = "0123456789abcdef";

// A byte as the escape that texts show it by: \x and two lower-case digits.
inline void appendHexEscape(std::string& out, unsigned char c)
{
    out += "\\x";
    out += LOWER_HEX[c >> 4];
    out += LOWER_HEX[c & 0xFu];
}

// The last `count` (1 to 8) of the eight upper-case hexadecimal digits of
// `number`, leading zeros kept ("%04X" of a kind, "%08X" of a number field),
// written at `at`: where they end. The nibbles are spread one a byte and
// all eight turned into digits at once.
inline char* formatHex(char* at, std::uint32_t number, std::size_t count = 8)
{
    static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
    std::uint64_t nibbles = number;
    nibbles = ((nibbles & 0xFFFF0000u) << 16) | (nibbles & 0x0000FFFFu);
    nibbles = ((nibbles & 0x0000FF000000FF00u) << 8) | (nibbles & 0x000000FF000000FFu);
    nibbles = ((nibbles & 0x00F000F000F000F0u) << 4) | (nibbles & 0x000F000F000F000Fu);
    // 1 in each byte whose nibble is 10 or more, which takes a letter.
    const std::uint64_t letters = ((nibbles + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
    std::uint64_t bytes = nibbles + 0x3030303030303030u + letters * ('A' - '9' - 1);
    // The highest nibble's digit comes first: the word's bytes reversed
    // where the machine keeps the lowest byte first.
    if constexpr (std::endian::native == std::endian::little) {
        bytes = ((bytes & 0x00FF00FF00FF00FFu) << 8) | ((bytes >> 8) & 0x00FF00FF00FF00FFu);
        bytes = ((bytes & 0x0000FFFF0000FFFFu) << 16) | ((bytes >> 16) & 0x0000FFFF0000FFFFu);
        bytes = (bytes << 32) | (bytes >> 32);
    }
    char digits[8];
    std::memcpy(digits, &bytes, 8);
    std::memcpy(at, digits + 8 - count, count);
    return at + count;
}

// The same as a string.
inline std::string hexText(std::uint32_t number, std::size_t count = 8)
{
    char digits[8];
    return std::string(digits, formatHex(digits, number, count));
}

namespace digits_detail {

inline constexpr std::uint64_t POWERS_OF_TEN[] = {1u,
                                                  10u,
                                                  100u,
                                                  1000u,
                                                  10000u,
                                                  100000u,
                                                  1000000u,
                                                  10000000u,
                                                  100000000u,
                                                  1000000000u,
                                                  10000000000u,
                                                  100000000000u,
                                                  1000000000000u,
                                                  10000000000000u,
                                                  100000000000000u,
                                                  1000000000000000u,
                                                  10000000000000000u,
                                                  100000000000000000u,
                                                  1000000000000000000u,
                                                  10000000000000000000u};

// The eight decimal digits of `number` (below 10^8, leading zeros kept) as
// characters, the first digit in the lowest byte: all eight at once, each
// division by 100 and by 10 done in every lane of the word together.
inline std::uint64_t eightDigits(std::uint32_t number)
{
    std::uint64_t lanes = (number / 10000u) | (static_cast<std::uint64_t>(number % 10000u) << 32);
    const std::uint64_t hundreds = ((lanes * 10486u) >> 20) & 0x0000007F0000007Fu;  // x * 10486 >> 20 is x / 100 below 10^4
    lanes = hundreds | ((lanes - hundreds * 100u) << 16);
    const std::uint64_t tens = ((lanes * 103u) >> 10) & 0x000F000F000F000Fu;  // x * 103 >> 10 is x / 10 below 100
    lanes = tens | ((lanes - tens * 10u) << 8);
    return lanes + 0x3030303030303030u;  // '0' in every byte
}

// The eight bytes of `word` from the lowest up, whatever the machine's byte
// order (where it is the lowest first, the compiler makes one store of it).
inline void storeLowestFirst(char* at, std::uint64_t word)
{
    for (int i = 0; i < 8; ++i) at[i] = static_cast<char>((word >> (8 * i)) & 0xFFu);
}

// The digits of `number`, below 10^8, that has `digits` of them.
inline char* formatBelow100Million(char* at, std::uint32_t number, unsigned digits)
{
    // Whole words are stored: bytes past the number may be written over.
    storeLowestFirst(at, eightDigits(number) >> (8 * (8 - digits)));  // the leading zeros shifted out
    return at + digits;
}

// "00" to "99", two characters a number.
struct DigitPairs {
    char pair[200];
    constexpr DigitPairs() : pair()
    {
        for (std::size_t i = 0; i < 100; ++i) {
            pair[2 * i] = static_cast<char>('0' + i / 10);
            pair[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
inline constexpr DigitPairs DIGIT_PAIRS;

// The nine or ten digits of `number`, from 10^8 up to 2^32 - 1. The number
// is taken as a fixed-point fraction of 10^8 with 57 bits below the point
// (2^57 / 10^8 rounded up): the part above the point is the first one or
// two digits, and each multiplication of the part below by 100 brings the
// next two above it. The rounding adds less than 0.73 of the last digit's
// unit to the fraction, which never carries into a digit.
inline char* formatNineOrTenDigits(char* at, std::uint32_t number)
{
    constexpr unsigned POINT = 57;
    constexpr std::uint64_t FRACTION = (std::uint64_t{1} << POINT) - 1;
    std::uint64_t scaled = number * std::uint64_t{1441151881};
    const auto first = static_cast<std::size_t>(scaled >> POINT);  // 1 to 42
    const std::size_t wide = first >= 10 ? 1 : 0;
    std::memcpy(at, DIGIT_PAIRS.pair + 2 * first + 1 - wide, 2);  // a lone digit with what follows it
    at += 1 + wide;
    for (int i = 0; i < 8; i += 2) {
        scaled = (scaled & FRACTION) * 100u;
        std::memcpy(at + i, DIGIT_PAIRS.pair + 2 * (scaled >> POINT), 2);
    }
    return at + 8;
}

}  // namespace digits_detail

// How many decimal digits `number` has (0 has one).
inline unsigned decimalDigits(std::uint64_t number)
{
    number |= 1u;  // 0 and 1 both have one digit
    const auto bits = static_cast<unsigned>(std::bit_width(number));
    const unsigned guess = (bits * 1233u) >> 12;  // 1233 / 4096 is just above log10(2)
    return guess + (number >= digits_detail::POWERS_OF_TEN[guess] ? 1u : 0u);
}

namespace digits_detail {

// `number` of 32 bits in decimal ("%u"); bytes past it may be written over.
inline char* formatDecimal32(char* at, std::uint32_t number)
{
    if (number >= 100000000u) return formatNineOrTenDigits(at, number);
    return formatBelow100Million(at, number, decimalDigits(number));
}

}  // namespace digits_detail

// Room enough at `at` for any number the writers below write, a sign and
// twenty digits; bytes past the number may be written over.
inline constexpr std::size_t DECIMAL_ROOM = 21;
// For a signed 32-bit number, a sign and ten digits, the same holds with
// this much room.
inline constexpr std::size_t DECIMAL_ROOM_32 = 11;

// `number` in decimal ("%llu") at `at`: where it ends. Without a branch
// per digit, for reports and drawings of millions of numbers.
inline char* formatDecimal(char* at, std::uint64_t number)
{
    using namespace digits_detail;
    constexpr std::uint64_t EIGHT = 100000000u;
    if (number < EIGHT) return formatBelow100Million(at, static_cast<std::uint32_t>(number), decimalDigits(number));
    const std::uint64_t high = number / EIGHT;
    if (high < EIGHT) {
        at = formatBelow100Million(at, static_cast<std::uint32_t>(high), decimalDigits(high));
    } else {
        const std::uint64_t top = high / EIGHT;  // below 10^4
        at = formatBelow100Million(at, static_cast<std::uint32_t>(top), decimalDigits(top));
        storeLowestFirst(at, eightDigits(static_cast<std::uint32_t>(high % EIGHT)));
        at += 8;
    }
    storeLowestFirst(at, eightDigits(static_cast<std::uint32_t>(number % EIGHT)));
    return at + 8;
}

// A signed number ("%d", "%lld"), through unsigned arithmetic so that the
// smallest value has no overflow.
inline char* formatDecimal(char* at, std::int64_t number)
{
    const bool negative = number < 0;
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    *at = '-';
    return formatDecimal(at + (negative ? 1 : 0), magnitude);
}

// 32-bit numbers, the most written by far, have a way of their own.
inline char* formatDecimal(char* at, std::uint32_t number) { return digits_detail::formatDecimal32(at, number); }
inline char* formatDecimal(char* at, std::int32_t number)
{
    const bool negative = number < 0;
    const std::uint32_t magnitude =
        negative ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    *at = '-';
    return digits_detail::formatDecimal32(at + (negative ? 1 : 0), magnitude);
}

// The same appended to a string, and as a string of its own.
template <class Integer>
void appendDecimal(std::string& out, Integer number)
{
    char digits[DECIMAL_ROOM];
    // The bound spelled out: the compiler then sees that the copy stays inside `digits`.
    const auto length = static_cast<std::size_t>(formatDecimal(digits, number) - digits);
    out.append(digits, std::min(length, DECIMAL_ROOM));
}

template <class Integer>
std::string decimalText(Integer number)
{
    std::string text;
    appendDecimal(text, number);
    return text;
}

// ---- Reading a number people type ----

// The range of a payload number, as messages name it.
inline constexpr std::string_view INT32_RANGE = "-2147483648 to 2147483647";
// What a number past that range is: "<token> is outside the 32-bit range ...".
inline constexpr std::string_view OUTSIDE_INT32 = " is outside the 32-bit range -2147483648 to 2147483647";

enum class NumberFault { None, NotANumber, OutOfRange };

struct Int32Reading {
    std::int32_t value = 0;
    NumberFault fault = NumberFault::None;
    std::size_t faultAt = 0;  // the first byte that is no digit, or the digit that leaves the range
};

// A signed 32-bit number in decimal: an optional + or -, then one or more
// digits and nothing else (leading zeros are no limit: the value decides).
constexpr Int32Reading readInt32(std::string_view text)
{
    const std::size_t first = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (first == text.size()) return {0, NumberFault::NotANumber, text.size()};
    const bool negative = text[0] == '-';
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    std::uint64_t magnitude = 0;
    std::size_t leaves = text.size();  // where the range is left, if it is
    for (std::size_t i = first; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < '0' || c > '9') return {0, NumberFault::NotANumber, i};
        if (leaves != text.size()) continue;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit) leaves = i;
    }
    if (leaves != text.size()) return {0, NumberFault::OutOfRange, leaves};
    // Through unsigned: -2147483648 has no positive partner.
    const std::uint32_t bits = negative ? 0u - static_cast<std::uint32_t>(magnitude) : static_cast<std::uint32_t>(magnitude);
    return {static_cast<std::int32_t>(bits), NumberFault::None, 0};
}

}  // namespace trees
