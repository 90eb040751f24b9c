#pragma once
// The drawings Trees shows, as TreeShow draws them: top-down with
// connecting lines where the tree fits the window, else sideways, one node a
// line in preorder. The sideways drawing is made only for the lines the
// window shows, from any node on, so that a key costs the same on a tree of
// a million nodes as on one of ten.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/trees/edit_model.h"

namespace trees {

// A node's payload as TreeShow labels it: the number, or the text as a
// token of TreeMake's notation (control bytes escaped, quoted where needed).
std::string nodeLabel(const EditorNode& node, bool strings);

// One line of the sideways drawing, and where its node's label stands in it.
struct DrawnLine {
    std::string text;
    std::size_t labelStart = 0;  // byte offsets in text
    std::size_t labelEnd = 0;
};

// Where a node's label stands in a drawing of several lines.
struct LabelPlace {
    const EditorNode* node;
    std::size_t line;
    std::size_t start;  // byte offsets in the line
    std::size_t end;
};

struct Drawing {
    std::vector<std::string> lines;
    std::vector<LabelPlace> labels;
};

// The sideways drawing's shape for a tree of `height` in `width` columns:
// two columns a level, in bands of levels (each line led by its level) once
// the tree is deeper than a band.
struct SidewaysShape {
    std::size_t band = 2;
    bool banded = false;
    std::size_t levelWidth = 1;
};
SidewaysShape sidewaysShape(std::uint64_t height, std::size_t width);

// The sideways line of `node` at `depth`. Costs the levels of its band.
DrawnLine sidewaysLine(const EditorNode& node, std::size_t depth, const SidewaysShape& shape, bool strings);

// Neighbours in the sideways drawing (preorder), with their depth; null
// where there is none. A step costs the levels climbed or descended.
const EditorNode* lineAfter(const EditorNode* node, std::size_t& depth);
const EditorNode* lineBefore(const EditorNode* node, std::size_t& depth);

// The whole top-down drawing, when the tree fits `width` columns: at most
// one node a column, so it is small. Nothing when it does not fit.
std::optional<Drawing> topDownDrawing(const EditorNode* root, bool strings, std::size_t width,
                                     std::uint64_t nodeCount);

}  // namespace trees
