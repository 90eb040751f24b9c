// TreeWalk: lists the tree's payloads in the order the user picks.
#include "tool_frame.h"
#include "tree_walk_flow.h"

int main() { return runTool([] { return runTreeWalk(); }); }
