#include "tools/chaintest/chain_test.h"

#include <cstdint>
#include <vector>

#include "treelib/wrapping.h"

namespace trees {

std::int32_t testChain(const BinaryNode* node, std::int32_t x)
{
    const std::int32_t yes = x;
    const std::int32_t no = wrapAdd(x, 1);
    // Nodes holding x whose left subtree is being tried; when it answers no,
    // the node's right side answers for the node.
    std::vector<const BinaryNode*> leftTried;
    for (;;) {
        if (node->value == x) {
            if (node->leftChild == nullptr) return yes;
            leftTried.push_back(node);
            node = node->leftChild;
            continue;
        }
        // `node` answered no; so did every left subtree it ends.
        if (leftTried.empty()) return no;
        const BinaryNode* tried = leftTried.back();
        leftTried.pop_back();
        if (tried->rightChild == nullptr) return yes;
        node = tried->rightChild;
    }
}

namespace {

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int32_t> readNumber(std::FILE* input)
{
    int c = std::fgetc(input);
    while (isBlank(c)) c = std::fgetc(input);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(input);
    }
    if (!isDigit(c)) {
        if (c != EOF) std::ungetc(c, input);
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
    if (c != EOF) std::ungetc(c, input);
    if (tooLarge) return std::nullopt;
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace trees
