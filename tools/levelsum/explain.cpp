/*
 * Explains a level summer's Result.txt: a level line claims the file for an edition, then the sums
 * are worked out again from the tree and the whole report is compared with the file. A difference
 * or a string tree gives a Stale; a match gives a sentence on the largest sum and a LevelAnswer.
 * That object takes over the sums and serves the drawing from them: node marks, a note beside each
 * level, and a summary of the levels that the drawing leaves out.
 */
#include "tools/levelsum/explain.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelsum/editions.h"
#include "tools/levelsum/level_sum.h"
#include "treelib/text/digits.h"
#include "treelib/tree/tree_storage.h"

namespace trees::levelsum {

namespace {

constexpr std::string_view FAMILY = "LevelSum";
constexpr std::uint32_t LARGEST = 1;

// Outlives explainAnswer inside the Explanation, so it owns its sums and keeps no reference to the
// tree, which only the constructor reads.
class LevelAnswer final : public explain::TreeAnswer {
public:
    // The tree must have a root, and sums must hold an entry for each of its levels, with largest
    // as their maximum.
    LevelAnswer(const Tree<BinaryNode>& tree, std::vector<std::int32_t> sums, std::int32_t largest)
        : sums_(std::move(sums)), largest_(largest)
    {
        // A node is marked where its level holds the largest sum.
        struct Step {
            const BinaryNode* node;
            std::size_t level;
        };
        // Sets capacity only: the span may be empty when the nodes are not kept in preorder, and
        // the walk below still finds them all.
        marks_.reserve(tree.nodesInPreorder().size());
        std::vector<Step> pending{{tree.root(), 0}};
        while (!pending.empty()) {
            const Step step = pending.back();
            pending.pop_back();
            // Every level that ties for the largest is marked: sums 4, 9, 9 mark the nodes of
            // levels 1 and 2.
            marks_.push_back(sums_[step.level] == largest_ ? 1 : 0);
            // Right goes on the stack before left, so left comes off first and marks_ fills in
            // preorder, the order by which marks() is asked.
            if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, step.level + 1});
            if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, step.level + 1});
        }
    }

    std::uint32_t marks(std::uint64_t node) const override { return marks_[node] != 0 ? LARGEST : 0; }
    void note(std::uint64_t, std::string&) const override {}
    std::uint64_t notedLevels() const override { return sums_.size(); }
    // The level must be below notedLevels(). Tied levels each get "(largest)".
    void levelNote(std::uint64_t level, std::string& out) const override
    {
        out += "sum ";
        appendDecimal(out, sums_[level]);
        if (sums_[level] == largest_) out += " (largest)";
    }
    void levelsSummary(std::uint64_t first, std::string& out) const override
    {
        if (first >= sums_.size()) return;
        // The best of the levels from first on, which may be less than largest_. A strict
        // comparison keeps the upper level on a tie: sums 4, 9, 7, 7 with first 2 give 7 on level
        // 2.
        std::size_t best = first;
        for (std::size_t level = first; level < sums_.size(); ++level)
            if (sums_[level] > sums_[best]) best = level;
        out += "levels " + std::to_string(first) + " to " + std::to_string(sums_.size() - 1) +
               ", below the drawing: the largest of their sums is " + std::to_string(sums_[best]) + ", on level " +
               std::to_string(best);
    }

private:
    std::vector<std::int32_t> sums_;
    std::int32_t largest_;
    LargeVector<std::uint8_t> marks_;  // by place in preorder
};

bool takes(TreeKind kind) { return !isStringKind(kind); }

std::optional<explain::Claim> recognise(const explain::AnswerFiles& files)
{
    if (!files.result) return std::nullopt;
    for (const Edition<LevelSumTexts>& edition : LEVEL_SUM_EDITIONS) {
        // The level line alone picks the edition; the sums and the maximum line are not looked at
        // until explainAnswer.
        if (explain::matchPattern(*files.result, edition.texts.levelLine)) return explain::Claim{editionProgram(FAMILY, edition.code), 2};
    }
    return std::nullopt;
}

// Needs files.result, a tree with at least one node and a program from the table: the report and
// the maximum below both read a first sum.
explain::Outcome explainAnswer(const explain::AnswerFiles& files, const std::string& program)
{
    const Edition<LevelSumTexts>* edition = editionOfProgram(FAMILY, LEVEL_SUM_EDITIONS, program);
    if (isStringKind(files.tree->kind()))
        return explain::Stale{program, explain::AnswerFile::Result, program + " refuses " + files.treeFile + ": it holds strings"};
    const Tree<BinaryNode>& tree = *files.tree;
    std::vector<std::int32_t> sums = sumLevels(tree);
    const TextEncoding encoding = explain::editionEncoding(edition->code);
    // The expected report comes from the tool's own writer, so layout and wrapped sums agree with
    // what the program writes. The callback borrows sums, which therefore must not be moved away
    // yet.
    if (auto difference = explain::reportDifference(*files.result, explain::RESULT_NAME, program, encoding,
                                                    [&](OutputBuffer& out) { writeLevelReport(out, sums, edition->texts); }))
        return explain::Stale{program, explain::AnswerFile::Result, std::move(*difference)};

    // Signed, as in writeLevelReport: sums -3 and -5 give -3, not 0.
    const std::int32_t largest = *std::max_element(sums.begin(), sums.end());
    const auto first = static_cast<std::size_t>(std::find(sums.begin(), sums.end(), largest) - sums.begin());
    // Sums 4, 9, 9 give first 1 and times 2, worded as "on level 1 (and 1 more)".
    const auto times = std::count(sums.begin(), sums.end(), largest);
    explain::Explanation explanation;
    explanation.program = program;
    explanation.said = {program + ": " + std::to_string(sums.size()) + (sums.size() == 1 ? " level" : " levels") +
                        "; the largest sum is " + std::to_string(largest) + ", on level " + std::to_string(first) +
                        (times > 1 ? " (and " + std::to_string(times - 1) + " more)" : "") + "."};
    // Other editions add their maximum line alone, without the line feeds that set it apart in the
    // report.
    if (edition->code != "En") {
        std::string maximum;
        StringOutput out(maximum);
        formatTo(out, edition->texts.maximumLine, {largest});
        out.flush();
        while (!maximum.empty() && maximum.front() == '\n') maximum.erase(0, 1);
        explanation.inEdition = explain::editionLines(maximum, edition->code);
    }
    explanation.legend = {{"*", explain::Colour::Green, "on a level whose sum is the largest"}};
    // The last use of sums here: the move empties the local vector, so the sentence above has to
    // be built first.
    explanation.trees.push_back({"", files.tree, std::make_unique<LevelAnswer>(tree, std::move(sums), largest)});
    return explanation;
}

}  // namespace

explain::Explainer explainer()
{
    return {editionPrograms(FAMILY, LEVEL_SUM_EDITIONS), explain::AnswerFile::Result, takes, recognise, explainAnswer};
}

}  // namespace trees::levelsum
