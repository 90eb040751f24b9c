#include "tools/pathweight/explain.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pathweight/path_weight.h"
#include "treelib/text/digits.h"
#include "treelib/text/wrapping.h"

namespace trees::pathweight {

namespace {

constexpr char PROGRAM[] = "PathWeight";
constexpr std::uint8_t HEAVIEST = 1;
constexpr std::uint8_t LIGHTEST = 2;

class PathAnswer final : public explain::TreeAnswer {
public:
    explicit PathAnswer(std::size_t nodes) : marks_(nodes, 0), sums_(nodes, 0) {}

    // Marks the path from the root down to `leaf` with `mark` and every
    // node on it with the sum of the values from the root down to it.
    void markPath(const ParentLinkedNode* leaf, std::uint8_t mark, const explain::PreorderPlaces<ParentLinkedNode>& places)
    {
        std::vector<const ParentLinkedNode*> path;
        for (const ParentLinkedNode* node = leaf; node != nullptr; node = node->parent) path.push_back(node);
        std::int32_t sum = 0;
        for (auto at = path.rbegin(); at != path.rend(); ++at) {
            sum = wrapAdd(sum, (*at)->value);
            const std::uint64_t place = places.of(*at);
            marks_[place] |= mark;
            sums_[place] = sum;
        }
    }

    std::uint32_t marks(std::uint64_t node) const override { return marks_[node]; }
    void note(std::uint64_t node, std::string& out) const override
    {
        if (marks_[node] != 0) appendDecimal(out, sums_[node]);
    }

private:
    std::vector<std::uint8_t> marks_;
    std::vector<std::int32_t> sums_;  // on the marked paths: the running sum
};

bool takes(TreeKind kind) { return !isStringKind(kind); }

std::optional<explain::Claim> recognise(const explain::AnswerFiles& files)
{
    std::size_t used = 0;
    if (!files.result || !explain::matchPattern(*files.result, PATH_WEIGHT_REPORT, &used)) return std::nullopt;
    return explain::Claim{PROGRAM, used == files.result->size() ? 2 : 1};
}

explain::Outcome explainAnswer(const explain::AnswerFiles& files, const std::string& program)
{
    if (isStringKind(files.tree->kind()))
        return explain::Stale{program, explain::AnswerFile::Result,
                              "PathWeight refuses " + files.treeFile + ": it holds strings"};
    std::optional<Tree<ParentLinkedNode>> tree = explain::readTreeAs<ParentLinkedNode>(files.treeFile);
    if (!tree || tree->empty())
        return explain::Stale{program, explain::AnswerFile::Result, "PathWeight cannot read " + files.treeFile};
    const PathWeights weights = weighPaths(*tree);
    if (auto difference = explain::reportDifference(*files.result, explain::RESULT_NAME, program, TextEncoding::Utf8,
                                                    [&](OutputBuffer& out) { writePathWeightReport(out, weights); }))
        return explain::Stale{program, explain::AnswerFile::Result, std::move(*difference)};

    const explain::PreorderPlaces<ParentLinkedNode> places(*tree);
    const auto nodes = static_cast<std::size_t>(tree->shapeCounts() ? tree->shapeCounts()->nodes : 0);
    std::size_t count = nodes;
    if (count == 0) climbWalk(tree->root(), [&](const ParentLinkedNode*, CameFrom from) { count += from == CameFrom::Parent; });
    auto answer = std::make_unique<PathAnswer>(count);
    answer->markPath(weights.heaviestLeaf, HEAVIEST, places);
    answer->markPath(weights.lightestLeaf, LIGHTEST, places);

    const std::string heaviest = pathTo(weights.heaviestLeaf);
    const std::string lightest = pathTo(weights.lightestLeaf);
    explain::Explanation explanation;
    explanation.program = program;
    explanation.said = {
        "PathWeight: the heaviest path from the root to a leaf, " + explain::shortPath(heaviest) + ", weighs " +
            std::to_string(weights.heaviestWeight) + "; the lightest, " + explain::shortPath(lightest) + ", weighs " +
            std::to_string(weights.lightestWeight) + ".",
        "A path weighs the sum of its values, the root's and the leaf's included (wrapping at 32 bits); "
        "of paths that weigh the same, the leftmost is the one written.",
    };
    explanation.legend = {
        {"+", explain::Colour::Green, "on the heaviest path (Max Weight), with the sum from the root down to it", true},
        {"-", explain::Colour::Blue, "on the lightest path (Min Weight), with the sum from the root down to it", true},
    };
    explanation.trees.push_back({"", files.tree, std::move(answer)});
    return explanation;
}

}  // namespace

explain::Explainer explainer()
{
    return {{PROGRAM}, explain::AnswerFile::Result, takes, recognise, explainAnswer};
}

}  // namespace trees::pathweight
