// The SVG picture of a tree: read back through a strict XML reader and held
// against the tree, on a small tree exactly, on random trees of numbers and
// texts with and without a depth cut, and on million-node chains; the tidy
// layout against a plain quadratic one that merges whole contours, and its
// promises (a parent centred over its children, mirrored trees mirrored,
// alike subtrees alike, never wider than a column a node); hover titles,
// marks and notes; and the labels, which must be UTF-8 of characters XML
// carries whatever the bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/chain_tree.h"
#include "tests/tools/treeshow/picture_reading.h"
#include "tools/treeshow/tree_picture.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::BinaryNode;
using trees::treeshow::PictureOptions;
using trees::testing::expectPictureShows;
using trees::testing::numberLabel;
using trees::testing::readPicture;
using trees::testing::shownNodes;
using trees::testing::textLabel;

std::string picture(const BinaryNode* root, bool strings, const PictureOptions& options = {})
{
    trees::StringOutput out;
    trees::treeshow::writeSvgPicture(out, root, strings, options);
    return out.text();
}

TEST(Picture, OfASmallTreeExactly)
{
    // 1 over 2 and 3; 2 has a lone right child 4, 3 a lone left child 5.
    const auto tree = trees::makeLevelOrder("1 2 3 null 4 5", false, trees::KIND_NUMBERS);
    PictureOptions options;
    options.title = "Tree1.tre: 5 nodes";
    EXPECT_EQ(picture(tree.root(), false, options),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"168\" height=\"204\" "
              "viewBox=\"0 0 168 204\">\n"
              "<title>Tree1.tre: 5 nodes</title>\n"
              "<style>path{fill:none;stroke-linecap:round;stroke-linejoin:round}.e{stroke:#778;stroke-width:1.5}"
              ".c{stroke-dasharray:4 3}.o{stroke:#235;stroke-width:35.5}.f{stroke:#fff;stroke-width:32.5}"
              "text{font-family:Arial,Helvetica,'Liberation Sans','DejaVu Sans',sans-serif;font-size:13px;"
              "text-anchor:middle;fill:#000}tspan.c{fill:#778}text.note{font-size:11px;fill:#345}"
    "text.note,text.legend{text-anchor:start}</style>\n"
              "<g class=\"e\">\n"
              "<path d=\"M84 38l-46 64l23 64m23-128l46 64l-23 64\"/>\n"
              "</g>\n"
              "<g class=\"o\"><path id=\"s0\" d=\"M84 38h0m-46 64h0m92 0h0m-69 64h0m46 0h0\"/></g>"
              "<use class=\"f\" href=\"#s0\"/>\n"
              "<text xml:space=\"preserve\" y=\"42.5\"><tspan x=\"84\">1<title>1 (root)</title></tspan>"
              "<tspan x=\"38\" dy=\"64\">2<title>2 (L)</title></tspan><tspan x=\"130\">3<title>3 (R)</title></tspan>"
              "<tspan x=\"61\" dy=\"64\">4<title>4 (LR)</title></tspan><tspan x=\"107\">5<title>5 (RL)</title></tspan>"
              "</text>\n"
              "<script>addEventListener('load',function(){var s=document.documentElement,w=s.width.baseVal.value,"
              "h=s.height.baseVal.value,k=Math.min(innerWidth/w,innerHeight/h);if(1>k){if(k>=2/3){"
              "s.setAttribute('width',w*k);s.setAttribute('height',h*k)}else scrollTo(84*w/168-innerWidth/2,0)}})"
              "</script>\n"
              "</svg>\n");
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

// A shape is as wide as its label in the font, not as its count of
// characters: wide letters make wider boxes than narrow ones, combining
// marks add nothing, a character the table does not hold is taken at its
// widest, and the shortest labels sit in circles.
TEST(Picture, ShapesFollowTheLabelsWidthInTheFont)
{
    struct Case {
        std::string wider, narrower;
    };
    const Case cases[] = {
        {"WWWWWWWW", "iiiiiiii"},
        {"mmmm", "abcd"},
        {"\xd0\xa8\xd0\xa8\xd0\xa8\xd0\xa8\xd0\xa8", "\xd0\xb3\xd0\xb3\xd0\xb3\xd0\xb3\xd0\xb3"},  // Cyrillic
        {"\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97", "abcdefgh"},                   // four wide characters
        {"eeeee", "e\xcc\x81" "e\xcc\x81" "e\xcc\x81" "e\xcc\x81"},                       // combining acutes
    };
    for (const Case& c : cases) {
        EXPECT_GT(trees::treeshow::pictureTextWidth(c.wider), trees::treeshow::pictureTextWidth(c.narrower)) << c.wider;
        const auto tree = trees::makeLevelOrder("\"" + c.wider + "\" \"" + c.narrower + "\"", true,
                                          trees::KIND_PLAIN_STRINGS);
        const auto read = readPicture(picture(tree.root(), true));
        ASSERT_EQ(read.nodes.size(), 2u);
        EXPECT_GT(read.nodes[0].straight, read.nodes[1].straight) << c.wider;
    }
    EXPECT_EQ(trees::treeshow::pictureTextWidth("e\xcc\x81"), trees::treeshow::pictureTextWidth("e"));
    for (const std::string_view small : {"0", "-7", "999", "-99", "Ab"})
        EXPECT_EQ(trees::treeshow::pictureHalfWidth(trees::treeshow::pictureTextWidth(small)), trees::treeshow::PICTURE_NODE_RADIUS) << small;
    for (const std::string_view large : {"-999", "12345", "WWW"})
        EXPECT_GT(trees::treeshow::pictureHalfWidth(trees::treeshow::pictureTextWidth(large)), trees::treeshow::PICTURE_NODE_RADIUS) << large;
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
    EXPECT_NE(svg.find(">&amp;amp;<title>&amp;amp; (root)</title></tspan>"), std::string::npos);
    const auto read = readPicture(svg);
    EXPECT_EQ(read.title, "a<b>&c\\xff");
    expectPictureShows(read, shownNodes(tree.root(), std::nullopt, textLabel));
}

// Hover titles: the label and the path from the root, its two ends where
// it is long; none where they would take the picture past its bytes.
TEST(Picture, TitlesSayWhatANodeIs)
{
    std::mt19937 random(2127);
    for (const bool chainy : {false, true}) {
        const auto tree = trees::testing::randomPictureTree(random, 300, true, chainy);
        const auto read = readPicture(picture(tree.root(), true));
        const auto shown = shownNodes(tree.root(), std::nullopt, textLabel);
        const auto nodes = expectPictureShows(read, shown);
        for (std::size_t i = 0; i < shown.size() && nodes[i] != nullptr; ++i) {
            const std::string& path = shown[i].path;
            std::string expected = shown[i].label + " (";
            if (path.empty())
                expected += "root";
            else if (path.size() <= 64)
                expected += path;
            else
                expected += path.substr(0, 32) + "\xe2\x80\xa6" + path.substr(path.size() - 32) + ", " +
                            std::to_string(path.size()) + " steps";
            EXPECT_EQ(nodes[i]->title, expected + ")");
        }
    }
    // A hundred thousand nodes would pass the bytes with titles: none.
    std::mt19937 large(2128);
    const auto tree = trees::testing::randomPictureTree(large, 100'000, false, false);
    const std::string svg = picture(tree.root(), false);
    EXPECT_EQ(svg.find("<title>", svg.find("</title>")), std::string::npos);
    EXPECT_LE(svg.size(), 100'000 * trees::treeshow::PICTURE_BYTES_PER_NODE);
}

// What a caller marks: classes on shapes, labels and lines, words added
// to labels (which the shapes make room for), notes at the ends of the
// rows, and a legend with a sample of each class; all read back where they
// belong.
TEST(Picture, MarksNotesAndLegend)
{
    const auto tree = trees::makeLevelOrder("1 2 3 4 5 6 7", false, trees::KIND_NUMBERS);
    trees::treeshow::PictureMarks marks;
    marks.style = ".o.leaf{stroke:#c80}.e .path{stroke:#c40}";
    marks.annotate = [](const BinaryNode& node, std::string& label) {
        if (node.value == 2) label += " [a long note & more]";
    };
    marks.nodeClass = [](const BinaryNode& node) {
        return node.leftChild == nullptr && node.rightChild == nullptr ? std::string_view("leaf") : std::string_view();
    };
    marks.lineClass = [](const BinaryNode& node) {
        return node.value == 3 || node.value == 7 ? std::string_view("path") : std::string_view();
    };
    marks.notedLevels = 3;
    marks.levelNote = [](std::uint64_t level, std::string& note) {
        if (level != 1) note += "level " + std::to_string(level);
    };
    marks.legend = {{"leaf", "a leaf"}, {"path", "the path <to 7>"}, {"", "words alone"}};
    PictureOptions options;
    options.marks = &marks;
    const auto read = readPicture(picture(tree.root(), false, options));
    auto shown = shownNodes(tree.root(), std::nullopt, numberLabel);
    shown[1].label += " [a long note & more]";  // 2, second in inorder
    const auto nodes = expectPictureShows(read, shown);
    ASSERT_EQ(nodes.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(nodes[i]->markClass, i % 2 == 0 ? "leaf" : "") << shown[i].label;
    std::vector<std::pair<std::string, std::string>> marked;  // lines by their ends' labels
    for (const auto& line : read.lines) {
        if (line.markClass.empty()) continue;
        for (const auto* from : nodes)
            for (const auto* to : nodes)
                if (from->x == line.fromX && from->y == line.fromY && to->x == line.toX && to->y == line.toY)
                    marked.emplace_back(from->label, to->label);
        EXPECT_EQ(line.markClass, "path");
    }
    EXPECT_EQ(marked, (std::vector<std::pair<std::string, std::string>>{{"1", "3"}, {"3", "7"}}));
    EXPECT_NE(read.style.find(marks.style), std::string::npos);
    std::vector<std::string> notes, lines;
    for (const auto& note : read.notes) {
        if (note.type == "note") {
            notes.push_back(note.text);
            EXPECT_GT(note.x, nodes[6]->right);  // right of the tree
        } else {
            lines.push_back(note.text);
        }
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"level 0", "level 2"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"a leaf", "the path <to 7>", "words alone"}));
    EXPECT_EQ(read.legend, (std::vector<std::string>{"leaf", "path"}));
    // The longer label of 2 makes its box wider, so 3 stands further off.
    const auto plain = readPicture(picture(tree.root(), false));
    const auto plainNodes = expectPictureShows(plain, shownNodes(tree.root(), std::nullopt, numberLabel));
    EXPECT_GT(nodes[5]->x - nodes[1]->x, plainNodes[5]->x - plainNodes[1]->x);
}

// Sixty million pixels high: shown scaled down, read back whole; a chain of
// like labels is a straight diagonal.
// A large number tree without marks takes its nodes level by level from
// arrays made in memory order; with marks (here none at all) the walk over
// the levels makes them: the same bytes, on bushy trees, chains, and the
// extreme numbers, large enough that no hover titles are written.
TEST(Picture, LargeNumberTreesAlikeByEitherWay)
{
    const trees::treeshow::PictureMarks none;
    std::mt19937 random(4417);
    for (int round = 0; round < 8; ++round) {
        const std::size_t nodes = 40'000 + random() % 20'000;
        auto tree = trees::testing::randomPictureTree(random, nodes, false, round % 2 == 1);
        if (round == 0) {
            tree.root()->value = std::numeric_limits<std::int32_t>::min();
            if (tree.root()->leftChild != nullptr) tree.root()->leftChild->value = std::numeric_limits<std::int32_t>::max();
        }
        PictureOptions walked;
        walked.marks = &none;
        const std::string byLevels = picture(tree.root(), false);
        ASSERT_EQ(byLevels.find("</title>", byLevels.find("</title>") + 1), std::string::npos) << "titles written";
        EXPECT_EQ(byLevels, picture(tree.root(), false, walked)) << "round " << round << ", " << nodes << " nodes";
    }
    const auto chain = trees::testing::chainTree(60'000, true);  // fewer levels than the walk is left
    PictureOptions walked;
    walked.marks = &none;
    EXPECT_EQ(picture(chain.root(), false), picture(chain.root(), false, walked));
}

TEST(Picture, OfAMillionNodeChain)
{
    for (const bool left : {true, false}) {
        const auto tree = trees::testing::chainTree(1'000'000, left);
        const auto read = readPicture(picture(tree.root(), false));
        EXPECT_GT(read.viewHeight, static_cast<double>(trees::treeshow::PICTURE_MAX_SIDE));
        expectPictureShows(read, shownNodes(tree.root(), std::nullopt, numberLabel));
        std::size_t bent = 0;
        for (std::size_t i = 2; i < read.nodes.size(); ++i) {
            const auto& a = read.nodes[i - 2];
            const auto& b = read.nodes[i - 1];
            const auto& c = read.nodes[i];
            const bool alike = a.straight == b.straight && b.straight == c.straight;
            if (alike && c.x - b.x != b.x - a.x) ++bent;
        }
        EXPECT_EQ(bent, 0u);
    }
}

}  // namespace
