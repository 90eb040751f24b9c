#include "tree_file.h"

namespace tree_file_detail {

namespace {
constexpr char UPPER_HEX[] = "0123456789ABCDEF";
}

void writeHex8(OutputFile& out, std::uint32_t number)
{
    char digits[8];
    for (int i = 7; i >= 0; --i) {
        digits[i] = UPPER_HEX[number & 0xFu];
        number >>= 4;
    }
    out.write(digits, sizeof digits);
}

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
