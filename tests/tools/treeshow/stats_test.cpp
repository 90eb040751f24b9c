// --stats against a plain model that follows the definitions word for word
// (recursive, on small trees), on random trees made so that every property
// turns up both ways; --order against the model's walks; and both on chains
// of ten million nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/random_tree.h"
#include "tools/treeshow/tree_stats.h"
#include "treelib/notation/tree_notation.h"

namespace trees::treeshow {
namespace {

// ---- The model ----

struct Model {
    // An empty tree keeps these starting values. The height of -1 is what visit returns for a
    // missing node, and the width is worked out only after the walk, from the counts per level.
    std::uint64_t nodes = 0, leaves = 0, width = 0;
    std::int64_t height = -1;
    std::vector<const BinaryNode*> inorder;
    // Every flag but complete starts true and is only ever cleared by a counterexample, so a tree
    // with no node or one node keeps them. Complete is assigned outright once the walk has ended.
    bool searchTree = true, balanced = true, complete = true, perfect = true, full = true;
};

// A strict order: two equal payloads are less in neither direction, and the callers rely on that
// to let ties pass. With strings set, both texts must be non-null, and each counts up to its NUL.
bool modelLess(const BinaryNode& a, const BinaryNode& b, bool strings)
{
    if (!strings) return a.value < b.value;
    const std::string x = a.text, y = b.text;
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
    });
}

Model model(const BinaryNode* root, bool strings)
{
    Model m;
    std::map<std::int64_t, std::uint64_t> perLevel;
    // Heap numbers start at 1, so 0 means no node was seen, and an empty tree then comes out
    // complete because 0 equals its count.
    std::uint64_t largestIndex = 0;
    // Returns the height of the subtree in edges, -1 for a missing one, and collects everything
    // else through the references it captures. It is a std::function because the lambda has to
    // call itself by name.
    std::function<std::int64_t(const BinaryNode*, std::int64_t, std::uint64_t)> visit =
        [&](const BinaryNode* node, std::int64_t depth, std::uint64_t index) -> std::int64_t {
        if (node == nullptr) return -1;
        ++m.nodes;
        ++perLevel[depth];
        largestIndex = std::max(largestIndex, index);
        // The left subtree is walked before the node is pushed and the right one after it, which
        // is what makes m.inorder the inorder sequence. The children of number i are 2i and 2i +
        // 1. The number doubles with each level, so 64 bits hold only for shallow trees; the
        // random ones here have at most 32 nodes.
        const std::int64_t left = visit(node->leftChild, depth + 1, 2 * index);
        m.inorder.push_back(node);
        const std::int64_t right = visit(node->rightChild, depth + 1, 2 * index + 1);
        if (left < 0 && right < 0) ++m.leaves;
        if ((node->leftChild == nullptr) != (node->rightChild == nullptr)) m.full = false;
        // A missing subtree counts as -1, so a node with one leaf below it passes (0 against -1),
        // while a node whose only child has a child of its own fails (1 against -1).
        if (left - right > 1 || right - left > 1) m.balanced = false;
        return std::max(left, right) + 1;
    };
    m.height = visit(root, 0, 1);
    for (const auto& [level, count] : perLevel) m.width = std::max(m.width, count);
    // Heap numbering: complete exactly when no number exceeds the count.
    m.complete = largestIndex == m.nodes;
    // Level d has to hold exactly 2^d nodes. Seven nodes as 1, 2, 4 pass; four nodes as 1, 2, 1
    // fail at level 2.
    for (const auto& [level, count] : perLevel)
        if (count != std::uint64_t{1} << level) m.perfect = false;
    // Neighbours are enough, since the order is transitive. Only a strict fall clears the flag, so
    // equal payloads side by side still make a search tree. Starting at 1 skips sequences too
    // short to hold a pair.
    for (std::size_t i = 1; i < m.inorder.size(); ++i)
        if (modelLess(*m.inorder[i], *m.inorder[i - 1], strings)) m.searchTree = false;
    return m;
}

// ---- Trees that reach every property both ways ----

// The first `nodes` places of heap numbering: complete, and perfect where
// the count is one less than a power of two.
Tree<BinaryNode> completeShape(std::size_t nodes, TreeKind kind)
{
    Tree<BinaryNode> tree(kind);
    // Slot 0 stays unused so that the slot number is the heap number.
    std::vector<BinaryNode*> byIndex(nodes + 1);
    // The parent i / 2 is smaller than i and so already exists when its child is linked. Node 5,
    // being odd, becomes the right child of node 2. With a count of 0 the loop does not run and
    // the tree is left without a root.
    for (std::size_t i = 1; i <= nodes; ++i) {
        byIndex[i] = tree.newNode(nullptr);
        if (i == 1)
            tree.setRoot(byIndex[i]);
        else
            (i % 2 == 0 ? byIndex[i / 2]->leftChild : byIndex[i / 2]->rightChild) = byIndex[i];
    }
    return tree;
}

