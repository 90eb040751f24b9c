// TreeShow's pictures as a user makes them, through the real programs:
// --svg read back and held against the tree file it shows; --svg through a
// real renderer (rsvg-convert); --dot through Graphviz's dot, its lone
// children read from dot's own SVG; and the heap list through TreeMake and
// back. The renderers are Debian packages that scripts/setup.sh installs;
// where one is missing, its tests are skipped and say why.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/tools/treeshow/picture_reading.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/support/xml_reader.h"
#include "tests/support/random_tree.h"
#include "treelib/notation/heap_list.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::BinaryNode;
using trees::testing::readFileBytes;
using trees::testing::ScratchDirectory;
using trees::testing::writeFileBytes;

// "n<id>": the name TreeShow's DOT gives the id-th node in preorder.
std::string dotName(std::size_t id)
{
    std::string name = "n";
    name += std::to_string(id);
    return name;
}

using trees::testing::numberLabel;
using trees::testing::randomPictureTree;
using trees::testing::textLabel;

class Pictures : public ::testing::Test {
protected:
    void SetUp() override { where_ = scratch_.path(); }

    // A program's run that must succeed quietly: its standard output.
    std::string run(const std::string& program, const std::vector<std::string>& arguments, const std::string& input = "")
    {
        const trees::testing::ChildRun done = runBuiltProgram(program, arguments, where_, input);
        EXPECT_EQ(done.end.failure, "") << program;
        EXPECT_EQ(done.end.status, 0) << program << ": " << done.errors;
        EXPECT_EQ(done.errors, "") << program;
        return done.output;
    }

    // A renderer run on a file in the directory; its standard error must stay empty.
    void render(const std::filesystem::path& renderer, const std::vector<std::string>& arguments)
    {
        trees::testing::ChildOptions child;
        child.program = renderer;
        child.arguments = arguments;
        child.directory = where_;
        const trees::testing::ChildRun done = trees::testing::runChild(child);
        ASSERT_TRUE(done.end.exited()) << done.end.failure;
        EXPECT_EQ(done.end.status, 0) << renderer;
        EXPECT_EQ(done.errors, "") << renderer;
    }

    ScratchDirectory scratch_;
    std::filesystem::path where_;
};

// TreeShow --svg -o on random tree files: every node where the tree puts it.
TEST_F(Pictures, SvgShowsTheTreeFile)
{
    std::mt19937 random(2112);
    for (int round = 0; round < 16; ++round) {
        const bool strings = round % 2 == 1;
        const auto tree = randomPictureTree(random, 1 + random() % 150, strings, round % 3 == 0);
        const trees::TreeKind kind = strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS;
        writeFileBytes(where_ / "Tree1.tre", trees::testing::saveTreeText(tree, kind));
        std::vector<std::string> arguments = {"--svg", "-o", "tree.svg"};
        std::optional<std::size_t> depth;
        if (round % 4 == 2) {
            depth = random() % 5;
            arguments.push_back("--depth=" + std::to_string(*depth));
        }
        EXPECT_EQ(run("TreeShow", arguments), "");
        SCOPED_TRACE("round " + std::to_string(round));
        const auto picture = trees::testing::readPicture(readFileBytes(where_ / "tree.svg"));
        EXPECT_TRUE(picture.title.starts_with("Tree1.tre: kind ")) << picture.title;
        trees::testing::expectPictureShows(picture, trees::testing::shownNodes(tree.root(), depth,
                                                                                strings ? textLabel : numberLabel));
    }
}

