// Weighing trees ten million nodes deep: the walk needs no stack, the paths
// are as long as the tree is deep, and a deep tree whose leaves keep
// improving an extreme must not cost a path copy per improvement. The pass
// down the preorder gives the same, its stack of pending sums as deep as
// the comb's spine.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/pathweight/path_weight.h"

namespace {

using namespace trees;
using namespace trees::pathweight;
using namespace trees::testing;

void appendRecord(std::string& text, std::uint32_t value)
{
    char field[9];
    std::snprintf(field, sizeof field, "%08X", value);
    text += field;
}

// A chain of `nodes` nodes, each a `side` child of the one before, all holding `value`.
std::string chainFile(std::size_t nodes, char side, std::uint32_t value)
{
    std::string text = "KX-3150-t1277";
    text.append(nodes - 1, side);
    text.append(nodes - 1, 'F');
    text += '#';
    for (std::size_t i = 0; i < nodes; ++i) appendRecord(text, value);
    return text;
}

std::string weighLoaded(const std::string& fileText)
{
    ScratchDirectory scratch;
    const Tree<ParentLinkedNode> tree = loadTreeText<ParentLinkedNode>(fileText);
    EXPECT_FALSE(tree.nodesInPreorder().empty());
    StringOutput report;
    writePathWeightReport(report, weighPaths(tree));
    StringOutput walked;
    writePathWeightReport(walked, weighPaths(tree.root()));
    EXPECT_TRUE(walked.text() == report.text()) << "the walk and the scan differ";
    return report.text();
}

constexpr std::size_t DEEP = 10'000'000;

TEST(DeepTree, LeftChainOfTenMillionNodes)
{
    const std::string path(DEEP - 1, 'L');
    std::string report = weighLoaded(chainFile(DEEP, 'L', 1));
    EXPECT_TRUE(report == "Max Weight=10000000 " + path + "\nMin Weight=10000000 " + path + "\n")
        << report.substr(0, 40);
}

TEST(DeepTree, RightChainWhoseSumWrapsAround)
{
    // 10,000,000 x 1000 = 10^10, which is 1410065408 modulo 2^32.
    const std::string path(DEEP - 1, 'R');
    std::string report = weighLoaded(chainFile(DEEP, 'R', 1000));
    EXPECT_TRUE(report == "Max Weight=1410065408 " + path + "\nMin Weight=1410065408 " + path + "\n")
        << report.substr(0, 40);
}

TEST(DeepTree, CombWhoseEveryLeafIsANewMaximum)
{
    // A left spine of `spine` nodes holding 0, each but the last with a right
    // leaf. The walk meets the bottom of the spine first (weight 0, path
    // L...L), then the right leaves from the bottom up; the leaf at spine
    // depth d holds spine - d, so each one beats the one before.
    const std::size_t spine = DEEP / 2;
    std::string text = "KX-3150-t1277";
    text.append(spine - 1, 'L');
    text += 'F';
    for (std::size_t i = 0; i + 2 < spine; ++i) text += "RFF";
    text += "RF#";
    for (std::size_t i = 0; i < spine; ++i) appendRecord(text, 0);                   // the spine, top down
    for (std::size_t d = spine - 2; d + 1 > 0; --d) appendRecord(text, static_cast<std::uint32_t>(spine - d));  // leaves, bottom up
    std::string report = weighLoaded(text);
    EXPECT_TRUE(report == "Max Weight=5000000 R\nMin Weight=0 " + std::string(spine - 1, 'L') + "\n")
        << report.substr(0, 40);
}

}  // namespace
