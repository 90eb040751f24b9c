// TreeSort as a whole program: sorted trees saved under the sorted kinds, the
// sorted kinds left alone, the kinds without a sorted counterpart refused,
// and the missing-input and write-failure paths.

#include "tests/e2e/harness.h"

namespace {

using namespace std::string_literals;

const std::string UNKNOWN_KIND = "\nError: unknown kind of tree.\n";

// Root 5, left 3, right 1: inorder 3, 5, 1 becomes 1, 3, 5.
const std::string NUMBERS = "KX-3150-t1277LFRF#000000050000000300000001";
const std::string NUMBERS_SORTED = "KX-3150-t0A77LFRF#000000030000000100000005";
// Inorder gamma, beta, alpha under kind 2277 (8823).
const std::string TEXTS = "KX-3150-t2277LFRF#00000004beta00000005gamma00000005alpha";
const std::string TEXTS_SORTED = "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma";
const std::string OLDER = "KX-3150-t1277#00000063";

// Inorder c, "b" (then a NUL and x, under length 3), a. Sorted, each text is
// saved under the number of characters written, so the file reads back as
// the texts b, a, c.
const std::string NUL_TEXT = "KX-3150-t2277LFRF#00000003b\0x00000001c00000001a"s;
const std::string NUL_TEXT_SORTED = "KX-3150-t1A77LFRF#00000001b00000001a00000001c";
const std::string WALK_MENU =
    "\nProgram working:\n\nPreorder - 1\nInorder - 2\nPostorder - 3\n\nPlease, enter number:\n\n";

// The same tree under another kind.
std::string underKind(const std::string& tree, const char* kind) { return tree.substr(0, 9) + kind + tree.substr(13); }

const ProgramCase TREE_SORT_CASES[] = {
    {"number_tree_sorted_under_0A77", "TreeSort", {file("Tree1.tre", NUMBERS)}, "", "", 0,
     {file("Tree1.tre", NUMBERS), file("Tree2.tre", NUMBERS_SORTED)}},
    {"string_tree_sorted_under_1A77", "TreeSort", {file("Tree1.tre", TEXTS)}, "", "", 0,
     {file("Tree1.tre", TEXTS), file("Tree2.tre", TEXTS_SORTED)}},
    {"older_tree2_is_replaced", "TreeSort", {file("Tree1.tre", NUMBERS), file("Tree2.tre", OLDER)}, "", "", 0,
     {file("Tree1.tre", NUMBERS), file("Tree2.tre", NUMBERS_SORTED)}},
    {"one_node_changes_only_its_kind", "TreeSort", {file("Tree1.tre", "KX-3150-t1277#FFFFFFFF")}, "", "", 0,
     {file("Tree1.tre", "KX-3150-t1277#FFFFFFFF"), file("Tree2.tre", "KX-3150-t0A77#FFFFFFFF")}},
    {"signed_numbers", "TreeSort", {file("Tree1.tre", "KX-3150-t1277RRFF#000000007FFFFFFFFFFFFFFF")}, "", "", 0,
     {file("Tree1.tre", "KX-3150-t1277RRFF#000000007FFFFFFFFFFFFFFF"),
      file("Tree2.tre", "KX-3150-t0A77RRFF#FFFFFFFF000000007FFFFFFF")}},
    {"lowest_kind_with_a_counterpart_0800", "TreeSort", {file("Tree1.tre", underKind(NUMBERS, "0800"))}, "", "", 0,
     {file("Tree1.tre", underKind(NUMBERS, "0800")), file("Tree2.tre", underKind(NUMBERS_SORTED, "0000"))}},
    {"lowest_string_kind_with_a_counterpart_2000", "TreeSort", {file("Tree1.tre", underKind(TEXTS, "2000"))}, "",
     "", 0, {file("Tree1.tre", underKind(TEXTS, "2000")), file("Tree2.tre", underKind(TEXTS_SORTED, "1800"))}},
    {"text_with_a_nul_saved_under_the_length_written", "TreeSort", {file("Tree1.tre", NUL_TEXT)}, "", "", 0,
     {file("Tree1.tre", NUL_TEXT), file("Tree2.tre", NUL_TEXT_SORTED)}},
    {"saved_text_with_a_nul_reads_back_as_its_texts", "TreeWalk", {file("Tree1.tre", NUL_TEXT_SORTED)}, "1",
     WALK_MENU + "1", 0, {file("Tree1.tre", NUL_TEXT_SORTED), report("Result.txt", "Preorder\n\nb\na\nc")}},

    // Sorted already: nothing printed, nothing written, no key awaited.
    {"sorted_numbers_left_alone", "TreeSort", {file("Tree1.tre", underKind(NUMBERS, "0A77"))}, "k", "", 0,
     {file("Tree1.tre", underKind(NUMBERS, "0A77"))}},
    {"sorted_strings_leave_older_tree2", "TreeSort",
     {file("Tree1.tre", underKind(TEXTS, "1A77")), file("Tree2.tre", OLDER)}, "k", "", 0,
     {file("Tree1.tre", underKind(TEXTS, "1A77")), file("Tree2.tre", OLDER)}},
    {"own_output_fed_back_is_left_alone", "TreeSort", {file("Tree1.tre", NUMBERS_SORTED)}, "", "", 0,
     {file("Tree1.tre", NUMBERS_SORTED)}},

    // No sorted counterpart: the error, a key wait, status 1, nothing written.
    {"kind_below_the_offset_07FF", "TreeSort", {file("Tree1.tre", underKind(NUMBERS, "07FF"))}, "k", UNKNOWN_KIND,
     1, {file("Tree1.tre", underKind(NUMBERS, "07FF"))}},
    {"negative_kind_FFFF", "TreeSort", {file("Tree1.tre", underKind(NUMBERS, "FFFF")), file("Tree2.tre", OLDER)},
     "k", UNKNOWN_KIND, 1, {file("Tree1.tre", underKind(NUMBERS, "FFFF")), file("Tree2.tre", OLDER)}},
    {"negative_kind_8000_at_end_of_input", "TreeSort", {file("Tree1.tre", underKind(NUMBERS, "8000"))}, "",
     UNKNOWN_KIND, 1, {file("Tree1.tre", underKind(NUMBERS, "8000"))}},
    {"string_kind_1800_would_become_numbers", "TreeSort", {file("Tree1.tre", underKind(TEXTS, "1800"))}, "k",
     UNKNOWN_KIND, 1, {file("Tree1.tre", underKind(TEXTS, "1800"))}},
    {"string_kind_1FFF_would_become_numbers", "TreeSort", {file("Tree1.tre", underKind(TEXTS, "1FFF"))}, "k",
     UNKNOWN_KIND, 1, {file("Tree1.tre", underKind(TEXTS, "1FFF"))}},

    // Missing input: the text, a key wait, status 1 whatever the key.
    {"missing_input_is_status_1", "TreeSort", {}, "x", MISSING, 1, {}},
    {"missing_input_at_end_of_input", "TreeSort", {}, "", MISSING, 1, {}},
    {"missing_input_leaves_older_tree2", "TreeSort", {file("Tree2.tre", OLDER)}, "x", MISSING, 1,
     {file("Tree2.tre", OLDER)}},
    {"input_that_is_a_directory_counts_as_missing", "TreeSort", {directory("Tree1.tre")}, "x", MISSING, 1,
     {directory("Tree1.tre")}},

    {"tree2_that_cannot_be_written", "TreeSort", {file("Tree1.tre", NUMBERS), directory("Tree2.tre")}, "k",
     CANNOT_WRITE_TREE2, 1, {file("Tree1.tre", NUMBERS), directory("Tree2.tre")}},
};

}  // namespace

CASE_TABLE(TreeSort, TREE_SORT_CASES);
