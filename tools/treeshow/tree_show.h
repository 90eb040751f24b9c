#pragma once
// TreeShow: a loaded tree as people look at it. A header line, a drawing
// (top-down where it fits the width, else sideways, one node a line), the
// nodes with their L/R paths, and Graphviz DOT. Labels are the tokens of
// TreeMake's notation, so control bytes never reach the terminal raw.
//
// Every walk here keeps its pending nodes on the heap, and none does more
// than a bounded amount of work per node, so chains of millions of nodes
// are shown in time linear in their size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "treelib/binary_node.h"
#include "treelib/output_buffer.h"
#include "treelib/payload_label.h"
#include "treelib/text_encoding.h"
#include "treelib/tree_kind.h"

namespace trees {

// What the suite makes of a kind: "numbers", "sorted numbers", "strings" or
// "sorted strings".
std::string_view kindMeaning(TreeKind kind);

// The kind as it stands in a file: four upper-case hexadecimal digits.
std::string kindDigits(TreeKind kind);

struct TreeSize {
    std::uint64_t nodes = 0;
    std::uint64_t height = 0;  // edges from the root to the deepest node: 0 for a lone root
};

TreeSize measureTree(const BinaryNode* root);

// "<name>: kind 1277 (numbers), 7 nodes, height 2" and a line feed.
std::string headerLine(std::string_view name, TreeKind kind, TreeSize size);

struct DrawingOptions {
    std::size_t width = 80;               // columns the top-down drawing must fit in
    bool sideways = false;                // the sideways drawing even where the other fits
    std::optional<std::size_t> depth;     // levels below this one are cut, marked "..."
    bool ascii = false;                   // bytes above 127 escaped too
    TextEncoding encoding = TextEncoding::Bytes;  // what the texts' bytes mean; labels are measured in columns
};

inline constexpr std::string_view CUT_MARK = "...";

// The drawing top-down with connecting lines, when it fits the width; false,
// with nothing written, when it does not.
bool writeTopDownDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options);

// One node a line in preorder, each child under its parent with its side,
// L or R. Trees deeper than the width allows are drawn in bands of levels,
// every line then led by its level.
void writeSidewaysDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options);

// Top-down where it fits and is not refused, else sideways.
void writeDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options);

// Every node in preorder with its path from the root in L and R, as
// PathWeight spells paths: "(root) 5", "L 3", "LR 7".
void writePaths(OutputBuffer& out, const BinaryNode* root, const LabelStyle& style);

// Graphviz DOT: edges labelled L and R, kept in that order, with an
// invisible sibling beside every lone child so that it hangs on its side.
// Always valid UTF-8, which is what Graphviz reads (see appendDotText).
void writeDot(OutputBuffer& out, const BinaryNode* root, const LabelStyle& style);

}  // namespace trees
