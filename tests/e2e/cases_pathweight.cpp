// PathWeight as a whole program: its report, the string-tree gate, and the
// missing-input and write failures.

#include "tests/e2e/harness.h"

namespace {

// Root 5 with a left leaf -3 and a right leaf 4.
const std::string WORKED = "KX-3150-t1277LFRF#00000005FFFFFFFD00000004";
// Root 0; left leaf -5; right -1 with a left leaf -1.
const std::string NEGATIVE = "KX-3150-t1277LFRLFF#00000000FFFFFFFBFFFFFFFFFFFFFFFF";
const std::string ROOT_ALONE = "KX-3150-t1277#00000007";
const std::string STRINGS = "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma";

const std::string STRING_GATE = "\nError: tree of strings.\n";
const std::string OLD_REPORT = "earlier report\nsecond line";

const ProgramCase PATH_WEIGHT_CASES[] = {
    {"worked_example", "PathWeight", {file("Tree1.tre", WORKED)}, "", "", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", "Max Weight=9 R\nMin Weight=2 L\n")}},
    {"negative_values", "PathWeight", {file("Tree1.tre", NEGATIVE)}, "", "", 0,
     {file("Tree1.tre", NEGATIVE), report("Result.txt", "Max Weight=-2 RL\nMin Weight=-5 L\n")}},
    {"root_alone_has_an_empty_path", "PathWeight", {file("Tree1.tre", ROOT_ALONE)}, "", "", 0,
     {file("Tree1.tre", ROOT_ALONE), report("Result.txt", "Max Weight=7 \nMin Weight=7 \n")}},
    {"older_report_is_replaced", "PathWeight", {file("Tree1.tre", WORKED), report("Result.txt", OLD_REPORT)}, "", "", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", "Max Weight=9 R\nMin Weight=2 L\n")}},

    // A string tree: the gate text, a key wait, status 1 whatever the key; nothing written.
    {"string_tree_is_refused", "PathWeight", {file("Tree1.tre", STRINGS), report("Result.txt", OLD_REPORT)}, "k",
     STRING_GATE, 1, {file("Tree1.tre", STRINGS), report("Result.txt", OLD_REPORT)}},
    {"string_tree_at_end_of_input", "PathWeight", {file("Tree1.tre", STRINGS)}, "", STRING_GATE, 1,
     {file("Tree1.tre", STRINGS)}},

    // Missing input: the text, a key wait without echo, the key's code as status.
    {"missing_input_ends_with_key_code", "PathWeight", {report("Result.txt", OLD_REPORT)}, "q", MISSING, 'q',
     {report("Result.txt", OLD_REPORT)}},
    {"missing_input_at_end_of_input_is_status_1", "PathWeight", {}, "", MISSING, 1, {}},
    {"input_that_is_a_directory_counts_as_missing", "PathWeight", {directory("Tree1.tre")}, "k", MISSING, 'k',
     {directory("Tree1.tre")}},

    {"report_that_cannot_be_written", "PathWeight", {file("Tree1.tre", WORKED), directory("Result.txt")}, "k",
     "\nError: cannot write Result.txt.\n", 1, {file("Tree1.tre", WORKED), directory("Result.txt")}},
};

}  // namespace

CASE_TABLE(PathWeight, PATH_WEIGHT_CASES);
