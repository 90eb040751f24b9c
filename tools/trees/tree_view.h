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
#include "treelib/text/text_encoding.h"

namespace trees::editor {

// How labels are made: numbers, or texts in the encoding the tree's texts
// were found in (UTF-8 where all of them are), as TreeShow makes them.
struct ViewStyle {
    bool strings = false;
    TextEncoding encoding = TextEncoding::Utf8;
};

// The style for a tree as it was opened: walks it once.
ViewStyle viewStyleOf(const EditorNode* root, bool strings);

// A node's payload as TreeShow labels it: the number, or the text as a
// token of TreeMake's notation (control bytes escaped, quoted where needed).
std::string nodeLabel(const EditorNode& node, const ViewStyle& style);

// One line of the sideways drawing, and where its node's label stands in it.
struct DrawnLine {
    std::string text;
    std::size_t labelStart = 0;  // byte offsets in text
    std::size_t labelEnd = 0;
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
DrawnLine sidewaysLine(const EditorNode& node, std::size_t depth, const SidewaysShape& shape, const ViewStyle& style);

// The library's top-down drawing of the tree, when it fits `width` columns:
// at most one node a column, so it is small and drawn whole.
struct TopDownView {
    struct Place {
        const EditorNode* node;
        std::size_t row;
        std::size_t start;  // byte offsets in the row
        std::size_t end;
    };
    std::vector<std::string> lines;
    std::vector<Place> labels;
};
std::optional<TopDownView> topDownDrawing(const EditorNode* root, const ViewStyle& style, std::size_t width,
                                          std::uint64_t nodeCount);

}  // namespace trees::editor
