#pragma once
// A tree drawn as text, two ways: top-down with connecting lines where it
// fits a width, or sideways, one node a line, each child under its parent
// with its side (L or R). Labels are the tokens of the notation
// (tree_notation.h), so control bytes never reach a terminal raw.
//
// A drawing is laid out as lines, each handed on with the places of the
// labels on it, so that a program can write it (writeDrawing), keep a
// window of it (layOutDrawing) or mark a node in it.
//
// Every walk keeps its pending nodes on the heap, and none does more than a
// bounded amount of work per node: chains of millions of nodes are drawn in
// time linear in their size, and the sideways drawing keeps no more than
// the path to the current node.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/text/text_encoding.h"
#include "treelib/tree/tree_kind.h"

namespace trees {

struct TreeSize {
    std::uint64_t nodes = 0;
    std::uint64_t height = 0;  // edges from the root to the deepest node: 0 for a lone root
};

TreeSize measureTree(const BinaryNode* root);

// "<name>: kind 1277 (numbers), 7 nodes, height 2" and a line feed: what
// heads a drawing.
std::string headerLine(std::string_view name, TreeKind kind, TreeSize size);

struct DrawingOptions {
    std::size_t width = 80;            // columns the top-down drawing must fit in
    bool sideways = false;             // the sideways drawing even where the other fits
    std::optional<std::size_t> depth;  // levels below this one are cut, marked "..."
    bool ascii = false;                // bytes above 127 escaped too
    // What the texts' bytes mean: labels are converted to UTF-8 and measured
    // in the columns a terminal gives them (display_width.h), except as bytes.
    TextEncoding encoding = TextEncoding::Bytes;
    // Appended to every node's label where given (what an answer says of
    // the node); ASCII, so that its bytes are its columns.
    std::function<void(const BinaryNode& node, std::string& label)> annotate = {};
};

// What stands for the subtrees below the depth a drawing is cut at.
inline constexpr std::string_view CUT_MARK = "...";

// Where a label stands in a drawing: its line (from 0), its first column
// and its width, in bytes of the line and in the columns of a terminal.
struct LabelPlace {
    const BinaryNode* node;  // null for a cut mark
    std::size_t row;
    std::size_t column;
    std::size_t width;
    std::size_t screenColumn = 0;
    std::size_t screenWidth = 0;
};

// Takes a drawing's lines in order, each without its line feed, with the
// labels on it from left to right; false stops the drawing there.
using DrawingSink = std::function<bool(std::string_view line, std::span<const LabelPlace> labels)>;

enum class Layout { TopDown, Sideways };

// The drawing top-down, when it fits the width; false, with nothing handed
// on, when it does not.
bool drawTopDown(const BinaryNode* root, bool strings, const DrawingOptions& options, const DrawingSink& sink);

// How many levels the sideways drawing indents in `width` columns before it
// starts a new band: two columns a level, room for a connector and a short
// label, at least 2 and at most 50.
std::size_t sidewaysBand(std::size_t width);

// One node a line in preorder. Trees deeper than the width allows are drawn
// in bands of levels, every line then led by its level.
void drawSideways(const BinaryNode* root, bool strings, const DrawingOptions& options, const DrawingSink& sink);

// Top-down where it fits and is not refused, else sideways; which it was.
Layout drawTree(const BinaryNode* root, bool strings, const DrawingOptions& options, const DrawingSink& sink);

// The lines `first` to `first + count - 1` of a drawing (fewer where it
// ends sooner), with the places of their labels (rows counted from the
// drawing's first line).
struct Drawing {
    Layout layout = Layout::TopDown;
    std::vector<std::string> lines;
    std::vector<LabelPlace> labels;
};

Drawing layOutDrawing(const BinaryNode* root, bool strings, const DrawingOptions& options, std::size_t first = 0,
                      std::size_t count = SIZE_MAX);

// The drawings written out, a line feed after every line.
bool writeTopDownDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options);
void writeSidewaysDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options);
void writeDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options);

}  // namespace trees
