// The node counter's report in each edition: pieces in order, each with the
// condition under which it is appended and the counts it shows.

#include "code_page.h"
#include "node_count.h"

namespace {

using enum PieceCondition;
using enum Count;

constexpr ReportPiece ENGLISH[] = {
    {Always, "left daughter nodes number - %d,\nright daughter nodes number - %d.\n", LeftChildren, RightChildren},
    {Efraim, "Efraim tree.\n"},
    {Menashe, "Menashe tree.\n"},
    {Always, "\nNodes number - %d, terminal nodes number - %d.", Nodes, Leaves},
    {Flat, "\nFlat tree."},
};

constexpr auto RU_COUNTS = cp1251(u8"Левых дочерних узлов - %d, правых дочерних узлов - %d.\n");
constexpr auto RU_EFRAIM = cp1251(u8"Дерево Эфраима.\n");
constexpr auto RU_MENASHE = cp1251(u8"Дерево Менаше.\n");
constexpr auto RU_TOTALS = cp1251(u8"\nВсего узлов - %d, конечных узлов - %d.");
constexpr auto RU_FLAT = cp1251(u8"\nПлоское дерево.");

constexpr ReportPiece RUSSIAN[] = {
    {Always, RU_COUNTS, LeftChildren, RightChildren},
    {Efraim, RU_EFRAIM},
    {Menashe, RU_MENASHE},
    {Always, RU_TOTALS, Nodes, Leaves},
    {Flat, RU_FLAT},
};

// Logical order; the counts come one per line, and the flat verdict joins the
// line before it.
constexpr auto HE_NODES = cp1255(u8".%d - מספר צמתים\n");
constexpr auto HE_LEAVES = cp1255(u8".%d - מספר עלים\n");
constexpr auto HE_LEFT = cp1255(u8".%d - מספר הבנים השמאלים\n");
constexpr auto HE_RIGHT = cp1255(u8".%d - מספר הבנים הימניים");
constexpr auto HE_EFRAIM = cp1255(u8"\n.עץ אפרים");
constexpr auto HE_MENASHE = cp1255(u8"\n.עץ מנשה");
constexpr auto HE_FLAT = cp1255(u8".עץ שתוח");

constexpr ReportPiece HEBREW[] = {
    {Always, HE_NODES, Nodes},
    {Always, HE_LEAVES, Leaves},
    {Always, HE_LEFT, LeftChildren},
    {Always, HE_RIGHT, RightChildren},
    {Efraim, HE_EFRAIM},
    {Menashe, HE_MENASHE},
    {Flat, HE_FLAT},
};

}  // namespace

const NodeCountEdition NODE_COUNT_ENGLISH{ENGLISH};
const NodeCountEdition NODE_COUNT_RUSSIAN{RUSSIAN};
const NodeCountEdition NODE_COUNT_HEBREW{HEBREW};
