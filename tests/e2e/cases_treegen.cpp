// TreeGen as a whole program where its output does not depend on the clock:
// a Tree2.tre that cannot be written. Its trees themselves are checked in
// tests/tools/treegen, which runs the program too.

#include "tests/e2e/harness.h"

namespace {


const ProgramCase TREE_GEN_CASES[] = {
    {"tree2_that_cannot_be_written", "TreeGen", {directory("Tree2.tre")}, "k", CANNOT_WRITE_TREE2, 1,
     {directory("Tree2.tre")}},
    {"tree2_that_cannot_be_written_leaves_tree1", "TreeGen",
     {file("Tree1.tre", "KX-3150-t1277#00000001"), directory("Tree2.tre")}, "", CANNOT_WRITE_TREE2, 1,
     {file("Tree1.tre", "KX-3150-t1277#00000001"), directory("Tree2.tre")}},
};

}  // namespace

CASE_TABLE(TreeGen, TREE_GEN_CASES);
