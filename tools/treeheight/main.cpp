// TreeHeight: saves the tree of Tree1.tre as Tree2.tre with every value
// replaced by the height of its subtree.
#include "height_flow.h"
#include "tool_frame.h"

int main() { return runTool([] { return runTreeHeight(); }); }
