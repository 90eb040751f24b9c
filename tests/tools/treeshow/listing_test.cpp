// TreeShow --list: the level-order notation of a tree, exactly, and the
// round trip through TreeMake's reader: a tree file, loaded as every program
// loads it, listed, read back and saved gives the same file byte for byte.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::BinaryNode;
using trees::Notation;
using trees::StringOutput;

std::string listed(std::string_view notation, Notation style, bool ascii = false)
{
    const auto tree = trees::makeTree(notation, style, trees::defaultKind(style));
    StringOutput out;
    trees::writeLevelOrder(out, tree.root(), style == Notation::Strings, ascii);
    return out.text();
}

TEST(Listing, WritesLevelOrderAsLeetCodeDoes)
{
    EXPECT_EQ(listed("5 3 4 10 null null 7", Notation::Numbers), "[5,3,4,10,null,null,7]\n");
    EXPECT_EQ(listed("[7]", Notation::Numbers), "[7]\n");
    EXPECT_EQ(listed("1 null 2 null 3", Notation::Numbers), "[1,null,2,null,3]\n");
    EXPECT_EQ(listed("1 2 null 3 null null null", Notation::Numbers), "[1,2,null,3]\n");  // trailing nulls left out
    EXPECT_EQ(listed("-2147483648 2147483647", Notation::Numbers), "[-2147483648,2147483647]\n");
    EXPECT_EQ(listed("1 null 2 3 4 null null 5", Notation::Numbers), "[1,null,2,3,4,null,null,5]\n");
}

TEST(Listing, QuotesOnlyTextsThatWouldNotReadBackAsThemselves)
{
    EXPECT_EQ(listed(R"(beta alpha gamma)", Notation::Strings), "[beta,alpha,gamma]\n");
    // null and None both stand for a missing child, so as texts both are quoted.
    EXPECT_EQ(listed(R"("None" "null" Nonesuch)", Notation::Strings), "[\"None\",\"null\",Nonesuch]\n");
    EXPECT_EQ(listed(R"("a b" "c,d" "null" "" "q\"" "b\\" "\t\r\x1b\x7f" [x y])", Notation::Strings),
              R"(["a b","c,d","null","","q\"","b\\","\t\r\x1b\x7f",[x,y]])" "\n");
    // Bytes above 127 pass as they are, or as escapes with --ascii.
    EXPECT_EQ(listed("\xe0\xe1 x", Notation::Strings), "[\xe0\xe1,x]\n");
    EXPECT_EQ(listed("\xe0\xe1 x", Notation::Strings, true), "[\"\\xe0\\xe1\",x]\n");
}

// The file saved from a random tree; loaded, listed, read back and saved again.
void expectRoundTrip(const std::string& file, Notation style, trees::TreeKind kind, bool ascii)
{
    const auto loaded = trees::testing::loadTreeBytes<BinaryNode>(file);
    StringOutput list;
    trees::writeLevelOrder(list, loaded.root(), style == Notation::Strings, ascii);
    const auto again = trees::makeTree(list.text(), style, kind);
    ASSERT_EQ(trees::testing::saveTreeText(again, kind), file) << list.text();
}

TEST(Listing, RoundTripsRandomTreesByteForByte)
{
    trees::testing::ScratchDirectory scratch;
    std::mt19937 random(20261222);
    for (int round = 0; round < 400; ++round) {
        const std::size_t nodes = 1 + random() % (round < 200 ? 12 : 300);
        const bool chainy = round % 3 == 0;
        const bool ascii = round % 2 == 0;
        const auto numberTree = trees::testing::randomTree(random, nodes, chainy ? 1.0 : 0.0, trees::KIND_SORTED_NUMBERS);
        expectRoundTrip(trees::testing::saveTreeText(numberTree, trees::KIND_SORTED_NUMBERS), Notation::Numbers,
                        trees::KIND_SORTED_NUMBERS, ascii);
        const auto textTree = trees::testing::randomTree(random, nodes, chainy ? 1.0 : 0.0, trees::KIND_SORTED_STRINGS);
        expectRoundTrip(trees::testing::saveTreeText(textTree, trees::KIND_SORTED_STRINGS), Notation::Strings,
                        trees::KIND_SORTED_STRINGS, ascii);
    }
}

}  // namespace
