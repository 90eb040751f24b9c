// Chains of a million nodes: every view but the paths (whose lines are as
// long as the paths) is written without recursion and with lines of bounded
// length, and the check reads the chain's file to the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/check/tree_check.h"
#include "tools/treeshow/tree_show.h"

namespace {

using trees::BinaryNode;

constexpr std::int32_t NODES = 1'000'000;

// Counts lines and the longest of them; keeps nothing else.
class LineCounter final : public trees::OutputBuffer {
public:
    ~LineCounter() override = default;
    std::size_t lines = 0;
    std::size_t longest = 0;
    std::size_t bytes = 0;

private:
    // The base class hands over the output in blocks, and a block may end in the middle of a line.
    // The length so far is therefore kept in current_ from one call to the next. A last line with
    // no line feed adds to bytes but not to lines or longest.
    bool drain(const char* data, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (data[i] == '\n') {
                ++lines;
                longest = std::max(longest, current_);
                current_ = 0;
            } else {
                ++current_;
            }
        }
        bytes += count;
        return true;
    }
    std::size_t current_ = 0;
};

// Each new node hangs on one fixed side of the node before it, so the tree is as high as it can
// be: a million nodes give a height of 999,999 edges. The loop goes down with a single pointer,
// since building by recursion would need a million stack frames. Values start at 2 because the
// root is made before the loop.
trees::Tree<BinaryNode> chain(bool left)
{
    trees::Tree<BinaryNode> tree(trees::KIND_NUMBERS);
    BinaryNode* node = tree.newNode(nullptr);
    tree.setRoot(node);
    for (std::int32_t value = 2; value <= NODES; ++value) {
        BinaryNode* child = tree.newNode(node);
        child->value = value;
        (left ? node->leftChild : node->rightChild) = child;
        node = child;
    }
    return tree;
}

TEST(DeepTree, ViewsOfAMillionNodeChainStayLinear)
{
    for (const bool left : {true, false}) {
        const auto tree = chain(left);
        const trees::TreeSize size = trees::measureTree(tree.root());
        EXPECT_EQ(size.nodes, static_cast<std::uint64_t>(NODES));
        EXPECT_EQ(size.height, static_cast<std::uint64_t>(NODES - 1));

        trees::DrawingOptions options;  // 80 columns
        LineCounter topDown;
        // A chain this deep does not fit in 80 columns, and the drawing says so by returning
        // false.
        EXPECT_FALSE(trees::writeTopDownDrawing(topDown, tree.root(), false, options));
        EXPECT_EQ(topDown.bytes + topDown.lines, 0u);

        LineCounter sideways;
        trees::writeDrawing(sideways, tree.root(), false, options);
        // The flush passes on what is still buffered, so it has to come before the counts are
        // read.
        sideways.flush();
        EXPECT_EQ(sideways.lines, static_cast<std::size_t>(NODES));
        EXPECT_LE(sideways.longest, 80u);

        LineCounter dot;
        trees::treeshow::writeDot(dot, tree.root(), trees::LabelStyle{});
        dot.flush();
        const std::size_t n = NODES;
        // With one child to each of the n - 1 parents, every parent adds an invisible middle node
        // and an edge to it, two lines. The sum is 4n; a chain of 3 would give 2 + 3 + 2 + 4 + 1 =
        // 12.
        EXPECT_EQ(dot.lines, 2 + n + (n - 1) + 2 * (n - 1) + 1);  // head, nodes, edges, a middle child a parent, end

        LineCounter list;
        trees::writeLevelOrder(list, tree.root(), false, false);
        list.flush();
        // The whole list is a single line, so its length grows with the tree and is not checked
        // here.
        EXPECT_EQ(list.lines, 1u);
    }
}

TEST(DeepTree, CheckReadsAMillionNodeChainToItsEnd)
{
    trees::testing::ScratchDirectory scratch;
    const auto tree = chain(true);
    trees::testing::writeFileBytes("chain.tre", trees::testing::saveTreeText(tree, trees::KIND_NUMBERS));
    std::FILE* stream = std::fopen("chain.tre", "rb");
    ASSERT_NE(stream, nullptr);
    const trees::CheckSummary summary = trees::checkTreeFile(stream, trees::CheckOptions{});
    std::fclose(stream);
    EXPECT_EQ(summary.faults, 0u);
    // The count and the height together show that the shape code was read down to the deepest
    // node.
    EXPECT_EQ(summary.nodes, static_cast<std::uint64_t>(NODES));
    EXPECT_EQ(summary.height, static_cast<std::uint64_t>(NODES - 1));
}

}  // namespace
