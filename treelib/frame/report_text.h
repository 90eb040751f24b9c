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

#include "treelib/text/digits.h"
#include "treelib/output/output_buffer.h"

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

// The same at a place of one's own: formatDecimal (treelib/text/digits.h).

}  // namespace trees
