// The tree file writer against the plain link walk it replaced: random trees
// of every shape, through the preorder array a loaded tree keeps and through
// the links alone, trees changed after loading, and deep chains.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/random_tree.h"
#include "tests/support/reference_tree_writer.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "treelib/walks/parent_walk.h"
#include "treelib/treefile/tree_file.h"

namespace {

using namespace trees;
using namespace trees::testing;

// What the writer gives for the tree through its preorder array (where it
// keeps one) and through its root alone: both must be the reference's bytes.
template <NodeRecord Record>
void expectReferenceBytes(const Tree<Record>& tree, TreeKind kind, const std::string& context)
{
    const std::string expected = referenceTreeFile(static_cast<const Record*>(tree.root()), kind);
    ASSERT_TRUE(saveTreeText(tree, kind) == expected) << context;
    StringOutput byLinks;
    saveTreeFile(static_cast<const Record*>(tree.root()), kind, byLinks);
    ASSERT_TRUE(byLinks.text() == expected) << context << " (links only)";
}

class TreeWriterTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

template <NodeRecord Record>
void compareRandomTrees(std::uint32_t seed)
{
    std::mt19937 random(seed);
    // Small trees, a shape code around one 64-byte block, trees that cross the
    // output buffer's end many times; bushy trees to near-chains.
    std::vector<std::size_t> sizes;
    for (std::size_t n = 1; n <= 70; ++n) sizes.push_back(n);
    for (std::size_t n : {4095u, 4096u, 4097u, 40000u, 120000u}) sizes.push_back(n);
    for (const TreeKind kind : {KIND_NUMBERS, TreeKind{0x1800}}) {
        for (const std::size_t nodes : sizes) {
            for (const double chainBias : {0.0, 0.5, 0.95}) {
                const Tree<Record> made = randomTree<Record>(random, nodes, chainBias, kind);
                const std::string context =
                    std::to_string(nodes) + " nodes, bias " + std::to_string(chainBias) + ", kind " +
                    std::to_string(kind);
                expectReferenceBytes(made, kind, context + ", as made");
                // Read back, the tree keeps its nodes in preorder (on Windows only
                // where no text holds a carriage return or a Ctrl-Z).
                const std::string file = referenceTreeFile(static_cast<const Record*>(made.root()), kind);
                const Tree<Record> loaded = loadTreeBytes<Record>(file);
                if (file.find_first_of("\r\x1a") == std::string::npos) {
                    ASSERT_FALSE(loaded.nodesInPreorder().empty()) << context;
                }
                expectReferenceBytes(loaded, kind, context + ", loaded");
            }
        }
    }
}

TEST_F(TreeWriterTest, RandomTreesOfEveryShapeAsTheLinkWalkWritesThem)
{
    compareRandomTrees<BinaryNode>(7);
    compareRandomTrees<ParentLinkedNode>(8);
}

// A tree whose shape changes after it was read still has its old preorder
// array: the writer must notice and follow the links.
TEST_F(TreeWriterTest, TreeChangedAfterLoadingIsWrittenAsItNowIs)
{
    std::mt19937 random(11);
    const Tree<BinaryNode> made = randomTree<BinaryNode>(random, 200, 0.3, KIND_NUMBERS);
    const std::string file = referenceTreeFile(static_cast<const BinaryNode*>(made.root()), KIND_NUMBERS);
    struct Change {
        const char* name;
        void (*apply)(Tree<BinaryNode>&);
    };
    const Change changes[] = {
        {"children of the root swapped",
         [](Tree<BinaryNode>& t) { std::swap(t.root()->leftChild, t.root()->rightChild); }},
        {"the root's right subtree cut", [](Tree<BinaryNode>& t) { t.root()->rightChild = nullptr; }},
        {"a node grafted below the last leaf",
         [](Tree<BinaryNode>& t) {
             BinaryNode* leaf = &t.nodesInPreorder().back();
             leaf->leftChild = t.newNode(leaf);
             leaf->leftChild->value = 99;
         }},
        {"a new root above the old one",
         [](Tree<BinaryNode>& t) {
             BinaryNode* top = t.newNode(nullptr);
             top->rightChild = t.root();
             t.setRoot(top);
         }},
        {"the left subtree moved right",
         [](Tree<BinaryNode>& t) {
             BinaryNode* root = t.root();
             root->rightChild = root->leftChild;
             root->leftChild = nullptr;
         }},
    };
    for (const Change& change : changes) {
        Tree<BinaryNode> tree = loadTreeBytes<BinaryNode>(file);
        ASSERT_FALSE(tree.nodesInPreorder().empty());
        change.apply(tree);
        expectReferenceBytes(tree, KIND_NUMBERS, change.name);
    }
    // Inside a long chain, which the writer takes by itself: a node skipped,
    // and the chain turned to the other side halfway.
    std::string chain = std::string(TREE_SIGNATURE) + "1277" + std::string(99, 'L') + std::string(99, 'F') + "#";
    for (std::uint32_t i = 0; i < 100; ++i) chain += hexText(i);
    for (const std::size_t at : {1u, 40u, 97u}) {
        Tree<BinaryNode> skipped = loadTreeBytes<BinaryNode>(chain);
        const std::span<BinaryNode> nodes = skipped.nodesInPreorder();
        ASSERT_EQ(nodes.size(), 100u);
        nodes[at].leftChild = &nodes[at + 2];
        expectReferenceBytes(skipped, KIND_NUMBERS, "skipped after " + std::to_string(at));
        Tree<BinaryNode> turned = loadTreeBytes<BinaryNode>(chain);
        std::swap(turned.nodesInPreorder()[at].leftChild, turned.nodesInPreorder()[at].rightChild);
        expectReferenceBytes(turned, KIND_NUMBERS, "turned at " + std::to_string(at));
    }
}

// Chains of ten million nodes close all their subtrees in one run of F's at
// the end; a comb closes one at every step. No stack of the machine's.
TEST_F(TreeWriterTest, TenMillionNodeChainsAsTheLinkWalkWritesThem)
{
    constexpr std::size_t N = 10'000'000;
    for (const char side : {'L', 'R'}) {
        std::string file = std::string(TREE_SIGNATURE) + "1277";
        file.append(N - 1, side);
        file.append(N - 1, 'F');
        file += '#';
        for (std::size_t i = 0; i < N; ++i) file += hexText(static_cast<std::uint32_t>(i * 2654435761u));
        const Tree<BinaryNode> tree = loadTreeBytes<BinaryNode>(file);
        ASSERT_EQ(tree.nodesInPreorder().size(), N);
        const std::string written = saveTreeText(tree, KIND_NUMBERS);
        EXPECT_TRUE(written == file) << side;
        EXPECT_TRUE(written == referenceTreeFile(static_cast<const BinaryNode*>(tree.root()), KIND_NUMBERS)) << side;
    }
    std::string comb = std::string(TREE_SIGNATURE) + "1277";
    constexpr std::size_t SPINE = N / 2;
    comb.append(SPINE, 'L');
    for (std::size_t i = 0; i < SPINE; ++i) comb += "FRF";
    comb += '#';
    for (std::size_t i = 0; i < 2 * SPINE + 1; ++i) comb += "FEDCBA98";
    const Tree<BinaryNode> tree = loadTreeBytes<BinaryNode>(comb);
    EXPECT_TRUE(saveTreeText(tree, KIND_NUMBERS) == comb);
}

// Four numbers at a time and the rest one by one: every count around a
// step, every digit in every place.
TEST(HexRunTest, EveryCountAsOneNumberAtATime)
{
    std::vector<std::uint32_t> numbers = {0u, 0xFFFFFFFFu, 0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u,
                                          0x0000000Au, 0xA0000000u, 0x9999999Au};
    std::mt19937 random(5);
    for (int i = 0; i < 40; ++i) numbers.push_back(static_cast<std::uint32_t>(random()));
    for (std::size_t count = 0; count <= numbers.size(); ++count) {
        std::string fast(8 * count + 16, '?');
        const char* end = tree_writer_detail::formatHexRun(fast.data(), numbers.data(), count);
        fast.resize(static_cast<std::size_t>(end - fast.data()));
        std::string expected;
        for (std::size_t i = 0; i < count; ++i) expected += hexText(numbers[i]);
        EXPECT_EQ(fast, expected) << count;
    }
}

}  // namespace
