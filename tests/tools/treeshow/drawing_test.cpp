// The header line, the paths and the DOT text.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/notation_trees.h"
#include "treelib/notation/tree_notation.h"
#include "tools/treeshow/tree_show.h"

namespace {

using trees::BinaryNode;
using trees::StringOutput;
using trees::Tree;

using trees::testing::numberTree;
using trees::testing::textTree;

TEST(Drawing, HeaderNamesKindNodesAndHeight)
{
    // The notation goes level by level, with null for an absent child: 10 is the left child of 3
    // and 7 the right child of 4, so the longest way down has two edges.
    const auto tree = numberTree("5 3 4 10 null null 7");
    EXPECT_EQ(trees::headerLine("Tree1.tre", tree.kind(), trees::measureTree(tree.root())),
              "Tree1.tre: kind 1277 (numbers), 5 nodes, height 2\n");
    // A count of one takes the singular "node", and the kind is printed as upper-case hexadecimal
    // digits.
    EXPECT_EQ(trees::headerLine("Tree2.tre", trees::KIND_SORTED_STRINGS, {1, 0}),
              "Tree2.tre: kind 1A77 (sorted strings), 1 node, height 0\n");
    EXPECT_EQ(trees::kindMeaning(trees::KIND_SORTED_NUMBERS), "sorted numbers");
    EXPECT_EQ(trees::kindMeaning(trees::KIND_PLAIN_STRINGS), "strings");
    // Kinds without a name of their own are told apart by their value, with the border between
    // 17FF and 1800. The value counts as signed: -1 prints as FFFF but lies below the border, so
    // it means numbers.
    EXPECT_EQ(trees::kindMeaning(0x1800), "strings");
    EXPECT_EQ(trees::kindMeaning(0x17FF), "numbers");
    EXPECT_EQ(trees::kindMeaning(-1), "numbers");
    EXPECT_EQ(trees::kindDigits(-1), "FFFF");
}

TEST(Paths, SpellEveryNodesWayFromTheRoot)
{
    StringOutput out;
    // Lines come in preorder, one letter for each step down. The last two entries are the children
    // of 10, so 2 is its right child and is reached by LLR.
    trees::treeshow::writePaths(out, numberTree("5 3 4 10 null null 7 null 2").root(), trees::LabelStyle{});
    EXPECT_EQ(out.text(), "(root) 5\nL 3\nLL 10\nLLR 2\nR 4\nRR 7\n");
}

TEST(Dot, KeepsALoneChildOnItsSide)
{
    StringOutput out;
    // The n numbers count nodes in preorder and are not the values: the node with value 4 is n3,
    // and the one with value 3 is n4. A middle child takes its parent's number, so m4 belongs to
    // value 3. The leaves n3 and n5 have none.
    trees::treeshow::writeDot(out, numberTree("1 2 3 null 4 5").root(), trees::LabelStyle{});
    // Every parent's out-edges: left child, its invisible middle child, right
    // child. 2 has a lone right child: the middle comes first; 3 a lone left
    // one: after it.
    EXPECT_EQ(out.text(),
              "digraph tree {\n"
              "  graph [ordering=out];\n"
              "  n1 [label=\"1\"];\n"
              "  n2 [label=\"2\"];\n"
              "  n1 -> n2 [label=\"L\"];\n"
              "  m2 [label=\"\", width=0.1, style=invis];\n"
              "  n2 -> m2 [style=invis, weight=100];\n"
              "  n3 [label=\"4\"];\n"
              "  n2 -> n3 [label=\"R\"];\n"
              "  n4 [label=\"3\"];\n"
              "  m1 [label=\"\", width=0.1, style=invis];\n"
              "  n1 -> m1 [style=invis, weight=100];\n"
              "  n1 -> n4 [label=\"R\"];\n"
              "  n5 [label=\"5\"];\n"
              "  n4 -> n5 [label=\"L\"];\n"
              "  m4 [label=\"\", width=0.1, style=invis];\n"
              "  n4 -> m4 [style=invis, weight=100];\n"
              "}\n");

    StringOutput labels;
    // The notation turns its own escapes into characters first, so the first text holds real
    // quotes and a real tab, and the second ends in one backslash. A quote then gets a backslash
    // before it. The tab is shown as the escape \t, whose backslash is doubled like any other.
    trees::treeshow::writeDot(labels, textTree(R"("say \"hi\"\t" "C:\\" "&lt;")").root(), trees::LabelStyle{true});
    EXPECT_NE(labels.text().find("n1 [label=\"say \\\"hi\\\"\\\\t\"];"), std::string::npos) << labels.text();
    EXPECT_NE(labels.text().find("n2 [label=\"C:\\\\\"];"), std::string::npos) << labels.text();
    EXPECT_NE(labels.text().find("n3 [label=\"&amp;lt;\"];"), std::string::npos) << labels.text();  // dot decodes entities

    // U+FFFE and U+FFFF, which XML cannot carry, shown by their bytes' escapes
    // as the SVG shows them; their neighbours, and U+FFFD, as they are.
    StringOutput noncharacters;
    // The second literal is broken off before the b because a hexadecimal escape takes in every
    // hex digit after it, and b is one.
    trees::treeshow::writeDot(noncharacters,
                              textTree("\"\xef\xbf\xbe\" \"a\xef\xbf\xbf" "b\xef\xbf\xbd\"").root(),
                              trees::LabelStyle{true, false, trees::TextEncoding::Utf8});
    EXPECT_NE(noncharacters.text().find("n1 [label=\"\\\\xef\\\\xbf\\\\xbe\"];"), std::string::npos) << noncharacters.text();
    EXPECT_NE(noncharacters.text().find("n2 [label=\"a\\\\xef\\\\xbf\\\\xbfb\xef\xbf\xbd\"];"), std::string::npos)
        << noncharacters.text();
}

}  // namespace
