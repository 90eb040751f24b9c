/*
 * Grows a clock-seeded random tree into the shared root, saves it, then frees it.
 */
#include "tree_gen.h"

#include "random_tree.h"
#include "tree_file.h"
#include "tree_random.h"

int runTreeGen()
{
    TreeRandom random = seedTreeRandom(clockSeconds());  // once per run, before any draw
    // Captured by reference, so successive draws advance one generator state.
    const TreeKind kind = makeRandomTree([&random] { return drawTreeRandom(random); });
    if (treeRoot<BinaryNode> == nullptr) return 0;
    saveTreeFile<BinaryNode>(kind);
    releaseTree(treeRoot<BinaryNode>);
    return 0;
}
