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

// Only the nodes of the two paths are kept, by their place in preorder:
// a path is as long as the tree is deep, most trees far shorter than large.
class PathAnswer final : public explain::TreeAnswer {
public:
    // Marks the path from the root down to `leaf` with `mark` and every
    // node on it with the sum of the values from the root down to it.
    void markPath(const ParentLinkedNode* leaf, std::uint8_t mark, const explain::PreorderPlaces<ParentLinkedNode>& places)
    {
        std::vector<const ParentLinkedNode*> path;
        for (const ParentLinkedNode* node = leaf; node != nullptr; node = node->parent) path.push_back(node);
        std::int32_t sum = 0;
        for (auto at = path.rbegin(); at != path.rend(); ++at) {
            sum = wrapAdd(sum, (*at)->value);
            onPaths_.push_back({places.of(*at), sum, mark});
        }
    }

    // Once both paths are marked: a node on both holds both marks.
    void finish()
    {
        std::sort(onPaths_.begin(), onPaths_.end(), [](const OnPath& a, const OnPath& b) { return a.place < b.place; });
        std::vector<OnPath> merged;
        for (const OnPath& node : onPaths_) {
            if (!merged.empty() && merged.back().place == node.place)
                merged.back().marks |= node.marks;
            else
                merged.push_back(node);
        }
        onPaths_ = std::move(merged);
    }

    std::uint32_t marks(std::uint64_t node) const override
    {
        const OnPath* found = find(node);
        return found != nullptr ? found->marks : 0;
    }
    void note(std::uint64_t node, std::string& out) const override
    {
        if (const OnPath* found = find(node)) appendDecimal(out, found->sum);
    }

private:
    struct OnPath {
        std::uint64_t place;
        std::int32_t sum;     // from the root down to it
        std::uint8_t marks;
    };

    const OnPath* find(std::uint64_t place) const
    {
        const auto at = std::lower_bound(onPaths_.begin(), onPaths_.end(), place,
                                         [](const OnPath& node, std::uint64_t wanted) { return node.place < wanted; });
        return at != onPaths_.end() && at->place == place ? &*at : nullptr;
    }

    std::vector<OnPath> onPaths_;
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
    auto answer = std::make_unique<PathAnswer>();
    answer->markPath(weights.heaviestLeaf, HEAVIEST, places);
    answer->markPath(weights.lightestLeaf, LIGHTEST, places);
    answer->finish();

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
