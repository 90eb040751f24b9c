/*
 * Writes a 16-bit number into the output as four zero-padded hexadecimal digits.
 */
#include "treelib/tree_writer.h"

namespace trees::tree_writer_detail {

void writeHex4(OutputBuffer& out, std::uint16_t number)
{
    char* digits = out.room(4);
    unsigned n = number;
    // The lowest digit comes off first, so filling runs right to left: 0x2B gives "002B".
    for (int i = 3; i >= 0; --i) {
        digits[i] = UPPER_HEX[n & 0xFu];
        n >>= 4;
    }
}

}  // namespace trees::tree_writer_detail
