/*
 * Loads a tree, lets its kind decide whether it is left alone, refused or sorted in place, and
 * saves only a sorted one.
 */
#include "sort_flow.h"

#include "sorted_kind.h"
#include "tool_frame.h"
#include "tree_sort.h"

int runTreeSort()
{
    TreeKind kind = 0;
    if (!loadInputTree<SortNode>(kind)) return reportMissingInput(MissingInputStatus::One);
    SortNode* root = treeRoot<SortNode>;
    if (isSortedKind(kind)) {  // sorted already: silently left alone
        releaseTree(root);
        return 0;
    }
    const std::optional<TreeKind> sorted = sortedKindOf(kind);
    if (!sorted) {
        const int status = refuseTree(UNKNOWN_KIND_TEXT, PrintStyle::Line, 1);
        releaseTree(root);
        return status;
    }
    if (root == nullptr) return 0;
    // The input kind picks the comparison; sortedKindOf has already ensured that the saved kind
    // agrees on texts or numbers.
    sortPayloads(root, isStringKind(kind) ? PayloadOrder::Texts : PayloadOrder::Numbers);
    saveTreeFile<SortNode>(*sorted);
    releaseTree(root);
    return 0;
}
