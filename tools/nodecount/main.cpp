// NodeCountEn, NodeCountRu, NodeCountHe: the build picks the edition.
#include "node_count.h"
#include "tool_frame.h"

int main() { return runTool([] { return runNodeCounter(NODE_COUNT_EDITION); }); }
