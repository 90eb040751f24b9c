/*
 * Takes one tree through the shared root: load, kind check, heights, save, release.
 */
#include "height_flow.h"

#include "tool_frame.h"
#include "tree_height.h"

int runTreeHeight()
{
    TreeKind kind = 0;
    if (!loadInputTree<BinaryNode>(kind)) return reportMissingInput(MissingInputStatus::KeyCode);
    BinaryNode* root = treeRoot<BinaryNode>;
    if (isStringKind(kind)) {
        const int status = refuseTree(STRING_TREE_TEXT, PrintStyle::Line, 1);
        releaseTree(root);
        return status;
    }
    // computeHeights reads its node without a null test, so an empty tree ends here, unsaved.
    if (root == nullptr) return 0;
    computeHeights(root);
    saveTreeFile<BinaryNode>(KIND_NUMBERS);  // whatever number kind came in
    releaseTree(root);
    return 0;
}
