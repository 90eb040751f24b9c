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

// What a caller draws on the picture besides the tree (TreeShow --explain:
// an answer's marks and notes). Classes name rules of `style`; "o", "f",
// "e", "c", "note", "legend" and "l" are the picture's own. A marked node's
// outline path and fill path and its <tspan> carry its class; a marked line
// is drawn in a path of its class inside the lines' group.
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
    std::string_view title;                 // what a browser shows on its tab (UTF-8)
    const PictureMarks* marks = nullptr;    // none
    // Drawn inside a picture of the caller's, its top left corner there:
    // without the XML declaration and the script, which are the whole's.
    std::optional<std::pair<std::int64_t, std::int64_t>> placedAt;
    std::string_view ids = "s";  // what the ids of its shapes begin with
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

// Several trees in one picture, one below the other, each under its heading
// (TreeSort's answer: the tree before and after). Each is laid out twice,
// once to measure it and once to draw it: the picture is written as it is
// made, and its size comes first.
struct PicturePart {
    const BinaryNode* root = nullptr;
    bool strings = false;
    PictureOptions options;  // its placedAt is the whole's to set
    std::string heading;     // UTF-8
};
void writeSvgPictures(OutputBuffer& out, const std::vector<PicturePart>& parts, std::string_view title);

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
