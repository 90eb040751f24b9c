#pragma once
// Formatted pieces of a report. A report grows as it needs, so it is never
// cut short. Patterns come from the programs' own text tables and know %d (a
// signed 32-bit number), %s (a text) and %%. A conversion may name its
// argument, %2$d, so that an edition can put the numbers in the order its
// language wants and still be given them in one order.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "treelib/output_buffer.h"

namespace trees {

struct FormatArg {
    FormatArg(std::int32_t n) : isNumber(true), number(n) {}
    FormatArg(std::string_view t) : isNumber(false), text(t) {}
    FormatArg(const char* t) : isNumber(false), text(t) {}

    bool isNumber;
    std::int32_t number = 0;
    std::string_view text;
};

// Whether every argument must appear in the pattern, or any may be left out
// (an edition's piece that shows some of the numbers it is given).
enum class ArgumentUse { Every, Any };

// Writes `pattern` with its conversions filled from `args`: in order, or by
// position where conversions name one (then all of them do). A conversion
// without an argument or of the other type, a mixture of the two styles, or
// an argument left out under ArgumentUse::Every is a programming error and
// stops with std::logic_error.
void formatTo(OutputBuffer& out, std::string_view pattern, std::initializer_list<FormatArg> args = {},
              ArgumentUse use = ArgumentUse::Every);

// A pattern taken apart once, for a line written many times (a line per
// level of a tree millions of levels deep): its plain texts and the argument
// each conversion takes. Writing it gives what formatTo gives.
class ReportPattern {
public:
    // A conversion that is neither %d nor %s, or a mixture of the two styles,
    // stops with std::logic_error here.
    explicit ReportPattern(std::string_view pattern);

    // The argument checks of formatTo stop with std::logic_error here.
    void write(OutputBuffer& out, std::initializer_list<FormatArg> args,
               ArgumentUse use = ArgumentUse::Every) const;

private:
    struct Step {
        std::string_view text;     // written first: plain text, %% as one %
        std::size_t argument = 0;  // then this argument, unless `ends`
        bool number = false;       // %d, else %s
        bool ends = false;
    };
    std::vector<Step> steps_;
    std::uint64_t used_ = 0;  // the arguments the conversions take
};

// The same, appended at the end of `report`.
void appendFormatted(std::string& report, std::string_view pattern, std::initializer_list<FormatArg> args = {});

// A signed 32-bit number in decimal ("%d").
void writeDecimal(OutputBuffer& out, std::int32_t number);

// The same at `at`, which has room for DECIMAL_ROOM bytes (a sign and ten
// digits; bytes past the number may be written over): where the number
// ends. Without a branch per digit, for reports of millions of numbers.
inline constexpr std::size_t DECIMAL_ROOM = 11;

namespace report_text_detail {

inline constexpr std::uint32_t POWERS_OF_TEN[] = {1u,      10u,      100u,      1000u,      10000u,
                                                  100000u, 1000000u, 10000000u, 100000000u, 1000000000u};

// How many decimal digits `number` (not 0) has.
inline unsigned decimalDigits(std::uint32_t number)
{
    const auto bits = static_cast<unsigned>(std::bit_width(number));
    const unsigned guess = (bits * 1233u) >> 12;  // 1233 / 4096 is just above log10(2)
    return guess + (number >= POWERS_OF_TEN[guess] ? 1u : 0u);
}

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

}  // namespace report_text_detail

inline char* formatDecimal(char* at, std::int32_t number)
{
    // Through unsigned arithmetic, so that the smallest value has no overflow.
    const bool negative = number < 0;
    const std::uint32_t magnitude =
        negative ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    *at = '-';
    at += negative ? 1 : 0;
    // Whole words are stored and the caller's room always has the ten
    // digits' worth, so bytes past the number may be written over.
    const unsigned digits = report_text_detail::decimalDigits(magnitude | 1u);  // 0 and 1 both have one digit
    const std::uint64_t lowEight = report_text_detail::eightDigits(magnitude % 100000000u);
    if (digits > 8) {
        const std::uint32_t highTwo = magnitude / 100000000u;  // at most 42
        const auto tens = static_cast<char>('0' + highTwo / 10u);
        const auto ones = static_cast<char>('0' + highTwo % 10u);
        at[0] = digits == 10 ? tens : ones;
        at[1] = ones;
        at += digits - 8;
        report_text_detail::storeLowestFirst(at, lowEight);
        return at + 8;
    }
    report_text_detail::storeLowestFirst(at, lowEight >> (8 * (8 - digits)));  // the leading zeros shifted out
    return at + digits;
}

}  // namespace trees
