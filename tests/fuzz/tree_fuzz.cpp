// Arbitrary bytes as Tree1.tre: the reader loads them into each program's
// node record, every program's computation runs on the tree in-process, the
// tree is saved again (into a scratch directory) and released. The
// sanitizers turn any read past a buffer, leak or undefined behaviour into a
// finding; a ToolFailure (a tree too deep for a counter) is an answer, not one.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "evaluate.h"
#include "fault.h"
#include "level_sum.h"
#include "node_count.h"
#include "path_weight.h"
#include "chain_test.h"
#include "sorted_kind.h"
#include "tool_failure.h"
#include "traversal_list.h"
#include "tree_file.h"
#include "tree_height.h"
#include "tree_sort.h"

namespace {

// The walks of these two are quadratic in a deep tree: one walk per level, one search per node.
constexpr std::int32_t LEVEL_SUM_NODES = 1000;
constexpr std::int32_t SORT_NODES = 1000;

std::FILE* openBytes(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return std::fopen("/dev/null", "r");  // fmemopen takes no empty buffer
    return fmemopen(const_cast<std::uint8_t*>(data), size, "r");
}

template <NodeRecord Record>
TreeKind load(const std::uint8_t* data, std::size_t size)
{
    std::FILE* stream = openBytes(data, size);
    if (stream == nullptr) std::abort();
    TreeKind kind = loadTreeFile<Record>(stream);
    std::fclose(stream);
    return kind;
}

template <NodeRecord Record>
void saveAndRelease(TreeKind kind)
{
    saveTreeFile<Record>(kind);
    releaseTree(treeRoot<Record>);
    treeRoot<Record> = nullptr;
}

// The node counter, the level summer, the chain tester, TreeCalc and TreeHeight.
std::int32_t runOnBinaryNodes(const std::uint8_t* data, std::size_t size)
{
    const TreeKind kind = load<BinaryNode>(data, size);
    BinaryNode* root = treeRoot<BinaryNode>;
    nodeCounts = NodeCounts{};
    countNodes(root);
    const std::int32_t nodes = nodeCounts.nodeCount;
    std::string report = buildNodeCountReport(nodeCounts, NODE_COUNT_HEBREW);
    if (nodes <= LEVEL_SUM_NODES) report += buildLevelReport(root, LEVEL_SUM_RUSSIAN);
    if (testChain(root, root->value) != root->value && root->leftChild == nullptr && root->rightChild == nullptr) std::abort();
    if (isStringKind(kind)) {
        evaluationFailed = false;
        (void)evaluateNode(root);
    }
    computeHeights(root);
    saveAndRelease<BinaryNode>(KIND_NUMBERS);
    return nodes;
}

void runOnSortNodes(const std::uint8_t* data, std::size_t size, std::int32_t nodes)
{
    const TreeKind kind = load<SortNode>(data, size);
    if (nodes <= SORT_NODES) sortPayloads(treeRoot<SortNode>, isStringKind(kind) ? PayloadOrder::Texts : PayloadOrder::Numbers);
    saveAndRelease<SortNode>(sortedKindOf(kind).value_or(kind));
}

void runOnWalkNodes(const std::uint8_t* data, std::size_t size)
{
    const TreeKind kind = load<WalkNode>(data, size);
    std::string report;
    listPreorder(treeRoot<WalkNode>, kind, report);
    listInorder(treeRoot<WalkNode>, kind, report);
    listPostorder(treeRoot<WalkNode>, kind, report);
    saveAndRelease<WalkNode>(kind);
}

void runOnWeighNodes(const std::uint8_t* data, std::size_t size)
{
    const TreeKind kind = load<WeighNode>(data, size);
    std::string report;
    weighPaths(treeRoot<WeighNode>, report);
    saveAndRelease<WeighNode>(kind);
}

char scratchPath[64];

void removeScratch()
{
    std::remove((std::string(scratchPath) + "/" + TREE_OUTPUT_FILE).c_str());
    rmdir(scratchPath);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // TreeCalc prints its faults; Tree2.tre goes to a directory of our own.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    // In memory where the system offers it: every input saves four trees.
    char inMemory[] = "/dev/shm/tree-fuzz-XXXXXX";
    char onDisk[] = "/tmp/tree-fuzz-XXXXXX";
    const char* scratch = mkdtemp(inMemory);
    if (scratch == nullptr) scratch = mkdtemp(onDisk);
    if (scratch == nullptr || chdir(scratch) != 0) std::abort();
    std::snprintf(scratchPath, sizeof scratchPath, "%s", scratch);
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const std::int32_t nodes = runOnBinaryNodes(data, size);
        runOnSortNodes(data, size, nodes);
        runOnWalkNodes(data, size);
        runOnWeighNodes(data, size);
    } catch (const ToolFailure&) {
        std::abort();  // nothing here can fail: a small tree fits every counter and the scratch directory is writable
    }
    return 0;
}
