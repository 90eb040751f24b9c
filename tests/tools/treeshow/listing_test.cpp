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

constexpr bool NUMBERS = false;
constexpr bool TEXTS = true;

using trees::BinaryNode;
using trees::StringOutput;

std::string listed(std::string_view notation, bool strings, bool ascii = false)
{
    const auto tree = trees::makeLevelOrder(notation, strings, strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS);
    StringOutput out;
    trees::writeLevelOrder(out, tree.root(), strings, ascii);
    return out.text();
}

TEST(Listing, WritesLevelOrderAsLeetCodeDoes)
{
    EXPECT_EQ(listed("5 3 4 10 null null 7", NUMBERS), "[5,3,4,10,null,null,7]\n");
    EXPECT_EQ(listed("[7]", NUMBERS), "[7]\n");
    EXPECT_EQ(listed("1 null 2 null 3", NUMBERS), "[1,null,2,null,3]\n");
    EXPECT_EQ(listed("1 2 null 3 null null null", NUMBERS), "[1,2,null,3]\n");  // trailing nulls left out
    EXPECT_EQ(listed("-2147483648 2147483647", NUMBERS), "[-2147483648,2147483647]\n");
    EXPECT_EQ(listed("1 null 2 3 4 null null 5", NUMBERS), "[1,null,2,3,4,null,null,5]\n");
}

TEST(Listing, QuotesOnlyTextsThatWouldNotReadBackAsThemselves)
{
    EXPECT_EQ(listed(R"(beta alpha gamma)", TEXTS), "[beta,alpha,gamma]\n");
    // null and None both stand for a missing child, so as texts both are quoted.
    EXPECT_EQ(listed(R"("None" "null" Nonesuch)", TEXTS), "[\"None\",\"null\",Nonesuch]\n");
    EXPECT_EQ(listed(R"("a b" "c,d" "null" "" "q\"" "b\\" "\t\r\x1b\x7f" [x y])", TEXTS),
              R"(["a b","c,d","null","","q\"","b\\","\t\r\x1b\x7f",[x,y]])" "\n");
    // Bytes above 127 pass as they are, or as escapes with --ascii.
    EXPECT_EQ(listed("\xe0\xe1 x", TEXTS), "[\xe0\xe1,x]\n");
    EXPECT_EQ(listed("\xe0\xe1 x", TEXTS, true), "[\"\\xe0\\xe1\",x]\n");
}

// The file saved from a random tree; loaded, listed, read back and saved again.
void expectRoundTrip(const std::string& file, bool strings, trees::TreeKind kind, bool ascii)
{
    const auto loaded = trees::testing::loadTreeBytes<BinaryNode>(file);
    StringOutput list;
    trees::writeLevelOrder(list, loaded.root(), strings, ascii);
    const auto again = trees::makeLevelOrder(list.text(), strings, kind);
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
        expectRoundTrip(trees::testing::saveTreeText(numberTree, trees::KIND_SORTED_NUMBERS), NUMBERS,
                        trees::KIND_SORTED_NUMBERS, ascii);
        const auto textTree = trees::testing::randomTree(random, nodes, chainy ? 1.0 : 0.0, trees::KIND_SORTED_STRINGS);
        expectRoundTrip(trees::testing::saveTreeText(textTree, trees::KIND_SORTED_STRINGS), TEXTS,
                        trees::KIND_SORTED_STRINGS, ascii);
    }
}

}  // namespace
