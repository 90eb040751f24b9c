#pragma once
// The level summer's two report texts in each edition: %1$d is the level,
// %2$d its sum; the maximum line's %1$d the largest sum.

#include "tools/levelsum/level_sum.h"
#include "treelib/text/code_page.h"
#include "treelib/frame/edition.h"

namespace trees::levelsum {

namespace level_sum_texts {

inline constexpr LevelSumTexts ENGLISH{"\nLevel %1$d:  sum %2$d.", "\n\nMaximum sum - %1$d."};

inline constexpr auto RU_LEVEL = cp1251(u8"\nУровень %1$d:  сумма %2$d.");
inline constexpr auto RU_MAXIMUM = cp1251(u8"\n\nМаксимальная сумма - %1$d.");
inline constexpr LevelSumTexts RUSSIAN{RU_LEVEL, RU_MAXIMUM};

// Logical order: the sum comes before the level.
inline constexpr auto HE_LEVEL = cp1255(u8"\n%2$d סכום - %1$d רמה");
inline constexpr auto HE_MAXIMUM = cp1255(u8"\n\n%1$d סכום הגדול ביותר");
inline constexpr LevelSumTexts HEBREW{HE_LEVEL, HE_MAXIMUM};

}  // namespace level_sum_texts

// The build makes one program per code listed here.
inline constexpr Edition<LevelSumTexts> LEVEL_SUM_EDITIONS[] = {
    {"En", level_sum_texts::ENGLISH},
    {"Ru", level_sum_texts::RUSSIAN},
    {"He", level_sum_texts::HEBREW},
};

}  // namespace trees::levelsum
