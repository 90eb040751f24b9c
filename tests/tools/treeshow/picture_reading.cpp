#include "tests/tools/treeshow/picture_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "tests/support/random_tree.h"
#include "treelib/notation/tree_notation.h"

namespace trees::testing {

namespace {

double number(const XmlElement& element, std::string_view name)
{
    const std::string* text = element.attribute(name);
    if (text == nullptr) throw XmlError{0, "<" + element.name + "> without " + std::string(name)};
    double value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size())
        throw XmlError{0, "<" + element.name + "> " + std::string(name) + "=\"" + *text + "\" is not a number"};
    return value;
}

// "M<x> <y>L<x> <y>": one straight line.
PictureLine line(const XmlElement& path)
{
    const std::string* d = path.attribute("d");
    if (d == nullptr || d->empty() || (*d)[0] != 'M') throw XmlError{0, "a path that is not one line"};
    double values[4];
    const char* at = d->data() + 1;
    const char* end = d->data() + d->size();
    for (int i = 0; i < 4; ++i) {
        const auto result = std::from_chars(at, end, values[i]);
        if (result.ec != std::errc()) throw XmlError{0, "a path that is not one line: " + *d};
        at = result.ptr;
        const char separator = i == 1 ? 'L' : ' ';
        if (i < 3) {
            if (at == end || *at != separator) throw XmlError{0, "a path that is not one line: " + *d};
            ++at;
        }
    }
    if (at != end) throw XmlError{0, "a path that is not one line: " + *d};
    const std::string* type = path.attribute("class");
    return {values[0], values[1], values[2], values[3], type != nullptr && *type == "cut"};
}

}  // namespace

Picture readPicture(std::string_view svg)
{
    Picture picture;
    std::optional<PictureNode> shape;  // waiting for its label
    try {
        readXml(svg, [&](const XmlElement& element) {
            if (element.name == "svg") {
                const std::string* xmlns = element.attribute("xmlns");
                if (xmlns == nullptr || *xmlns != "http://www.w3.org/2000/svg")
                    throw XmlError{0, "the root is no SVG element"};
                picture.width = number(element, "width");
                picture.height = number(element, "height");
                const std::string* box = element.attribute("viewBox");
                if (box == nullptr || !box->starts_with("0 0 ")) throw XmlError{0, "no viewBox from 0 0"};
                const std::size_t blank = box->find(' ', 4);
                if (blank == std::string::npos) throw XmlError{0, "a viewBox without its height"};
                std::from_chars(box->data() + 4, box->data() + blank, picture.viewWidth);
                std::from_chars(box->data() + blank + 1, box->data() + box->size(), picture.viewHeight);
            } else if (element.name == "title") {
                picture.title = element.text;
            } else if (element.name == "circle") {
                PictureNode node;
                node.shape = "circle";
                const double r = number(element, "r");
                node.x = number(element, "cx");
                node.y = number(element, "cy");
                node.left = node.x - r;
                node.right = node.x + r;
                node.top = node.y - r;
                node.bottom = node.y + r;
                shape = node;
            } else if (element.name == "rect") {
                PictureNode node;
                node.shape = "rect";
                node.left = number(element, "x");
                node.top = number(element, "y");
                node.right = node.left + number(element, "width");
                node.bottom = node.top + number(element, "height");
                node.x = (node.left + node.right) / 2;
                node.y = (node.top + node.bottom) / 2;
                shape = node;
            } else if (element.name == "text") {
                const std::string* type = element.attribute("class");
                const bool cut = type != nullptr && *type == "cut";
                if (cut == shape.has_value()) throw XmlError{0, "a label without its shape, or a cut mark with one"};
                PictureNode node = cut ? PictureNode{} : *shape;
                shape.reset();
                const double x = number(element, "x");
                const double y = number(element, "y");
                if (cut) {
                    node.x = x;
                    node.y = y - 5;
                    node.left = node.right = x;
                    node.top = node.bottom = node.y;
                } else if (x != node.x || y != node.y + 5) {
                    throw XmlError{0, "a label away from its shape's centre: " + element.text};
                }
                node.label = element.text;
                node.cut = cut;
                picture.nodes.push_back(std::move(node));
            } else if (element.name == "path") {
                picture.lines.push_back(line(element));
            }
        });
    } catch (const XmlError& error) {
        ADD_FAILURE() << "the picture does not read: offset " << error.offset << ": " << error.what;
    }
    if (shape) ADD_FAILURE() << "a shape without its label";
    return picture;
}

