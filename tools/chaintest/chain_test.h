#pragma once
// Whether a number tree holds an x-chain: a downward path from the root
// through nodes that all hold x, ending at a node that lacks a child.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "treelib/tree/binary_node.h"

namespace trees::chaintest {

// x when the subtree below `node` (never null) holds an x-chain, else x + 1
// (wrapping around at the largest value): a node answers yes when it holds x
// and lacks a child, or holds x and one of its subtrees answers yes. The left
// subtree is tried first, the right one only when the left one answered no;
// it stops at the first yes. Changes nothing in the tree.
std::int32_t testChain(const BinaryNode* node, std::int32_t x);

// The walk of testChain: the node that ends the x-chain it finds (it holds
// x and lacks a child, and so does every node above it), or null for no;
// `examined(node)` hears of every node the test looks at, in turn.
template <class Node, class Examined>
const Node* findChainEnd(const Node* node, std::int32_t x, Examined examined)
{
    // A node holding x that lacks a child ends a chain, whatever its other
    // side holds, so only a node with both children needs its subtrees: the
    // left one is tried in this loop, the right one waits here until the
    // left one has answered no. Everything else answers at once.
    std::vector<const Node*> rightsLeft;
    for (;;) {
        examined(node);
        if (node->value == x) {
            if (node->leftChild == nullptr || node->rightChild == nullptr) return node;
            rightsLeft.push_back(node->rightChild);
            node = node->leftChild;
            continue;
        }
        // `node` answered no, and with it every left subtree it ends.
        if (rightsLeft.empty()) return nullptr;
        node = rightsLeft.back();
        rightsLeft.pop_back();
    }
}

// One whole number read from `input` as "%d" reads it: white space (line
// breaks included) skipped, an optional sign, the digits; the first character
// after them stays unread. Nothing when no number within the signed 32-bit
// range is there.
std::optional<std::int32_t> readNumber(std::FILE* input);

struct ChainTestTexts {
    std::string_view yesText;  // %1$d: x
    std::string_view noText;   // %1$d: x
};

// The refusal of a string tree: formatted print, no line feed before or after.
inline constexpr std::string_view CHAIN_STRING_TREE_TEXT = "Error: tree of strings.";
inline constexpr std::string_view NUMBER_PROMPT = "Insert please a number x=";
inline constexpr std::string_view NOT_A_NUMBER_TEXT = "\nError: not a number.";

}  // namespace trees::chaintest
