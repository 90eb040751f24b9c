#pragma once
// TreeShow: a loaded tree as people look at it. A header line, a drawing
// (the library's, treelib/drawing/tree_drawing.h), the nodes with their L/R paths,
// and Graphviz DOT. Labels are the tokens of TreeMake's notation, so control
// bytes never reach the terminal raw.
//
// Every walk here keeps its pending nodes on the heap, and none does more
// than a bounded amount of work per node, so chains of millions of nodes
// are shown in time linear in their size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/drawing/payload_label.h"
#include "treelib/drawing/tree_drawing.h"
#include "treelib/tree/tree_kind.h"

namespace trees::treeshow {

// Every node in preorder with its path from the root in L and R, as
// PathWeight spells paths: "(root) 5", "L 3", "LR 7".
void writePaths(OutputBuffer& out, const BinaryNode* root, const LabelStyle& style);

// Graphviz DOT: edges labelled L and R, kept in that order, with an
// invisible middle child under every parent, between its two, so that a
// lone child hangs on its side rather than straight below.
// Always valid UTF-8, which is what Graphviz reads (see appendDotText).
void writeDot(OutputBuffer& out, const BinaryNode* root, const LabelStyle& style);

}  // namespace trees::treeshow
