// PathWeight: the heaviest and the lightest root-to-leaf path of a number tree.
#include "tools/pathweight/path_weight.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using namespace trees::pathweight;

// The weights hold pointers to the two leaves, not their paths. Writing the report spells each
// path by climbing parent links from its leaf, so the tree must still exist when the closure runs,
// although the weights themselves are captured by value.
Product work(Tree<ParentLinkedNode>& tree)
{
    const PathWeights weights = weighPaths(tree);
    return Product::report([weights](OutputBuffer& out) { writePathWeightReport(out, weights); });
}

// A path's weight is a sum of node values, so string trees are gated out; the explainer refuses
// the same kinds.
constexpr KindGate GATES[] = {{isStringKind, {STRING_TREE_TEXT, LineEnd::Added, 1}}};

constexpr ToolProfile<ParentLinkedNode> PROFILE{
    .name = "PathWeight",
    .usage = "Finds the heaviest and the lightest path from the root to a leaf of the number\n"
             "tree in Tree1.tre and writes each weight with its path, spelled in L and R\n"
             "from the root down, to Result.txt. Asks nothing.\n"
             "Status: 0 when Result.txt is written; when Tree1.tre is missing, the code of\n"
             "the key pressed after the message (1 at the end of input); 1 for a string\n"
             "tree (after a key) or when Result.txt cannot be written.\n",
    .missingInput = MissingInputStatus::KeyCode,
    .gates = GATES,
    .work = work,
};

}  // namespace

int main(int argc, char** argv) { return runProgram(PROFILE, argc, argv); }
