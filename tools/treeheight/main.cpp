// TreeHeight: saves the tree of Tree1.tre as Tree2.tre with every value
// replaced by the height of its subtree.
#include "tools/treeheight/tree_height.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using namespace trees::treeheight;

Product work(Tree<BinaryNode>& tree)
{
    computeHeights(tree);
    return Product::tree(KIND_NUMBERS);  // whatever number kind came in
}

constexpr KindGate GATES[] = {{isStringKind, {STRING_TREE_TEXT, LineEnd::Added, 1}}};

constexpr ToolProfile<BinaryNode> PROFILE{
    .name = "TreeHeight",
    .usage = "Replaces every value of the number tree in Tree1.tre by the height of its\n"
             "subtree (a leaf is 0) and writes the tree to Tree2.tre under kind 1277. Asks\n"
             "nothing.\n"
             "Status: 0 when Tree2.tre is written; when Tree1.tre is missing, the code of\n"
             "the key pressed after the message (1 at the end of input); 1 for a string\n"
             "tree (after a key) or when Tree2.tre cannot be written.\n",
    .missingInput = MissingInputStatus::KeyCode,
    .gates = GATES,
    .work = work,
};

}  // namespace

int main(int argc, char** argv) { return runProgram(PROFILE, argc, argv); }
