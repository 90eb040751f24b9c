// TreeSort: sorts the payloads of Tree1.tre along its inorder and saves the
// tree as Tree2.tre under the sorted kind.
#include "tools/treesort/tree_sort.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using namespace trees::treesort;

Product work(Tree<BinaryNode>& tree)
{
    sortTreePayloads(tree, isStringKind(tree.kind()) ? PayloadOrder::Texts : PayloadOrder::Numbers);
    return Product::tree(*sortedKindOf(tree.kind()));  // the gates let only kinds with a counterpart through
}

constexpr KindGate GATES[] = {
    {isSortedKind, {{}, LineEnd::Added, 0}},  // sorted already: silently left alone
    {lacksSortedKind, {UNKNOWN_KIND_TEXT, LineEnd::Added, 1}},
};

constexpr ToolProfile<BinaryNode> PROFILE{
    .name = "TreeSort",
    .usage = "Rearranges the payloads of the tree in Tree1.tre so that an inorder walk meets\n"
             "them in ascending order (numbers signed, texts byte by byte) and writes the\n"
             "tree to Tree2.tre under its sorted kind (1277 becomes 0A77, 2277 becomes\n"
             "1A77). A tree of a sorted kind is left alone. Asks nothing.\n"
             "Status: 0 when Tree2.tre is written or the tree is sorted already; 1 when\n"
             "Tree1.tre is missing (after a key), its kind has no sorted counterpart (after\n"
             "a key), or Tree2.tre cannot be written.\n",
    .missingInput = MissingInputStatus::Failure,
    .gates = GATES,
    .work = work,
};

}  // namespace

int main(int argc, char** argv) { return runProgram(PROFILE, argc, argv); }