std::vector<ShownNode> shownNodes(const BinaryNode* root, std::optional<std::size_t> depth,
                                  std::string (*label)(const BinaryNode&))
{
    // Preorder first, with each node's parent and side, then sorted into
    // inorder by a key that needs no walk of the writer's kind: the inorder
    // of a node is fixed by how many nodes precede it, counted here from
    // subtree sizes.
    struct Entry {
        const BinaryNode* node;  // null for a cut mark
        std::uint64_t level;
        std::optional<std::size_t> parent;  // preorder place
        bool left;
    };
    std::vector<Entry> preorder;
    std::vector<std::size_t> pending{};
    preorder.push_back({root, 0, std::nullopt, false});
    pending.push_back(0);
    while (!pending.empty()) {
        const std::size_t at = pending.back();
        pending.pop_back();
        const Entry entry = preorder[at];
        if (entry.node == nullptr) continue;
        const bool cut = depth && entry.level == *depth;
        std::size_t children[2];
        std::size_t count = 0;
        for (const bool left : {true, false}) {
            const BinaryNode* child = left ? entry.node->leftChild : entry.node->rightChild;
            if (child == nullptr) continue;
            preorder.push_back({cut ? nullptr : child, entry.level + 1, at, left});
            children[count++] = preorder.size() - 1;
        }
        for (std::size_t i = count; i-- > 0;) pending.push_back(children[i]);
    }
    // Subtree sizes (children come after their parents in preorder), then
    // each node's inorder place: its parent's, less its right subtree and
    // itself for a left child; for a right child, its parent's plus one
    // plus its own left subtree.
    const std::size_t n = preorder.size();
    std::vector<std::size_t> size(n, 1), leftSize(n, 0);
    for (std::size_t i = n; i-- > 1;) {
        const std::size_t parent = *preorder[i].parent;
        size[parent] += size[i];
        if (preorder[i].left) leftSize[parent] = size[i];
    }
    std::vector<std::size_t> inorder(n);
    inorder[0] = leftSize[0];
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t parent = *preorder[i].parent;
        inorder[i] = preorder[i].left ? inorder[parent] - (size[i] - leftSize[i]) : inorder[parent] + 1 + leftSize[i];
    }
    std::vector<ShownNode> shown(n);
    for (std::size_t i = 0; i < n; ++i) {
        ShownNode& node = shown[inorder[i]];
        node.cut = preorder[i].node == nullptr;
        node.label = node.cut ? "..." : label(*preorder[i].node);
        node.level = preorder[i].level;
        if (preorder[i].parent) node.parent = inorder[*preorder[i].parent];
        node.left = preorder[i].left;
    }
    return shown;
}

