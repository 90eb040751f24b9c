#include "tools/pathweight/explain.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pathweight/path_weight.h"
#include "treelib/text/digits.h"
#include "treelib/text/wrapping.h"
#include "treelib/tree/tree_storage.h"
#include "treelib/tree/tree_copy.h"

namespace trees::pathweight {

namespace {

constexpr char PROGRAM[] = "PathWeight";
constexpr std::uint8_t HEAVIEST = 1;
constexpr std::uint8_t LIGHTEST = 2;

// Only the nodes of the two paths are kept, by their place in preorder:
// a path is as long as the tree is deep, most trees far shorter than large.
class PathAnswer final : public explain::TreeAnswer {
public:
    // Marks the path from the root down to each leaf, every node on it with
    // the sum of the values from the root down to it. Preorder places grow
    // down a path; the two paths share the part down to where they part,
    // and below it the one that goes left comes first in preorder. So the
    // nodes are laid out sorted as the climbs from the leaves find them,
    // with no sort and nothing kept but the nodes themselves.
    PathAnswer(const ParentLinkedNode* heaviest, const ParentLinkedNode* lightest,
               const explain::PreorderPlaces<ParentLinkedNode>& places)
    {
        const std::size_t heavyDepth = depthOf(heaviest);
        const std::size_t lightDepth = depthOf(lightest);
        const ParentLinkedNode* heavyUp = heaviest;
        const ParentLinkedNode* lightUp = lightest;
        std::size_t depth = heavyDepth;
        for (std::size_t d = lightDepth; d > heavyDepth; --d) lightUp = lightUp->parent;
        for (; depth > lightDepth; --depth) heavyUp = heavyUp->parent;
        for (; heavyUp != lightUp; --depth) {
            heavyUp = heavyUp->parent;
            lightUp = lightUp->parent;
        }
        const ParentLinkedNode* parting = heavyUp;  // the lowest node on both
        const std::size_t shared = depth + 1;
        const std::size_t heavyTail = heavyDepth - depth;
        const std::size_t lightTail = lightDepth - depth;
        onPaths_.resize(shared + heavyTail + lightTail);
        const ParentLinkedNode* heavyTop = heaviest;
        for (std::size_t d = heavyTail; d > 1; --d) heavyTop = heavyTop->parent;
        const bool heavyFirst = heavyTail == 0 || parting->leftChild == heavyTop;
        layOut(0, shared, parting, HEAVIEST | LIGHTEST, places);
        layOut(shared + (heavyFirst ? 0 : lightTail), heavyTail, heaviest, HEAVIEST, places);
        layOut(shared + (heavyFirst ? heavyTail : 0), lightTail, lightest, LIGHTEST, places);
        // Each node holds its own value so far: the sums from the root down.
        std::int32_t sum = 0;
        for (std::size_t i = 0; i < shared; ++i) onPaths_[i].sum = sum = wrapAdd(sum, onPaths_[i].sum);
        for (const std::size_t from : {shared, shared + (heavyFirst ? heavyTail : lightTail)}) {
            std::int32_t below = sum;
            const std::size_t end = from == shared ? shared + (heavyFirst ? heavyTail : lightTail) : onPaths_.size();
            for (std::size_t i = from; i < end; ++i) onPaths_[i].sum = below = wrapAdd(below, onPaths_[i].sum);
        }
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

    static std::size_t depthOf(const ParentLinkedNode* node)
    {
        std::size_t depth = 0;
        for (; node->parent != nullptr; node = node->parent) ++depth;
        return depth;
    }

    // The `count` nodes from `lowest` up, at [at, at + count), the highest first.
    void layOut(std::size_t at, std::size_t count, const ParentLinkedNode* lowest, std::uint8_t marks,
                const explain::PreorderPlaces<ParentLinkedNode>& places)
    {
        const ParentLinkedNode* node = lowest;
        for (std::size_t i = at + count; i-- > at; node = node->parent) onPaths_[i] = {places.of(node), node->value, marks};
    }

    // Views and listings ask in preorder, mostly: the place after the last
    // one found is tried before a search, so a chain's ten million nodes
    // cost no search each.
    const OnPath* find(std::uint64_t place) const
    {
        for (std::size_t at = last_; at < onPaths_.size() && at <= last_ + 1; ++at) {
            if (onPaths_[at].place == place) {
                last_ = at;
                return &onPaths_[at];
            }
            if (onPaths_[at].place > place) break;
        }
        const auto at = std::lower_bound(onPaths_.begin(), onPaths_.end(), place,
                                         [](const OnPath& node, std::uint64_t wanted) { return node.place < wanted; });
        if (at == onPaths_.end() || at->place != place) return nullptr;
        last_ = static_cast<std::size_t>(at - onPaths_.begin());
        return &*at;
    }

    LargeVector<OnPath> onPaths_;  // by place
    mutable std::size_t last_ = 0;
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
    const Tree<ParentLinkedNode> tree = copyTreeAs<ParentLinkedNode>(*files.tree);
    if (tree.empty())
        return explain::Stale{program, explain::AnswerFile::Result, "PathWeight cannot read " + files.treeFile};
    const PathWeights weights = weighPaths(tree);
    if (auto difference = explain::reportDifference(*files.result, explain::RESULT_NAME, program, TextEncoding::Utf8,
                                                    [&](OutputBuffer& out) { writePathWeightReport(out, weights); }))
        return explain::Stale{program, explain::AnswerFile::Result, std::move(*difference)};

    const explain::PreorderPlaces<ParentLinkedNode> places(tree);
    auto answer = std::make_unique<PathAnswer>(weights.heaviestLeaf, weights.lightestLeaf, places);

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
