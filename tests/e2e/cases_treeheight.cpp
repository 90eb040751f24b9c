// TreeHeight as a whole program: heights saved under kind 1277, the string
// tree refused, and the missing-input and write-failure paths.

#include "tests/e2e/harness.h"

namespace {

const std::string STRING_TREE = "\nError: tree of strings.\n";

// Root, a left leaf, and a right child with one leaf: heights 2, 0, 1, 0.
const std::string TREE = "KX-3150-t1277LFRLFF#00000001FFFFFFFF7FFFFFFF00000004";
const std::string HEIGHTS = "KX-3150-t1277LFRLFF#00000002000000000000000100000000";
const std::string SORTED_TREE = "KX-3150-t0A77LFRLFF#00000001000000020000000300000004";
const std::string NEGATIVE_KIND_TREE = "KX-3150-tFFFFLFRLFF#00000001000000020000000300000004";
const std::string STRINGS = "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma";
const std::string OLDER = "KX-3150-t1277#00000063";

const ProgramCase TREE_HEIGHT_CASES[] = {
    {"heights_saved_under_1277", "TreeHeight", {file("Tree1.tre", TREE)}, "", "", 0,
     {file("Tree1.tre", TREE), file("Tree2.tre", HEIGHTS)}},
    {"older_tree2_is_replaced", "TreeHeight", {file("Tree1.tre", TREE), file("Tree2.tre", OLDER)}, "", "", 0,
     {file("Tree1.tre", TREE), file("Tree2.tre", HEIGHTS)}},
    {"one_node_is_height_0", "TreeHeight", {file("Tree1.tre", "KX-3150-t1277#0000002A")}, "", "", 0,
     {file("Tree1.tre", "KX-3150-t1277#0000002A"), file("Tree2.tre", "KX-3150-t1277#00000000")}},
    {"sorted_kind_comes_out_as_1277", "TreeHeight", {file("Tree1.tre", SORTED_TREE)}, "", "", 0,
     {file("Tree1.tre", SORTED_TREE), file("Tree2.tre", HEIGHTS)}},
    {"negative_kind_is_a_number_tree", "TreeHeight", {file("Tree1.tre", NEGATIVE_KIND_TREE)}, "", "", 0,
     {file("Tree1.tre", NEGATIVE_KIND_TREE), file("Tree2.tre", HEIGHTS)}},
    {"highest_number_kind_17FF", "TreeHeight", {file("Tree1.tre", "KX-3150-t17FFLF#0000000300000004")}, "", "", 0,
     {file("Tree1.tre", "KX-3150-t17FFLF#0000000300000004"), file("Tree2.tre", "KX-3150-t1277LF#0000000100000000")}},

    // A string tree: the error with a line feed, a key wait, status 1, nothing written.
    {"string_tree_refused", "TreeHeight", {file("Tree1.tre", STRINGS)}, "k", STRING_TREE, 1,
     {file("Tree1.tre", STRINGS)}},
    {"string_tree_leaves_older_tree2", "TreeHeight", {file("Tree1.tre", STRINGS), file("Tree2.tre", OLDER)}, "kz",
     STRING_TREE, 1, {file("Tree1.tre", STRINGS), file("Tree2.tre", OLDER)}},
    {"lowest_string_kind_1800_at_end_of_input", "TreeHeight", {file("Tree1.tre", "KX-3150-t1800#00000001a")}, "",
     STRING_TREE, 1, {file("Tree1.tre", "KX-3150-t1800#00000001a")}},

    // Missing input: the text, a key wait, the key's code as status.
    {"missing_input_ends_with_key_code", "TreeHeight", {}, "x", MISSING, 'x', {}},
    {"missing_input_at_end_of_input_is_status_1", "TreeHeight", {}, "", MISSING, 1, {}},
    {"missing_input_leaves_older_tree2", "TreeHeight", {file("Tree2.tre", OLDER)}, "\x7f", MISSING, 0x7f,
     {file("Tree2.tre", OLDER)}},
    {"input_that_is_a_directory_counts_as_missing", "TreeHeight", {directory("Tree1.tre")}, "q", MISSING, 'q',
     {directory("Tree1.tre")}},

    {"tree2_that_cannot_be_written", "TreeHeight", {file("Tree1.tre", TREE), directory("Tree2.tre")}, "k",
     CANNOT_WRITE_TREE2, 1, {file("Tree1.tre", TREE), directory("Tree2.tre")}},
};

}  // namespace

CASE_TABLE(TreeHeight, TREE_HEIGHT_CASES);
