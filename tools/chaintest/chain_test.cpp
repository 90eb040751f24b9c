#include "tools/chaintest/chain_test.h"

#include <cstdint>
#include <vector>

#include "treelib/text/digits.h"
#include "treelib/text/wrapping.h"

namespace trees::chaintest {

std::int32_t testChain(const BinaryNode* node, std::int32_t x)
{
    return findChainEnd(node, x, [](const BinaryNode*) {}) != nullptr ? x : wrapAdd(x, 1);
}

namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int32_t> readNumber(std::FILE* input)
{
    int c = std::fgetc(input);
    while (isFormatSpace(c)) c = std::fgetc(input);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(input);
    }
    if (!isDigit(c)) {
        if (c != EOF) std::ungetc(c, input);  // NOLINT(cert-err33-c): one character back always fits
        return std::nullopt;
    }
    // The magnitude the sign allows: 2147483647, or 2147483648 below zero.
    const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint32_t magnitude = 0;
    bool tooLarge = false;
    for (; isDigit(c); c = std::fgetc(input)) {
        auto digit = static_cast<std::uint32_t>(c - '0');
        if (tooLarge || magnitude > (limit - digit) / 10u) {
            tooLarge = true;  // the rest of the digits still belong to the number
            continue;
        }
        magnitude = magnitude * 10u + digit;
    }
    if (c != EOF) std::ungetc(c, input);  // NOLINT(cert-err33-c): one character back always fits
    if (tooLarge) return std::nullopt;
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace trees::chaintest