// Payloads rising along the inorder walk (ties included) or at random, as
// numbers or as texts of awkward bytes.
void fill(Tree<BinaryNode>& tree, std::mt19937& random, bool rising)
{
    const bool strings = isStringKind(tree.kind());
    std::vector<BinaryNode*> inorder;
    std::function<void(BinaryNode*)> collect = [&](BinaryNode* node) {
        if (node == nullptr) return;
        collect(node->leftChild);
        inorder.push_back(node);
        collect(node->rightChild);
    };
    collect(tree.root());
    std::vector<std::string> texts;
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < inorder.size(); ++i) {
        // The first byte lies between 0x20 and 0xFE, so it can exceed 0x7F but is never NUL, which
        // would end the text early for modelLess.
        texts.push_back(random() % 2 ? std::string(1, static_cast<char>(0x20 + random() % 0xDF)) + "x" : "");
        // Two in three numbers come from -2 to 2, so ties are common. The cast comes before the
        // subtraction because the remainder is unsigned and 0 - 2 would wrap round.
        numbers.push_back(random() % 3 == 0 ? testing::randomNumber(random) : static_cast<std::int32_t>(random() % 5) - 2);
    }
    if (rising) {
        std::sort(numbers.begin(), numbers.end());
        std::sort(texts.begin(), texts.end());  // std::string orders bytes as unsigned
    }
    // Payloads go out in inorder position, so sorted lists give a search tree whatever the shape.
    // In a string tree the value holds the length of the text.
    for (std::size_t i = 0; i < inorder.size(); ++i) {
        if (strings) {
            inorder[i]->text = tree.copyText(texts[i]);
            inorder[i]->value = static_cast<std::int32_t>(texts[i].size());
        } else {
            inorder[i]->value = numbers[i];
        }
    }
}

// The tree must have at least one node, because the iterators to the smallest and largest payload
// are dereferenced below.
void expectMatchesModel(const Tree<BinaryNode>& tree, const std::string& what)
{
    const bool strings = isStringKind(tree.kind());
    const Model m = model(tree.root(), strings);
    const TreeStats s = computeStats(tree.root(), strings);
    EXPECT_EQ(s.nodes, m.nodes) << what;
    EXPECT_EQ(s.leaves, m.leaves) << what;
    EXPECT_EQ(static_cast<std::int64_t>(s.height), m.height) << what;
    EXPECT_EQ(s.width, m.width) << what;
    EXPECT_EQ(s.searchTree, m.searchTree) << what;
    EXPECT_EQ(s.balanced, m.balanced) << what;
    EXPECT_EQ(s.complete, m.complete) << what;
    EXPECT_EQ(s.perfect, m.perfect) << what;
    EXPECT_EQ(s.full, m.full) << what;
    // Smallest and largest: no payload beyond them, and the first such in inorder.
    const auto smallest = std::min_element(m.inorder.begin(), m.inorder.end(), [&](auto a, auto b) { return modelLess(*a, *b, strings); });
    const auto largest = std::max_element(m.inorder.begin(), m.inorder.end(), [&](auto a, auto b) { return modelLess(*a, *b, strings); });
    EXPECT_EQ(s.smallest, *smallest) << what;
    // Neither being less than the other means equal payloads, so any of several tied largest nodes
    // is accepted. The smallest, by contrast, must be the very node the model finds.
    EXPECT_FALSE(modelLess(**largest, *s.largest, strings) || modelLess(*s.largest, **largest, strings)) << what;
    if (!s.searchTree) {
        // The two ends of the fall are read only when the search tree property fails, and the
        // second must be strictly less than the first.
        EXPECT_TRUE(modelLess(*s.fallTo, *s.fallFrom, strings)) << what;
    }
}

