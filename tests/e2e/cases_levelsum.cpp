// LevelSumEn, LevelSumRu, LevelSumHe as whole programs: the report in each
// edition, the string-tree gate, the missing input and an unwritable report.

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// Root 5; left 3 with a left leaf 10; right leaf 4: levels 5, 7, 10.
const std::string WORKED = "KX-3150-t1277LLFFRF#00000005000000030000000A00000004";
const std::string STRINGS = "KX-3150-t1A77LF#00000001a00000001b";
const std::string GATE = "\nError: tree of strings.\n";
const std::string OLDER = "older report\nkept";

const std::string ENGLISH_WORKED = "\nLevel 0:  sum 5.\nLevel 1:  sum 7.\nLevel 2:  sum 10.\n\nMaximum sum - 10.";

const std::string RU_LEVEL = "\xd3\xf0\xee\xe2\xe5\xed\xfc\x20";                                         // "Уровень "
const std::string RU_SUM = "\x3a\x20\x20\xf1\xf3\xec\xec\xe0\x20";                                       // ":  сумма "
const std::string RU_MAXIMUM = "\xcc\xe0\xea\xf1\xe8\xec\xe0\xeb\xfc\xed\xe0\xff\x20\xf1\xf3\xec\xec\xe0\x20\x2d\x20";  // "Максимальная сумма - "
const std::string RUSSIAN_WORKED = "\n" + RU_LEVEL + "0" + RU_SUM + "5." + "\n" + RU_LEVEL + "1" + RU_SUM + "7." + "\n" +
                                   RU_LEVEL + "2" + RU_SUM + "10." + "\n\n" + RU_MAXIMUM + "10.";

// Logical order, the sum before the level: "\n%d סכום - %d רמה", "\n\n%d סכום הגדול ביותר".
const std::string HE_SUM = "\x20\xf1\xeb\xe5\xed\x20\x2d\x20";                           // " סכום - "
const std::string HE_LEVEL = "\x20\xf8\xee\xe4";                                         // " רמה"
const std::string HE_MAXIMUM = "\x20\xf1\xeb\xe5\xed\x20\xe4\xe2\xe3\xe5\xec\x20\xe1\xe9\xe5\xfa\xf8";  // " סכום הגדול ביותר"
const std::string HEBREW_WORKED = "\n5" + HE_SUM + "0" + HE_LEVEL + "\n7" + HE_SUM + "1" + HE_LEVEL + "\n10" + HE_SUM + "2" +
                                  HE_LEVEL + "\n\n10" + HE_MAXIMUM;

// Negative numbers keep their sign where the edition puts them.
const std::string NEGATIVE = "KX-3150-t1277LF#FFFFFFFFFFFFFFFE";  // root -1, left -2
const std::string HEBREW_NEGATIVE = "\n-1" + HE_SUM + "0" + HE_LEVEL + "\n-2" + HE_SUM + "1" + HE_LEVEL + "\n\n-1" + HE_MAXIMUM;

// A chain of 100 nodes holding 1: a report far beyond a thousand characters.
std::string longChain()
{
    std::string text = "KX-3150-t1277" + std::string(99, 'L') + std::string(99, 'F') + "#";
    for (int i = 0; i < 100; ++i) text += "00000001";
    return text;
}

std::string longChainReport()
{
    std::string report;
    for (int d = 0; d < 100; ++d) report += "\nLevel " + std::to_string(d) + ":  sum 1.";
    return report + "\n\nMaximum sum - 1.";
}

const ProgramCase LEVEL_SUM_CASES[] = {
    {"english_worked_example", "LevelSumEn", {file("Tree1.tre", WORKED)}, "", "", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", ENGLISH_WORKED)}},
    {"russian_worked_example", "LevelSumRu", {file("Tree1.tre", WORKED)}, "", "", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", RUSSIAN_WORKED)}},
    {"hebrew_worked_example_sum_first", "LevelSumHe", {file("Tree1.tre", WORKED)}, "", "", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", HEBREW_WORKED)}},
    {"hebrew_negative_sums", "LevelSumHe", {file("Tree1.tre", NEGATIVE)}, "", "", 0,
     {file("Tree1.tre", NEGATIVE), report("Result.txt", HEBREW_NEGATIVE)}},
    {"older_report_is_replaced", "LevelSumEn", {file("Tree1.tre", WORKED), report("Result.txt", OLDER)}, "", "", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", ENGLISH_WORKED)}},
    {"report_of_a_hundred_levels_is_whole", "LevelSumEn", {file("Tree1.tre", longChain())}, "", "", 0,
     {file("Tree1.tre", longChain()), report("Result.txt", longChainReport())}},
    {"kind_17FF_is_a_number_tree", "LevelSumEn", {file("Tree1.tre", "KX-3150-t17FF#00000009")}, "", "", 0,
     {file("Tree1.tre", "KX-3150-t17FF#00000009"), report("Result.txt", "\nLevel 0:  sum 9.\n\nMaximum sum - 9.")}},
    {"negative_kind_is_a_number_tree", "LevelSumRu", {file("Tree1.tre", "KX-3150-tFFFF#00000009")}, "", "", 0,
     {file("Tree1.tre", "KX-3150-tFFFF#00000009"),
      report("Result.txt", "\n" + RU_LEVEL + "0" + RU_SUM + "9.\n\n" + RU_MAXIMUM + "9.")}},

    // A string tree: the text with line print, a key wait, status 1, nothing written.
    {"string_tree_refused", "LevelSumEn", {file("Tree1.tre", STRINGS), report("Result.txt", OLDER)}, "k", GATE, 1,
     {file("Tree1.tre", STRINGS), report("Result.txt", OLDER)}},
    {"string_tree_refused_in_russian_edition", "LevelSumRu", {file("Tree1.tre", STRINGS)}, "k", GATE, 1,
     {file("Tree1.tre", STRINGS)}},
    {"string_tree_refused_in_hebrew_edition", "LevelSumHe", {file("Tree1.tre", STRINGS)}, "k", GATE, 1,
     {file("Tree1.tre", STRINGS)}},
    {"kind_1800_is_a_string_tree", "LevelSumEn", {file("Tree1.tre", "KX-3150-t1800#00000001a")}, "k", GATE, 1,
     {file("Tree1.tre", "KX-3150-t1800#00000001a")}},
    {"string_tree_at_end_of_input", "LevelSumHe", {file("Tree1.tre", STRINGS)}, "", GATE, 1, {file("Tree1.tre", STRINGS)}},

    // Missing input: the text, a key wait, status 1 whatever the key.
    {"missing_input_is_status_1", "LevelSumEn", {report("Result.txt", OLDER)}, "x", MISSING, 1,
     {report("Result.txt", OLDER)}},
    {"missing_input_at_end_of_input", "LevelSumRu", {}, "", MISSING, 1, {}},
    {"input_that_is_a_directory_counts_as_missing", "LevelSumHe", {directory("Tree1.tre")}, "x", MISSING, 1,
     {directory("Tree1.tre")}},

    {"report_that_cannot_be_written", "LevelSumEn", {file("Tree1.tre", WORKED), directory("Result.txt")}, "k",
     "\nError: cannot write Result.txt.\n", 1, {file("Tree1.tre", WORKED), directory("Result.txt")}},
};

}  // namespace

CASE_TABLE(LevelSum, LEVEL_SUM_CASES);
