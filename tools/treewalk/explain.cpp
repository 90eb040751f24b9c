/*
 * Recognises a listing by its title line, checks it against the tree and numbers the tree's nodes
 * by their lines in it. The recogniser must have accepted the files first, since the explaining
 * step dereferences the order without testing it again. That step writes the listing afresh from a
 * parent-linked copy of the tree; an empty copy or a differing result ends it as stale. Otherwise
 * a second walk in the same order collects the line numbers that the answer object gives out per
 * node.
 */
#include "tools/treewalk/explain.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tools/treewalk/tree_walk.h"
#include "treelib/text/digits.h"
#include "treelib/tree/tree_storage.h"
#include "treelib/tree/tree_copy.h"

namespace trees::treewalk {

namespace {

constexpr char PROGRAM[] = "TreeWalk";
constexpr ListOrder ORDERS[] = {ListOrder::Preorder, ListOrder::Inorder, ListOrder::Postorder};

class WalkAnswer final : public explain::TreeAnswer {
public:
    explicit WalkAnswer(LargeVector<std::uint64_t> places) : places_(std::move(places)) {}
    std::uint32_t marks(std::uint64_t) const override { return 0; }
    void note(std::uint64_t node, std::string& out) const override { appendDecimal(out, places_[node]); }

private:
    LargeVector<std::uint64_t> places_;  // by place in preorder: the line in the listing, from 1
};

bool takes(TreeKind) { return true; }

std::optional<ListOrder> orderOf(std::string_view report)
{
    for (const ListOrder order : ORDERS) {
        const std::string_view title = orderTitle(order);
        // The strict size test keeps the index of the character after the title in range, so a
        // bare title without a line feed matches no order.
        if (report.size() > title.size() && report.substr(0, title.size()) == title && report[title.size()] == '\n')
            return order;
    }
    return std::nullopt;
}

std::optional<explain::Claim> recognise(const explain::AnswerFiles& files)
{
    if (!files.result || !orderOf(*files.result)) return std::nullopt;
    return explain::Claim{PROGRAM, 2};
}

explain::Outcome explainAnswer(const explain::AnswerFiles& files, const std::string& program)
{
    const ListOrder order = *orderOf(*files.result);
    const Tree<ParentLinkedNode> tree = copyTreeAs<ParentLinkedNode>(*files.tree);
    if (tree.empty())
        return explain::Stale{program, explain::AnswerFile::Result, "TreeWalk cannot read " + files.treeFile};
    if (auto difference = explain::reportDifference(*files.result, explain::RESULT_NAME, program, TextEncoding::Utf8,
                                                    [&](OutputBuffer& out) { writeTraversal(out, tree, order); }))
        return explain::Stale{program, explain::AnswerFile::Result, std::move(*difference)};
    const explain::PreorderPlaces<ParentLinkedNode> places(tree);
    LargeVector<std::uint64_t> listed(tree.nodesInPreorder().size());
    std::uint64_t line = 0;
    visitTraversal(tree, order, [&](const ParentLinkedNode* node) {
        const std::uint64_t place = places.of(node);
        // Without a preorder node array in the tree the vector starts empty, so it grows to each
        // new highest place.
        if (listed.size() <= place) listed.resize(place + 1);
        listed[place] = ++line;
    });
    const char* rule = order == ListOrder::Preorder  ? "each node, then its left subtree, then its right subtree"
                       : order == ListOrder::Inorder ? "each node's left subtree, then the node, then its right subtree"
                                                     : "each node's left subtree, then its right subtree, then the node";
    const char* key = order == ListOrder::Preorder ? "1" : order == ListOrder::Inorder ? "2" : "3";
    explain::Explanation explanation;
    explanation.program = program;
    explanation.said = {"TreeWalk: " + std::string(orderTitle(order)) + " (menu key " + key + "): " + rule +
                            "; beside each node, its line in the listing.",
                        std::to_string(line) + (line == 1 ? " node listed." : " nodes listed.")};
    explanation.trees.push_back({"", files.tree, std::make_unique<WalkAnswer>(std::move(listed))});
    return explanation;
}

}  // namespace

explain::Explainer explainer() { return {{PROGRAM}, explain::AnswerFile::Result, takes, recognise, explainAnswer}; }

}  // namespace trees::treewalk
