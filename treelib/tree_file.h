#pragma once
// The tree file: the owned tree, its reader and its writer.

#include "treelib/tree.h"         // IWYU pragma: export
#include "treelib/tree_reader.h"  // IWYU pragma: export
#include "treelib/tree_writer.h"  // IWYU pragma: export
