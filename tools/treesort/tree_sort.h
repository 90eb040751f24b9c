#pragma once
// Selection sort of a tree's payloads over its inorder positions, in place:
// pass k moves the smallest payload among the positions not yet placed into
// the k-th inorder node. The shape never changes.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "treelib/binary_node.h"
#include "treelib/tree_kind.h"

namespace trees {

// TreeSort's node record: the shared fields and the mark of a finished
// inorder position, 0 as every node is created.
struct SortNode : NodeFields<SortNode> {
    std::uint8_t placed = 0;  // 1 once the position holds its final payload; only claimNextInorder sets it
};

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
// value playing no part.
enum class PayloadOrder { Numbers, Texts };

// The pending nodes of a walk. Its storage is kept from one pass to the next,
// so that a pass allocates nothing once the first has grown it.
using WalkStack = std::vector<SortNode*>;

// The unplaced node of the subtree below `node` (not null) with the smallest
// payload, the first in postorder among equals; null when all are placed.
// Placed nodes are walked through but never chosen. Changes nothing.
SortNode* findSmallestUnplaced(SortNode* node, PayloadOrder order, WalkStack& pending);

// The first unplaced node of the subtree in inorder, now marked placed; null
// when there is none.
SortNode* claimNextInorder(SortNode* node, WalkStack& pending);

// One pass per node until every node is placed: the candidate is chosen
// first, then the target claimed, then their payloads (value and text) swap.
void sortPayloads(SortNode* root, PayloadOrder order);

}  // namespace trees
