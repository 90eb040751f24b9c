#pragma once
// What the TreeWalk tests share: the listing the tool writes as a text, the
// report a listing should give, and the three orders by name.

#include <string>
#include <vector>

#include "tools/treewalk/tree_walk.h"
#include "treelib/output/output_buffer.h"

namespace trees::testing {

// The report writeTraversal writes.
inline std::string listTraversal(const ParentLinkedNode* root, TreeKind kind, treewalk::ListOrder order)
{
    StringOutput out;
    treewalk::writeTraversal(out, root, kind, order);
    return out.text();
}

// The report the program writes for the whole tree.
inline std::string listTree(const Tree<ParentLinkedNode>& tree, treewalk::ListOrder order)
{
    StringOutput out;
    treewalk::writeTraversal(out, tree, order);
    return out.text();
}

// A report as a reader sees it: the title line, an empty line, one payload a line.
inline std::string listing(const std::string& title, const std::vector<std::string>& payloads)
{
    std::string text = title + "\n";
    for (const std::string& payload : payloads) text += "\n" + payload;
    return text;
}

struct WalkOrder {
    const char* title;
    treewalk::ListOrder order;
};

inline constexpr WalkOrder PREORDER{"Preorder", treewalk::ListOrder::Preorder};
inline constexpr WalkOrder INORDER{"Inorder", treewalk::ListOrder::Inorder};
inline constexpr WalkOrder POSTORDER{"Postorder", treewalk::ListOrder::Postorder};

}  // namespace trees::testing
