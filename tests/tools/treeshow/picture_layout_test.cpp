// The tidy layout of TreeShow's pictures, read back from the SVG, on a
// thousand random trees of every shape (bushy to chains) and every label
// width: each node exactly where a plain quadratic layout puts it (one that
// merges every subtree's whole contour, level by level), each parent with
// two children centred over them, the mirrored tree drawn mirrored, two
// alike subtrees drawn alike, and no picture wider than one column a node;
// no overlap and every child on its side, as every picture test checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/random_tree.h"
#include "tests/tools/treeshow/picture_reading.h"
#include "tools/treeshow/tree_picture.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::BinaryNode;
using trees::testing::ShownNode;

// The layout by whole contours: for each subtree, the leftmost and the
// rightmost extent of its nodes on every level below its root. Two subtrees
// go apart as far as their closest level needs (an even distance, so the
// parent is centred on a whole number); a lone child half of what two
// neighbours of their sizes need. Time: the nodes times the height.
struct Reference {
    std::vector<std::int64_t> x;     // from the root
    std::vector<std::int64_t> half;  // half each node's width
};

Reference referenceLayout(const std::vector<ShownNode>& shown)
{
    const std::size_t n = shown.size();
    std::vector<std::int64_t> half(n), offset(n, 0), x(n, 0);
    std::vector<std::vector<std::size_t>> children(n);  // left first
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t width = trees::treeshow::pictureTextWidth(shown[i].label);
        half[i] = shown[i].cut ? (width + 1) / 2 + 1 : trees::treeshow::pictureHalfWidth(width);
        if (shown[i].parent) children[*shown[i].parent].push_back(i);  // inorder meets a left child first
    }
    std::vector<std::size_t> byLevel(n);
    for (std::size_t i = 0; i < n; ++i) byLevel[i] = i;
    std::stable_sort(byLevel.begin(), byLevel.end(),
                     [&shown](std::size_t a, std::size_t b) { return shown[a].level > shown[b].level; });
    using Contour = std::vector<std::pair<std::int64_t, std::int64_t>>;
    std::vector<Contour> contour(n);
    const std::int64_t gap = trees::treeshow::PICTURE_NODE_GAP;
    for (const std::size_t i : byLevel) {
        Contour own{{-half[i], half[i]}};
        auto add = [&own, &contour](std::size_t child, std::int64_t by) {
            for (std::size_t k = 0; k < contour[child].size(); ++k) {
                const auto [low, high] = contour[child][k];
                if (own.size() <= k + 1)
                    own.emplace_back(low + by, high + by);
                else
                    own[k + 1] = {std::min(own[k + 1].first, low + by), std::max(own[k + 1].second, high + by)};
            }
        };
        if (children[i].size() == 1) {
            const std::size_t child = children[i][0];
            const std::int64_t apart = (half[i] + half[child] + gap + 1) / 2;
            offset[child] = shown[child].left ? -apart : apart;
            add(child, offset[child]);
        } else if (children[i].size() == 2) {
            const std::size_t left = children[i][0], right = children[i][1];
            std::int64_t need = 0;
            for (std::size_t k = 0; k < std::min(contour[left].size(), contour[right].size()); ++k)
                need = std::max(need, contour[left][k].second - contour[right][k].first + gap);
            need += need % 2;
            offset[left] = -need / 2;
            offset[right] = need / 2;
            add(left, offset[left]);
            add(right, offset[right]);
        }
        contour[i] = std::move(own);
        for (const std::size_t child : children[i]) contour[child] = {};
    }
    for (auto at = byLevel.rbegin(); at != byLevel.rend(); ++at)
        if (shown[*at].parent) x[*at] = x[*shown[*at].parent] + offset[*at];
    return {x, half};
}

