/*
 * Explains a node count report by reproducing it. The first piece of each edition's texts
 * identifies which edition wrote the result; the tree is then counted again and the report rebuilt
 * in that edition, and a result that differs is returned as stale. Only a matching report gets its
 * counts and verdicts put into words, beside a view of the tree in which CountAnswer marks leaves
 * and left and right children.
 */
#include "tools/nodecount/explain.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tools/nodecount/editions.h"
#include "tools/nodecount/node_count.h"
#include "treelib/text/wrapping.h"
#include "treelib/tree/tree_storage.h"

namespace trees::nodecount {

namespace {

constexpr std::string_view FAMILY = "NodeCount";
// One bit each, so that a node can be both a leaf and a child: a left child without children
// carries 1 | 2 = 3.
constexpr std::uint8_t LEAF = 1;
constexpr std::uint8_t LEFT_CHILD = 2;
constexpr std::uint8_t RIGHT_CHILD = 4;

class CountAnswer final : public explain::TreeAnswer {
public:
    explicit CountAnswer(const Tree<BinaryNode>& tree)
    {
        struct Step {
            const BinaryNode* node;
            std::uint8_t side;
        };
        // Only a size hint: where the tree keeps no preorder array this reserves nothing, and the
        // vector grows during the walk.
        marks_.reserve(tree.nodesInPreorder().size());
        // The root is nobody's child and starts with side 0, so a tree of one node ends up with
        // the leaf mark alone. The root must not be null, as the loop reads its children untested.
        std::vector<Step> pending{{tree.root(), 0}};
        while (!pending.empty()) {
            const Step step = pending.back();
            pending.pop_back();
            const BinaryNode* node = step.node;
            const bool leaf = node->leftChild == nullptr && node->rightChild == nullptr;
            marks_.push_back(static_cast<std::uint8_t>(step.side | (leaf ? LEAF : 0)));
            // The right child goes on the stack first so that the left one is popped first. That
            // makes the visits preorder, which marks() relies on when it takes a node's place as
            // the index.
            if (node->rightChild != nullptr) pending.push_back({node->rightChild, RIGHT_CHILD});
            if (node->leftChild != nullptr) pending.push_back({node->leftChild, LEFT_CHILD});
        }
    }
    std::uint32_t marks(std::uint64_t node) const override { return marks_[node]; }
    void note(std::uint64_t, std::string&) const override {}

private:
    LargeVector<std::uint8_t> marks_;  // by place in preorder
};

bool takes(TreeKind) { return true; }

std::optional<explain::Claim> recognise(const explain::AnswerFiles& files)
{
    // The first edition whose opening piece matches is claimed. That piece must stay an
    // unconditional one in every edition, or reports that lack it would go unrecognised.
    if (!files.result) return std::nullopt;
    for (const Edition<NodeCountTexts>& edition : NODE_COUNT_EDITIONS)
        if (explain::matchPattern(*files.result, edition.texts.front().text)) return explain::Claim{editionProgram(FAMILY, edition.code), 2};
    return std::nullopt;
}

std::string number(std::int32_t n) { return std::to_string(n); }

explain::Outcome explainAnswer(const explain::AnswerFiles& files, const std::string& program)
{
    // The program must be one built from this edition table: the pointer is used below without a
    // null test.
    const Edition<NodeCountTexts>* edition = editionOfProgram(FAMILY, NODE_COUNT_EDITIONS, program);
    const NodeCounts counts = countTree(*files.tree);
    std::string report;
    StringOutput out(report);
    writeNodeCountReport(out, counts, edition->texts);
    out.flush();
    const TextEncoding encoding = explain::editionEncoding(edition->code);
    // Compared before anything is explained, so the sentences below speak of counts the result
    // really contains.
    if (auto difference = explain::firstDifference(report, *files.result, explain::RESULT_NAME, program, encoding))
        return explain::Stale{program, explain::AnswerFile::Result, std::move(*difference)};

    const std::string left = number(counts.leftChildCount);
    const std::string right = number(counts.rightChildCount);
    // The same threshold as in isFlatTree, so the inequality shown agrees with the verdict: 7
    // nodes give 8 / 2 = 4.
    const std::string half = number(wrapAdd(counts.nodeCount, 1) / 2);
    explain::Explanation explanation;
    explanation.program = program;
    explanation.said = {
        program + ": " + number(counts.nodeCount) + " nodes, " + number(counts.leafCount) + " leaves (terminal nodes), " +
            left + " left children, " + right + " right children.",
        isEfraimTree(counts)    ? "Efraim tree: more right children than left (" + right + " > " + left + ")."
        : isMenasheTree(counts) ? "Menashe tree: more left children than right (" + left + " > " + right + ")."
                                : "Neither Efraim nor Menashe: as many left children as right (" + left + " = " + right + ").",
        isFlatTree(counts) ? "Flat tree: at least half the nodes, rounded up, are leaves (" + number(counts.leafCount) +
                                 " >= (" + number(counts.nodeCount) + " + 1) / 2 = " + half + ")."
                           : "Not flat: fewer than half the nodes, rounded up, are leaves (" + number(counts.leafCount) +
                                 " < (" + number(counts.nodeCount) + " + 1) / 2 = " + half + ").",
    };
    // The sentences above are in English already, so only the other editions add their report's
    // own lines.
    if (edition->code != "En") explanation.inEdition = explain::editionLines(report, edition->code);
    explanation.legend = {
        {"o", explain::Colour::Green, "a leaf (terminal node)"},
        {"L", explain::Colour::Blue, "a left child"},
        {"R", explain::Colour::Orange, "a right child"},
    };
    explanation.trees.push_back({"", files.tree, std::make_unique<CountAnswer>(*files.tree)});
    return explanation;
}

}  // namespace

explain::Explainer explainer()
{
    return {editionPrograms(FAMILY, NODE_COUNT_EDITIONS), explain::AnswerFile::Result, takes, recognise, explainAnswer};
}

}  // namespace trees::nodecount
