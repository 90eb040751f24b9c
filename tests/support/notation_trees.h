#pragma once
// Trees for tests, written in the level-order notation.

#include <string_view>

#include "treelib/notation/tree_notation.h"

namespace trees::testing {

inline Tree<BinaryNode> numberTree(std::string_view notation)
{
    return makeLevelOrder(notation, false, KIND_NUMBERS);
}

inline Tree<BinaryNode> textTree(std::string_view notation)
{
    return makeLevelOrder(notation, true, KIND_PLAIN_STRINGS);
}

}  // namespace trees::testing
