#pragma once
// A picture written by writeSvgPicture, read back through the strict XML
// reader: its size, every node (its shape from the outline paths, its label
// and title from the rows' texts) and every line with the coordinates it
// stands at; then checked against the tree it shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/xml_reader.h"
#include "tools/treeshow/tree_picture.h"
#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"

namespace trees::testing {

struct PictureNode {
    std::string label;
    bool cut = false;
    double x = 0;  // the label's anchor: the node's centre
    double y = 0;  // the row's centre (the label's baseline is 4.5 below)
    // The shape's outline, and its white inside, from the row's centre; a
    // cut mark has none (all four at its anchor).
    double left = 0, right = 0, top = 0, bottom = 0;
    double straight = 0;  // half the straight piece the shape is drawn along
    double innerRadius = 0;
    std::string title;      // shown on hover ("" for none)
    std::string markClass;  // the class its shape is drawn in ("" for a plain one)
};

struct PictureLine {
    double fromX, fromY, toX, toY;
    bool cut;
    std::string markClass;
};

struct PictureText {  // a note or a line of the legend
    std::string text;
    std::string type;
    double x, y;
};

struct Picture {
    double width = 0, height = 0;  // as shown
    double viewWidth = 0, viewHeight = 0;
    std::string title;
    std::string style;
    std::vector<PictureNode> nodes;  // in the order written: row by row, each from left to right
    std::vector<PictureLine> lines;
    std::vector<PictureText> notes;  // the levels' ("note") and the legend's lines ("legend")
    std::vector<std::string> legend;  // the class of each line's sample
    std::string script;
};

// Reads the picture; a fault in the XML or in the picture's own layout
// (a label without its shape, a number that is no number, a path that is
// no line) fails the test that called it and gives what was read so far.
Picture readPicture(std::string_view svg);

// What the picture should show of a node: the label and the level, with
// the nodes below `depth` cut (a cut mark a level down for each child cut).
struct ShownNode {
    std::string label;
    std::uint64_t level = 0;
    std::optional<std::size_t> parent;  // its place among the shown nodes, in inorder
    bool left = false;                  // it is its parent's left child
    bool cut = false;
    std::string path;                   // from the root, in L and R (empty below SHOWN_PATH_LIMIT)
};
inline constexpr std::uint64_t SHOWN_PATH_LIMIT = 1000;

// The nodes the picture of `root` shows, in inorder, labelled as `label`
// says; a plain walk of its own, independent of the writer's.
std::vector<ShownNode> shownNodes(const BinaryNode* root, std::optional<std::size_t> depth,
                                  std::string (*label)(const BinaryNode&));

// The places in `shown` (inorder) of the nodes row by row, each row from
// left to right: the order the picture writes them in.
std::vector<std::size_t> rowOrder(const std::vector<ShownNode>& shown);

// A random tree of the shapes tests/support/random_tree.h makes; with
// `strings`, its texts are made of what XML and the layout must take care
// of: markup characters, entities that are not to be decoded, blanks,
// characters of two, three and four bytes; all UTF-8 that a picture shows
// as it is (textLabel).
Tree<BinaryNode> randomPictureTree(std::mt19937& random, std::size_t nodes, bool strings, bool chainy);

// Labels as a picture shows them: a number in decimal, a text as it is.
std::string numberLabel(const BinaryNode& node);
std::string textLabel(const BinaryNode& node);

// Checks the picture against the nodes it should show: one label per node
// row by row, a left child left of its parent and a right child right of
// it, one row a level, no two shapes of a row closer than the gap, a line
// from every parent's centre to each child's centre and no other line,
// everything inside the view, and a size that a browser lays out. Returns
// the picture's nodes in the order of `shown` (inorder).
std::vector<const PictureNode*> expectPictureShows(const Picture& picture, const std::vector<ShownNode>& shown);

}  // namespace trees::testing
