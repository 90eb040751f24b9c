// LevelSumEn, LevelSumRu, LevelSumHe: every level's sum of the number tree in
// Tree1.tre, and the largest, into Result.txt in the edition the build names.
#include "tools/levelsum/editions.h"
#include "tools/levelsum/level_sum.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using namespace trees::levelsum;

constexpr const LevelSumTexts& TEXTS = builtEdition(LEVEL_SUM_EDITIONS);

Product work(Tree<BinaryNode>& tree)
{
    return Product::report([&tree](OutputBuffer& out) { writeLevelReport(out, tree, TEXTS); });
}

constexpr KindGate GATES[] = {{isStringKind, {STRING_TREE_TEXT, LineEnd::Added, 1}}};

constexpr ToolProfile<BinaryNode> PROFILE{
    .name = "LevelSum" TREES_EDITION,
    .usage = "Sums the values on each level of the number tree in Tree1.tre and writes every\n"
             "level's sum and the largest of them to Result.txt. Asks nothing.\n"
             "Status: 0 when Result.txt is written; 1 when Tree1.tre is missing (after a\n"
             "key), holds a string tree (after a key), or Result.txt cannot be written.\n",
    .missingInput = MissingInputStatus::Failure,
    .gates = GATES,
    .work = work,
};

}  // namespace

int main(int argc, char** argv) { return runProgram(PROFILE, argc, argv); }
