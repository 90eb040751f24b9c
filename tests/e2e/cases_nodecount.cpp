// NodeCountEn, NodeCountRu, NodeCountHe as whole programs, and the frame's
// failure paths seen through them.

#include "tests/e2e/harness.h"

namespace {

// A root whose left child has a left leaf and whose right child is a leaf.
const std::string WORKED = "KX-3150-t1277LLFFRF#00000001000000020000000300000004";
const std::string STRING_WORKED = "KX-3150-t1A77LLFFRF#00000001a00000001b00000001c00000001d";


const std::string ENGLISH_WORKED =
    "left daughter nodes number - 2,\nright daughter nodes number - 1.\nMenashe tree.\n"
    "\nNodes number - 4, terminal nodes number - 2.\nFlat tree.";

// Левых дочерних узлов - 2, правых дочерних узлов - 1. / Дерево Менаше. / (empty) /
// Всего узлов - 4, конечных узлов - 2. / Плоское дерево.
const std::string RUSSIAN_WORKED =
    "\xcb\xe5\xe2\xfb\xf5\x20\xe4\xee\xf7\xe5\xf0\xed\xe8\xf5\x20\xf3\xe7\xeb\xee\xe2\x20\x2d\x20\x32\x2c\x20"
    "\xef\xf0\xe0\xe2\xfb\xf5\x20\xe4\xee\xf7\xe5\xf0\xed\xe8\xf5\x20\xf3\xe7\xeb\xee\xe2\x20\x2d\x20\x31\x2e\n"
    "\xc4\xe5\xf0\xe5\xe2\xee\x20\xcc\xe5\xed\xe0\xf8\xe5\x2e\n"
    "\n"
    "\xc2\xf1\xe5\xe3\xee\x20\xf3\xe7\xeb\xee\xe2\x20\x2d\x20\x34\x2c\x20"
    "\xea\xee\xed\xe5\xf7\xed\xfb\xf5\x20\xf3\xe7\xeb\xee\xe2\x20\x2d\x20\x32\x2e\n"
    "\xcf\xeb\xee\xf1\xea\xee\xe5\x20\xe4\xe5\xf0\xe5\xe2\xee\x2e";

// .4 - מספר צמתים / .2 - מספר עלים / .2 - מספר הבנים השמאלים /
// .1 - מספר הבנים הימניים / .עץ מנשה.עץ שתוח
const std::string HEBREW_WORKED =
    ".4 -\x20\xee\xf1\xf4\xf8\x20\xf6\xee\xfa\xe9\xed\n"
    ".2 -\x20\xee\xf1\xf4\xf8\x20\xf2\xec\xe9\xed\n"
    ".2 -\x20\xee\xf1\xf4\xf8\x20\xe4\xe1\xf0\xe9\xed\x20\xe4\xf9\xee\xe0\xec\xe9\xed\n"
    ".1 -\x20\xee\xf1\xf4\xf8\x20\xe4\xe1\xf0\xe9\xed\x20\xe4\xe9\xee\xf0\xe9\xe9\xed\n"
    "\x2e\xf2\xf5\x20\xee\xf0\xf9\xe4\x2e\xf2\xf5\x20\xf9\xfa\xe5\xe7";

const ProgramCase NODE_COUNT_CASES[] = {
    {"english_worked_example", "NodeCountEn", {file("Tree1.tre", WORKED)}, "", "", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", ENGLISH_WORKED)}},
    {"russian_worked_example", "NodeCountRu", {file("Tree1.tre", WORKED)}, "", "", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", RUSSIAN_WORKED)}},
    {"hebrew_worked_example", "NodeCountHe", {file("Tree1.tre", WORKED)}, "", "", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", HEBREW_WORKED)}},
    {"string_tree_counts_like_its_shape", "NodeCountEn", {file("Tree1.tre", STRING_WORKED)}, "", "", 0,
     {file("Tree1.tre", STRING_WORKED), report("Result.txt", ENGLISH_WORKED)}},
    {"older_report_is_replaced", "NodeCountEn", {file("Tree1.tre", WORKED), report("Result.txt", "old report\nline two")},
     "", "", 0, {file("Tree1.tre", WORKED), report("Result.txt", ENGLISH_WORKED)}},

    // Missing input: the text, a key wait without echo, the key's code as status.
    {"missing_input_ends_with_key_code", "NodeCountEn", {}, "x", MISSING, 'x', {}},
    {"missing_input_takes_only_one_key", "NodeCountRu", {}, "qz", MISSING, 'q', {}},
    {"missing_input_leaves_older_report", "NodeCountHe", {report("Result.txt", "earlier\n")}, "\n", MISSING, '\n',
     {report("Result.txt", "earlier\n")}},
    // A key is its byte as it arrives, on every platform: no line-end or end-of-file translation.
    {"missing_input_carriage_return_key_is_13", "NodeCountEn", {}, "\r\n", MISSING, 13, {}},
    {"missing_input_ctrl_z_key_is_26", "NodeCountEn", {}, "\x1a", MISSING, 26, {}},
    {"missing_input_key_above_127", "NodeCountEn", {}, "\xe9", MISSING, 0xe9, {}},
    {"missing_input_at_end_of_input_is_status_1", "NodeCountEn", {}, "", MISSING, 1, {}},
    {"input_that_is_a_directory_counts_as_missing", "NodeCountEn", {directory("Tree1.tre")}, "k", MISSING, 'k',
     {directory("Tree1.tre")}},

    // An output name taken by a directory: the error, a key wait, status 1, no temporary file.
    {"report_that_cannot_be_written", "NodeCountEn", {file("Tree1.tre", WORKED), directory("Result.txt")}, "k",
     "\nError: cannot write Result.txt.\n", 1, {file("Tree1.tre", WORKED), directory("Result.txt")}},
};

}  // namespace

CASE_TABLE(NodeCount, NODE_COUNT_CASES);
