#pragma once
// The tree file: the owned tree, its reader and its writer.

#include "treelib/tree/tree.h"         // IWYU pragma: export
#include "treelib/treefile/tree_reader.h"  // IWYU pragma: export
#include "treelib/treefile/tree_writer.h"  // IWYU pragma: export
