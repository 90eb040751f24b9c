/*
 * Loads the tree, refuses a string tree, then weighs the paths into a text, writes it and releases
 * the tree.
 */
#include "path_weight_flow.h"

#include <string>

#include "path_weight.h"
#include "tool_frame.h"

int runPathWeight()
{
    TreeKind kind = 0;
    if (!loadInputTree<WeighNode>(kind)) return reportMissingInput(MissingInputStatus::KeyCode);
    WeighNode* root = treeRoot<WeighNode>;
    if (isStringKind(kind)) {
        int status = refuseTree(STRING_TREE_TEXT, PrintStyle::Line, 1);
        releaseTree(root);
        return status;
    }
    // Without a root there is no path to weigh, so nothing is written.
    if (root == nullptr) return 0;

    std::string report;
    weighPaths(root, report);
    writeResultFile(report);
    releaseTree(root);
    return 0;
}
