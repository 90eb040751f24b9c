// NodeCountEn, NodeCountRu, NodeCountHe: counts the nodes of Tree1.tre into
// Result.txt in the edition the build names.
#include "tools/nodecount/editions.h"
#include "tools/nodecount/node_count.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using namespace trees::nodecount;

constexpr const NodeCountTexts& TEXTS = builtEdition(NODE_COUNT_EDITIONS);

Product work(Tree<BinaryNode>& tree)
{
    const NodeCounts counts = countTree(tree);
    // The counts are captured by value, since the local they come from is gone once work returns
    // and the report is written through the closure.
    return Product::report([counts](OutputBuffer& out) { writeNodeCountReport(out, counts, TEXTS); });
}

// The literals join at compile time, so TREES_EDITION has to be a string literal too; with "Ru"
// the name is NodeCountRu, the form the explainer builds from its family name and the edition's
// code.
constexpr ToolProfile<BinaryNode> PROFILE{
    .name = "NodeCount" TREES_EDITION,
    .usage = "Counts the nodes, the leaves and the left and right children of the tree in\n"
             "Tree1.tre, number or string tree alike, and writes them to Result.txt with the\n"
             "tree's verdicts (Efraim, Menashe, flat). Asks nothing.\n"
             "Status: 0 when Result.txt is written; when Tree1.tre is missing, the code of\n"
             "the key pressed after the message (1 at the end of input); 1 when Result.txt\n"
             "cannot be written or memory runs out.\n",
    .missingInput = MissingInputStatus::KeyCode,
    .work = work,
};

}  // namespace

int main(int argc, char** argv) { return runProgram(PROFILE, argc, argv); }
