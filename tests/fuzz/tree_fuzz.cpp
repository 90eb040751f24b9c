// Arbitrary bytes as Tree1.tre: the block reader and the character reader
// must give the same tree wherever the block reader takes the file; the
// reader loads them into each program's node record, every program's computation runs on the tree in-process, and
// the tree is saved as Tree2.tre (into a scratch directory of the target's
// own, through the output file the programs write with), read back and saved
// again, which must give the same bytes. The sanitizers turn any read past a
// buffer, leak or undefined behaviour into a finding, and so does a saved
// tree that does not read back as itself.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "tests/fuzz/fuzz_support.h"
#include "tools/chaintest/chain_test.h"
#include "tools/levelsum/editions.h"
#include "tools/levelsum/level_sum.h"
#include "tools/nodecount/editions.h"
#include "tools/nodecount/node_count.h"
#include "tools/pathweight/path_weight.h"
#include "tools/treecalc/tree_calc.h"
#include "tools/treeheight/tree_height.h"
#include "tools/treesort/tree_sort.h"
#include "tools/treewalk/tree_walk.h"
#include "treelib/treefile/block_reader.h"
#include "treelib/treefile/file_bytes.h"
#include "treelib/treefile/input_file.h"
#include "treelib/output/output_buffer.h"
#include "treelib/output/output_file.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/frame/tool_failure.h"
#include "treelib/treefile/tree_file.h"

#include <stdlib.h>  // mkdtemp

namespace {

using namespace trees;
using namespace trees::chaintest;
using namespace trees::levelsum;
using namespace trees::nodecount;
using namespace trees::pathweight;
using namespace trees::treecalc;
using namespace trees::treeheight;
using namespace trees::treesort;
using namespace trees::treewalk;
namespace fs = std::filesystem;

// Where the saved trees go: a directory of the target's own, made on first
// use and removed with everything in it when the process ends normally. The
// current directory stays as it was, so corpus paths relative to it work.
// In memory where the system offers it: every input saves three trees.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        const char* base = std::getenv("TMPDIR");
        std::error_code error;
        if (base == nullptr || *base == '\0') base = fs::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/tree-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("tree_fuzz: cannot make a scratch directory");
            std::abort();
        }
        path_ = pattern;
        output_ = (path_ / "Tree2.tre").string();
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& output() const { return output_; }

private:
    fs::path path_;
    std::string output_;
};

const ScratchDirectory& scratch()
{
    static const ScratchDirectory directory;
    return directory;
}

using fuzzing::finding;

template <NodeRecord Record>
Tree<Record> load(const std::uint8_t* data, std::size_t size)
{
    return fuzzing::loadBytes<Record>(std::string_view(reinterpret_cast<const char*>(data), size));
}

// The tree as text: its file as saved under its kind, then every value and
// every stored text's length in preorder (a text's length and its value may
// differ, and the saved file shows only one of them).
template <NodeRecord Record>
std::string describe(const Tree<Record>& tree)
{
    StringOutput out;
    saveTreeFile(tree, tree.kind(), out);
    std::string text = out.text();
    walkPreorder(tree.root(), [&](const Record* node) {
        text += ' ' + std::to_string(node->value);
        if (node->text != nullptr) text += ':' + std::to_string(std::strlen(node->text));
    });
    return text;
}

// The block reader on the bytes themselves against the character reader on
// a stream over them.
template <NodeRecord Record>
void compareReaders(const std::uint8_t* data, std::size_t size)
{
    MemoryBytes bytes(std::span<const unsigned char>(data, size));
    const std::optional<Tree<Record>> byBlocks = loadTreeByBlocks<Record>(bytes);
    if (!byBlocks) return;
    std::FILE* stream = size == 0 ? std::fopen("/dev/null", "r") : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (stream == nullptr) finding("cannot open the input as a stream");
    const Tree<Record> byCharacters = readTreeByCharacters<Record>(stream);
    std::fclose(stream);
    if (describe(*byBlocks) != describe(byCharacters)) finding("the block reader reads another tree than the character reader");
}

std::string bytesOf(const std::string& name)
{
    std::FILE* stream = std::fopen(name.c_str(), "rb");
    if (stream == nullptr) finding("cannot read the saved Tree2.tre");
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) != 0;) bytes.append(buffer, n);
    std::fclose(stream);
    return bytes;
}

