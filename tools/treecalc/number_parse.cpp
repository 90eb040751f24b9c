#include "number_parse.h"

#include "calc_texts.h"
#include "fault.h"

Extended parseNumber(const char* text)
{
    Extended value = 0;
    Extended divisor = 10;  // of the next fraction digit: 10, 100, ... by repeated multiplication
    bool afterPoint = false;
    for (const char* at = text; *at != '\0'; ++at) {
        const char c = *at;
        if (c >= '0' && c <= '9') {
            const auto digit = static_cast<Extended>(c - '0');
            if (afterPoint) {
                value += digit / divisor;
                divisor *= 10;
            } else {
                value = value * 10 + digit;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            reportFault(NUMBER_FAULT_TEXT, text);
            return 1;
        }
    }
    return value;
}
