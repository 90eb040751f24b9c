// Pictures through a real SVG renderer, rsvg-convert (Debian's librsvg2-bin,
// which scripts/setup.sh installs): each must render to a PNG with nothing
// said on standard error. Skipped, with the reason, where it is missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/random_tree.h"
#include "treelib/notation/tree_notation.h"
#include "tools/treeshow/tree_picture.h"

namespace {

using trees::BinaryNode;
using trees::testing::readFileBytes;
using trees::testing::ScratchDirectory;
using trees::testing::writeFileBytes;

// Writes the tree as an SVG file in a scratch directory, has rsvg-convert turn it into a PNG
// there, and judges the run by exit status, standard error and the first bytes of the output. The
// tests feed it small trees with awkward labels, a titled and a cut picture, and one huge tree
// whose `size` arguments shrink the result. A skip or a failed ASSERT leaves only this helper, so
// a test's later calls still run.
void expectRenders(const BinaryNode* root, bool strings, const trees::treeshow::PictureOptions& options,
                   std::vector<std::string> size = {})
{
    const std::filesystem::path renderer = trees::testing::findProgram("rsvg-convert");
    if (renderer.empty()) GTEST_SKIP() << "rsvg-convert is not installed (Debian: librsvg2-bin; scripts/setup.sh)";
    ScratchDirectory scratch;
    trees::StringOutput svg;
    trees::treeshow::writeSvgPicture(svg, root, strings, options);
    writeFileBytes(scratch.path() / "tree.svg", svg.text());
    std::vector<std::string> arguments = std::move(size);
    for (const char* argument : {"--format=png", "--output=tree.png", "tree.svg"}) arguments.emplace_back(argument);
    trees::testing::ChildOptions child;
    child.program = renderer;
    child.arguments = arguments;
    // The file names in the arguments are relative, so the child must run in the scratch directory
    // for the PNG to be where it is read back.
    child.directory = scratch.path();
    const trees::testing::ChildRun run = trees::testing::runChild(child);
    // Fatal, because the status and the output mean something only if the child exited by itself.
    ASSERT_TRUE(run.end.exited()) << run.end.failure;
    EXPECT_EQ(run.end.status, 0);
    EXPECT_EQ(run.errors, "");
    const std::string png = readFileBytes(scratch.path() / "tree.png");
    // The eight bytes that open every PNG; a failure prints the size instead of binary data.
    EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n")) << png.size() << " bytes";
}

TEST(PictureRender, NumbersTextsAndCuts)
{
    // The last number is the lowest of 32 bits, eleven characters long, and hangs alone on a
    // fourth row.
    const auto numbers = trees::makeLevelOrder("5 3 4 10 null null 7 -2147483648", false, trees::KIND_NUMBERS);
    expectRenders(numbers.root(), false, {});
    // A raw string, so the backslashes reach makeLevelOrder undecoded by the compiler.
    const auto texts = trees::makeLevelOrder(R"("&amp;" "<b>" "a  b" "\x1b[31m" caf\xc3\xa9 "\xff\xfe" "long label, with a comma")",
                                       true, trees::KIND_PLAIN_STRINGS);
    trees::treeshow::PictureOptions titled;
    titled.title = "Tree1.tre: <&>";
    expectRenders(texts.root(), true, titled);
    trees::treeshow::PictureOptions cut;
    // The seven texts fill three rows (1 + 2 + 4), so this depth leaves nodes to cut.
    cut.depth = 1;
    expectRenders(texts.root(), true, cut);
}

// A hundred thousand nodes, some four million pixels wide, rendered scaled
// down to a width a renderer's surface takes.
TEST(PictureRender, AHundredThousandNodes)
{
    std::mt19937 random(100'000);
    const auto tree = trees::testing::randomTree(random, 100'000, 0.0, trees::KIND_NUMBERS);
    expectRenders(tree.root(), false, {}, {"--width=4000", "--keep-aspect-ratio"});
}

}  // namespace
