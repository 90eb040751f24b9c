// The level summer's two report texts in each edition, and which number a
// level line shows first.

#include "code_page.h"
#include "level_sum.h"

namespace {

constexpr auto RU_LEVEL = cp1251(u8"\nУровень %d:  сумма %d.");
constexpr auto RU_MAXIMUM = cp1251(u8"\n\nМаксимальная сумма - %d.");

// Logical order: the sum comes before the level.
constexpr auto HE_LEVEL = cp1255(u8"\n%d סכום - %d רמה");
constexpr auto HE_MAXIMUM = cp1255(u8"\n\n%d סכום הגדול ביותר");

}  // namespace

const LevelSumEdition LEVEL_SUM_ENGLISH{"\nLevel %d:  sum %d.", LevelLineOrder::LevelThenSum, "\n\nMaximum sum - %d."};
const LevelSumEdition LEVEL_SUM_RUSSIAN{RU_LEVEL, LevelLineOrder::LevelThenSum, RU_MAXIMUM};
const LevelSumEdition LEVEL_SUM_HEBREW{HE_LEVEL, LevelLineOrder::SumThenLevel, HE_MAXIMUM};
