// TreeWalk: lists the tree's payloads in the order the user picks.
#include "tools/treewalk/tree_walk.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using namespace trees::treewalk;

// Asks until a key names an order. The listing is not written here: the returned product carries a
// function that writes it.
Product work(Tree<ParentLinkedNode>& tree)
{
    printText(PROGRAM_WORKING_TEXT);
    ListOrder order{};
    for (;;) {
        printLine(WALK_MENU_TEXT);
        const int key = readKey(KeyEcho::On);
        // Tested before the key is looked up: orderForKey would refuse it like any unknown key,
        // and the loop would show the menu without end.
        if (key == KEY_END_OF_INPUT) return Product::nothing(1);  // no key will come: end without a report
        if (orderForKey(key, order)) break;
    }
    // The order is captured by value because the local ends with this call; the tree is captured
    // by reference and must stay alive until the report is written.
    return Product::report([&tree, order](OutputBuffer& out) { writeTraversal(out, tree, order); });
}

constexpr ToolProfile<ParentLinkedNode> PROFILE{
    .name = "TreeWalk",
    .usage = "Shows a menu and, on the key 1, 2 or 3 (echoed), writes the payloads of the\n"
             "tree in Tree1.tre in preorder, inorder or postorder to Result.txt, one per\n"
             "line; any other key shows the menu again.\n"
             "Status: 0 when Result.txt is written; when Tree1.tre is missing, the code of\n"
             "the key pressed after the message (1 at the end of input); 1 when input ends\n"
             "before a menu key, or when Result.txt cannot be written.\n",
    .missingInput = MissingInputStatus::KeyCode,
    .work = work,
};

}  // namespace

int main(int argc, char** argv) { return runProgram(PROFILE, argc, argv); }
