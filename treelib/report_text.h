#pragma once
// Formatted pieces of a report. A report grows as it needs, so it is never
// cut short. Patterns come from the programs' own text tables and know %d (a
// signed 32-bit number), %s (a text) and %%. A conversion may name its
// argument, %2$d, so that an edition can put the numbers in the order its
// language wants and still be given them in one order.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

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

// The same, appended at the end of `report`.
void appendFormatted(std::string& report, std::string_view pattern, std::initializer_list<FormatArg> args = {});

// A signed 32-bit number in decimal ("%d").
void writeDecimal(OutputBuffer& out, std::int32_t number);

}  // namespace trees
