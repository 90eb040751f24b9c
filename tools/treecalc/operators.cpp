#include "operators.h"

#include <cmath>
#include <cstdint>

#include "calc_texts.h"
#include "fault.h"

// Both operands are seen as doubles here: the signs, the zero tests and the
// whole-number test of a negative base's exponent included.
double power(double base, double exponent, const char* nodeText)
{
    if (base > 0) return std::pow(base, exponent);
    if (base == 0) {
        if (exponent > 0 || std::isnan(exponent)) return 0;
        reportFault(ZERO_POWER_FAULT_TEXT, nodeText);
        return 0;
    }
    if (base < 0) {
        const bool whole = std::trunc(exponent) == exponent;  // false for NaN; infinities fail the range
        if (!whole || exponent < INT32_MIN || exponent > INT32_MAX) {
            reportFault(NEGATIVE_POWER_FAULT_TEXT, nodeText);
            return 0;
        }
        const auto n = static_cast<std::int32_t>(exponent);
        const double magnitude = std::pow(-base, static_cast<double>(n));
        const bool odd = (static_cast<std::uint32_t>(n) & 1u) != 0;
        return odd ? -magnitude : magnitude;
    }
    return base;  // a base that is not a number gives not a number, without a fault
}

Extended divide(double left, Extended right, const char* nodeText)
{
    if (right == 0) {  // either sign; a divisor that is not a number divides like any other
        reportFault(DIVISION_FAULT_TEXT, nodeText);
        return 0;
    }
    return static_cast<Extended>(left) / right;
}
