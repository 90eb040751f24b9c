#pragma once
// A tree as an SVG picture that a browser opens, in a tidy layout: one row a
// level; each subtree drawn as narrow as its contours allow beside its
// sibling, a parent centred over its two children, a lone child set off to
// its own side; each left child left of its parent and each right child
// right of it. A subtree's drawing depends on nothing but the subtree, so
// identical subtrees look alike and a mirrored tree is drawn mirrored. A
// short label sits in a circle, a longer one in a rounded box as wide as the
// label is in the picture's font (measured, with room to spare, for the
// fonts the picture names); no two nodes of a row come closer than a gap.
//
// Laid out in time linear in the tree: the contours of two subtrees are
// followed level by level only as deep as the shallower one reaches, and
// threads join a contour that ends to the deeper subtree's. No walk
// recurses, so chains of any length are drawn.
//
// The picture: the <svg> root; a <title>; a <style>; the lines, centre to
// centre, as long relative paths; the nodes' outlines as paths whose
// zero-length or horizontal pieces have round caps (a circle, or a box with
// round ends), filled by a <use> of the same path in a narrower white
// stroke; the labels, one <text> a row holding a <tspan> per node from left
// to right, each with a <title> (its label and its path from the root) where
// the bytes allow; marks, notes and a legend as PictureMarks asks; and a few
// lines of script that open a picture larger than the window at its root, or
// fit it to the window where it stays legible. Without the script the
// picture is whole, at its full size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "treelib/output/output_buffer.h"
#include "treelib/text/text_encoding.h"
#include "treelib/tree/binary_node.h"

namespace trees::treeshow {

// What a caller marks on a node: a CSS class for its shape and one for the
// line from its parent (empty for none), and a short note shown under it.
struct PictureNodeMark {
    std::string_view nodeClass;
    std::string_view lineClass;
    std::string note;  // UTF-8, not yet escaped for XML
};

// Marks drawn on the picture, e.g. a program's answer: classes (styled by
// `style`) on nodes and lines, notes under nodes and at the end of each
// level's row, and a legend below the tree. Classes are CSS names of the
// caller's choosing; "o", "f", "e", "c", "n", "l" and "legend" are the
// picture's own.
struct PictureMarks {
    std::string style;  // CSS rules, e.g. ".f.heavy{stroke:#fc8}.e.heavy{stroke:#c40}"
    // Called once for every node shown (not for cut marks), in preorder;
    // `place` counts from 0 in that order.
    std::function<PictureNodeMark(const BinaryNode& node, std::uint64_t place)> mark;
    // A note at the right end of a level's row ("" for none).
    std::function<std::string(std::uint64_t level)> levelNote;
    // Lines of the legend, each with the class its sample node is drawn in.
    std::vector<std::pair<std::string, std::string>> legend;
};

struct PictureOptions {
    std::optional<std::size_t> depth;  // levels below this one are cut, marked "..."
    bool ascii = false;                // bytes above 127 shown as \xHH escapes
    // What the texts' bytes mean. A picture is UTF-8 throughout: texts in a
    // code page are converted, and Bytes is read as UTF-8 where it is valid.
    TextEncoding encoding = TextEncoding::Utf8;
    std::string_view title;                 // what a browser shows on its tab (UTF-8)
    const PictureMarks* marks = nullptr;    // none
};

// The geometry, in the picture's own units: pixels, while the picture is
// shown at its full size. Coordinates are whole numbers.
inline constexpr std::int64_t PICTURE_MARGIN = 20;
inline constexpr std::int64_t PICTURE_NODE_RADIUS = 18;   // half a node's height, its outline included
inline constexpr std::int64_t PICTURE_NODE_GAP = 10;      // at least between two nodes of a row
inline constexpr std::int64_t PICTURE_LEVEL_HEIGHT = 64;  // from one row's centre to the next
inline constexpr double PICTURE_FONT_SIZE = 13;
// Browsers lay pages out in fixed-point units that end between 2^24 and
// 2^25 pixels. A picture larger than this on either side is shown scaled
// down to it, its coordinates unchanged (the viewBox): it opens, smaller,
// and zooms in.
inline constexpr std::uint64_t PICTURE_MAX_SIDE = std::uint64_t{1} << 24;
// Hover titles are written only while the whole picture stays within this
// many bytes a node, or within PICTURE_SMALL_BYTES in all.
inline constexpr std::uint64_t PICTURE_BYTES_PER_NODE = 70;
inline constexpr std::uint64_t PICTURE_SMALL_BYTES = std::uint64_t{1} << 20;

void writeSvgPicture(OutputBuffer& out, const BinaryNode* root, bool strings, const PictureOptions& options);

// How wide a UTF-8 text is in the picture's font, in whole pixels: at least
// its width in each font the picture names, with a margin to spare.
std::int64_t pictureTextWidth(std::string_view utf8);

// Half the width of a node whose label is `labelWidth` pixels wide: a
// circle's radius, or more for a box whose round ends leave the label room.
std::int64_t pictureHalfWidth(std::int64_t labelWidth);

// The text of a cut mark.
inline constexpr std::string_view PICTURE_CUT_MARK = "...";

// Appends `bytes` as a picture shows them: in UTF-8 as `encoding` says;
// control characters, bytes that are no UTF-8 (and with `ascii` every byte
// above 127) as visible escapes (\t, \x1b, \xe9). What is appended is valid
// UTF-8 that XML can carry; it is not yet escaped for XML.
void appendPictureText(std::string& out, std::string_view bytes, bool ascii,
                       TextEncoding encoding = TextEncoding::Utf8);

}  // namespace trees::treeshow
