#pragma once
// Random trees for the round trips and the fuzzing of the check: random
// shapes, numbers that reach both ends of 32 bits, and texts made of the
// bytes that need care (blanks, commas, quotes, backslashes, control bytes,
// bytes above 127, brackets, "null", the empty text).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "treelib/tree.h"

namespace trees::testing {

inline std::string randomText(std::mt19937& random)
{
    static const std::vector<std::string> awkward = {"", "null", "\"", "\\", " ", ",", "[", "]", "\t", "\r", "\x1b",
                                                     "\x7f", "\xe0", "\xff", "\x01", "x", "+", "7", "null "};
    std::string text;
    const int pieces = std::uniform_int_distribution<int>(0, 4)(random);
    for (int i = 0; i < pieces; ++i) {
        if (random() % 2 == 0) {
            text += awkward[random() % awkward.size()];
        } else {
            // Any byte a text can hold in a tree file: no NUL, no line feed.
            char c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
            if (c == '\n') c = 'n';
            text += c;
        }
    }
    return text;
}

inline std::int32_t randomNumber(std::mt19937& random)
{
    switch (random() % 4) {
    case 0: return static_cast<std::int32_t>(random() % 3) - 1;
    case 1: return random() % 2 == 0 ? INT32_MIN : INT32_MAX;
    default: return static_cast<std::int32_t>(random());
    }
}

// A tree of `nodes` nodes: each new node takes a free child place chosen at
// random among all of them (bushy trees) or among the two newest (chains and
// near-chains).
inline Tree<BinaryNode> randomTree(std::mt19937& random, std::size_t nodes, TreeKind kind, bool chainy = false)
{
    Tree<BinaryNode> tree(kind);
    const bool strings = isStringKind(kind);
    auto fill = [&](BinaryNode* node) {
        if (strings) {
            const std::string text = randomText(random);
            node->text = tree.copyText(text);
            node->value = static_cast<std::int32_t>(text.size());
        } else {
            node->value = randomNumber(random);
        }
    };
    BinaryNode* root = tree.newNode(nullptr);
    tree.setRoot(root);
    fill(root);
    std::vector<BinaryNode**> free{&root->leftChild, &root->rightChild};
    for (std::size_t i = 1; i < nodes; ++i) {
        const std::size_t pick = chainy ? free.size() - 1 - random() % 2 : random() % free.size();
        BinaryNode** place = free[pick];
        free[pick] = free.back();
        free.pop_back();
        BinaryNode* node = tree.newNode(nullptr);
        fill(node);
        *place = node;
        free.push_back(&node->leftChild);
        free.push_back(&node->rightChild);
    }
    return tree;
}

}  // namespace trees::testing
