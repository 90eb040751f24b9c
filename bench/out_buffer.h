#pragma once
// Buffered output for multi-hundred-megabyte tree files: one fwrite per
// megabyte instead of one stdio call per character.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

struct OutBuffer {
    std::FILE* file = nullptr;
    std::vector<char> data = std::vector<char>(std::size_t{1} << 20);
    std::size_t used = 0;
    bool failed = false;
};

inline void flushOut(OutBuffer& out) {
    if (out.used > 0 && !out.failed) {
        out.failed = std::fwrite(out.data.data(), 1, out.used, out.file) != out.used;
    }
    out.used = 0;
}

inline void putChar(OutBuffer& out, char c) {
    if (out.used == out.data.size()) {
        flushOut(out);
    }
    out.data[out.used++] = c;
}

inline void putText(OutBuffer& out, std::string_view text) {
    for (char c : text) {
        putChar(out, c);
    }
}

// `digits` uppercase hexadecimal digits with leading zeros, as "%08X" or
// "%04X" write them.
inline void putHex(OutBuffer& out, std::uint32_t value, int digits) {
    static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        putChar(out, HEX_DIGITS[(value >> shift) & 0xFu]);
    }
}
