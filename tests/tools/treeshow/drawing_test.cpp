// The drawings, top-down and sideways, of a handful of shapes, exactly as
// printed; the cut below a level; the choice between the two by width; the
// paths and the DOT text.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "treelib/tree_notation.h"
#include "tools/treeshow/tree_show.h"

namespace {

using trees::BinaryNode;
using trees::DrawingOptions;
using trees::Notation;
using trees::StringOutput;
using trees::Tree;

Tree<BinaryNode> numbers(std::string_view notation)
{
    return trees::makeTree(notation, Notation::Numbers, trees::KIND_NUMBERS);
}

Tree<BinaryNode> texts(std::string_view notation)
{
    return trees::makeTree(notation, Notation::Strings, trees::KIND_PLAIN_STRINGS);
}

std::string topDown(const Tree<BinaryNode>& tree, DrawingOptions options = {})
{
    StringOutput out;
    if (!trees::writeTopDownDrawing(out, tree.root(), trees::isStringKind(tree.kind()), options)) return "(no fit)";
    return out.text();
}

std::string sideways(const Tree<BinaryNode>& tree, DrawingOptions options = {})
{
    StringOutput out;
    trees::writeSidewaysDrawing(out, tree.root(), trees::isStringKind(tree.kind()), options);
    return out.text();
}

struct ShapeCase {
    std::string name;
    std::string notation;
    Notation style;
    std::string topDown;
    std::string sideways;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

std::string shapeName(const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; }

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreDrawnBothWays)
{
    const ShapeCase& c = GetParam();
    const auto tree = trees::makeTree(c.notation, c.style, trees::defaultKind(c.style));
    EXPECT_EQ(topDown(tree), c.topDown);
    EXPECT_EQ(sideways(tree), c.sideways);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, Shapes,
    ::testing::Values(
        ShapeCase{"lone_root", "7", Notation::Numbers, "7\n", "7\n"},
        ShapeCase{"lone_left_child", "1 2", Notation::Numbers,
                  "  1\n"
                  " /\n"
                  "2\n",
                  "1\n"
                  "`-L 2\n"},
        ShapeCase{"lone_right_child", "1 null 2", Notation::Numbers,
                  "1\n"
                  " \\\n"
                  "  2\n",
                  "1\n"
                  "`-R 2\n"},
        ShapeCase{"left_chain", "1 2 null 3", Notation::Numbers,
                  "    1\n"
                  "   /\n"
                  "  2\n"
                  " /\n"
                  "3\n",
                  "1\n"
                  "`-L 2\n"
                  "  `-L 3\n"},
        ShapeCase{"right_chain", "1 null 2 null 3", Notation::Numbers,
                  "1\n"
                  " \\\n"
                  "  2\n"
                  "   \\\n"
                  "    3\n",
                  "1\n"
                  "`-R 2\n"
                  "  `-R 3\n"},
        ShapeCase{"full_tree", "1 2 3 4 5 6 7", Notation::Numbers,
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
        ShapeCase{"wide_labels", "5 3 4 10 null null -7", Notation::Numbers,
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
        ShapeCase{"string_tree_with_escapes", R"(+ "a b" "\x1b[31m" "" null null "t\tab")", Notation::Strings,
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
    const auto tree = texts("\xe0\xe1 \"q\\\"\"");
    EXPECT_EQ(sideways(tree), "\xe0\xe1\n`-L \"q\\\"\"\n");
    DrawingOptions ascii;
    ascii.ascii = true;
    EXPECT_EQ(sideways(tree, ascii), "\"\\xe0\\xe1\"\n`-L \"q\\\"\"\n");
    EXPECT_EQ(topDown(tree, ascii), "    __\"\\xe0\\xe1\"\n   /\n\"q\\\"\"\n");
}

TEST(Drawing, DepthCutsBelowALevelWithAMark)
{
    const auto tree = numbers("1 2 3 4 5 null 7 8");
    DrawingOptions cut;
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
    cut.depth = 3;  // deeper than the tree: nothing is cut
    EXPECT_EQ(sideways(tree, cut), sideways(tree));
}

TEST(Drawing, TopDownOnlyWhereItFitsTheWidth)
{
    const auto full = numbers("1 2 3 4 5 6 7");  // 13 columns wide
    DrawingOptions options;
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
    EXPECT_EQ(sideways(numbers("1 2 null 3 4 5 null null null 6"), narrow),
              "0 1\n"
              "1 `-L 2\n"
              "2   |-L 3\n"
              "3 `-L 5\n"  // a new band from level 3 on
              "4   `-L 6\n"
              "2   `-R 4\n");
    // A tree that fits the band keeps the plain drawing.
    EXPECT_EQ(sideways(numbers("1 2"), narrow), "1\n`-L 2\n");
}

TEST(Drawing, HeaderNamesKindNodesAndHeight)
{
    const auto tree = numbers("5 3 4 10 null null 7");
    EXPECT_EQ(trees::headerLine("Tree1.tre", tree.kind(), trees::measureTree(tree.root())),
              "Tree1.tre: kind 1277 (numbers), 5 nodes, height 2\n");
    EXPECT_EQ(trees::headerLine("Tree2.tre", trees::KIND_SORTED_STRINGS, {1, 0}),
              "Tree2.tre: kind 1A77 (sorted strings), 1 node, height 0\n");
    EXPECT_EQ(trees::kindMeaning(trees::KIND_SORTED_NUMBERS), "sorted numbers");
    EXPECT_EQ(trees::kindMeaning(trees::KIND_PLAIN_STRINGS), "strings");
    EXPECT_EQ(trees::kindMeaning(0x1800), "strings");
    EXPECT_EQ(trees::kindMeaning(0x17FF), "numbers");
    EXPECT_EQ(trees::kindMeaning(-1), "numbers");
    EXPECT_EQ(trees::kindDigits(-1), "FFFF");
}

TEST(Paths, SpellEveryNodesWayFromTheRoot)
{
    StringOutput out;
    trees::writePaths(out, numbers("5 3 4 10 null null 7 null 2").root(), trees::LabelStyle{});
    EXPECT_EQ(out.text(), "(root) 5\nL 3\nLL 10\nLLR 2\nR 4\nRR 7\n");
}

TEST(Dot, KeepsALoneChildOnItsSide)
{
    StringOutput out;
    trees::writeDot(out, numbers("1 2 3 null 4 5").root(), trees::LabelStyle{});
    // 2 has a lone right child: its placeholder and the middle one come first; 3 a
    // lone left one: they follow it.
    EXPECT_EQ(out.text(),
              "digraph tree {\n"
              "  graph [ordering=out];\n"
              "  n1 [label=\"1\"];\n"
              "  n2 [label=\"2\"];\n"
              "  n1 -> n2 [label=\"L\"];\n"
              "  p2 [label=\"\", style=invis];\n"
              "  n2 -> p2 [style=invis];\n"
              "  m2 [label=\"\", width=0.1, style=invis];\n"
              "  n2 -> m2 [style=invis, weight=10];\n"
              "  n3 [label=\"4\"];\n"
              "  n2 -> n3 [label=\"R\"];\n"
              "  n4 [label=\"3\"];\n"
              "  n1 -> n4 [label=\"R\"];\n"
              "  n5 [label=\"5\"];\n"
              "  n4 -> n5 [label=\"L\"];\n"
              "  m4 [label=\"\", width=0.1, style=invis];\n"
              "  n4 -> m4 [style=invis, weight=10];\n"
              "  p4 [label=\"\", style=invis];\n"
              "  n4 -> p4 [style=invis];\n"
              "}\n");

    StringOutput labels;
    trees::writeDot(labels, texts(R"("say \"hi\"\t" "C:\\")").root(), trees::LabelStyle{true});
    EXPECT_NE(labels.text().find("n1 [label=\"say \\\"hi\\\"\\\\t\"];"), std::string::npos) << labels.text();
    EXPECT_NE(labels.text().find("n2 [label=\"C:\\\\\"];"), std::string::npos) << labels.text();
}

}  // namespace
