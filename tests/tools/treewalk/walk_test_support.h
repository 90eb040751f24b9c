#pragma once
// What the TreeWalk tests share: the report a listing should give, and the
// three orders by name.

#include <cstdint>
#include <string>
#include <vector>

#include "traversal_list.h"

// A report as a reader sees it: the title line, an empty line, one payload a line.
inline std::string listing(const std::string& title, const std::vector<std::string>& payloads)
{
    std::string text = title + "\n";
    for (const std::string& payload : payloads) text += "\n" + payload;
    return text;
}

struct WalkOrder {
    const char* title;
    void (*list)(const WalkNode*, TreeKind, std::string&);
};

inline const WalkOrder PREORDER{"Preorder", listPreorder};
inline const WalkOrder INORDER{"Inorder", listInorder};
inline const WalkOrder POSTORDER{"Postorder", listPostorder};
