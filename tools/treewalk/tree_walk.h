#pragma once
// Listing the payloads of a tree in preorder, inorder or postorder. The walks
// climb back through the parent links and remember only from which side they
// returned, so they take no memory besides the report, however deep the tree.

#include <functional>
#include <string_view>

#include "treelib/output/output_buffer.h"
#include "treelib/walks/parent_walk.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees::treewalk {

inline constexpr std::string_view PROGRAM_WORKING_TEXT = "\nProgram working:";
inline constexpr std::string_view WALK_MENU_TEXT =
    "\n\nPreorder - 1\nInorder - 2\nPostorder - 3\n\nPlease, enter number:\n";

enum class ListOrder { Preorder, Inorder, Postorder };

// The title of the order's listing: "Preorder", "Inorder", "Postorder".
std::string_view orderTitle(ListOrder order);

// The order a menu key names ('1', '2', '3'); false for any other key.
bool orderForKey(int key, ListOrder& order);

// The order's title ("Preorder", "Inorder", "Postorder"), a line feed, and
// for every node of the tree below `root` (never null) a line feed and its
// payload: its text (up to the first NUL) in a string tree, its value in
// decimal otherwise.
void writeTraversal(OutputBuffer& out, const ParentLinkedNode* root, TreeKind kind, ListOrder order);

// The same for the whole tree (not empty): where the reader kept the nodes
// in preorder, every order goes down them, climbing the parent links only
// after a leaf.
void writeTraversal(OutputBuffer& out, const Tree<ParentLinkedNode>& tree, ListOrder order);

// The nodes of the whole tree (not empty) in the order's listing, one call
// each, by the very walk writeTraversal lists them with.
void visitTraversal(const Tree<ParentLinkedNode>& tree, ListOrder order,
                    const std::function<void(const ParentLinkedNode*)>& visit);

}  // namespace trees::treewalk