// What TreeShow --svg writes renders without a word from a real renderer.
TEST_F(Pictures, SvgRendersInARealRenderer)
{
    const std::filesystem::path renderer = trees::testing::findProgram("rsvg-convert");
    if (renderer.empty()) GTEST_SKIP() << "rsvg-convert is not installed (Debian: librsvg2-bin; scripts/setup.sh)";
    std::mt19937 random(2113);
    for (int round = 0; round < 4; ++round) {
        const bool strings = round % 2 == 1;
        const auto tree = randomPictureTree(random, 1 + random() % 60, strings, round == 2);
        writeFileBytes(where_ / "Tree1.tre",
                       trees::testing::saveTreeText(tree, strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS));
        run("TreeShow", {"--svg", "-o", "tree.svg"});
        render(renderer, {"--format=png", "--output=tree.png", "tree.svg"});
        EXPECT_TRUE(readFileBytes(where_ / "tree.png").starts_with("\x89PNG"));
    }
}

// One node of dot's own SVG: the name it was given and where it stands.
struct DotNode {
    std::string label;
    double x;
};

// The nodes dot drew, by name (n1, n2, ... in preorder); invisible ones
// are drawn without a shape and left out.
std::map<std::string, DotNode> dotNodes(const std::string& svg)
{
    std::map<std::string, DotNode> nodes;
    std::string title, label;
    std::optional<double> x;
    try {
        trees::testing::readXml(svg, [&](const trees::testing::XmlElement& element) {
            if (element.name == "title") {
                title = element.text;
            } else if (element.name == "ellipse") {
                const std::string* cx = element.attribute("cx");
                if (cx != nullptr) x = std::stod(*cx);
            } else if (element.name == "text") {
                // dot keeps a run of blanks by writing all but the first as
                // no-break spaces; they are blanks of the label all the same.
                label.clear();
                const std::string& text = element.text;
                for (std::size_t i = 0; i < text.size(); ++i) {
                    const bool noBreak = text[i] == '\xc2' && i + 1 < text.size() && text[i + 1] == '\xa0';
                    label += noBreak ? ' ' : text[i];
                    if (noBreak) ++i;
                }
            } else if (element.name == "g") {
                const std::string* type = element.attribute("class");
                if (type != nullptr && *type == "node" && x) nodes[title] = {label, *x};
                title.clear();
                label.clear();
                x.reset();
            }
        });
    } catch (const trees::testing::XmlError& error) {
        ADD_FAILURE() << "dot's SVG does not read: offset " << error.offset << ": " << error.what;
    }
    return nodes;
}

// TreeShow --dot through dot -Tsvg: no child straight below its parent or
// on the wrong side, and labels as the tree holds them, entities included.
TEST_F(Pictures, DotLaysTheTreeOutAsItIs)
{
    const std::filesystem::path dot = trees::testing::findProgram("dot");
    if (dot.empty()) GTEST_SKIP() << "dot is not installed (Debian: graphviz; scripts/setup.sh)";
    std::mt19937 random(2114);
    std::size_t children = 0, wrong = 0;
    for (int round = 0; round < 30; ++round) {
        const bool strings = round % 3 == 0;
        const auto tree = randomPictureTree(random, 2 + random() % 40, strings, round % 4 == 1);
        writeFileBytes(where_ / "Tree1.tre",
                       trees::testing::saveTreeText(tree, strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS));
        run("TreeShow", {"--dot", "-o", "tree.dot"});
        render(dot, {"-Tsvg", "-otree.dot.svg", "tree.dot"});
        const auto drawn = dotNodes(readFileBytes(where_ / "tree.dot.svg"));

        // The tree in preorder, as the DOT names its nodes.
        struct Step {
            const BinaryNode* node;
            std::size_t parent;  // 0 for the root
            bool left;
        };
        std::vector<Step> pending{{tree.root(), 0, false}};
        std::size_t id = 0;
        while (!pending.empty()) {
            const Step step = pending.back();
            pending.pop_back();
            const std::string name = dotName(++id);
            ASSERT_TRUE(drawn.contains(name)) << name << " in round " << round;
            const DotNode& node = drawn.at(name);
            EXPECT_EQ(node.label, strings ? textLabel(*step.node) : numberLabel(*step.node));
            if (step.parent != 0) {
                ++children;
                const double parentX = drawn.at(dotName(step.parent)).x;
                if (step.left ? node.x >= parentX : node.x <= parentX) {
                    ++wrong;
                    ADD_FAILURE() << name << " (" << (step.left ? "left" : "right") << ") at " << node.x
                                  << ", its parent at " << parentX << ", round " << round;
                }
            }
            if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, id, false});
            if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, id, true});
        }
    }
    EXPECT_GT(children, 300u);
    EXPECT_EQ(wrong, 0u);
}

