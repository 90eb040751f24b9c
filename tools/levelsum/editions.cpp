// The level summer's two report texts in each edition: %1$d is the level,
// %2$d its sum; the maximum line's %1$d the largest sum.

#include "tools/levelsum/level_sum.h"
#include "treelib/code_page.h"

namespace trees {

namespace {

constexpr LevelSumTexts ENGLISH{"\nLevel %1$d:  sum %2$d.", "\n\nMaximum sum - %1$d."};

constexpr auto RU_LEVEL = cp1251(u8"\nУровень %1$d:  сумма %2$d.");
constexpr auto RU_MAXIMUM = cp1251(u8"\n\nМаксимальная сумма - %1$d.");
constexpr LevelSumTexts RUSSIAN{RU_LEVEL, RU_MAXIMUM};

// Logical order: the sum comes before the level.
constexpr auto HE_LEVEL = cp1255(u8"\n%2$d סכום - %1$d רמה");
constexpr auto HE_MAXIMUM = cp1255(u8"\n\n%1$d סכום הגדול ביותר");
constexpr LevelSumTexts HEBREW{HE_LEVEL, HE_MAXIMUM};

}  // namespace

const Edition<LevelSumTexts> LEVEL_SUM_EDITIONS[3] = {
    {"En", ENGLISH},
    {"Ru", RUSSIAN},
    {"He", HEBREW},
};

}  // namespace trees
