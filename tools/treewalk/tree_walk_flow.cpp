#include "tree_walk_flow.h"

#include <string>

#include "tool_frame.h"
#include "traversal_list.h"

namespace {

using ListOrder = void (*)(const WalkNode*, TreeKind, std::string&);

// The order a menu key names, or null for any other key.
ListOrder orderForKey(int key)
{
    switch (key) {
    case '1': return listPreorder;
    case '2': return listInorder;
    case '3': return listPostorder;
    default: return nullptr;
    }
}

}  // namespace

int runTreeWalk()
{
    TreeKind kind = 0;  // both kinds are listed; the kind only picks the payload
    if (!loadInputTree<WalkNode>(kind)) return reportMissingInput(MissingInputStatus::KeyCode);
    WalkNode* root = treeRoot<WalkNode>;
    if (root == nullptr) return 0;

    printText(PROGRAM_WORKING_TEXT);
    ListOrder list = nullptr;
    while (list == nullptr) {
        printLine(WALK_MENU_TEXT);
        int key = readKey(KeyEcho::On);
        if (key == KEY_END_OF_INPUT) {  // no key will come: end without a report
            releaseTree(root);
            return 1;
        }
        list = orderForKey(key);
    }

    std::string reportText;
    list(root, kind, reportText);
    writeResultFile(reportText);
    releaseTree(root);
    return 0;
}
