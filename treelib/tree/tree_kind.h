#pragma once
// The kind word of a tree file and the kinds the suite names.

#include <cstdint>
#include <string>
#include <string_view>

#include "treelib/text/digits.h"

namespace trees {

using TreeKind = std::int16_t;

inline constexpr TreeKind KIND_STRING_LIMIT = 6143;    // above it payloads are texts
inline constexpr TreeKind KIND_NUMBERS = 4727;         // 1277
inline constexpr TreeKind KIND_SORTED_NUMBERS = 2679;  // 0A77
inline constexpr TreeKind KIND_SORTED_STRINGS = 6775;  // 1A77
inline constexpr TreeKind SORTED_KIND_OFFSET = 2048;

inline constexpr char TREE_SIGNATURE[] = "KX-3150-t";

constexpr bool isStringKind(TreeKind kind) { return kind > KIND_STRING_LIMIT; }

// The kind as a file holds it: four upper-case hexadecimal digits ("%04X").
inline std::string kindDigits(TreeKind kind) { return hexText(static_cast<std::uint16_t>(kind), 4); }

// What the suite makes of a kind: "numbers", "sorted numbers", "strings" or
// "sorted strings".
constexpr std::string_view kindMeaning(TreeKind kind)
{
    if (kind == KIND_SORTED_NUMBERS) return "sorted numbers";
    if (kind == KIND_SORTED_STRINGS) return "sorted strings";
    return isStringKind(kind) ? "strings" : "numbers";
}

}  // namespace trees