Tree<BinaryNode> randomPictureTree(std::mt19937& random, std::size_t nodes, bool strings, bool chainy)
{
    if (!strings) return randomTree(random, nodes, chainy ? 1.0 : 0.0, KIND_NUMBERS);
    static const std::string pieces[] = {"&", "<", ">", "\"", "'", "&amp;", "&#65;", "<b>", "]]>", " ", "  ", "x", "42",
                                         "null", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8c\xb3", "a long label"};
    return randomTree<BinaryNode>(random, nodes, chainy ? 1.0 : 0.0, KIND_PLAIN_STRINGS,
                                  [&random](Tree<BinaryNode>& tree, BinaryNode* node) {
                                      std::string text;
                                      const int count = std::uniform_int_distribution<int>(0, 4)(random);
                                      for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
                                      node->text = tree.copyText(text);
                                      node->value = static_cast<std::int32_t>(text.size());
                                  });
}

std::string numberLabel(const BinaryNode& node) { return std::to_string(node.value); }
std::string textLabel(const BinaryNode& node) { return node.text != nullptr ? node.text : ""; }

void expectPictureShows(const Picture& picture, const std::vector<ShownNode>& shown)
{
    ASSERT_EQ(picture.nodes.size(), shown.size()) << "one label per node";
    std::size_t wrongLabels = 0, wrongSides = 0, wrongRows = 0, overlaps = 0, outside = 0;
    std::map<std::uint64_t, double> rows;  // level: the labels' y
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const PictureNode& node = picture.nodes[i];
        if (node.label != shown[i].label || node.cut != shown[i].cut) {
            if (++wrongLabels <= 5)
                ADD_FAILURE() << "node " << i << " in inorder reads \"" << node.label << "\", not \"" << shown[i].label << "\"";
        }
        if (shown[i].parent) {
            const PictureNode& parent = picture.nodes[*shown[i].parent];
            const bool onItsSide = shown[i].left ? node.x < parent.x : node.x > parent.x;
            if (!onItsSide && ++wrongSides <= 5)
                ADD_FAILURE() << "node " << i << " is not on its side of its parent (" << node.x << " vs " << parent.x << ")";
        }
        const auto [row, fresh] = rows.emplace(shown[i].level, node.y);
        if (!fresh && row->second != node.y && ++wrongRows <= 5) ADD_FAILURE() << "node " << i << " is off its level's row";
        if (i > 0 && picture.nodes[i - 1].right >= node.left && ++overlaps <= 5)
            ADD_FAILURE() << "nodes " << i - 1 << " and " << i << " touch";
        if ((node.left < 0 || node.top < 0 || node.right > picture.viewWidth || node.bottom > picture.viewHeight) &&
            ++outside <= 5)
            ADD_FAILURE() << "node " << i << " lies outside the view";
    }
    EXPECT_EQ(wrongLabels + wrongSides + wrongRows + overlaps + outside, 0u);
    for (auto row = rows.begin(); row != rows.end() && std::next(row) != rows.end(); ++row)
        EXPECT_LT(row->second, std::next(row)->second) << "level " << row->first << " is not above the next";

    // The lines: exactly one from each parent's foot to each child's head.
    using Line = std::tuple<double, double, double, double, bool>;
    std::multiset<Line> expected, drawn;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i].parent) continue;
        const PictureNode& parent = picture.nodes[*shown[i].parent];
        const PictureNode& child = picture.nodes[i];
        const double head = child.cut ? child.y - treeshow::PICTURE_NODE_HEIGHT / 2.0 : child.top;
        expected.insert({parent.x, parent.bottom, child.x, head, child.cut});
    }
    for (const PictureLine& l : picture.lines) drawn.insert({l.fromX, l.fromY, l.toX, l.toY, l.cut});
    EXPECT_TRUE(expected == drawn) << expected.size() << " lines expected, " << drawn.size() << " drawn";

    // Shown at full size, or scaled down as a whole to the largest side a
    // browser lays out.
    const double side = std::max(picture.viewWidth, picture.viewHeight);
    if (side <= static_cast<double>(treeshow::PICTURE_MAX_SIDE)) {
        EXPECT_EQ(picture.width, picture.viewWidth);
        EXPECT_EQ(picture.height, picture.viewHeight);
    } else {
        EXPECT_EQ(std::max(picture.width, picture.height), static_cast<double>(treeshow::PICTURE_MAX_SIDE));
        const double scale = static_cast<double>(treeshow::PICTURE_MAX_SIDE) / side;
        EXPECT_NEAR(picture.width, std::max(1.0, picture.viewWidth * scale), 1.0);
        EXPECT_NEAR(picture.height, std::max(1.0, picture.viewHeight * scale), 1.0);
    }
}

}  // namespace trees::testing
