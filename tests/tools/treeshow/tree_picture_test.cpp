// The SVG picture of a tree: read back through a strict XML reader and held
// against the tree, on a small tree exactly, on random trees of numbers and
// texts with and without a depth cut, and on million-node chains; and the
// labels, which must be UTF-8 of characters XML carries whatever the bytes.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "tests/support/chain_tree.h"
#include "tests/tools/treeshow/picture_reading.h"
#include "treelib/notation/tree_notation.h"
#include "tools/treeshow/tree_picture.h"

namespace {

using trees::BinaryNode;
using trees::treeshow::PictureOptions;
using trees::testing::expectPictureShows;
using trees::testing::readPicture;
using trees::testing::shownNodes;

std::string picture(const BinaryNode* root, bool strings, const PictureOptions& options = {})
{
    trees::StringOutput out;
    trees::treeshow::writeSvgPicture(out, root, strings, options);
    return out.text();
}

using trees::testing::numberLabel;
using trees::testing::textLabel;

TEST(Picture, OfASmallTreeExactly)
{
    // 1 over 2 and 3; 2 has a lone right child 4, 3 a lone left child 5.
    const auto tree = trees::makeLevelOrder("1 2 3 null 4 5", false, trees::KIND_NUMBERS);
    PictureOptions options;
    options.title = "Tree1.tre: 5 nodes";
    EXPECT_EQ(picture(tree.root(), false, options),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"240\" height=\"190\" "
              "viewBox=\"0 0 240 190\">\n"
              "<title>Tree1.tre: 5 nodes</title>\n"
              "<style>circle,rect{fill:#fff;stroke:#235;stroke-width:1.5}path{fill:none;stroke:#778;stroke-width:1.5}"
              "path.cut{stroke-dasharray:4 3}text{font-family:sans-serif;font-size:13px;text-anchor:middle;fill:#000}"
              "text.cut{fill:#778}</style>\n"
              "<g xml:space=\"preserve\">\n"
              "<circle cx=\"40\" cy=\"95\" r=\"15\"/><text x=\"40\" y=\"100\">2</text>\n"
              "<path d=\"M40 110L80 140\"/>\n"
              "<circle cx=\"80\" cy=\"155\" r=\"15\"/><text x=\"80\" y=\"160\">4</text>\n"
              "<circle cx=\"120\" cy=\"35\" r=\"15\"/><text x=\"120\" y=\"40\">1</text>\n"
              "<path d=\"M120 50L40 80\"/>\n"
              "<circle cx=\"160\" cy=\"155\" r=\"15\"/><text x=\"160\" y=\"160\">5</text>\n"
              "<path d=\"M120 50L200 80\"/>\n"
              "<circle cx=\"200\" cy=\"95\" r=\"15\"/><text x=\"200\" y=\"100\">3</text>\n"
              "<path d=\"M200 110L160 140\"/>\n"
              "</g>\n</svg>\n");
}

TEST(Picture, LabelsAreUtf8ThatXmlCarries)
{
    struct Case {
        std::string bytes;
        bool ascii;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text", false, "plain text"},
        {"a&b<c>\"'\\", false, "a&b<c>\"'\\"},  // XML escaping comes later, when written
        {"\t\r\x1b\x7f", false, "\\t\\r\\x1b\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb3", false, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb3"},
        {"caf\xc3\xa9", true, "caf\\xc3\\xa9"},
        {"\xe9t\xe9", false, "\\xe9t\\xe9"},                           // a code page's bytes, not UTF-8
        {"\xc0\xaf \xe0\x80\xaf", false, "\\xc0\\xaf \\xe0\\x80\\xaf"},  // longer than needed
        {"\xed\xa0\x80", false, "\\xed\\xa0\\x80"},                    // a surrogate
        {"\xef\xbf\xbe\xef\xbf\xbf", false, "\\xef\\xbf\\xbe\\xef\\xbf\\xbf"},  // U+FFFE, U+FFFF
        {"\xc2\x85", false, "\\xc2\\x85"},                             // a C1 control
        {"\xf4\x90\x80\x80", false, "\\xf4\\x90\\x80\\x80"},           // past U+10FFFF
        {"\xe2\x82", false, "\\xe2\\x82"},                             // cut off
        {"\xc3\xa9\xa9", false, "\xc3\xa9\\xa9"},                      // a stray continuation byte
    };
    for (const Case& c : cases) {
        std::string shown;
        trees::treeshow::appendPictureText(shown, c.bytes, c.ascii);
        EXPECT_EQ(shown, c.shown) << c.bytes;
    }
    // Texts in a code page are converted; what the page leaves undefined is escaped.
    std::string russian;
    trees::treeshow::appendPictureText(russian, "\xcf\xf0\xe8\xe2\xe5\xf2 \x98\x1b", false, trees::TextEncoding::Windows1251);
    EXPECT_EQ(russian, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \\x98\\x1b");
    std::string hebrew;
    trees::treeshow::appendPictureText(hebrew, "\xf9\xec\xe5\xed", false, trees::TextEncoding::Windows1255);
    EXPECT_EQ(hebrew, "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d");
}

// A box is as wide as its label's display width: wide characters take two
// columns, combining marks none.
TEST(Picture, BoxesFitTheLabelsDisplayWidth)
{
    const auto tree = trees::makeLevelOrder("\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97" " abcdefgh e\xcc\x81" "e\xcc\x81" "e\xcc\x81" "e\xcc\x81",
                                      true, trees::KIND_PLAIN_STRINGS);
    const auto read = readPicture(picture(tree.root(), true));
    ASSERT_EQ(read.nodes.size(), 3u);
    const auto width = [](const trees::testing::PictureNode& node) { return node.right - node.left; };
    EXPECT_EQ(width(read.nodes[0]), width(read.nodes[1]));  // four wide characters, eight narrow ones
    EXPECT_LT(width(read.nodes[2]), width(read.nodes[1]));  // four accented letters
    expectPictureShows(read, shownNodes(tree.root(), std::nullopt, textLabel));
}

TEST(Picture, ShowsRandomTreesAsTheyAre)
{
    std::mt19937 random(2126);
    for (int round = 0; round < 300; ++round) {
        const bool strings = round % 2 == 1;
        const std::size_t nodes = 1 + random() % 200;
        const auto tree = trees::testing::randomPictureTree(random, nodes, strings, round % 3 == 0);
        PictureOptions options;
        if (round % 4 == 2) options.depth = random() % 6;
        SCOPED_TRACE("round " + std::to_string(round));
        const auto read = readPicture(picture(tree.root(), strings, options));
        expectPictureShows(read, shownNodes(tree.root(), options.depth, strings ? textLabel : numberLabel));
    }
}

TEST(Picture, CutsBelowTheDepthAsked)
{
    const auto tree = trees::makeLevelOrder("1 2 3 4 5 6 7 8", false, trees::KIND_NUMBERS);
    for (const std::size_t depth : {0u, 1u, 2u, 3u}) {
        PictureOptions options;
        options.depth = depth;
        const auto read = readPicture(picture(tree.root(), false, options));
        std::size_t cuts = 0;
        for (const auto& node : read.nodes) cuts += node.cut ? 1 : 0;
        const std::size_t expected[] = {2, 4, 1, 0};  // the children hanging below the cut
        EXPECT_EQ(cuts, expected[depth]) << "depth " << depth;
        expectPictureShows(read, shownNodes(tree.root(), depth, numberLabel));
    }
}

TEST(Picture, TitleAndLabelsAreEscapedForXml)
{
    const auto tree = trees::makeLevelOrder("\"&amp;\" \"<b>\" \"]]>&#65;\"", true, trees::KIND_PLAIN_STRINGS);
    PictureOptions options;
    options.title = "a<b>&c\xff";
    const std::string svg = picture(tree.root(), true, options);
    EXPECT_NE(svg.find(">&amp;amp;</text>"), std::string::npos);
    const auto read = readPicture(svg);
    EXPECT_EQ(read.title, "a<b>&c\\xff");
    expectPictureShows(read, shownNodes(tree.root(), std::nullopt, textLabel));
}

// Sixty million pixels high: shown scaled down, read back whole.
TEST(Picture, OfAMillionNodeChain)
{
    for (const bool left : {true, false}) {
        const auto tree = trees::testing::chainTree(1'000'000, left);
        const auto read = readPicture(picture(tree.root(), false));
        EXPECT_GT(read.viewHeight, static_cast<double>(trees::treeshow::PICTURE_MAX_SIDE));
        expectPictureShows(read, shownNodes(tree.root(), std::nullopt, numberLabel));
    }
}

}  // namespace