TEST(TreeStats, MatchesTheModelWithEveryPropertyBothWays)
{
    // The fixed seed makes each run draw the same trees, so a failing round can be repeated.
    std::mt19937 random(18);
    std::map<std::string, std::pair<int, int>> seen;  // property: times yes, times no
    auto tally = [&](const Tree<BinaryNode>& tree) {
        const TreeStats s = computeStats(tree.root(), isStringKind(tree.kind()));
        // The first entry is spelled as a std::pair to give the list its element type; the bare
        // braces after it convert to that type.
        for (const auto& [name, value] : {std::pair{"search", s.searchTree}, {"balanced", s.balanced},
                                          {"complete", s.complete}, {"perfect", s.perfect}, {"full", s.full}})
            (value ? seen[name].first : seen[name].second)++;
    };
    for (int round = 0; round < 3000; ++round) {
        const TreeKind kind = round % 2 ? KIND_NUMBERS : KIND_PLAIN_STRINGS;
        const std::size_t nodes = 1 + random() % 32;
        // Every third round builds a complete shape. Every sixth takes 2^k - 1 nodes with k from 0
        // to 4, which is perfect, and one time in four adds a node: k = 3 gives 7, or 8 with a
        // single node on the last level.
        Tree<BinaryNode> tree = round % 3 == 0 ? completeShape(round % 6 == 0 ? (std::size_t{1} << (random() % 5)) - 1 + (random() % 4 == 0)
                                                                              : nodes,
                                                               kind)
                                               : testing::randomTree(random, nodes, round % 3 == 1 && random() % 2 ? 1.0 : 0.0, kind);
        // With k = 0 and nothing added the shape has no nodes, which expectMatchesModel cannot
        // take.
        if (tree.empty()) tree = completeShape(1, kind);
        fill(tree, random, random() % 2 == 0);
        expectMatchesModel(tree, "round " + std::to_string(round));
        tally(tree);
    }
    // Without enough cases of both answers, a property stuck at one value could agree with the
    // model and go unnoticed.
    for (const auto& [name, counts] : seen) {
        EXPECT_GT(counts.first, 20) << name << " was never yes";
        EXPECT_GT(counts.second, 20) << name << " was never no";
    }
}

TEST(TreeStats, ReportNamesTheFirstFall)
{
    // The inorder sequence is 1 3 7 5 6 8 9, which falls once, from 7 to 5. The shape is three
    // full levels, so every other property holds.
    Tree<BinaryNode> tree = makeLevelOrder("[5,3,8,1,7,6,9]", false, KIND_NUMBERS);
    StringOutput out;
    writeStats(out, computeStats(tree.root(), false), LabelStyle{});
    EXPECT_EQ(out.text(),
              "nodes: 7\n"
              "leaves: 4\n"
              "height: 2 (edges from the root down to the deepest node)\n"
              "width: 4 (nodes on the widest level, level 2)\n"
              "smallest: 1\n"
              "largest: 9\n"
              "search tree: no (the inorder sequence falls from 7 to 5)\n"
              "height-balanced: yes (at every node the two subtrees' heights differ by at most 1)\n"
              "complete: yes (every level full but the last, filled from the left)\n"
              "perfect: yes (every level full)\n"
              "full: yes (every node has two children or none)\n");

    // Each property that fails says where.
    Tree<BinaryNode> chain = makeLevelOrder("[1,2,null,3]", false, KIND_NUMBERS);
    // This is 1, 2, 3 going down to the left, so the inorder sequence 3 2 1 falls twice and the
    // report names the earlier fall. All three levels tie at width 1, and level 0 is the one
    // named.
    StringOutput failing;
    writeStats(failing, computeStats(chain.root(), false), LabelStyle{});
    EXPECT_EQ(failing.text(),
              "nodes: 3\n"
              "leaves: 1\n"
              "height: 2 (edges from the root down to the deepest node)\n"
              "width: 1 (nodes on the widest level, level 0)\n"
              "smallest: 1\n"
              "largest: 3\n"
              "search tree: no (the inorder sequence falls from 3 to 2)\n"
              "height-balanced: no (below 1 the left subtree has 2 levels, the right one 0)\n"
              "complete: no (level 1 is not full, yet a level below it holds nodes)\n"
              "perfect: no (level 1 is not full)\n"
              "full: no (1 has one child)\n");
}

TEST(TreeStats, TextsCompareAsUnsignedBytes)
{
    // "\xe9" sorts after "z" as an unsigned byte, though a signed char is negative.
    Tree<BinaryNode> tree = makeLevelOrder("[z,a,\"\\xe9\"]", true, KIND_PLAIN_STRINGS);
    // The inorder sequence is a, z, \xe9. Compared as signed chars it would fall at the last step,
    // and z would be the largest.
    const TreeStats stats = computeStats(tree.root(), true);
    EXPECT_TRUE(stats.searchTree);
    EXPECT_EQ(std::string(stats.largest->text), "\xe9");
    EXPECT_EQ(std::string(stats.smallest->text), "a");
}

std::string listed(const Tree<BinaryNode>& tree, TraversalOrder order)
{
    StringOutput out;
    writeOrder(out, tree.root(), order, LabelStyle{isStringKind(tree.kind()), false, TextEncoding::Bytes});
    return out.text();
}

