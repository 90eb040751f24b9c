#pragma once
// Listing the payloads of a tree in preorder, inorder or postorder. The walks
// climb back through the parent links and remember only from which side they
// returned, so they take no memory besides the report, however deep the tree.

#include <string>

#include "tree_kind.h"
#include "walk_node.h"

// Appends a line feed and the node's payload: its text (up to the first NUL)
// in a string tree, its value in decimal otherwise.
void appendNodeLine(std::string& reportText, const WalkNode* node, TreeKind kind);

// Each replaces reportText with the order's title, a line feed and one
// appendNodeLine per node of the tree below `root` (never null, parent null).
void listPreorder(const WalkNode* root, TreeKind kind, std::string& reportText);
void listInorder(const WalkNode* root, TreeKind kind, std::string& reportText);
void listPostorder(const WalkNode* root, TreeKind kind, std::string& reportText);
