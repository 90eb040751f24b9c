#pragma once
// A picture written by writeSvgPicture, read back through the strict XML
// reader: its size, and every node (shape and label) and line with the
// coordinates it stands at; then checked against the tree it shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/xml_reader.h"
#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"
#include "tools/treeshow/tree_picture.h"

namespace trees::testing {

struct PictureNode {
    std::string label;
    std::string shape;  // "circle", "rect", or empty for a cut mark
    double x = 0;       // the label's anchor: the node's centre
    double y = 0;       // the label's baseline
    double left = 0, right = 0, top = 0, bottom = 0;  // the shape's extent (the label's place for a cut mark)
    bool cut = false;
};

struct PictureLine {
    double fromX, fromY, toX, toY;
    bool cut;
};

struct Picture {
    double width = 0, height = 0;  // as shown
    double viewWidth = 0, viewHeight = 0;
    std::string title;
    std::vector<PictureNode> nodes;  // in the order written: inorder
    std::vector<PictureLine> lines;
};

// Reads the picture; a fault in the XML or in the picture's own layout
// (a label without its shape, a number that is no number) fails the test
// that called it and gives what was read so far.
Picture readPicture(std::string_view svg);

// What the picture should show of a node: the label and the level, with
// the nodes below `depth` cut (a cut mark a level down for each child cut).
struct ShownNode {
    std::string label;
    std::uint64_t level = 0;
    std::optional<std::size_t> parent;  // its place among the shown nodes, in inorder
    bool left = false;                  // it is its parent's left child
    bool cut = false;
};

// The nodes the picture of `root` shows, in inorder, labelled as `label`
// says; a plain walk of its own, independent of the writer's.
std::vector<ShownNode> shownNodes(const BinaryNode* root, std::optional<std::size_t> depth,
                                  std::string (*label)(const BinaryNode&));

// A random tree of the shapes tests/tools/treeshow/random_trees.h makes;
// with `strings`, its texts are made of what XML and the layout must take
// care of: markup characters, entities that are not to be decoded, blanks,
// characters of two, three and four bytes; all UTF-8 that a picture shows
// as it is (textLabel).
Tree<BinaryNode> randomPictureTree(std::mt19937& random, std::size_t nodes, bool strings, bool chainy);

// Labels as a picture shows them: a number in decimal, a text as it is.
std::string numberLabel(const BinaryNode& node);
std::string textLabel(const BinaryNode& node);

// Checks the picture against the nodes it should show: one label per node
// in inorder, a left child left of its parent and a right child right of it,
// one row a level, no two shapes touching, a line from every parent's foot
// to each child's head and no other line, everything inside the view, and a
// size that a browser lays out.
void expectPictureShows(const Picture& picture, const std::vector<ShownNode>& shown);

}  // namespace trees::testing
