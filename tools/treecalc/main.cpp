// TreeCalc: evaluates the expression tree in Tree1.tre into Result.txt.
#include "tool_frame.h"
#include "tree_calc.h"

int main() { return runTool([] { return runTreeCalc(); }); }
