/*
 * Writes a 16-bit number as exactly four upper-case hexadecimal digits, filled from the last one
 * backwards.
 */
#include "tree_file.h"

namespace tree_file_detail {

void writeHex4(OutputFile& out, std::uint16_t number)
{
    char digits[4];
    unsigned n = number;
    for (int i = 3; i >= 0; --i) {
        digits[i] = UPPER_HEX[n & 0xFu];
        n >>= 4;
    }
    out.write(digits, sizeof digits);
}

}  // namespace tree_file_detail
