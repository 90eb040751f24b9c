#include "number_parse.h"

#include <cstdint>

#include "calc_texts.h"
#include "fault.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

Extended digitValue(char c) { return static_cast<Extended>(c - '0'); }

}  // namespace

Extended parseNumber(const char* text)
{
    const char* at = text;
    // value × 10 + d before the point. While the value stays below 2^64 every
    // such step is exact in the extended format, so an unsigned 64-bit
    // integer gives the very same value faster; beyond, each step rounds.
    std::uint64_t whole = 0;
    for (; isDigit(*at) && whole <= (UINT64_MAX - 9) / 10; ++at)
        whole = whole * 10 + static_cast<std::uint64_t>(*at - '0');
    auto value = static_cast<Extended>(whole);
    for (; isDigit(*at); ++at) value = value * 10 + digitValue(*at);
    // + d ÷ D after it, D = 10, 100, ... built by repeated multiplication.
    if (*at == '.') {
        Extended divisor = 10;
        for (++at; isDigit(*at); ++at) {
            if (*at != '0') value += digitValue(*at) / divisor;  // adding 0 ÷ D changes nothing
            divisor *= 10;
        }
    }
    if (*at != '\0') {  // a sign, an exponent, a blank, a second point, ...
        reportFault(NUMBER_FAULT_TEXT, text);
        return 1;
    }
    return value;
}
