/*
 * Derives the kind by subtraction between two checks: hexadecimal 1277 less the offset gives 0A77.
 */
#include "sorted_kind.h"

std::optional<TreeKind> sortedKindOf(TreeKind kind)
{
    if (kind < SORTED_KIND_OFFSET) return std::nullopt;
    const auto sorted = static_cast<TreeKind>(kind - SORTED_KIND_OFFSET);
    if (isStringKind(kind) != isStringKind(sorted)) return std::nullopt;
    return sorted;
}
