// LevelSumEn, LevelSumRu, LevelSumHe: the build picks the edition.
#include "level_sum.h"
#include "tool_frame.h"

int main() { return runTool([] { return runLevelSummer(LEVEL_SUM_EDITION); }); }
