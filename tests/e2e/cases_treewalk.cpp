// TreeWalk as a whole program: the menu and its echoed keys, the three
// listings, end of input at the menu, and the missing-input and write failures.

#include "tests/e2e/harness.h"

namespace {

// Root 10 with a left leaf 20 and a right leaf 30.
const std::string WORKED = "KX-3150-t1277LFRF#0000000A000000140000001E";
const std::string NEGATIVE = "KX-3150-t1277LF#FFFFFFFF80000000";
const std::string STRINGS = "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma";

const std::string WORKING = "\nProgram working:";
// The menu and the line feed that its line print adds.
const std::string MENU = "\n\nPreorder - 1\nInorder - 2\nPostorder - 3\n\nPlease, enter number:\n\n";

const std::string OLD_REPORT = "earlier report\nsecond line";

const ProgramCase TREE_WALK_CASES[] = {
    {"key_1_lists_preorder", "TreeWalk", {file("Tree1.tre", WORKED)}, "1", WORKING + MENU + "1", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", "Preorder\n\n10\n20\n30")}},
    {"key_2_lists_inorder", "TreeWalk", {file("Tree1.tre", WORKED)}, "2", WORKING + MENU + "2", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", "Inorder\n\n20\n10\n30")}},
    // Input after the chosen key is left unread and changes nothing.
    {"key_3_lists_postorder", "TreeWalk", {file("Tree1.tre", WORKED)}, "31", WORKING + MENU + "3", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", "Postorder\n\n20\n30\n10")}},
    {"negative_numbers_keep_their_sign", "TreeWalk", {file("Tree1.tre", NEGATIVE)}, "1", WORKING + MENU + "1", 0,
     {file("Tree1.tre", NEGATIVE), report("Result.txt", "Preorder\n\n-1\n-2147483648")}},
    {"string_tree_is_listed_without_a_gate", "TreeWalk", {file("Tree1.tre", STRINGS)}, "2", WORKING + MENU + "2", 0,
     {file("Tree1.tre", STRINGS), report("Result.txt", "Inorder\n\nalpha\nbeta\ngamma")}},
    {"older_report_is_replaced", "TreeWalk", {file("Tree1.tre", WORKED), report("Result.txt", OLD_REPORT)}, "1",
     WORKING + MENU + "1", 0, {file("Tree1.tre", WORKED), report("Result.txt", "Preorder\n\n10\n20\n30")}},

    // Every other key, echoed where it was typed, only brings the menu back.
    {"rejected_keys_stay_echoed_and_the_menu_returns", "TreeWalk", {file("Tree1.tre", WORKED)}, "40a\n\xE9" "2",
     WORKING + MENU + "4" + MENU + "0" + MENU + "a" + MENU + "\n" + MENU + "\xE9" + MENU + "2", 0,
     {file("Tree1.tre", WORKED), report("Result.txt", "Inorder\n\n20\n10\n30")}},

    // End of input at the menu: status 1, no report, the menu not shown again.
    {"end_of_input_at_the_menu", "TreeWalk", {file("Tree1.tre", WORKED), report("Result.txt", OLD_REPORT)}, "",
     WORKING + MENU, 1, {file("Tree1.tre", WORKED), report("Result.txt", OLD_REPORT)}},
    {"end_of_input_after_a_rejected_key", "TreeWalk", {file("Tree1.tre", WORKED)}, "9", WORKING + MENU + "9" + MENU, 1,
     {file("Tree1.tre", WORKED)}},

    // Missing input: the text, a key wait without echo, the key's code as status.
    {"missing_input_ends_with_key_code", "TreeWalk", {report("Result.txt", OLD_REPORT)}, "x", MISSING, 'x',
     {report("Result.txt", OLD_REPORT)}},
    {"missing_input_at_end_of_input_is_status_1", "TreeWalk", {}, "", MISSING, 1, {}},

    // The report cannot take its name: the error after the echoed key, a key wait, status 1.
    {"report_that_cannot_be_written", "TreeWalk", {file("Tree1.tre", WORKED), directory("Result.txt")}, "1k",
     WORKING + MENU + "1" + "\nError: cannot write Result.txt.\n", 1,
     {file("Tree1.tre", WORKED), directory("Result.txt")}},
};

}  // namespace

CASE_TABLE(TreeWalk, TREE_WALK_CASES);
