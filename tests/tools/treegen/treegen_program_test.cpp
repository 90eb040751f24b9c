// TreeGen as a whole process. Its tree depends on the second it starts in,
// so the checks are the bounds every tree keeps, the files around it, and
// that a run gives the tree of the generator seeded with that second.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/tools/treegen/tree_properties.h"
#include "tools/treegen/random_tree.h"

namespace fs = std::filesystem;

namespace {

using namespace trees;
using namespace trees::treegen;
using namespace trees::testing;

struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs TreeGen in `where` with an empty standard input.
ProgramRun runTreeGen(const fs::path& where)
{
    ChildOptions options;
    options.program = TREEGEN_PROGRAM;
    options.directory = where;
    const ChildRun run = runChild(options);
    EXPECT_TRUE(run.end.exited()) << run.end.failure << " signal " << run.end.signal;
    return {run.end.exited() ? run.end.status : -1, run.output, run.errors};
}

std::vector<std::string> entriesOf(const fs::path& where)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(where)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The Tree2.tre that the generator seeded with `second` makes.
std::string treeOfSecond(std::uint64_t second)
{
    TreeRandom random = seedTreeRandom(second);
    const Tree<BinaryNode> tree = makeRandomTree([&random] { return drawTreeRandom(random); });
    return saveTreeText(tree, tree.kind());
}

class TreeGenProgram : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(where); }
    ScratchDirectory scratch;
    fs::path where = scratch.path() / "run";
};

TEST_F(TreeGenProgram, ReplacesTree2WithATreeWithinTheBoundsAndLeavesTree1Alone)
{
    const std::string input = "KX-3150-t1A77#00000003abc";
    writeFileBytes(where / "Tree1.tre", input);
    writeFileBytes(where / "Tree2.tre", "an older and longer tree file than any TreeGen writes, which is cut to 31 nodes");
    for (int run = 0; run < 20; ++run) {
        const ProgramRun result = runTreeGen(where);
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.errors, "");
        ASSERT_EQ(entriesOf(where), (std::vector<std::string>{"Tree1.tre", "Tree2.tre"}));
        EXPECT_EQ(readFileBytes(where / "Tree1.tre"), input);

        const std::string written = readFileBytes(where / "Tree2.tre");
        ASSERT_EQ(written.substr(0, 13), "KX-3150-t1277");
        const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(written);
        EXPECT_EQ(tree.kind(), KIND_NUMBERS);
        const TreeFacts facts = factsOf(tree.root());
        EXPECT_LE(facts.deepest, 4);
        EXPECT_LE(facts.nodes, 31);
        EXPECT_GE(facts.smallestValue, 0);
        EXPECT_LE(facts.largestValue, 32767);
        EXPECT_FALSE(facts.anyText);
        // Written back, the tree gives the same bytes: nothing stray, no text.
        EXPECT_EQ(saveTreeText(tree, KIND_NUMBERS), written);
    }
}

TEST_F(TreeGenProgram, GivesTheTreeOfTheSecondItRunsIn)
{
    // Two runs and the clock read on both sides; a second that turns over in
    // between makes the attempt void.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::time_t before = std::time(nullptr);
        ASSERT_EQ(runTreeGen(where).status, 0);
        const std::string first = readFileBytes(where / "Tree2.tre");
        ASSERT_EQ(runTreeGen(where).status, 0);
        const std::string second = readFileBytes(where / "Tree2.tre");
        if (std::time(nullptr) != before) continue;
        EXPECT_EQ(first, second);
        EXPECT_EQ(first, treeOfSecond(static_cast<std::uint64_t>(before)));
        return;
    }
    FAIL() << "every attempt straddled a turn of the clock's second";
}

}  // namespace
