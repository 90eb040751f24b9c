/*
 * Explains a chain tester's Result.txt: a text that fits a verdict is claimed, x is read back out
 * of it, the test runs again on the tree, and the fresh report is compared with the file. A
 * mismatch, a string tree or an empty tree ends in a Stale that gives the reason. Otherwise the
 * nodes the rerun looked at are marked in a ChainAnswer. Marks go by preorder place, so those
 * found on a parent-linked copy fit the tree that is shown.
 */
#include "tools/chaintest/explain.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tools/chaintest/chain_test.h"
#include "tools/chaintest/editions.h"
#include "treelib/frame/report_text.h"
#include "treelib/walks/parent_walk.h"
#include "treelib/tree/tree_storage.h"
#include "treelib/tree/tree_copy.h"

namespace trees::chaintest {

namespace {

constexpr std::string_view FAMILY = "ChainTest";
// One bit for each legend entry, in the legend's order: x, ?, !. A node carries at most one, since
// mark() replaces.
constexpr std::uint8_t ON_CHAIN = 1;
constexpr std::uint8_t HOLDS_X = 2;
constexpr std::uint8_t ENDS_PATH = 4;

class ChainAnswer final : public explain::TreeAnswer {
public:
    // A node the test did not look at keeps mark 0.
    explicit ChainAnswer(std::size_t nodes) : marks_(nodes, 0) {}
    // Overwrites rather than adds, so the later call wins. The place must be below the node count
    // given to the constructor.
    void mark(std::uint64_t place, std::uint8_t mark) { marks_[place] = mark; }
    std::uint32_t marks(std::uint64_t node) const override { return marks_[node]; }
    void note(std::uint64_t, std::string&) const override {}

private:
    LargeVector<std::uint8_t> marks_;
};

bool takes(TreeKind kind) { return !isStringKind(kind); }

// x as the verdict `text` gives it, when the text is one of the edition's verdicts.
std::optional<std::int64_t> verdictNumber(std::string_view text, std::string_view pattern)
{
    std::size_t used = 0;
    const auto numbers = explain::matchArguments(text, pattern, &used);
    // The verdict must fill the whole text: "Tree is 5-chain" gives 5 with the English yesText,
    // but nothing once more text follows.
    if (!numbers || used != text.size() || numbers->size() != 1) return std::nullopt;
    return numbers->front();
}

std::optional<explain::Claim> recognise(const explain::AnswerFiles& files)
{
    if (!files.result) return std::nullopt;
    // Either verdict of an edition is enough for a claim; whether x fits 32 bits and whether the
    // verdict is true of the tree is left to explainAnswer.
    for (const Edition<ChainTestTexts>& edition : CHAIN_TEST_EDITIONS)
        if (verdictNumber(*files.result, edition.texts.yesText) || verdictNumber(*files.result, edition.texts.noText))
            return explain::Claim{editionProgram(FAMILY, edition.code), 2};
    return std::nullopt;
}

// files.result and files.tree must be set and the program must name an edition of the table, as
// they are used without a test.
explain::Outcome explainAnswer(const explain::AnswerFiles& files, const std::string& program)
{
    const Edition<ChainTestTexts>* edition = editionOfProgram(FAMILY, CHAIN_TEST_EDITIONS, program);
    if (isStringKind(files.tree->kind()))
        return explain::Stale{program, explain::AnswerFile::Result, program + " refuses " + files.treeFile + ": it holds strings"};
    // Yes or no does not matter here, only x is taken; the comparison with the fresh report judges
    // the verdict.
    std::optional<std::int64_t> typed = verdictNumber(*files.result, edition->texts.yesText);
    if (!typed) typed = verdictNumber(*files.result, edition->texts.noText);
    // The range is checked in 64 bits, before the cast could turn 2147483648 into a negative x.
    if (!typed || *typed < std::numeric_limits<std::int32_t>::min() || *typed > std::numeric_limits<std::int32_t>::max())
        return explain::Stale{program, explain::AnswerFile::Result, "the x of Result.txt is no 32-bit number"};
    const auto x = static_cast<std::int32_t>(*typed);

    // The copy adds parent links, which the climb from the chain's end to the root needs.
    const Tree<ParentLinkedNode> tree = copyTreeAs<ParentLinkedNode>(*files.tree);
    // findChainEnd reads its first node at once, so an empty tree has to leave before it.
    if (tree.empty())
        return explain::Stale{program, explain::AnswerFile::Result, program + " cannot read " + files.treeFile};
    const explain::PreorderPlaces<ParentLinkedNode> places(tree);
    LargeVector<const ParentLinkedNode*> examined;
    const ParentLinkedNode* end = findChainEnd(tree.root(), x, [&](const ParentLinkedNode* node) { examined.push_back(node); });
    const std::string_view verdict = end != nullptr ? edition->texts.yesText : edition->texts.noText;
    std::string report;
    StringOutput out(report);
    formatTo(out, verdict, {x});
    out.flush();
    const TextEncoding encoding = explain::editionEncoding(edition->code);
    // x came from the file, so a tree changed since then shows as the opposite verdict: with "Tree
    // is 5-chain" in the file and a root that now holds 4, the report says "Tree is not 5-chain".
    if (auto difference = explain::firstDifference(report, *files.result, explain::RESULT_NAME, program, encoding))
        return explain::Stale{program, explain::AnswerFile::Result, std::move(*difference)};

    std::size_t count = 0;
    // The walk can come back to a node from its children; counting arrivals from the parent takes
    // each node once.
    climbWalk(tree.root(), [&](const ParentLinkedNode*, CameFrom from) { count += from == CameFrom::Parent ? 1 : 0; });
    auto answer = std::make_unique<ChainAnswer>(count);
    std::size_t stops = 0;
    for (const ParentLinkedNode* node : examined) {
        const bool holds = node->value == x;
        // For x = 5, a root 5 with children 5 and 3, the left one above 1 and 2, is examined as 5,
        // 5, 1, 2, 3, which makes three stops.
        stops += holds ? 0 : 1;
        answer->mark(places.of(node), holds ? HOLDS_X : ENDS_PATH);
    }
    std::string path;
    // Runs after the loop above, so that ON_CHAIN replaces the HOLDS_X set there. Steps are found
    // from the bottom up and put in front: an end that is the right child of the root's left child
    // gives R, then LR. Without a chain the loop does nothing.
    for (const ParentLinkedNode* node = end; node != nullptr; node = node->parent) {
        answer->mark(places.of(node), ON_CHAIN);
        if (node->parent != nullptr) path.insert(path.begin(), node->parent->leftChild == node ? 'L' : 'R');
    }
    const std::string xs = std::to_string(x);
    explain::Explanation explanation;
    explanation.program = program;
    if (end != nullptr) {
        const char* lacks = end->leftChild == nullptr && end->rightChild == nullptr ? "has no child"
                            : end->leftChild == nullptr                               ? "has no left child"
                                                                                      : "has no right child";
        explanation.said = {program + ": x = " + xs + "; the tree is an x-chain: from the root down " +
                            (path.empty() ? std::string("(the root itself)") : explain::shortPath(path)) +
                            " every node holds " + xs + ", and the last " + lacks + "."};
    } else if (tree.root()->value != x) {
        explanation.said = {program + ": x = " + xs + "; the tree is no x-chain: the root holds " +
                            std::to_string(tree.root()->value) + ", not " + xs + "."};
    } else {
        // Here the root holds x and no chain was found, so the test has looked at every node it
        // could reach through x, and the stops are complete.
        explanation.said = {program + ": x = " + xs + "; the tree is no x-chain: every path of " + xs +
                            " from the root has both children at each node and reaches one of " + std::to_string(stops) +
                            " nodes that do not hold " + xs + " (marked !) before a node that lacks a child."};
    }
    explanation.inEdition = explain::editionLines(report, edition->code);
    // The sentences in said are English already, so the report's own wording is kept for the other
    // editions.
    if (edition->code == "En") explanation.inEdition.clear();
    explanation.legend = {
        {"x", explain::Colour::Green, "on the x-chain, from the root down to a node that lacks a child", true},
        {"?", explain::Colour::Blue, "holds x and has both children: the test goes on below it"},
        {"!", explain::Colour::Red, "does not hold x: the path of x ends here"},
    };
    explanation.trees.push_back({"", files.tree, std::move(answer)});
    return explanation;
}

}  // namespace

explain::Explainer explainer()
{
    return {editionPrograms(FAMILY, CHAIN_TEST_EDITIONS), explain::AnswerFile::Result, takes, recognise, explainAnswer};
}

}  // namespace trees::chaintest
