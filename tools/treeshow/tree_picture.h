#pragma once
// A tree as an SVG picture that a browser opens, laid out as the top-down
// drawing is: every node in a column of its own, the columns in inorder
// from left to right (so a left child always stands left of its parent and
// a right child right of it), one row a level. A short label sits in a
// circle, a longer one in a rounded box as wide as its display width (wide
// characters take two columns); a line runs from the
// foot of every parent to the head of each child, so lines never cross a
// node and the nodes can be written as the walk meets them.
//
// Two walks over the tree, each keeping its pending nodes on the heap: one
// for the picture's size, one that writes it. Any size and depth is drawn in
// linear time, holding nothing but the walk's own stack.
//
// The picture: the <svg> root; a <title>; a <style>; then one <g> that holds,
// for every node in inorder, the line from its parent where it is a right
// child, its shape (<circle> or <rect>, none for a cut mark), its <text>, and
// the line to its left child. A text's x is its node's centre.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <functional>
#include <utility>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/text/text_encoding.h"

namespace trees::treeshow {

// What a caller draws on the picture besides the tree (TreeShow --explain:
// an answer's marks and notes). Classes name rules of `style`.
struct PictureMarks {
    std::function<void(const BinaryNode& node, std::string& label)> annotate;  // appended to its label
    std::function<std::string_view(const BinaryNode& node)> nodeClass;        // of its shape and text; "" for none
    std::function<std::string_view(const BinaryNode& node)> lineClass;        // of the line down into it
    std::string style;                                                         // CSS rules
    std::uint64_t notedLevels = 0;                                             // levels with a note beside them
    std::function<void(std::uint64_t level, std::string& note)> levelNote;    // UTF-8
    std::vector<std::pair<std::string, std::string>> legend;                   // (class, text) lines under the tree
};

struct PictureOptions {
    std::optional<std::size_t> depth;  // levels below this one are cut, marked "..."
    bool ascii = false;                // bytes above 127 shown as \xHH escapes
    // What the texts' bytes mean. A picture is UTF-8 throughout: texts in a
    // code page are converted, and Bytes is read as UTF-8 where it is valid.
    TextEncoding encoding = TextEncoding::Utf8;
    std::string_view title;            // what a browser shows on its tab (UTF-8)
    const PictureMarks* marks = nullptr;
};

// The geometry, in the picture's own units: pixels, while the picture is
// shown at its full size.
inline constexpr std::uint64_t PICTURE_MARGIN = 20;
inline constexpr std::uint64_t PICTURE_NODE_HEIGHT = 30;   // a circle's diameter, a box's height
inline constexpr std::uint64_t PICTURE_CHAR_WIDTH = 8;     // room for a character of a label
inline constexpr std::uint64_t PICTURE_BOX_PADDING = 14;   // beside a label in its box
inline constexpr std::uint64_t PICTURE_COLUMN_GAP = 10;    // between two nodes' columns
inline constexpr std::uint64_t PICTURE_LEVEL_HEIGHT = 60;  // from one level's row to the next
// Browsers lay pages out in fixed-point units that end between 2^24 and
// 2^25 pixels. A picture larger than this on either side is shown scaled
// down to it, its coordinates unchanged (the viewBox): it opens, smaller,
// and zooms in.
inline constexpr std::uint64_t PICTURE_MAX_SIDE = std::uint64_t{1} << 24;

void writeSvgPicture(OutputBuffer& out, const BinaryNode* root, bool strings, const PictureOptions& options);

// Appends `bytes` as a picture shows them: in UTF-8 as `encoding` says;
// control characters, bytes that are no UTF-8 (and with `ascii` every byte
// above 127) as visible escapes (\t, \x1b, \xe9). What is appended is valid
// UTF-8 that XML can carry; it is not yet escaped for XML.
void appendPictureText(std::string& out, std::string_view bytes, bool ascii,
                       TextEncoding encoding = TextEncoding::Utf8);

}  // namespace trees::treeshow