// Labels of every width: nothing, narrow and wide letters, digits, wide
// characters, combining marks, a blank; up to forty of one kind.
std::string randomLabel(std::mt19937& random)
{
    static const std::string pieces[] = {"i", "W", "m", "7", "-", " ", "\xd0\x96", "\xd7\xa9", "\xe6\xbc\xa2",
                                         "\xf0\x9f\x8c\xb3", "e\xcc\x81", "&", "<"};
    std::string label;
    const std::size_t count = random() % 4 == 0 ? random() % 41 : random() % 4;
    const std::string& piece = pieces[random() % std::size(pieces)];
    for (std::size_t i = 0; i < count; ++i) label += piece;
    return label;
}

trees::Tree<BinaryNode> randomLabelledTree(std::mt19937& random, std::size_t nodes, double chainBias)
{
    return trees::testing::randomTree<BinaryNode>(random, nodes, chainBias, trees::KIND_PLAIN_STRINGS,
                                                  [&random](trees::Tree<BinaryNode>& tree, BinaryNode* node) {
                                                      const std::string text = randomLabel(random);
                                                      node->text = tree.copyText(text);
                                                      node->value = static_cast<std::int32_t>(text.size());
                                                  });
}

// Every node's children swapped, without recursion.
void mirror(BinaryNode* root)
{
    std::vector<BinaryNode*> pending{root};
    while (!pending.empty()) {
        BinaryNode* node = pending.back();
        pending.pop_back();
        std::swap(node->leftChild, node->rightChild);
        for (BinaryNode* child : {node->leftChild, node->rightChild})
            if (child != nullptr) pending.push_back(child);
    }
}

// A copy of the subtree below `from` in `tree`, without recursion.
BinaryNode* copyInto(trees::Tree<BinaryNode>& tree, const BinaryNode* from)
{
    struct Step {
        const BinaryNode* from;
        BinaryNode* copy;
    };
    BinaryNode* top = tree.newNode(nullptr);
    std::vector<Step> pending{{from, top}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        step.copy->value = step.from->value;
        if (step.from->text != nullptr) step.copy->text = tree.copyText(step.from->text);
        for (const bool left : {true, false}) {
            const BinaryNode* child = left ? step.from->leftChild : step.from->rightChild;
            if (child == nullptr) continue;
            BinaryNode* copy = tree.newNode(step.copy);
            (left ? step.copy->leftChild : step.copy->rightChild) = copy;
            pending.push_back({child, copy});
        }
    }
    return top;
}

struct Drawn {
    trees::testing::Picture picture;
    std::vector<ShownNode> shown;
    std::vector<const trees::testing::PictureNode*> nodes;  // in inorder
};

Drawn draw(const BinaryNode* root, bool strings)
{
    Drawn drawn;
    trees::StringOutput out;
    trees::treeshow::writeSvgPicture(out, root, strings, {});
    drawn.picture = trees::testing::readPicture(out.text());
    drawn.shown = trees::testing::shownNodes(root, std::nullopt,
                                             strings ? trees::testing::textLabel : trees::testing::numberLabel);
    drawn.nodes = trees::testing::expectPictureShows(drawn.picture, drawn.shown);
    return drawn;
}

