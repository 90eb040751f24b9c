#include "tools/treewalk/tree_walk.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace trees {

namespace {

using Node = ParentLinkedNode;

constexpr std::uint32_t POWERS_OF_TEN[] = {1u,      10u,      100u,      1000u,      10000u,
                                           100000u, 1000000u, 10000000u, 100000000u, 1000000000u};

// How many decimal digits `number` (not 0) has.
inline unsigned decimalDigits(std::uint32_t number)
{
    const auto bits = static_cast<unsigned>(std::bit_width(number));
    const unsigned guess = (bits * 1233u) >> 12;  // 1233 / 4096 is just above log10(2)
    return guess + (number >= POWERS_OF_TEN[guess] ? 1u : 0u);
}

// The eight decimal digits of `number` (below 10^8, leading zeros kept) as
// characters, the first digit in the lowest byte: all eight at once, each
// division by 100 and by 10 done in every lane of the word together.
inline std::uint64_t eightDigits(std::uint32_t number)
{
    std::uint64_t lanes = (number / 10000u) | (static_cast<std::uint64_t>(number % 10000u) << 32);
    const std::uint64_t hundreds = ((lanes * 10486u) >> 20) & 0x0000007F0000007Fu;  // x * 10486 >> 20 is x / 100 below 10^4
    lanes = hundreds | ((lanes - hundreds * 100u) << 16);
    const std::uint64_t tens = ((lanes * 103u) >> 10) & 0x000F000F000F000Fu;  // x * 103 >> 10 is x / 10 below 100
    lanes = tens | ((lanes - tens * 10u) << 8);
    return lanes + 0x3030303030303030u;  // '0' in every byte
}

// The eight bytes of `word` from the lowest up, whatever the machine's byte
// order (where it is the lowest first, the compiler makes one store of it).
inline void storeLowestFirst(char* at, std::uint64_t word)
{
    for (int i = 0; i < 8; ++i) at[i] = static_cast<char>((word >> (8 * i)) & 0xFFu);
}

// A line feed and `value` in decimal, as "%d" writes it. By hand, and without
// a branch per digit: formatting is most of listing a large number tree.
inline void writeNumberLine(OutputBuffer& out, std::int32_t value)
{
    constexpr std::size_t LINE_LIMIT = 1 + 1 + 10;  // the line feed, a sign, ten digits
    char* const line = out.room(LINE_LIMIT);
    line[0] = '\n';
    line[1] = '-';
    const bool negative = value < 0;
    const std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char* at = line + 1 + (negative ? 1 : 0);
    // Whole words are stored and the bytes past the number handed back: the
    // room always has the ten digits' worth.
    const unsigned digits = decimalDigits(magnitude | 1u);  // 0 and 1 both have one digit
    const std::uint64_t lowEight = eightDigits(magnitude % 100000000u);
    if (digits > 8) {
        const std::uint32_t highTwo = magnitude / 100000000u;  // at most 42
        const auto tens = static_cast<char>('0' + highTwo / 10u);
        const auto ones = static_cast<char>('0' + highTwo % 10u);
        at[0] = digits == 10 ? tens : ones;
        at[1] = ones;
        at += digits - 8;
        storeLowestFirst(at, lowEight);
        at += 8;
    } else {
        storeLowestFirst(at, lowEight >> (8 * (8 - digits)));  // the leading zeros shifted out
        at += digits;
    }
    out.returnRoom(static_cast<std::size_t>(line + LINE_LIMIT - at));
}

inline void writeTextLine(OutputBuffer& out, const char* text)
{
    out.put('\n');
    if (text != nullptr) out.write(text, std::strlen(text));
}

// The rule and the line writer are passed as lambdas, not as function
// pointers, so that both fold into the walk: one call per node would be a
// large share of listing a large tree.
template <class EmitRule, class WriteLine>
void listByRule(OutputBuffer& out, const Node* root, std::string_view title, EmitRule emits, WriteLine writeLine)
{
    out.write(title);
    out.put('\n');
    climbWalk(root, [&](const Node* node, CameFrom cameFrom) {
        if (emits(node, cameFrom)) writeLine(out, node);
    });
}

template <class WriteLine>
void listInOrder(OutputBuffer& out, const Node* root, ListOrder order, WriteLine writeLine)
{
    switch (order) {
    case ListOrder::Preorder:
        listByRule(out, root, "Preorder", [](const Node* n, CameFrom c) { return isPreorderVisit(n, c); }, writeLine);
        break;
    case ListOrder::Inorder:
        listByRule(out, root, "Inorder", [](const Node* n, CameFrom c) { return isInorderVisit(n, c); }, writeLine);
        break;
    case ListOrder::Postorder:
        listByRule(out, root, "Postorder", [](const Node* n, CameFrom c) { return isPostorderVisit(n, c); },
                   writeLine);
        break;
    }
}

}  // namespace

bool orderForKey(int key, ListOrder& order)
{
    switch (key) {
    case '1': order = ListOrder::Preorder; return true;
    case '2': order = ListOrder::Inorder; return true;
    case '3': order = ListOrder::Postorder; return true;
    default: return false;
    }
}

void writeNodeLine(OutputBuffer& out, const ParentLinkedNode* node, TreeKind kind)
{
    if (isStringKind(kind))
        writeTextLine(out, node->text);
    else
        writeNumberLine(out, node->value);
}

void writeTraversal(OutputBuffer& out, const ParentLinkedNode* root, TreeKind kind, ListOrder order)
{
    // The kind is the same for every node: chosen once, outside the walk.
    if (isStringKind(kind))
        listInOrder(out, root, order, [](OutputBuffer& to, const Node* node) { writeTextLine(to, node->text); });
    else
        listInOrder(out, root, order, [](OutputBuffer& to, const Node* node) { writeNumberLine(to, node->value); });
}

std::string listTraversal(const ParentLinkedNode* root, TreeKind kind, ListOrder order)
{
    StringOutput out;
    writeTraversal(out, root, kind, order);
    return out.text();
}

}  // namespace trees
