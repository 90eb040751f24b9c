#pragma once
// A copy of a tree laid out as the reader lays out a tree read in one piece:
// its nodes one after another in preorder, kept with the shape's counts. For
// the tests of the scans over that array, on trees too large or too deep to
// go through a file quickly.

#include "treelib/tree/tree.h"
#include "treelib/tree/tree_copy.h"

namespace trees::testing {

template <NodeRecord Record>
Tree<Record> preorderCopy(const Tree<Record>& source)
{
    return copyTreeAs<Record>(source);
}

}  // namespace trees::testing
