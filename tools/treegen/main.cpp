// TreeGen: writes a random number tree to Tree2.tre; reads nothing.
#include "tools/treegen/random_tree.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using namespace trees::treegen;

// Replaces the tree it is given as a whole. The seed is in whole seconds, so two runs within one
// second grow the same tree; the explainer relies on this to find the seed from the file's time.
Product work(Tree<BinaryNode>& tree)
{
    TreeRandom random = seedTreeRandom(clockSeconds());  // once per run, before any draw
    // Captured by reference, so all draws advance one generator state.
    tree = makeRandomTree([&random] { return drawTreeRandom(random); });
    return Product::tree(tree.kind());
}

constexpr ToolProfile<BinaryNode> PROFILE{
    .name = "TreeGen",
    .usage = "Grows a random number tree of at most five levels (values 0 to 32767, the\n"
             "generator seeded with the time in seconds) and writes it to Tree2.tre under\n"
             "kind 1277. Reads nothing and asks nothing.\n"
             "Status: 0 when Tree2.tre is written; 1 when it cannot be written.\n",
    .readsTree = false,
    .work = work,
};

}  // namespace

int main(int argc, char** argv) { return runProgram(PROFILE, argc, argv); }
