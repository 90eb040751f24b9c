/*
 * Loads the input tree, turns a string tree away with the status refuseTree gives, and otherwise
 * writes the level report.
 */
#include "level_sum.h"

#include "tool_frame.h"

int runLevelSummer(const LevelSumEdition& edition)
{
    TreeKind kind = 0;
    if (!loadInputTree<BinaryNode>(kind)) return reportMissingInput(MissingInputStatus::One);
    BinaryNode* root = treeRoot<BinaryNode>;
    if (isStringKind(kind)) {
        int status = refuseTree(STRING_TREE_TEXT, PrintStyle::Line, 1);
        releaseTree(root);
        return status;
    }
    // An empty tree ends with status 0 and no report.
    if (root == nullptr) return 0;
    writeResultFile(buildLevelReport(root, edition));
    releaseTree(root);
    return 0;
}
