/*
 * Recognises a Tree2.tre that a time-seeded random run could have written, and explains it by
 * finding the seed again. recognise makes a cheap test of size, kind, depth and values;
 * explainAnswer then regrows a tree for one second after another, going back from the file's time,
 * and compares bytes. A match yields an explanation that carries the tree itself; no match, or no
 * file time, yields Stale. The outside reaches these functions through the table that explainer
 * returns.
 */
#include "tools/treegen/explain.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "tools/treegen/random_tree.h"

namespace trees::treegen {

namespace {

constexpr char PROGRAM[] = "TreeGen";
// The file takes its time when it is written, a moment after the seed was
// taken: the seconds up to this many before it are tried.
constexpr std::int64_t SECONDS_TRIED = 10;
// Bytes beyond which a Tree2.tre is no tree TreeGen grew, with room to spare.
constexpr std::size_t LARGEST_GROWN_FILE = std::size_t{1} << 16;

// Owns the drawn tree and adds nothing to its nodes: no marks and no notes. The explanation points
// into this tree, so it must live as long as the pointer is used.
class GeneratedAnswer final : public explain::TreeAnswer {
public:
    explicit GeneratedAnswer(std::unique_ptr<Tree<BinaryNode>> tree) : tree_(std::move(tree)) {}
    std::uint32_t marks(std::uint64_t) const override { return 0; }
    void note(std::uint64_t, std::string&) const override {}

private:
    std::unique_ptr<Tree<BinaryNode>> tree_;  // Tree2.tre, drawn
};

bool takes(TreeKind) { return true; }

// A tree TreeGen could have grown: numbers, at most five levels, values 0 to 32767.
bool couldBeGenerated(const Tree<BinaryNode>& tree)
{
    // The empty test comes first because the walk below reads the root without a null test.
    if (tree.empty() || tree.kind() != KIND_NUMBERS) return false;
    struct Step {
        const BinaryNode* node;
        int depth;
    };
    for (std::vector<Step> pending{{tree.root(), 0}}; !pending.empty();) {
        const Step step = pending.back();
        pending.pop_back();
        // The root has depth 0, so depth 4 is the fifth level. A node at depth 5 ends the walk
        // before its children are pushed, which keeps the stack small on a deep tree.
        if (step.depth > RANDOM_TREE_MAX_DEPTH || step.node->value < 0 || step.node->value > TREE_RANDOM_MAX) return false;
        if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, step.depth + 1});
        if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, step.depth + 1});
    }
    return true;
}

std::optional<explain::Claim> recognise(const explain::AnswerFiles& files)
{
    // Five levels hold 31 nodes of ten bytes: a far larger file is not read at all.
    if (!files.secondTree || files.secondTree->size() > LARGEST_GROWN_FILE) return std::nullopt;
    std::optional<Tree<BinaryNode>> second = explain::readTreeAs<BinaryNode>(files.secondTreeFile);
    if (!second || !couldBeGenerated(*second)) return std::nullopt;
    return explain::Claim{PROGRAM, 1};
}

std::string utcTime(std::int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
#ifdef _WIN32
    gmtime_s(&parts, &time);
#else
    gmtime_r(&time, &parts);
#endif
    char text[32];
    // strftime returns 0 when the text does not fit; the bare number of seconds then stands in.
    // Second 0 gives 1970-01-01 00:00:00.
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts) == 0) return std::to_string(seconds);
    return text;
}

explain::Outcome explainAnswer(const explain::AnswerFiles& files, const std::string& program)
{
    auto tree = std::make_unique<Tree<BinaryNode>>();
    if (std::optional<Tree<BinaryNode>> read = explain::readTreeAs<BinaryNode>(files.secondTreeFile)) *tree = std::move(*read);
    std::optional<std::int64_t> second;
    if (files.secondTreeTime) {
        // Both ends count: a file time of 1000 tries the eleven seeds 1000 down to 990. The first
        // match ends the loop, so the latest fitting second is the one reported.
        for (std::int64_t t = *files.secondTreeTime; t >= *files.secondTreeTime - SECONDS_TRIED && !second; --t) {
            if (t < 0) break;
            // Each candidate needs a fresh generator, since a tree depends on its seed and on
            // every draw since.
            TreeRandom random = seedTreeRandom(static_cast<std::uint64_t>(t));
            const Tree<BinaryNode> grown = makeRandomTree([&random] { return drawTreeRandom(random); });
            if (explain::treeFileBytes(grown, KIND_NUMBERS) == *files.secondTree) second = t;
        }
    }
    if (!second)
        return explain::Stale{program, explain::AnswerFile::SecondTree,
                              "no second up to " + std::to_string(SECONDS_TRIED) +
                                  " before Tree2.tre was written grows it (TreeGen seeds its generator with the time)"};
    explain::Explanation explanation;
    explanation.program = program;
    explanation.file = explain::AnswerFile::SecondTree;
    explanation.answersTree = false;
    explanation.said = {"TreeGen reads nothing: its answer is the tree itself, Tree2.tre, grown at random "
                        "(at most five levels, values 0 to 32767).",
                        "It is the tree of the second " + utcTime(*second) + " UTC: TreeGen's generator seeded with " +
                            std::to_string(*second) + " grows it."};
    // Taken before the move below, which leaves `tree` null; the tree itself stays where it is.
    const Tree<BinaryNode>* drawn = tree.get();
    explanation.trees.push_back({"Tree2.tre", drawn, std::make_unique<GeneratedAnswer>(std::move(tree))});
    return explanation;
}

}  // namespace

explain::Explainer explainer()
{
    return {{PROGRAM}, explain::AnswerFile::SecondTree, takes, recognise, explainAnswer, false};
}

}  // namespace trees::treegen
