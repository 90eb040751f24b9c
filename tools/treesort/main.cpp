// TreeSort: sorts the payloads of Tree1.tre along its inorder and saves the
// tree as Tree2.tre under the sorted kind.
#include "sort_flow.h"
#include "tool_frame.h"

int main() { return runTool([] { return runTreeSort(); }); }
