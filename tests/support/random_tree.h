#pragma once
// Random trees for the tests that compare a computation with its reference
// or make a round trip: shapes from bushy to chains, and payloads that reach
// the cases that need care (both ends of 32 bits, every magnitude, repeats;
// texts of blanks, commas, quotes, backslashes, control bytes, bytes above
// 127, brackets, "null" and the empty text).

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees::testing {

// Small numbers around 0, the ends of the range, or any magnitude of either sign.
inline std::int32_t randomNumber(std::mt19937& random)
{
    switch (random() % 4) {
    case 0: return static_cast<std::int32_t>(random() % 7) - 3;
    case 1: return random() % 2 == 0 ? INT32_MIN : INT32_MAX;
    default: {
        const std::uint32_t bits = static_cast<std::uint32_t>(random()) >> (random() % 32);
        return static_cast<std::int32_t>(random() % 2 == 0 ? bits : 0u - bits);
    }
    }
}

// A text a tree file can hold (no NUL, no line feed), of awkward pieces.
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
            char c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
            if (c == '\n') c = 'n';
            text += c;
        }
    }
    return text;
}

// The shape code of a random tree of `nodes` (at least 1) nodes, without the
// closing '#', spelled independently of the library's writer: each
// subtree's size split at random between its two sides, the left side's
// code first. Built without recursion.
inline std::string randomShapeCode(std::mt19937& random, std::size_t nodes)
{
    struct Part {
        std::size_t nodes;  // a subtree still to spell, or 0 for its closing F
        char side;          // the letter that opens it: L, R, or none for the root
    };
    std::string code;
    std::vector<Part> todo{{nodes, '\0'}};
    while (!todo.empty()) {
        const Part part = todo.back();
        todo.pop_back();
        if (part.nodes == 0) {
            code += 'F';
            continue;
        }
        if (part.side != '\0') code += part.side;
        const std::size_t left = std::uniform_int_distribution<std::size_t>(0, part.nodes - 1)(random);
        const std::size_t right = part.nodes - 1 - left;
        if (right > 0) todo.insert(todo.end(), {{0, 'F'}, {right, 'R'}});
        if (left > 0) todo.insert(todo.end(), {{0, 'F'}, {left, 'L'}});
    }
    return code;
}

// A tree of `nodes` (at least 1) nodes of `kind`: each new node takes a free
// child place, with probability `chainBias` one of the newest node's two
// (chains and near-chains), else any free place alike (bushy trees); a node
// knows its parent as it is made. fill(tree, node) gives each node its
// payload, the root first.
template <NodeRecord Record, class Fill>
Tree<Record> randomTree(std::mt19937& random, std::size_t nodes, double chainBias, TreeKind kind, Fill fill)
{
    struct Place {
        Record* parent;
        bool right;
    };
    Tree<Record> tree(kind);
    Record* root = tree.newNode(nullptr);
    tree.setRoot(root);
    fill(tree, root);
    std::vector<Place> free{{root, false}, {root, true}};
    std::bernoulli_distribution newest(chainBias);
    for (std::size_t i = 1; i < nodes; ++i) {
        const std::size_t pick = newest(random) ? free.size() - 1 - random() % 2 : random() % free.size();
        const Place place = free[pick];
        free[pick] = free.back();
        free.pop_back();
        Record* node = tree.newNode(place.parent);
        fill(tree, node);
        (place.right ? place.parent->rightChild : place.parent->leftChild) = node;
        free.push_back({node, false});
        free.push_back({node, true});
    }
    return tree;
}

// The same with payloads by kind: randomText in a string tree (its length
// the value), randomNumber otherwise.
template <NodeRecord Record = BinaryNode>
Tree<Record> randomTree(std::mt19937& random, std::size_t nodes, double chainBias, TreeKind kind)
{
    return randomTree<Record>(random, nodes, chainBias, kind, [&random](Tree<Record>& tree, Record* node) {
        if (isStringKind(tree.kind())) {
            const std::string text = randomText(random);
            node->text = tree.copyText(text);
            node->value = static_cast<std::int32_t>(text.size());
        } else {
            node->value = randomNumber(random);
        }
    });
}

}  // namespace trees::testing
