// Trees draws what TreeShow draws: for random trees of numbers and texts,
// and for chains deep enough to be drawn in bands, the top-down drawing (or
// its refusal) and the sideways one, made line by line from the root, are
// TreeShow's output for the same file and width, byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/trees/tree_view.h"

namespace {

using trees::editor::EditModel;
using trees::editor::EditorNode;

// TreeShow's drawing of the file, without its header line.
std::string treeShowDrawing(const std::filesystem::path& directory, std::size_t width, bool sideways)
{
    trees::testing::ChildOptions options;
    options.program = std::string(TREES_BIN_DIR) + "/TreeShow";
    options.arguments = {"--width", std::to_string(width), "Tree1.tre"};
    if (sideways) options.arguments.push_back("--sideways");
    options.directory = directory;
    const trees::testing::ChildRun run = trees::testing::runChild(std::move(options));
    // EXPECT and not ASSERT, which could not return from a function that gives a string.
    EXPECT_EQ(run.end.status, 0) << run.errors;
    // Cuts the header line. Output without a line feed is kept whole: find gives npos, and npos +
    // 1 wraps to 0.
    return run.output.substr(run.output.find('\n') + 1);
}

std::string sidewaysOf(const EditModel& model, std::size_t width)
{
    const trees::editor::SidewaysShape shape = trees::editor::sidewaysShape(model.height(), width);
    std::string text;
    std::size_t depth = 0;
    // The depth belongs to the node: it begins at 0 for the root, and lineAfter moves it along
    // with the node. A null node ends the drawing.
    for (const EditorNode* node = model.root(); node != nullptr; node = trees::editor::lineAfter(node, depth))
        text += trees::editor::sidewaysLine(*node, depth, shape, trees::editor::viewStyleOf(model.root(), model.strings())).text + "\n";
    return text;
}

// The same lines walked back from the last: lineBefore undoes lineAfter.
std::string sidewaysBackwards(const EditModel& model, std::size_t width)
{
    const trees::editor::SidewaysShape shape = trees::editor::sidewaysShape(model.height(), width);
    std::vector<std::pair<const EditorNode*, std::size_t>> lines;
    std::size_t depth = 0;
    for (const EditorNode* node = model.root(); node != nullptr; node = trees::editor::lineAfter(node, depth))
        lines.push_back({node, depth});
    std::string text;
    const EditorNode* node = lines.back().first;
    depth = lines.back().second;
    // Runs from the last index down to 0; comparing before the decrement keeps the unsigned index
    // from wrapping inside the loop. The lines come last first, so each is put in front of the
    // text.
    for (std::size_t i = lines.size(); i-- > 0;) {
        EXPECT_EQ(node, lines[i].first);
        EXPECT_EQ(depth, lines[i].second);
        text.insert(0, trees::editor::sidewaysLine(*node, depth, shape, trees::editor::viewStyleOf(model.root(), model.strings())).text +
                           "\n");
        node = trees::editor::lineBefore(node, depth);
    }
    // Before the root's line there is none, so after as many steps back as there are lines the
    // walk must be at its end.
    EXPECT_EQ(node, nullptr);
    return text;
}

// A random tree of `nodes` nodes, as TreeMake's level order.
std::vector<std::string> randomTree(std::mt19937& random, std::size_t nodes, bool strings)
{
    std::vector<std::string> tokens;
    std::size_t open = 1;  // places a node may go
    std::size_t placed = 0;
    // Each is one argument for TreeMake. The quoted "null" is a text, where the bare word marks a
    // missing child, and "" is the empty text. ü and 漢字 take more bytes than characters, so a
    // label's width is not its length in bytes.
    const char* texts[] = {"a", "bb", "\"x y\"", "\\t", "ü", "漢字", "\"null\"", "\"\"", "-", "longer text"};
    while (placed < nodes && open > 0) {
        // The root is always placed, and so is a node when only one place is open; open therefore
        // never falls to 0 and the loop ends with exactly `nodes` nodes. After the root two places
        // are open: a null for the first leaves one, which must then take a node.
        const bool present = placed == 0 || random() % 3 != 0 || open == 1;
        if (!present) {
            tokens.push_back("null");
            --open;
            continue;
        }
        // Numbers from -1000 to 999; the cast comes before the subtraction, which in unsigned
        // arithmetic would wrap for a remainder below 1000.
        tokens.push_back(strings ? std::string(texts[random() % std::size(texts)])
                                 : std::to_string(static_cast<int>(random() % 2000) - 1000));
        ++placed;
        ++open;  // one place taken, two new
    }
    return tokens;
}

EditModel loaded(const std::filesystem::path& file)
{
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    EditModel model = EditModel::load(stream);
    std::fclose(stream);
    return model;
}

void makeFile(const std::filesystem::path& directory, const std::vector<std::string>& notation, bool strings)
{
    trees::testing::ChildOptions options;
    options.program = std::string(TREES_BIN_DIR) + "/TreeMake";
    if (strings) options.arguments.push_back("--strings");
    // Ends the options, so that a negative number such as -7 is read as a value.
    options.arguments.push_back("--");
    options.arguments.insert(options.arguments.end(), notation.begin(), notation.end());
    options.directory = directory;
    const trees::testing::ChildRun run = trees::testing::runChild(std::move(options));
    ASSERT_EQ(run.end.status, 0) << run.errors;
}

void expectSameDrawings(const std::filesystem::path& directory, std::size_t width)
{
    const EditModel model = loaded(directory / "Tree1.tre");
    const std::string sideways = treeShowDrawing(directory, width, true);
    EXPECT_EQ(sidewaysOf(model, width), sideways) << "width " << width;
    EXPECT_EQ(sidewaysBackwards(model, width), sideways) << "width " << width;
    const std::string shown = treeShowDrawing(directory, width, false);
    const trees::editor::ViewStyle style = trees::editor::viewStyleOf(model.root(), model.strings());
    const std::optional<trees::editor::TopDownView> topDown = trees::editor::topDownDrawing(model.root(), style, width, model.nodeCount());
    if (!topDown) {
        // With no room for a top-down drawing TreeShow falls back to its sideways one, so its
        // output without --sideways must equal the output with it.
        EXPECT_EQ(shown, sideways) << "TreeShow draws top-down where Trees found no room, width " << width;
        return;
    }
    std::string text;
    for (const std::string& line : topDown->lines) text += line + "\n";
    EXPECT_EQ(text, shown) << "width " << width;
    // Every node's label stands where the drawing says.
    EXPECT_EQ(topDown->labels.size(), model.nodeCount());
    // Start and end are byte offsets in the finished line, the end not included, so they also fit
    // labels whose characters take several bytes.
    for (const trees::editor::TopDownView::Place& place : topDown->labels)
        EXPECT_EQ(topDown->lines[place.row].substr(place.start, place.end - place.start),
                  trees::editor::nodeLabel(*place.node, style));
}

TEST(TreesDrawing, RandomTreesAsTreeShowDrawsThem)
{
    trees::testing::ScratchDirectory scratch;
    std::mt19937 random(20261224);
    for (int round = 0; round < 40; ++round) {
        const bool strings = round % 2 == 1;
        // Odd rounds hold texts, even ones numbers, with 1 to 40 nodes. Each round writes
        // Tree1.tre anew, and each width runs TreeShow twice on it.
        makeFile(scratch.path(), randomTree(random, 1 + random() % 40, strings), strings);
        for (std::size_t width : {1u, 30u, 80u, 200u}) expectSameDrawings(scratch.path(), width);
    }
}

TEST(TreesDrawing, DeepTreesInBands)
{
    trees::testing::ScratchDirectory scratch;
    // A zigzag of 60 levels with a leaf hanging off every node: bands of 10
    // levels at width 40, of 2 at width 1.
    std::vector<std::string> notation{"0"};
    // 59 rounds of two nodes each make, with the root, 119 nodes on 60 levels.
    for (int level = 1; level < 60; ++level) {
        notation.push_back(std::to_string(level));
        notation.push_back(std::to_string(-level));
        if (level % 2 == 0) std::swap(notation[notation.size() - 1], notation[notation.size() - 2]);
        notation.push_back("null");
        notation.push_back("null");
    }
    makeFile(scratch.path(), notation, false);
    for (std::size_t width : {1u, 40u, 160u}) expectSameDrawings(scratch.path(), width);
}

}  // namespace
