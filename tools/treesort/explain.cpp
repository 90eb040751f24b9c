/*
 * Checks a Tree2.tre against the tree it should have come from and explains it. recognise claims a
 * second file whose kind is a sorted one; explainAnswer then sorts a copy of the first tree with
 * TreeSort's own routine and compares the result with that file. A mismatch ends in a Stale
 * outcome that gives the reason, a match in an Explanation with the tree before and after. Both
 * drawings share two arrays indexed by preorder number, one with inorder places and one with moved
 * marks, which works because sorting never changes the shape.
 */
#include "tools/treesort/explain.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/treesort/tree_sort.h"
#include "treelib/text/digits.h"
#include "treelib/tree/tree_storage.h"
#include "treelib/tree/tree_copy.h"

namespace trees::treesort {

namespace {

constexpr char PROGRAM[] = "TreeSort";
constexpr std::uint32_t MOVED = 1;

// Each node's place in inorder (from 1), by its place in preorder.
LargeVector<std::uint64_t> inorderPlaces(const Tree<BinaryNode>& tree)
{
    struct Step {
        const BinaryNode* node;
        std::uint64_t place;  // in preorder
        bool leftDone;
    };
    LargeVector<std::uint64_t> places(tree.shapeCounts() ? static_cast<std::size_t>(tree.shapeCounts()->nodes) : 0);
    std::vector<Step> pending{{tree.root(), 0, false}};
    std::uint64_t nextPreorder = 1;
    std::uint64_t nextInorder = 1;
    while (!pending.empty()) {
        Step& top = pending.back();
        if (!top.leftDone) {
            top.leftDone = true;
            if (top.node->leftChild != nullptr) {
                // Numbers are handed out on entry, so a left child directly follows its parent.
                // This push may move the stack's storage, so `top` must not be used after it.
                pending.push_back({top.node->leftChild, nextPreorder++, false});
                continue;
            }
        }
        const Step done = top;
        pending.pop_back();
        // Grows the array only when the tree had no node count to size it by.
        if (places.size() <= done.place) places.resize(done.place + 1);
        // A root whose left child A has a right child B, and whose right child is C, has preorder
        // root, A, B, C and inorder A, B, root, C, so places becomes 3, 1, 2, 4.
        places[done.place] = nextInorder++;
        if (done.node->rightChild != nullptr) {
            // Its right subtree's nodes come after its whole left subtree in preorder.
            pending.push_back({done.node->rightChild, 0, false});
            pending.back().place = nextPreorder++;
        }
    }
    return places;
}

// Answers by preorder number, without bounds checks: both arrays need an entry for every node of
// the tree drawn.
class SortAnswer final : public explain::TreeAnswer {
public:
    SortAnswer(std::shared_ptr<const LargeVector<std::uint64_t>> places, std::shared_ptr<const LargeVector<std::uint8_t>> moved,
               std::unique_ptr<Tree<BinaryNode>> owned = nullptr)
        : places_(std::move(places)), moved_(std::move(moved)), owned_(std::move(owned))
    {
    }
    std::uint32_t marks(std::uint64_t node) const override { return (*moved_)[node] != 0 ? MOVED : 0; }
    void note(std::uint64_t node, std::string& out) const override
    {
        out += '#';
        appendDecimal(out, (*places_)[node]);
    }

private:
    std::shared_ptr<const LargeVector<std::uint64_t>> places_;
    std::shared_ptr<const LargeVector<std::uint8_t>> moved_;
    std::unique_ptr<Tree<BinaryNode>> owned_;  // the tree after, where this answer is drawn on it
};

bool takes(TreeKind kind) { return !isSortedKind(kind) && !lacksSortedKind(kind); }

std::optional<explain::Claim> recognise(const explain::AnswerFiles& files)
{
    if (!files.secondTree) return std::nullopt;
    const std::optional<TreeKind> kind = explain::kindOfTreeBytes(*files.secondTree);
    if (!kind || !isSortedKind(*kind)) return std::nullopt;
    return explain::Claim{PROGRAM, 2};
}

explain::Outcome explainAnswer(const explain::AnswerFiles& files, const std::string& program)
{
    const explain::AnswerFile file = explain::AnswerFile::SecondTree;
    // Has to come before kind() is asked of the tree.
    if (files.tree == nullptr) return explain::Stale{program, file, "there is no " + files.treeFile + " to compare it with"};
    const TreeKind kind = files.tree->kind();
    if (isSortedKind(kind))
        return explain::Stale{program, file, "TreeSort leaves " + files.treeFile + " alone (its kind, " + kindDigits(kind) +
                                                 ", is sorted already) and writes no Tree2.tre for it"};
    if (lacksSortedKind(kind))
        return explain::Stale{program, file, "TreeSort refuses " + files.treeFile + ": its kind, " + kindDigits(kind) +
                                                 ", has no sorted counterpart"};
    auto after = std::make_unique<Tree<BinaryNode>>(copyTreeAs<BinaryNode>(*files.tree));
    // Also protects inorderPlaces and the paired walk below, which both need a root.
    if (after->empty()) return explain::Stale{program, file, "TreeSort cannot read " + files.treeFile};
    // The order is chosen from the kind just as TreeSort's main does; otherwise correct files
    // would be reported as stale.
    sortTreePayloads(*after, isStringKind(kind) ? PayloadOrder::Texts : PayloadOrder::Numbers);
    // Dereferenced unchecked: the two returns above leave only kinds that have a sorted
    // counterpart.
    const TreeKind sorted = *sortedKindOf(kind);
    if (!explain::writesTreeFile(*after, sorted, *files.secondTree)) {
        const std::string expected = explain::treeFileBytes(*after, sorted, files.secondTree->size());
        // A difference between trees is preferred; the first differing byte is the fallback when
        // the file cannot be read as a tree or the trees show no difference.
        std::optional<Tree<BinaryNode>> second = explain::readTreeAs<BinaryNode>(files.secondTreeFile);
        std::optional<std::string> difference;
        if (second) difference = explain::treeDifference(*after, sorted, *second, explain::SECOND_TREE_NAME, program);
        if (!difference) difference = explain::firstDifference(expected, *files.secondTree, explain::SECOND_TREE_NAME, program);
        return explain::Stale{program, file, std::move(*difference)};
    }
    after->setKind(sorted);

    auto places = std::make_shared<const LargeVector<std::uint64_t>>(inorderPlaces(*files.tree));
    auto moved = std::make_shared<LargeVector<std::uint8_t>>();
    moved->reserve(places->size());
    std::uint64_t movedCount = 0;
    const bool strings = isStringKind(kind);
    // Walks both trees in step, testing only the old one's children because the copy has the same
    // shape. The right child is pushed first so that the left is popped first, which makes the
    // push_back order preorder, the index SortAnswer uses.
    std::vector<std::pair<const BinaryNode*, const BinaryNode*>> pending{{files.tree->root(), after->root()}};
    while (!pending.empty()) {
        const auto [before, now] = pending.back();
        pending.pop_back();
        // Compares contents, not origins: 3, 1, 3 in inorder becomes 1, 3, 3, so the first two
        // nodes are marked and the third is not. For texts, a change in value alone goes unmarked.
        const bool same = strings ? std::strcmp(before->text, now->text) == 0 : before->value == now->value;
        moved->push_back(same ? 0 : 1);
        movedCount += same ? 0 : 1;
        if (before->rightChild != nullptr) pending.emplace_back(before->rightChild, now->rightChild);
        if (before->leftChild != nullptr) pending.emplace_back(before->leftChild, now->leftChild);
    }
    explain::Explanation explanation;
    explanation.program = program;
    explanation.file = file;
    explanation.said = {"TreeSort: the same shape, the payloads moved between the nodes so that inorder (#1, #2, ...) "
                        "meets them in ascending order (" + std::string(strings ? "texts byte by byte" : "numbers signed") +
                            "); kind " + kindDigits(kind) + " becomes " + kindDigits(sorted) + ".",
                        std::to_string(movedCount) + (movedCount == 1 ? " node holds" : " nodes hold") +
                            " another payload after the sort (marked *)."};
    explanation.legend = {{"*", explain::Colour::Orange, "holds another payload after the sort"}};
    // Taken before `after` is moved from; the tree keeps its address when its ownership passes to
    // the second SortAnswer, which must live as long as this pointer is used.
    const Tree<BinaryNode>* afterTree = after.get();
    explanation.trees.push_back({"before: " + files.treeFile, files.tree, std::make_unique<SortAnswer>(places, moved)});
    explanation.trees.push_back({"after: Tree2.tre", afterTree, std::make_unique<SortAnswer>(places, moved, std::move(after))});
    return explanation;
}

}  // namespace

explain::Explainer explainer() { return {{PROGRAM}, explain::AnswerFile::SecondTree, takes, recognise, explainAnswer}; }

}  // namespace trees::treesort
