// The drawings, top-down and sideways, of a handful of shapes, exactly as
// printed; the cut below a level; the choice between the two by width; where
// the labels stand; a window of the lines.

#include "treelib/drawing/tree_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/notation_trees.h"
#include "treelib/notation/tree_notation.h"

namespace {

// Builds small trees from notation strings, draws them both ways and compares the text byte for
// byte. The two helpers topDown and sideways turn a tree into a string, and most tests compare
// that string with a literal or with each other's result. The layout tests go one step earlier and
// look at the lines and label places that layOutDrawing returns, first for whole drawings, then
// for a window of lines. The two constants only make the flag in the table of shapes readable.
constexpr bool NUMBERS = false;
constexpr bool TEXTS = true;

using trees::BinaryNode;
using trees::DrawingOptions;
using trees::StringOutput;
using trees::Tree;

using trees::testing::numberTree;
using trees::testing::textTree;

std::string topDown(const Tree<BinaryNode>& tree, DrawingOptions options = {})
{
    StringOutput out;
    // The writer returns false when the drawing is wider than the options allow. The marker stands
    // in for the text then, so a test can tell a refusal from a drawing.
    if (!trees::writeTopDownDrawing(out, tree.root(), trees::isStringKind(tree.kind()), options)) return "(no fit)";
    return out.text();
}

std::string sideways(const Tree<BinaryNode>& tree, DrawingOptions options = {})
{
    StringOutput out;
    // There is no result to check here, unlike the top-down writer: this form is the fallback when
    // the other does not fit.
    trees::writeSidewaysDrawing(out, tree.root(), trees::isStringKind(tree.kind()), options);
    return out.text();
}

struct ShapeCase {
    std::string name;
    std::string notation;
    bool strings;
    std::string topDown;
    std::string sideways;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase. A failure then prints the name alone.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores only.
std::string shapeName(const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; }

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreDrawnBothWays)
{
    const ShapeCase& c = GetParam();
    // One flag decides both how the tokens are read and the kind given to the tree, so the two
    // cannot disagree.
    const auto tree = trees::makeLevelOrder(c.notation, c.strings, c.strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS);
    EXPECT_EQ(topDown(tree), c.topDown);
    EXPECT_EQ(sideways(tree), c.sideways);
}

// The notation lists nodes level by level, with null for an absent child and nothing for the
// children of a null: in "1 2 null 3" the 3 is the left child of 2. Sideways, "|-" means a sibling
// follows and "`-" marks the last child; the letter L or R is what tells a lone left child from a
// lone right one.
INSTANTIATE_TEST_SUITE_P(
    Drawings, Shapes,
    ::testing::Values(
        ShapeCase{"lone_root", "7", NUMBERS, "7\n", "7\n"},
        ShapeCase{"lone_left_child", "1 2", NUMBERS,
                  "  1\n"
                  " /\n"
                  "2\n",
                  "1\n"
                  "`-L 2\n"},
        ShapeCase{"lone_right_child", "1 null 2", NUMBERS,
                  "1\n"
                  " \\\n"
                  "  2\n",
                  "1\n"
                  "`-R 2\n"},
        ShapeCase{"left_chain", "1 2 null 3", NUMBERS,
                  "    1\n"
                  "   /\n"
                  "  2\n"
                  " /\n"
                  "3\n",
                  "1\n"
                  "`-L 2\n"
                  "  `-L 3\n"},
        ShapeCase{"right_chain", "1 null 2 null 3", NUMBERS,
                  "1\n"
                  " \\\n"
                  "  2\n"
                  "   \\\n"
                  "    3\n",
                  "1\n"
                  "`-R 2\n"
                  "  `-R 3\n"},
        ShapeCase{"full_tree", "1 2 3 4 5 6 7", NUMBERS,
                  "    __1__\n"
                  "   /     \\\n"
                  "  2       3\n"
                  " / \\     / \\\n"
                  "4   5   6   7\n",
                  "1\n"
                  "|-L 2\n"
                  "| |-L 4\n"
                  "| `-R 5\n"
                  "`-R 3\n"
                  "  |-L 6\n"
                  "  `-R 7\n"},
        ShapeCase{"wide_labels", "5 3 4 10 null null -7", NUMBERS,
                  "     5\n"
                  "    / \\\n"
                  "  _3   4\n"
                  " /      \\\n"
                  "10       -7\n",
                  "5\n"
                  "|-L 3\n"
                  "| `-L 10\n"
                  "`-R 4\n"
                  "  `-R -7\n"},
        // Texts that need it are quoted, control bytes escaped: nothing raw reaches the terminal.
        ShapeCase{"string_tree_with_escapes", R"(+ "a b" "\x1b[31m" "" null null "t\tab")", TEXTS,
                  "       __+____\n"
                  "      /       \\\n"
                  "  _\"a b\"   \"\\x1b[31m\"___\n"
                  " /                      \\\n"
                  "\"\"                    \"t\\tab\"\n",
                  "+\n"
                  "|-L \"a b\"\n"
                  "| `-L \"\"\n"
                  "`-R \"\\x1b[31m\"\n"
                  "  `-R \"t\\tab\"\n"}),
    shapeName);

TEST(Drawing, BytesAbove127PassUnlessAscii)
{
    // The second label contains a quote character, so it is quoted and escaped with or without
    // ascii. The first is quoted only under ascii, where its two bytes become eight characters and
    // widen the drawing.
    const auto tree = textTree("\xe0\xe1 \"q\\\"\"");
    EXPECT_EQ(sideways(tree), "\xe0\xe1\n`-L \"q\\\"\"\n");
    DrawingOptions ascii;
    ascii.ascii = true;
    EXPECT_EQ(sideways(tree, ascii), "\"\\xe0\\xe1\"\n`-L \"q\\\"\"\n");
    EXPECT_EQ(topDown(tree, ascii), "    __\"\\xe0\\xe1\"\n   /\n\"q\\\"\"\n");
}

TEST(Drawing, DepthCutsBelowALevelWithAMark)
{
    const auto tree = numberTree("1 2 3 4 5 null 7 8");
    DrawingOptions cut;
    // Levels count from the root at 0, so 1 keeps the root and its children. Each child cut off
    // leaves its own mark on its own side: two under 2, but a single right one under 3, whose left
    // child is null.
    cut.depth = 1;
    EXPECT_EQ(sideways(tree, cut),
              "1\n"
              "|-L 2\n"
              "| |-L ...\n"
              "| `-R ...\n"
              "`-R 3\n"
              "  `-R ...\n");
    EXPECT_EQ(topDown(tree, cut),
              "      ____1\n"
              "     /     \\\n"
              "   _2_      3_\n"
              "  /   \\       \\\n"
              "...   ...     ...\n");
    cut.depth = 0;
    EXPECT_EQ(sideways(tree, cut), "1\n|-L ...\n`-R ...\n");
    // The deepest node, 8, is at level 3.
    cut.depth = 3;  // deeper than the tree: nothing is cut
    EXPECT_EQ(sideways(tree, cut), sideways(tree));
}

TEST(Drawing, TopDownOnlyWhereItFitsTheWidth)
{
    const auto full = numberTree("1 2 3 4 5 6 7");  // 13 columns wide
    DrawingOptions options;
    // Exactly the width of the drawing still fits; one column less, below, makes the top-down
    // writer refuse and writeDrawing turn to the sideways form.
    options.width = 13;
    StringOutput fits;
    trees::writeDrawing(fits, full.root(), false, options);
    EXPECT_EQ(fits.text(), topDown(full));

    options.width = 12;
    EXPECT_EQ(topDown(full, options), "(no fit)");
    StringOutput narrow;
    trees::writeDrawing(narrow, full.root(), false, options);
    EXPECT_EQ(narrow.text(), sideways(full));

    options.width = 80;
    // The width would now allow the top-down form, so only this flag can explain the sideways
    // result.
    options.sideways = true;
    StringOutput asked;
    trees::writeDrawing(asked, full.root(), false, options);
    EXPECT_EQ(asked.text(), sideways(full));
}

TEST(Drawing, DeepTreesAreDrawnSidewaysInBandsLedByTheLevel)
{
    // Width 24 leaves two levels a band: each band starts again at the margin.
    DrawingOptions narrow;
    narrow.width = 24;
    // The chain 1, 2, 3, 5, 6 reaches level 4, too deep for one band. Levels 1 and 2 are indented
    // as usual, 3 and 4 start from the margin again, and 4, the right child of 2, returns to the
    // indent of level 2. The leading number tells the bands apart.
    EXPECT_EQ(sideways(numberTree("1 2 null 3 4 5 null null null 6"), narrow),
              "0 1\n"
              "1 `-L 2\n"
              "2   |-L 3\n"
              "3 `-L 5\n"  // a new band from level 3 on
              "4   `-L 6\n"
              "2   `-R 4\n");
    // A tree that fits the band keeps the plain drawing.
    EXPECT_EQ(sideways(numberTree("1 2"), narrow), "1\n`-L 2\n");
}

// Every label's place, as the lines show it: the label's own bytes stand
// there, and every node (or cut mark) has one place.
void expectPlacesMatchLines(const trees::Drawing& drawing, std::size_t nodes)
{
    // Cut marks have places too, so the count passed in must include them.
    EXPECT_EQ(drawing.labels.size(), nodes);
    for (const trees::LabelPlace& place : drawing.labels) {
        // This guards the index below. A failed assertion leaves only this helper, and the calling
        // test goes on. Rows index the lines directly, which holds for a whole drawing but not for
        // a window that starts further down.
        ASSERT_LT(place.row, drawing.lines.size());
        const std::string& line = drawing.lines[place.row];
        ASSERT_LE(place.column + place.width, line.size());
        std::string label(trees::CUT_MARK);
        // A place without a node belongs to a cut mark, so its expected text stays the mark.
        if (place.node != nullptr) {
            label.clear();
            trees::appendPayloadToken(label, *place.node, false, false);
        }
        EXPECT_EQ(line.substr(place.column, place.width), label) << "row " << place.row;
    }
}

TEST(DrawingLayout, PlacesEveryLabelWhereItsLineShowsIt)
{
    const auto tree = numberTree("100 2 3 4 null 60 7");
    const BinaryNode* root = tree.root();
    const trees::Drawing topDown = trees::layOutDrawing(root, false, {});
    EXPECT_EQ(topDown.layout, trees::Layout::TopDown);
    StringOutput written;
    trees::writeDrawing(written, root, false, {});
    std::string joined;
    // The laid out lines carry no line end, whereas the written text ends each with one.
    for (const std::string& line : topDown.lines) joined += line + "\n";
    EXPECT_EQ(joined, written.text());
    expectPlacesMatchLines(topDown, 6);
    // Level order, a row of labels for each level with the branches between.
    EXPECT_EQ(topDown.labels[0].node, root);
    EXPECT_EQ(topDown.labels[0].row, 0u);
    EXPECT_EQ(topDown.labels[1].node, root->leftChild);
    EXPECT_EQ(topDown.labels[1].row, 2u);
    // Six nodes in level order are 100, 2, 3, 4, 60, 7, so index 5 is the right child of 3. Its
    // level is 2, and with a row of branches after each level that gives row 4.
    EXPECT_EQ(topDown.labels[5].node, root->rightChild->rightChild);
    EXPECT_EQ(topDown.labels[5].row, 4u);

    DrawingOptions cut;
    cut.sideways = true;
    cut.depth = 1;
    const trees::Drawing sideways = trees::layOutDrawing(root, false, cut);
    EXPECT_EQ(sideways.layout, trees::Layout::Sideways);
    expectPlacesMatchLines(sideways, 6);  // the root, its children and three cut marks
    // Sideways, the places follow the lines from top to bottom: 100, 2, the mark under 2, then 3
    // with its two marks. Index 2 is therefore the first mark.
    EXPECT_EQ(sideways.labels[2].node, nullptr);
    EXPECT_EQ(sideways.labels[2].row, 2u);
    EXPECT_EQ(sideways.labels[3].node, root->rightChild);
}

TEST(DrawingLayout, KeepsAWindowOfTheLines)
{
    const auto tree = numberTree("1 2 3 4 5 6 7");
    DrawingOptions options;
    options.sideways = true;
    const trees::Drawing whole = trees::layOutDrawing(tree.root(), false, options);
    ASSERT_EQ(whole.lines.size(), 7u);

    const trees::Drawing window = trees::layOutDrawing(tree.root(), false, options, 2, 3);
    EXPECT_EQ(window.lines, std::vector<std::string>(whole.lines.begin() + 2, whole.lines.begin() + 5));
    ASSERT_EQ(window.labels.size(), 3u);
    // To find this label in window.lines, subtract the window's first line: row 2 is index 0
    // there.
    EXPECT_EQ(window.labels[0].row, 2u);  // rows count from the drawing's first line
    EXPECT_EQ(window.labels[0].node, whole.labels[2].node);

    // A window reaching past the end is shortened, 5 and 6 being the last of seven lines; one that
    // starts at the end is empty.
    EXPECT_EQ(trees::layOutDrawing(tree.root(), false, options, 5, 10).lines.size(), 2u);
    EXPECT_TRUE(trees::layOutDrawing(tree.root(), false, options, 7, 10).lines.empty());
    EXPECT_TRUE(trees::layOutDrawing(tree.root(), false, options, 0, 0).lines.empty());
    // A top-down window stops at its last line, the layout still told.
    const trees::Drawing top = trees::layOutDrawing(tree.root(), false, {}, 1, 1);
    EXPECT_EQ(top.layout, trees::Layout::TopDown);
    ASSERT_EQ(top.lines.size(), 1u);
    EXPECT_TRUE(top.labels.empty());  // a line of branches
}

}  // namespace
