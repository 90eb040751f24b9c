#include "tree_writer.h"

#include <string>

#include "tree_shape.h"

namespace {

// Each node's code: "L", its left child's code, "F", then "R", its right
// child's code, "F". Walked with an explicit stack, one byte per open node,
// so a chain of ten million nodes costs ten megabytes rather than the stack.
void writeShapeCode(OutBuffer& out, const std::vector<std::uint8_t>& flags) {
    constexpr std::uint8_t RIGHT_PENDING = 1;
    std::vector<std::uint8_t> open;  // per open child: does its parent still open a right child?
    std::size_t next = 0;
    for (;;) {
        // Descend from the node flags[next] for as long as it opens a child.
        std::uint8_t flag = flags[next++];
        while (flag != 0) {
            if ((flag & HAS_LEFT) != 0) {
                putChar(out, 'L');
                open.push_back((flag & HAS_RIGHT) != 0 ? RIGHT_PENDING : 0);
            } else {
                putChar(out, 'R');
                open.push_back(0);
            }
            flag = flags[next++];
        }
        // Close finished children until a parent still has a right child.
        bool descend = false;
        while (!open.empty() && !descend) {
            const std::uint8_t parentState = open.back();
            open.pop_back();
            putChar(out, 'F');
            if (parentState == RIGHT_PENDING) {
                putChar(out, 'R');
                open.push_back(0);
                descend = true;
            }
        }
        if (!descend) {
            break;
        }
    }
    putChar(out, '#');
}

void putDigits(std::string& text, RandomSource& random, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        text.push_back(static_cast<char>('0' + randomBelow(random, 10)));
    }
}

// A short unsigned decimal: "7", "250", "12.5", "3.75", ".25".
void makeNumberText(std::string& text, RandomSource& random) {
    text.clear();
    const std::uint32_t form = randomBelow(random, 100);
    if (form < 55) {
        text = std::to_string(randomBelow(random, 1000));
    } else if (form < 85) {
        text = std::to_string(randomBelow(random, 100));
        text.push_back('.');
        putDigits(text, random, 1 + randomBelow(random, 2));
    } else {
        text.push_back('.');
        putDigits(text, random, 1 + randomBelow(random, 2));
    }
}

void putTextRecord(OutBuffer& out, const std::string& text) {
    putHex(out, static_cast<std::uint32_t>(text.size()), 8);
    putText(out, text);
}

}  // namespace

void writeHeadAndShape(OutBuffer& out, std::uint16_t kind, const std::vector<std::uint8_t>& flags) {
    putText(out, "KX-3150-t");
    putHex(out, kind, 4);
    writeShapeCode(out, flags);
}

void writePayloads(OutBuffer& out, const std::vector<std::uint8_t>& flags, const PayloadRule& rule,
                   RandomSource& random) {
    static const std::string OPERATORS[] = {"+", "-", "*"};
    std::string number;
    for (const std::uint8_t flag : flags) {
        switch (rule.name) {
        case PayloadName::random:
            putHex(out, static_cast<std::uint32_t>(nextRandom(random) >> 32), 8);
            break;
        case PayloadName::constant:
            putHex(out, static_cast<std::uint32_t>(rule.constant), 8);
            break;
        case PayloadName::expression:
            if (flag != 0) {
                putTextRecord(out, OPERATORS[randomBelow(random, 3)]);
            } else {
                makeNumberText(number, random);
                putTextRecord(out, number);
            }
            break;
        }
    }
}
