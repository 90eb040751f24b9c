#pragma once
// The node counter's report in each edition: pieces in order, each with the
// condition under which it is appended; %1$d to %4$d are the nodes, leaves,
// left and right children.

#include "tools/nodecount/node_count.h"
#include "treelib/text/code_page.h"
#include "treelib/frame/edition.h"

namespace trees::nodecount {

namespace node_count_texts {

using enum PieceCondition;

inline constexpr ReportPiece ENGLISH[] = {
    {Always, "left daughter nodes number - %3$d,\nright daughter nodes number - %4$d.\n"},
    {Efraim, "Efraim tree.\n"},
    {Menashe, "Menashe tree.\n"},
    {Always, "\nNodes number - %1$d, terminal nodes number - %2$d."},
    {Flat, "\nFlat tree."},
};

inline constexpr auto RU_COUNTS = cp1251(u8"Левых дочерних узлов - %3$d, правых дочерних узлов - %4$d.\n");
inline constexpr auto RU_EFRAIM = cp1251(u8"Дерево Эфраима.\n");
inline constexpr auto RU_MENASHE = cp1251(u8"Дерево Менаше.\n");
inline constexpr auto RU_TOTALS = cp1251(u8"\nВсего узлов - %1$d, конечных узлов - %2$d.");
inline constexpr auto RU_FLAT = cp1251(u8"\nПлоское дерево.");

inline constexpr ReportPiece RUSSIAN[] = {
    {Always, RU_COUNTS},
    {Efraim, RU_EFRAIM},
    {Menashe, RU_MENASHE},
    {Always, RU_TOTALS},
    {Flat, RU_FLAT},
};

// Logical order; the counts come one per line, and the flat verdict joins the
// line before it.
inline constexpr auto HE_NODES = cp1255(u8".%1$d - מספר צמתים\n");
inline constexpr auto HE_LEAVES = cp1255(u8".%2$d - מספר עלים\n");
inline constexpr auto HE_LEFT = cp1255(u8".%3$d - מספר הבנים השמאלים\n");
inline constexpr auto HE_RIGHT = cp1255(u8".%4$d - מספר הבנים הימניים");
inline constexpr auto HE_EFRAIM = cp1255(u8"\n.עץ אפרים");
inline constexpr auto HE_MENASHE = cp1255(u8"\n.עץ מנשה");
inline constexpr auto HE_FLAT = cp1255(u8".עץ שתוח");

inline constexpr ReportPiece HEBREW[] = {
    {Always, HE_NODES},
    {Always, HE_LEAVES},
    {Always, HE_LEFT},
    {Always, HE_RIGHT},
    {Efraim, HE_EFRAIM},
    {Menashe, HE_MENASHE},
    {Flat, HE_FLAT},
};

inline constexpr NodeCountTexts ENGLISH_TEXTS{ENGLISH};
inline constexpr NodeCountTexts RUSSIAN_TEXTS{RUSSIAN};
inline constexpr NodeCountTexts HEBREW_TEXTS{HEBREW};

}  // namespace node_count_texts

// The build makes one program per code listed here.
inline constexpr Edition<NodeCountTexts> NODE_COUNT_EDITIONS[] = {
    {"En", node_count_texts::ENGLISH_TEXTS},
    {"Ru", node_count_texts::RUSSIAN_TEXTS},
    {"He", node_count_texts::HEBREW_TEXTS},
};

}  // namespace trees::nodecount
