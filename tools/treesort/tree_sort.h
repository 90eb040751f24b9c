#pragma once
// Sorting a tree's payloads over its inorder positions, in place, with the
// result of the selection sort: pass k moves into the k-th inorder node the
// smallest payload held by the k-th to the last, the first in postorder
// among equals, and moves that node's payload to where it came from. The
// shape never changes.

#include <optional>
#include <string_view>

#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees::treesort {

inline constexpr std::string_view UNKNOWN_KIND_TEXT = "\nError: unknown kind of tree.";

// The input kind minus SORTED_KIND_OFFSET, when that is a kind of the same
// sort of tree that fits the kind field; none for a kind below the offset
// (negative ones included) or a string kind that would become a number kind.
constexpr std::optional<TreeKind> sortedKindOf(TreeKind kind)
{
    if (kind < SORTED_KIND_OFFSET) return std::nullopt;
    const auto sorted = static_cast<TreeKind>(kind - SORTED_KIND_OFFSET);
    if (isStringKind(kind) != isStringKind(sorted)) return std::nullopt;
    return sorted;
}

constexpr bool isSortedKind(TreeKind kind) { return kind == KIND_SORTED_NUMBERS || kind == KIND_SORTED_STRINGS; }
constexpr bool lacksSortedKind(TreeKind kind) { return !sortedKindOf(kind).has_value(); }

// How payloads compare: numbers as signed 32-bit values; texts byte by byte
// as unsigned values up to their NUL, a prefix before its extensions, with
// value playing no part. In a string tree every node has a text.
enum class PayloadOrder { Numbers, Texts };

// The selection sort's result in n log n. Where equal payloads cannot be
// told apart (numbers; texts that compare equal and have the same value) the
// payloads sorted and laid along the inorder sequence are that result. Texts
// that compare equal but differ in value, as a malformed file can hold, are
// placed by replaying the passes.
void sortPayloads(BinaryNode* root, PayloadOrder order);

// The same result for the whole tree; where its nodes are at hand in
// preorder, they are read in that order rather than walked, and the sorted
// payloads laid out along one inorder walk.
void sortTreePayloads(Tree<BinaryNode>& tree, PayloadOrder order);

// The passes replayed one by one: an index over the inorder positions, keyed
// by payload and postorder rank, gives each pass its candidate in log n.
// Takes at most 16 bytes a node beyond the tree.
void sortPayloadsPassByPass(BinaryNode* root, PayloadOrder order);

}  // namespace trees::treesort
