// TreeGen: writes a random number tree to Tree2.tre; reads nothing.
#include "tool_frame.h"
#include "tree_gen.h"

int main() { return runTool([] { return runTreeGen(); }); }
