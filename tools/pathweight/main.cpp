// PathWeight: the heaviest and the lightest root-to-leaf path of a number tree.
#include "path_weight_flow.h"
#include "tool_frame.h"

int main() { return runTool([] { return runPathWeight(); }); }