TEST(TreeOrders, ListTheFourOrders)
{
    //        1
    //      2   3
    //     4 5   6
    //        7
    Tree<BinaryNode> tree = makeLevelOrder("[1,2,3,4,5,null,6,null,null,7]", false, KIND_NUMBERS);
    EXPECT_EQ(listed(tree, TraversalOrder::Preorder), "1\n2\n4\n5\n7\n3\n6\n");
    EXPECT_EQ(listed(tree, TraversalOrder::Inorder), "4\n2\n7\n5\n1\n3\n6\n");
    EXPECT_EQ(listed(tree, TraversalOrder::Postorder), "4\n7\n5\n2\n6\n3\n1\n");
    EXPECT_EQ(listed(tree, TraversalOrder::LevelOrder), "1\n2\n3\n4\n5\n6\n7\n");
    // The second text becomes the left child of the first, so postorder lists it first. Labels
    // come out quoted, with the control byte escaped again.
    Tree<BinaryNode> texts = makeLevelOrder("[\"a b\",\"\\x1b\"]", true, KIND_PLAIN_STRINGS);
    EXPECT_EQ(listed(texts, TraversalOrder::Postorder), "\"\\x1b\"\n\"a b\"\n");
    EXPECT_EQ(parseTraversalOrder("post"), TraversalOrder::Postorder);
    EXPECT_EQ(parseTraversalOrder("random"), std::nullopt);
}

// Ten million nodes hanging to one side, payloads rising along the inorder
// walk: a search tree that is nothing else.
Tree<BinaryNode> longChain(bool left, std::int32_t nodes)
{
    Tree<BinaryNode> tree(KIND_NUMBERS);
    BinaryNode* node = tree.newNode(nullptr);
    tree.setRoot(node);
    node->value = left ? nodes : 1;
    for (std::int32_t i = 2; i <= nodes; ++i) {
        BinaryNode* child = tree.newNode(node);
        // With five nodes, a left chain holds 5, 4, 3, 2, 1 from the root down and a right chain
        // 1, 2, 3, 4, 5. Inorder starts at the bottom of a left chain and at the top of a right
        // one, so both rise.
        child->value = left ? nodes - i + 1 : i;
        (left ? node->leftChild : node->rightChild) = child;
        node = child;
    }
    return tree;
}

// Keeps a line count and the first few bytes instead of the text, so listing millions of nodes
// takes no memory for the output. The counters are complete only after a flush.
class CountingOutput final : public OutputBuffer {
public:
    ~CountingOutput() override = default;
    std::size_t lines = 0;
    std::string first;

private:
    bool drain(const char* data, std::size_t count) override
    {
        if (first.empty()) first.assign(data, std::min<std::size_t>(count, 16));
        // Counting newlines rather than lines makes it harmless for a label to be split between
        // two chunks.
        lines += static_cast<std::size_t>(std::count(data, data + count, '\n'));
        return true;
    }
};

TEST(TreeStats, ChainsOfTenMillionNodes)
{
    constexpr std::int32_t NODES = 10'000'000;
    for (bool left : {true, false}) {
        const Tree<BinaryNode> tree = longChain(left, NODES);
        const TreeStats s = computeStats(tree.root(), false);
        EXPECT_EQ(s.nodes, static_cast<std::uint64_t>(NODES));
        EXPECT_EQ(s.leaves, 1u);
        EXPECT_EQ(s.height, static_cast<std::uint64_t>(NODES - 1));
        EXPECT_EQ(s.width, 1u);
        EXPECT_TRUE(s.searchTree);
        EXPECT_FALSE(s.balanced || s.complete || s.perfect || s.full);
        EXPECT_EQ(s.smallest->value, 1);
        EXPECT_EQ(s.largest->value, NODES);
        for (TraversalOrder order : {TraversalOrder::Preorder, TraversalOrder::Inorder, TraversalOrder::Postorder,
                                     TraversalOrder::LevelOrder}) {
            CountingOutput out;
            writeOrder(out, tree.root(), order, LabelStyle{});
            // Pushes what is still buffered through drain; without it the last lines could be
            // missing from the count.
            out.flush();
            EXPECT_EQ(out.lines, static_cast<std::size_t>(NODES));
            // Inorder starts with 1 on both chains. Otherwise a left chain starts with its root,
            // 10000000, except in postorder, which starts with its deepest node, 1; a right chain
            // is the reverse. Two characters tell them apart, since 1 is followed by its newline.
            EXPECT_EQ(out.first.substr(0, 2), order == TraversalOrder::Inorder ? "1\n" : left == (order != TraversalOrder::Postorder) ? "10" : "1\n");
        }
    }
}

}  // namespace
}  // namespace trees::treeshow
