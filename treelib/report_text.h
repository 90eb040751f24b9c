#pragma once
// Appending formatted pieces to a report. A report grows as it needs, so it is
// never cut short. Patterns know %d (a signed 32-bit number), %s (a text) and
// %%; they come from the programs' own text tables.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

struct FormatArg {
    FormatArg(std::int32_t n) : isNumber(true), number(n) {}
    FormatArg(std::string_view t) : isNumber(false), text(t) {}
    FormatArg(const char* t) : isNumber(false), text(t) {}

    bool isNumber;
    std::int32_t number = 0;
    std::string_view text;
};

// Appends `pattern` with its conversions filled from `args` in order. A
// conversion without an argument, or of the other type, is a programming
// error and stops with std::logic_error.
void appendFormatted(std::string& report, std::string_view pattern, std::initializer_list<FormatArg> args = {});