// Texts that XML cannot carry (U+FFFE, U+FFFF) and controls: TreeShow
// --dot | dot -Tsvg still gives a well-formed SVG, each label as TreeShow's
// own SVG shows it.
TEST_F(Pictures, DotOfTextsXmlCannotCarryStaysWellFormed)
{
    const std::filesystem::path dot = trees::testing::findProgram("dot");
    if (dot.empty()) GTEST_SKIP() << "dot is not installed (Debian: graphviz; scripts/setup.sh)";
    const std::vector<std::string> texts = {"\xef\xbf\xbe", "a\xef\xbf\xbf" "b", "\x1b[31m", "ok \xef\xbf\xbd"};
    std::string notation;
    for (const std::string& text : texts) notation += "\"" + text + "\" ";
    const auto tree = trees::makeLevelOrder(notation, true, trees::KIND_PLAIN_STRINGS);
    writeFileBytes(where_ / "Tree1.tre", trees::testing::saveTreeText(tree, trees::KIND_PLAIN_STRINGS));
    run("TreeShow", {"--dot", "-o", "tree.dot"});
    render(dot, {"-Tsvg", "-otree.dot.svg", "tree.dot"});
    const auto drawn = dotNodes(readFileBytes(where_ / "tree.dot.svg"));  // fails the test where it is no XML
    std::vector<std::string> labels;
    for (std::size_t id = 1; id <= texts.size(); ++id) {
        ASSERT_TRUE(drawn.contains(dotName(id)));
        labels.push_back(drawn.at(dotName(id)).label);
    }
    // In preorder: the root, its left child and that one's left child, then the root's right child.
    EXPECT_EQ(labels, (std::vector<std::string>{"\\xef\\xbf\\xbe", "a\\xef\\xbf\\xbf" "b", "ok \xef\xbf\xbd",
                                                 "\\x1b[31m"}));
}

// TreeShow --list --heap | TreeMake --heap gives the same file back, and
// the list is the plain array of the tree's slots.
TEST_F(Pictures, HeapListThroughTreeMakeGivesTheSameFile)
{
    std::mt19937 random(2115);
    int listed = 0;
    for (int round = 0; round < 24; ++round) {
        const bool strings = round % 2 == 1;
        const trees::TreeKind kind = strings ? trees::KIND_SORTED_STRINGS : trees::KIND_SORTED_NUMBERS;
        std::string original;
        std::size_t nodes = 0;
        do {
            nodes = 1 + random() % 30;
            const auto tree = trees::testing::randomTree(random, nodes, 0.0, kind);
            if (trees::measureHeapList(tree.root()).overLimit) continue;
            original = trees::testing::saveTreeText(tree, kind);
        } while (original.empty() || original.find('\x1a') != std::string::npos);
        writeFileBytes(where_ / "Tree2.tre", original);
        std::filesystem::remove(where_ / "copy.tre");
        const trees::testing::ChildRun list = runBuiltProgram("TreeShow", {"--list", "--heap", "Tree2.tre"}, where_, "");
        ASSERT_EQ(list.end.status, 0) << list.errors;
        std::vector<std::string> make = {"--heap", "--kind", strings ? "1A77" : "0A77", "-o", "copy.tre"};
        if (strings) make.push_back("--strings");
        run("TreeMake", make, list.output);
        ASSERT_EQ(readFileBytes(where_ / "copy.tre"), original) << "listed as " << list.output;
        ++listed;
    }
    EXPECT_EQ(listed, 24);
}

}  // namespace