// Saves the tree as Tree2.tre under `kind`, reads the file back as the
// programs read Tree1.tre and saves that tree again: the same bytes, or the
// file did not hold the tree that was saved. Nothing is left in the directory.
template <NodeRecord Record>
void saveAndReadBack(const Tree<Record>& tree, TreeKind kind)
{
    const std::string& name = scratch().output();
    {
        OutputFile file(name);
        saveTreeFile(tree, kind, file);
        if (!file.commit()) finding("cannot write Tree2.tre in the scratch directory");
    }
    const std::string saved = bytesOf(name);
    std::FILE* stream = openInputTree(name.c_str());
    if (stream == nullptr) finding("the saved Tree2.tre does not open as a tree file");
    const Tree<Record> reread = loadTreeFile<Record>(stream);
    std::fclose(stream);
    std::remove(name.c_str());
    StringOutput again;
    saveTreeFile(reread, reread.kind(), again);
    if (again.text() != saved) finding("a saved tree reads back as another tree");
}

// The node counter, the level summer, the chain tester, TreeCalc and TreeHeight.
void runOnBinaryNodes(const std::uint8_t* data, std::size_t size)
{
    Tree<BinaryNode> tree = load<BinaryNode>(data, size);
    BinaryNode* root = tree.root();
    const NodeCounts counts = countNodes(root);
    StringOutput report;
    writeNodeCountReport(report, counts, editionTexts(NODE_COUNT_EDITIONS, "He"));
    writeLevelReport(report, root, editionTexts(LEVEL_SUM_EDITIONS, "Ru"));
    if (testChain(root, root->value) != root->value && root->leftChild == nullptr && root->rightChild == nullptr)
        finding("a lone root is no chain of its own value");
    if (isStringKind(tree.kind())) {
        Evaluation evaluation;
        report.write(formatResult(narrowToDouble(evaluateNode(root, evaluation))));
        writeFaults(report, evaluation);
    }
    computeHeights(root);
    saveAndReadBack(tree, KIND_NUMBERS);
}

// The tool's sort and the pass-by-pass replay of the selection sort must
// leave the same payloads in the same nodes, values included.
void runSorts(const std::uint8_t* data, std::size_t size)
{
    Tree<BinaryNode> sorted = load<BinaryNode>(data, size);
    Tree<BinaryNode> replayed = load<BinaryNode>(data, size);
    const PayloadOrder order = isStringKind(sorted.kind()) ? PayloadOrder::Texts : PayloadOrder::Numbers;
    sortPayloads(sorted.root(), order);
    sortPayloadsPassByPass(replayed.root(), order);
    const TreeKind kind = sortedKindOf(sorted.kind()).value_or(sorted.kind());
    StringOutput sortedFile;
    StringOutput replayedFile;
    saveTreeFile(sorted, kind, sortedFile);
    saveTreeFile(replayed, kind, replayedFile);
    if (sortedFile.text() != replayedFile.text()) finding("the sort and the replayed passes place the payloads apart");
    std::string sortedValues;
    std::string replayedValues;
    walkPreorder(sorted.root(), [&](const BinaryNode* node) { sortedValues += std::to_string(node->value) + ' '; });
    walkPreorder(replayed.root(), [&](const BinaryNode* node) { replayedValues += std::to_string(node->value) + ' '; });
    if (sortedValues != replayedValues) finding("the sort and the replayed passes leave other values in the nodes");
    saveAndReadBack(sorted, kind);
}

void runOnParentLinkedNodes(const std::uint8_t* data, std::size_t size)
{
    Tree<ParentLinkedNode> tree = load<ParentLinkedNode>(data, size);
    StringOutput report;
    for (ListOrder order : {ListOrder::Preorder, ListOrder::Inorder, ListOrder::Postorder})
        writeTraversal(report, tree.root(), tree.kind(), order);
    const PathWeights weights = weighPaths(tree.root());
    StringOutput pathReport;
    writePathWeightReport(pathReport, weights);
    saveAndReadBack(tree, tree.kind());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)scratch();  // made before the first input, so that a failure to make it shows at once
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        compareReaders<BinaryNode>(data, size);
        compareReaders<ParentLinkedNode>(data, size);
        runOnBinaryNodes(data, size);
        runSorts(data, size);
        runOnParentLinkedNodes(data, size);
    } catch (const ToolFailure& failure) {
        // nothing here can fail: a small tree fits every counter
        finding(failure.text.c_str());
    }
    return 0;
}
