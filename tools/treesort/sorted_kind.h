#pragma once
// The kind a sorted tree is saved under.

#include <optional>
#include <string_view>

#include "tree_kind.h"

inline constexpr std::string_view UNKNOWN_KIND_TEXT = "\nError: unknown kind of tree.";

// The input kind minus SORTED_KIND_OFFSET, when that is a kind of the same
// sort of tree that fits the kind field; none for a kind below the offset
// (negative ones included) or a string kind that would become a number kind.
std::optional<TreeKind> sortedKindOf(TreeKind kind);

constexpr bool isSortedKind(TreeKind kind) { return kind == KIND_SORTED_NUMBERS || kind == KIND_SORTED_STRINGS; }
