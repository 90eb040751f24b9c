#pragma once
// Trees for tests, written in TreeMake's notation.

#include <string_view>

#include "treelib/notation/tree_notation.h"

namespace trees::testing {

inline Tree<BinaryNode> numberTree(std::string_view notation)
{
    return makeTree(notation, Notation::Numbers, KIND_NUMBERS);
}

inline Tree<BinaryNode> textTree(std::string_view notation)
{
    return makeTree(notation, Notation::Strings, KIND_PLAIN_STRINGS);
}

}  // namespace trees::testing
