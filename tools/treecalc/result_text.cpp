#include "result_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>

std::string formatResult(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // to_chars with a precision is "%.6f" in the C locale, exactly rounded,
    // without depending on the platform's printf.
    char text[DBL_MAX_10_EXP + 16];  // sign, 309 integer digits, point, 6 decimals
    const std::to_chars_result done = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return {text, done.ptr};
}
