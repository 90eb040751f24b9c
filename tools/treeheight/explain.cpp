/*
 * Recognises a Tree2.tre whose values are the subtree heights of its own shape, and explains it
 * beside the input tree. Both steps recompute heights with computeHeights, which overwrites values
 * in place, so each keeps what it still needs first: recognise the old values, explainAnswer the
 * input tree, by working on a copy. Heights are then passed on as a list in preorder, and a node's
 * place in that order is the key that ties a height to its node.
 */
#include "tools/treeheight/explain.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/treeheight/tree_height.h"
#include "treelib/text/digits.h"
#include "treelib/tree/tree_storage.h"
#include "treelib/tree/tree_copy.h"

namespace trees::treeheight {

namespace {

constexpr char PROGRAM[] = "TreeHeight";

// The values of a tree in preorder.
LargeVector<std::int32_t> valuesInPreorder(const Tree<BinaryNode>& tree)
{
    LargeVector<std::int32_t> values;
    // An empty span means the nodes do not lie in preorder in memory; the walk below then finds
    // the same order through the links.
    if (const std::span<const BinaryNode> nodes = tree.nodesInPreorder(); !nodes.empty()) {
        values.reserve(nodes.size());
        for (const BinaryNode& node : nodes) values.push_back(node.value);
        return values;
    }
    // Needs a tree with a root, which both callers check first. The right child is pushed before
    // the left so that the left is popped first: a root 7 with children 3 and 9 gives 7 3 9.
    for (std::vector<const BinaryNode*> pending{tree.root()}; !pending.empty();) {
        const BinaryNode* node = pending.back();
        pending.pop_back();
        values.push_back(node->value);
        if (node->rightChild != nullptr) pending.push_back(node->rightChild);
        if (node->leftChild != nullptr) pending.push_back(node->leftChild);
    }
    return values;
}

class HeightAnswer final : public explain::TreeAnswer {
public:
    explicit HeightAnswer(LargeVector<std::int32_t> heights) : heights_(std::move(heights)) {}
    std::uint32_t marks(std::uint64_t) const override { return 0; }
    void note(std::uint64_t node, std::string& out) const override
    {
        out += "h";
        // `node` is a place in preorder counted from 0 and must be below the number of heights.
        // With heights 2 1 0 0, node 1 gets h1.
        appendDecimal(out, heights_[node]);
    }

private:
    LargeVector<std::int32_t> heights_;  // by place in preorder
};

bool takes(TreeKind kind) { return !isStringKind(kind); }

// A tree of heights: its values are what TreeHeight makes of its own shape.
std::optional<explain::Claim> recognise(const explain::AnswerFiles& files)
{
    // The kind first: a tree of another kind (TreeSort's) is not read at all.
    if (!files.secondTree || explain::kindOfTreeBytes(*files.secondTree) != KIND_NUMBERS) return std::nullopt;
    std::optional<Tree<BinaryNode>> second = explain::readTreeAs<BinaryNode>(files.secondTreeFile);
    if (!second || second->empty() || second->kind() != KIND_NUMBERS) return std::nullopt;
    // Saved before computeHeights overwrites them. The shape does not change, so equal lists mean
    // that each value was its height already: a chain 2 1 0 passes, while 2 0 0 becomes 2 1 0 and
    // is refused.
    const LargeVector<std::int32_t> values = valuesInPreorder(*second);
    computeHeights(*second);
    if (valuesInPreorder(*second) != values) return std::nullopt;
    return explain::Claim{PROGRAM, 3};
}

explain::Outcome explainAnswer(const explain::AnswerFiles& files, const std::string& program)
{
    const explain::AnswerFile file = explain::AnswerFile::SecondTree;
    if (files.tree == nullptr) return explain::Stale{program, file, "there is no " + files.treeFile + " to compare it with"};
    if (isStringKind(files.tree->kind()))
        return explain::Stale{program, file, "TreeHeight refuses " + files.treeFile + ": it holds strings"};
    // A copy, because the input tree is shown later with its own values beside the heights.
    Tree<BinaryNode> heights = copyTreeAs<BinaryNode>(*files.tree);
    if (heights.empty()) return explain::Stale{program, file, "TreeHeight cannot read " + files.treeFile};
    computeHeights(heights);
    if (!explain::writesTreeFile(heights, KIND_NUMBERS, *files.secondTree)) {
        // A difference told by the trees is preferred. Where the file cannot be read as a tree, or
        // the trees show none, the first difference in the bytes is told instead.
        std::optional<Tree<BinaryNode>> second = explain::readTreeAs<BinaryNode>(files.secondTreeFile);
        std::optional<std::string> difference;
        if (second) difference = explain::treeDifference(heights, KIND_NUMBERS, *second, explain::SECOND_TREE_NAME, program);
        if (!difference)
            difference = explain::firstDifference(explain::treeFileBytes(heights, KIND_NUMBERS, files.secondTree->size()), *files.secondTree,
                                                  explain::SECOND_TREE_NAME, program);
        return explain::Stale{program, file, std::move(*difference)};
    }
    LargeVector<std::int32_t> byPlace = valuesInPreorder(heights);
    explain::Explanation explanation;
    explanation.program = program;
    explanation.file = file;
    explanation.said = {"TreeHeight: Tree2.tre is this tree with every value replaced by its subtree's height "
                        "(hN beside each value): a leaf 0, any other node one more than its higher child; the root's, " +
                        std::to_string(byPlace.front()) + ", is the tree's height."};
    // The root's height was read from byPlace above, before this move empties it. The input tree
    // is pointed to, not owned, so it must outlive the explanation.
    explanation.trees.push_back({"", files.tree, std::make_unique<HeightAnswer>(std::move(byPlace))});
    return explanation;
}

}  // namespace

explain::Explainer explainer()
{
    return {{PROGRAM}, explain::AnswerFile::SecondTree, takes, recognise, explainAnswer};
}

}  // namespace trees::treeheight
