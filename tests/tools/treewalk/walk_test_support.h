#pragma once
// What the TreeWalk tests share: the report a listing should give, and the
// three orders by name.

#include <string>
#include <vector>

#include "tools/treewalk/tree_walk.h"

namespace trees::testing {

// A report as a reader sees it: the title line, an empty line, one payload a line.
inline std::string listing(const std::string& title, const std::vector<std::string>& payloads)
{
    std::string text = title + "\n";
    for (const std::string& payload : payloads) text += "\n" + payload;
    return text;
}

struct WalkOrder {
    const char* title;
    ListOrder order;
};

inline constexpr WalkOrder PREORDER{"Preorder", ListOrder::Preorder};
inline constexpr WalkOrder INORDER{"Inorder", ListOrder::Inorder};
inline constexpr WalkOrder POSTORDER{"Postorder", ListOrder::Postorder};

}  // namespace trees::testing