TEST(PictureLayout, ThousandRandomTreesOfEveryShapeAndLabelWidth)
{
    std::mt19937 random(2901);
    const double biases[] = {0.0, 0.3, 0.7, 0.9, 1.0};
    std::size_t twoChildren = 0, lone = 0;
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t nodes = 1 + random() % (round % 10 == 0 ? 400 : 60);
        const double bias = biases[random() % std::size(biases)];
        const bool strings = round % 3 != 0;
        auto tree = strings ? randomLabelledTree(random, nodes, bias)
                            : trees::testing::randomTree(random, nodes, bias, trees::KIND_NUMBERS);
        const Drawn drawn = draw(tree.root(), strings);
        if (drawn.nodes.empty() || drawn.nodes[0] == nullptr) continue;  // failed already
        const std::size_t n = drawn.shown.size();

        // Where the whole-contour layout puts each node, from the root.
        const Reference reference = referenceLayout(drawn.shown);
        std::size_t root = 0;
        while (drawn.shown[root].parent) ++root;
        std::size_t misplaced = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double from = drawn.nodes[i]->x - drawn.nodes[root]->x;
            if (from != static_cast<double>(reference.x[i]) && ++misplaced <= 3)
                ADD_FAILURE() << "node " << i << " \"" << drawn.shown[i].label << "\" at " << from << " from the root, not "
                              << reference.x[i];
        }
        EXPECT_EQ(misplaced, 0u);

        // A parent over two children is halfway between them.
        std::vector<std::vector<std::size_t>> children(n);
        for (std::size_t i = 0; i < n; ++i)
            if (drawn.shown[i].parent) children[*drawn.shown[i].parent].push_back(i);
        for (std::size_t i = 0; i < n; ++i) {
            if (children[i].size() == 1) ++lone;
            if (children[i].size() != 2) continue;
            ++twoChildren;
            EXPECT_EQ(2 * drawn.nodes[i]->x, drawn.nodes[children[i][0]]->x + drawn.nodes[children[i][1]]->x);
        }

        // Never wider than a column a node, side by side.
        std::int64_t columns = -trees::treeshow::PICTURE_NODE_GAP;
        for (const std::int64_t half : reference.half) columns += 2 * half + trees::treeshow::PICTURE_NODE_GAP;
        EXPECT_LE(drawn.picture.viewWidth - 2 * static_cast<double>(trees::treeshow::PICTURE_MARGIN), static_cast<double>(columns));

        // The mirrored tree: inorder reversed, every x mirrored.
        mirror(tree.root());
        const Drawn mirrored = draw(tree.root(), strings);
        ASSERT_EQ(mirrored.nodes.size(), n);
        EXPECT_EQ(mirrored.picture.viewWidth, drawn.picture.viewWidth);
        std::size_t unmirrored = 0;
        for (std::size_t i = 0; i < n && mirrored.nodes[i] != nullptr; ++i)
            if (mirrored.nodes[n - 1 - i]->x != drawn.picture.viewWidth - drawn.nodes[i]->x) ++unmirrored;
        EXPECT_EQ(unmirrored, 0u);
    }
    // Both kinds of parent met often.
    EXPECT_GT(twoChildren, 5'000u);
    EXPECT_GT(lone, 5'000u);
}

// A root over two copies of one subtree: the copies are drawn alike, and
// the root stands halfway between them.
TEST(PictureLayout, AlikeSubtreesAreDrawnAlike)
{
    std::mt19937 random(2902);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto part = randomLabelledTree(random, 1 + random() % 80, round % 2 == 0 ? 0.0 : 0.8);
        trees::Tree<BinaryNode> tree(trees::KIND_PLAIN_STRINGS);
        BinaryNode* root = tree.newNode(nullptr);
        tree.setRoot(root);
        root->text = tree.copyText("root");
        root->value = 4;
        root->leftChild = copyInto(tree, part.root());
        root->rightChild = copyInto(tree, part.root());
        const Drawn drawn = draw(tree.root(), true);
        const std::size_t n = drawn.shown.size();
        if (drawn.nodes.empty() || drawn.nodes[0] == nullptr) continue;
        // Inorder: the left copy, the root, the right copy.
        const std::size_t size = (n - 1) / 2;
        std::size_t leftTop = 0, rightTop = size + 1;
        for (std::size_t i = 0; i < size; ++i)
            if (drawn.shown[i].parent == size) leftTop = i;
        for (std::size_t i = size + 1; i < n; ++i)
            if (drawn.shown[i].parent == size) rightTop = i;
        std::size_t unlike = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const double a = drawn.nodes[i]->x - drawn.nodes[leftTop]->x;
            const double b = drawn.nodes[size + 1 + i]->x - drawn.nodes[rightTop]->x;
            if (a != b) ++unlike;
        }
        EXPECT_EQ(unlike, 0u);
    }
}

}  // namespace
