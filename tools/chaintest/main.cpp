// ChainTestHe, ChainTestRu: the build picks the edition.
#include "chain_test.h"
#include "tool_frame.h"

int main() { return runTool([] { return runChainTester(CHAIN_TEST_EDITION); }); }
