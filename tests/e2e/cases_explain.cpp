// TreeShow --explain after the real programs: every program of the suite
// run on a table of small trees in the test's directory, then the listing
// --explain --order pre held against what the program itself wrote (its
// Result.txt or Tree2.tre, read as the program's users read it); and an
// answer left from another tree said to be stale, with status 1.

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/xml_reader.h"
#include "tools/chaintest/editions.h"
#include "treelib/frame/report_text.h"

namespace {

using trees::testing::readFileBytes;
using trees::testing::ScratchDirectory;

// One node of the listing, with its path from `TreeShow --paths`.
struct Listed {
    std::string path;  // "" for the root
    std::uint64_t level = 0;
    std::string label;
    std::string marks;  // "" for none
    std::string note;   // "" for none
};

// The listing's lines: the words ("# ...") and the nodes of each tree drawn.
struct Listing {
    std::vector<std::string> words;
    std::vector<std::vector<Listed>> trees;
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The Windows programs end their lines with a carriage return too.
    const bool crlf = runsWindowsPrograms();
    for (std::string line; std::getline(in, line);) {
        if (crlf && line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        parts.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
        if (tab == std::string::npos) return parts;
        from = tab + 1;
    }
}

// Every whole number in a text, in order (a minus sign taken where it leads one).
std::vector<std::int64_t> numbersIn(const std::string& text)
{
    std::vector<std::int64_t> numbers;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool minus = text[i] == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (!minus && !std::isdigit(static_cast<unsigned char>(text[i]))) continue;
        std::size_t end = i + (minus ? 1 : 0);
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        numbers.push_back(std::stoll(text.substr(i, end - i)));
        i = end - 1;
    }
    return numbers;
}

bool hasMark(const Listed& node, char mark) { return node.marks.find(mark) != std::string::npos; }

class Explain : public ::testing::Test {
protected:
    void SetUp() override { where_ = scratch_.path(); }

    trees::testing::ChildRun runIn(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& input = "")
    {
        return runBuiltProgram(program, arguments, where_, input);
    }

    // A run that must succeed quietly; its standard output.
    std::string run(const std::string& program, const std::vector<std::string>& arguments, const std::string& input = "")
    {
        const trees::testing::ChildRun done = runIn(program, arguments, input);
        EXPECT_EQ(done.end.status, 0) << program << ": " << done.errors;
        EXPECT_EQ(done.errors, "") << program;
        return done.output;
    }

    // The listing of --explain, each node with its path (from --paths, which
    // goes in preorder too).
    Listing listing(int status = 0, const std::string& drawn = "Tree1.tre")
    {
        const trees::testing::ChildRun done = runIn("TreeShow", {"--explain", "--order", "pre"});
        EXPECT_EQ(done.end.status, status) << done.output << done.errors;
        EXPECT_EQ(done.errors, "");
        Listing result;
        for (const std::string& line : linesOf(done.output)) {
            if (line.starts_with("# ")) {
                result.words.push_back(line.substr(2));
                if (line.starts_with("# before:") || line.starts_with("# after:") || result.trees.empty())
                    result.trees.emplace_back();
                continue;
            }
            const std::vector<std::string> parts = fields(line);
            EXPECT_EQ(parts.size(), 5u) << line;
            if (parts.size() != 5) continue;
            if (result.trees.empty()) result.trees.emplace_back();
            result.trees.back().push_back(
                {"", std::stoull(parts[1]), parts[2], parts[3], parts[4]});
        }
        std::erase_if(result.trees, [](const std::vector<Listed>& tree) { return tree.empty(); });
        const std::vector<std::string> paths = linesOf(run("TreeShow", {"--paths", drawn}));
        for (std::vector<Listed>& tree : result.trees) {
            EXPECT_EQ(tree.size(), paths.size());
            for (std::size_t i = 0; i < tree.size() && i < paths.size(); ++i) {
                const std::string path = paths[i].substr(0, paths[i].find(' '));
                tree[i].path = path == "(root)" ? "" : path;
            }
        }
        return result;
    }

    bool said(const Listing& listing, const std::string& words)
    {
        for (const std::string& line : listing.words)
            if (line.find(words) != std::string::npos) return true;
        return false;
    }

    std::string result() { return readFileBytes(where_ / "Result.txt"); }

    ScratchDirectory scratch_;
    std::filesystem::path where_;
};

// TreeMake's arguments for each small tree of the table.
const std::vector<std::vector<std::string>> NUMBER_TREES = {
    {"5", "3", "4", "10", "null", "null", "7"},  // the README's example
    {"7"},                                       // a single node
    {"1", "2", "2"},                             // ties: both leaves weigh the same
    {"1", "2", "null", "3", "null", "4"},        // a chain going left
    {"0", "-5", "-1", "null", "null", "-1"},     // negative numbers
    {"2147483647", "1", "2147483647"},          // sums that wrap around
    {"4", "4", "4", "4", "4", "4", "4"},        // every value the same
    {"1", "-5", "5"},                            // the lightest path goes left of the heaviest
    {"0", "1", "9", "-3", "3"},                  // both go left, then part below the root's child
};

TEST_F(Explain, PathWeightMarksBothPathsWithTheirRunningSums)
{
    for (const auto& tree : NUMBER_TREES) {
        SCOPED_TRACE(tree.front() + " ... (" + std::to_string(tree.size()) + " items)");
        run("TreeMake", tree);
        run("PathWeight", {});
        const std::vector<std::string> report = linesOf(result());
        ASSERT_EQ(report.size(), 2u);
        const std::string heaviest = report[0].substr(report[0].rfind(' ') + 1);
        const std::string lightest = report[1].substr(report[1].rfind(' ') + 1);
        const Listing shown = listing();
        ASSERT_EQ(shown.trees.size(), 1u);
        std::map<std::string, std::int32_t> valueAt;
        for (const Listed& node : shown.trees[0]) {
            valueAt[node.path] = static_cast<std::int32_t>(std::stoll(node.label));
            EXPECT_EQ(hasMark(node, '+'), heaviest.starts_with(node.path)) << node.path;
            EXPECT_EQ(hasMark(node, '-'), lightest.starts_with(node.path)) << node.path;
            if (node.marks.empty()) {
                EXPECT_EQ(node.note, "");
                continue;
            }
            std::uint32_t sum = 0;  // the running sum, wrapping as the program's sums do
            for (std::size_t length = 0; length <= node.path.size(); ++length)
                sum += static_cast<std::uint32_t>(valueAt[node.path.substr(0, length)]);
            EXPECT_EQ(node.note, std::to_string(static_cast<std::int32_t>(sum))) << node.path;
            if (node.path == heaviest) {
                EXPECT_EQ(node.note, std::to_string(numbersIn(report[0]).front()));
            }
            if (node.path == lightest) {
                EXPECT_EQ(node.note, std::to_string(numbersIn(report[1]).front()));
            }
        }
    }
}

// A chain of 300,000 nodes valued 1, 2, 3, ... from the root: both paths
// are the whole chain, every node on both with its running sum (wrapping
// at 32 bits), in a listing of a bounded number of bytes a node; TreeHeight's
// heights count down the chain. Too deep for --paths, so the listing is read
// as it is.
TEST_F(Explain, DeepChainsAreListedNodeByNode)
{
    constexpr std::uint32_t NODES = 300'000;
    std::string notation = "1";
    for (std::uint32_t i = 2; i <= NODES; ++i) {
        notation += ' ';
        notation += std::to_string(i);
        notation += " null";
    }
    run("TreeMake", {}, notation);
    struct Row {
        std::string program;
        std::string marks;  // of every node
    };
    for (const Row& row : {Row{"PathWeight", "+-"}, Row{"TreeHeight", ""}}) {
        SCOPED_TRACE(row.program);
        std::filesystem::remove(where_ / "Result.txt");
        std::filesystem::remove(where_ / "Tree2.tre");
        run(row.program, {});
        const std::string shown = run("TreeShow", {"--explain", "--order", "pre"});
        EXPECT_LT(shown.size(), std::size_t{64} * NODES) << "more than 64 bytes a node";
        std::uint32_t number = 0;
        std::uint32_t sum = 0;
        for (const std::string& line : linesOf(shown)) {
            if (line.starts_with("# ")) continue;
            const std::vector<std::string> parts = fields(line);
            ASSERT_EQ(parts.size(), 5u) << line;
            ++number;
            sum += number;
            ASSERT_EQ(parts[0], std::to_string(number));
            ASSERT_EQ(parts[1], std::to_string(number - 1)) << "its level";
            ASSERT_EQ(parts[2], std::to_string(number));
            ASSERT_EQ(parts[3], row.marks) << "node " << number;
            std::string note = row.program == "PathWeight" ? "" : "h";
            note += row.program == "PathWeight" ? std::to_string(static_cast<std::int32_t>(sum)) : std::to_string(NODES - number);
            ASSERT_EQ(parts[4], note) << "node " << number;
        }
        EXPECT_EQ(number, NODES);
    }
}

// The level summers in every edition: the numbers of each level line, in
// the edition's order (the Hebrew one gives the sum first).
TEST_F(Explain, LevelSumsStandAtTheirLevelsInEveryEdition)
{
    for (const std::string edition : {"En", "Ru", "He"}) {
        for (const auto& tree : NUMBER_TREES) {
            SCOPED_TRACE(edition + ": " + tree.front() + " ... (" + std::to_string(tree.size()) + " items)");
            run("TreeMake", tree);
            run("LevelSum" + edition, {});
            std::vector<std::string> lines = linesOf(result());
            std::erase(lines, "");
            ASSERT_GE(lines.size(), 2u);
            const std::int64_t largest = numbersIn(lines.back()).front();
            lines.pop_back();
            const Listing shown = listing();
            EXPECT_TRUE(said(shown, "LevelSum" + edition + "'s answer"));
            std::map<std::uint64_t, std::int64_t> sums;
            for (const std::string& line : lines) {
                const std::vector<std::int64_t> numbers = numbersIn(line);
                ASSERT_EQ(numbers.size(), 2u) << line;
                const std::int64_t level = edition == "He" ? numbers[1] : numbers[0];
                const std::int64_t sum = edition == "He" ? numbers[0] : numbers[1];
                sums[static_cast<std::uint64_t>(level)] = sum;
                EXPECT_TRUE(said(shown, "level " + std::to_string(level) + ": sum " + std::to_string(sum) +
                                            (sum == largest ? " (largest)" : "")))
                    << line;
            }
            ASSERT_EQ(shown.trees.size(), 1u);
            for (const Listed& node : shown.trees[0]) EXPECT_EQ(hasMark(node, '*'), sums.at(node.level) == largest);
        }
    }
}

TEST_F(Explain, NodeCountersMarkLeavesAndChildrenInEveryEdition)
{
    for (const std::string edition : {"En", "Ru", "He"}) {
        for (const auto& tree : NUMBER_TREES) {
            SCOPED_TRACE(edition + ": " + tree.front() + " ... (" + std::to_string(tree.size()) + " items)");
            run("TreeMake", tree);
            run("NodeCount" + edition, {});
            const std::vector<std::int64_t> numbers = numbersIn(result());
            ASSERT_EQ(numbers.size(), 4u);
            // English and Russian: left, right, nodes, leaves; Hebrew: nodes, leaves, left, right.
            const std::int64_t left = edition == "He" ? numbers[2] : numbers[0];
            const std::int64_t right = edition == "He" ? numbers[3] : numbers[1];
            const std::int64_t leaves = edition == "He" ? numbers[1] : numbers[3];
            const Listing shown = listing();
            ASSERT_EQ(shown.trees.size(), 1u);
            std::set<std::string> paths;
            for (const Listed& node : shown.trees[0]) paths.insert(node.path);
            std::int64_t marked[3] = {0, 0, 0};
            for (const Listed& node : shown.trees[0]) {
                const bool leaf = !paths.contains(node.path + "L") && !paths.contains(node.path + "R");
                EXPECT_EQ(hasMark(node, 'o'), leaf) << node.path;
                EXPECT_EQ(hasMark(node, 'L'), node.path.ends_with('L')) << node.path;
                EXPECT_EQ(hasMark(node, 'R'), node.path.ends_with('R')) << node.path;
                marked[0] += hasMark(node, 'o') ? 1 : 0;
                marked[1] += hasMark(node, 'L') ? 1 : 0;
                marked[2] += hasMark(node, 'R') ? 1 : 0;
            }
            EXPECT_EQ(marked[0], leaves);
            EXPECT_EQ(marked[1], left);
            EXPECT_EQ(marked[2], right);
            EXPECT_EQ(said(shown, "Efraim tree: more right children than left"), right > left);
            EXPECT_EQ(said(shown, "Menashe tree: more left children than right"), left > right);
        }
    }
}

TEST_F(Explain, TreeWalkNumbersEveryNodeByItsLineInTheListing)
{
    for (const char key : {'1', '2', '3'}) {
        for (const auto& tree : NUMBER_TREES) {
            SCOPED_TRACE(std::string(1, key) + ": " + tree.front() + " ... (" + std::to_string(tree.size()) + " items)");
            run("TreeMake", tree);
            runIn("TreeWalk", {}, std::string(1, key));
            const std::vector<std::string> lines = linesOf(result());
            const Listing shown = listing();
            EXPECT_TRUE(said(shown, "TreeWalk: " + lines.front()));
            ASSERT_EQ(shown.trees.size(), 1u);
            ASSERT_EQ(lines.size(), shown.trees[0].size() + 2);
            for (const Listed& node : shown.trees[0]) EXPECT_EQ(lines.at(1 + std::stoull(node.note)), node.label);
        }
    }
}

TEST_F(Explain, ChainTestersMarkTheChainOrWhereItEndsInEveryEdition)
{
    struct Row {
        std::vector<std::string> tree;
        std::string x;
    };
    const Row rows[] = {
        {{"7"}, "7"},                              // a single node
        {{"7"}, "4"},
        {{"7", "7", "3", "7", "null", "7", "5"}, "7"},  // the chain goes left and ends below
        {{"7", "3", "7"}, "7"},                   // found on the right
        {{"7", "3", "5"}, "7"},                   // both children hold another
        {{"-1", "-1"}, "-1"},                      // negative numbers
        {{"5", "7", "7"}, "7"},                    // the root holds another
    };
    for (const auto& edition : trees::chaintest::CHAIN_TEST_EDITIONS) {
        for (const Row& row : rows) {
            const std::string program = "ChainTest" + std::string(edition.code);
            SCOPED_TRACE(program + ": x=" + row.x + ", " + row.tree.front() + " ...");
            run("TreeMake", row.tree);
            runIn(program, {}, row.x + "\n");
            std::string yes;
            trees::appendFormatted(yes, edition.texts.yesText, {static_cast<std::int32_t>(std::stol(row.x))});
            const bool chain = result() == yes;
            const Listing shown = listing();
            ASSERT_EQ(shown.trees.size(), 1u);
            std::set<std::string> paths;
            std::string deepest;
            for (const Listed& node : shown.trees[0]) {
                paths.insert(node.path);
                if (hasMark(node, 'x')) {
                    EXPECT_EQ(node.label, row.x);
                    if (node.path.size() >= deepest.size()) deepest = node.path;
                }
                if (hasMark(node, '!')) {
                    EXPECT_NE(node.label, row.x);
                }
            }
            std::size_t onChain = 0;
            for (const Listed& node : shown.trees[0]) {
                if (!hasMark(node, 'x')) continue;
                ++onChain;
                EXPECT_TRUE(deepest.starts_with(node.path));  // one path from the root down
            }
            EXPECT_EQ(onChain != 0, chain);
            if (chain) {
                EXPECT_EQ(onChain, deepest.size() + 1);
                EXPECT_FALSE(paths.contains(deepest + "L") && paths.contains(deepest + "R"));  // it lacks a child
            }
        }
    }
}

TEST_F(Explain, TreeCalcShowsEachOperatorsValue)
{
    for (const std::string expression : {"(3+4)*2", "2^10", "1/4", "42", "(0-2)^3", "1-2-3", "10/4*2"}) {
        SCOPED_TRACE(expression);
        run("TreeMake", {"--expr", expression});
        run("TreeCalc", {});
        const Listing shown = listing();
        ASSERT_EQ(shown.trees.size(), 1u);
        const std::vector<Listed>& nodes = shown.trees[0];
        EXPECT_EQ(std::strtod(nodes.front().note.empty() ? nodes.front().label.c_str() : nodes.front().note.c_str(), nullptr),
                  std::strtod(result().c_str(), nullptr));
        std::set<std::string> paths;
        for (const Listed& node : nodes) paths.insert(node.path);
        for (const Listed& node : nodes) EXPECT_EQ(node.note.empty(), !paths.contains(node.path + "L")) << node.path;
    }
}

// After a fault TreeCalc writes nothing: an earlier Result.txt is stale,
// and the node where the evaluation stops is marked with its message.
TEST_F(Explain, TreeCalcFaultIsMarkedAndTheOlderResultSaidStale)
{
    run("TreeMake", {"--expr", "1+1"});
    run("TreeCalc", {});
    for (const std::string expression : {"(3+4)/(2-2)", "0^0", "(0-2)^0.5"}) {
        SCOPED_TRACE(expression);
        run("TreeMake", {"--expr", expression});
        const trees::testing::ChildRun calc = runIn("TreeCalc", {});
        std::string message = calc.output.substr(calc.output.find("Error"), calc.output.find('\n', 2) - calc.output.find("Error"));
        if (runsWindowsPrograms() && message.ends_with('\r')) message.pop_back();
        const Listing shown = listing(1);
        EXPECT_TRUE(said(shown, "Result.txt is not TreeCalc's answer")) << shown.words.front();
        ASSERT_EQ(shown.trees.size(), 1u);
        std::size_t faults = 0;
        for (const Listed& node : shown.trees[0]) {
            if (!hasMark(node, '!')) continue;
            ++faults;
            EXPECT_EQ(node.note, message);
        }
        EXPECT_EQ(faults, 1u);
    }
}

TEST_F(Explain, TreeHeightGivesEachNodeTheHeightInTree2)
{
    for (const auto& tree : NUMBER_TREES) {
        SCOPED_TRACE(tree.front() + " ... (" + std::to_string(tree.size()) + " items)");
        run("TreeMake", tree);
        run("TreeHeight", {});
        const std::vector<std::string> heights = linesOf(run("TreeShow", {"--order", "pre", "Tree2.tre"}));
        const Listing shown = listing();
        ASSERT_EQ(shown.trees.size(), 1u);
        ASSERT_EQ(heights.size(), shown.trees[0].size());
        for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_EQ(shown.trees[0][i].note, "h" + heights[i]);
    }
}

TEST_F(Explain, TreeSortShowsBeforeAndAfterWithInorderPlaces)
{
    std::vector<std::vector<std::string>> trees = NUMBER_TREES;
    trees.push_back({"--strings", "pear", "apple", "fig", "apple"});
    for (const auto& tree : trees) {
        SCOPED_TRACE(tree.front() + " ... (" + std::to_string(tree.size()) + " items)");
        run("TreeMake", tree);
        const std::vector<std::string> before = linesOf(run("TreeShow", {"--order", "pre"}));
        run("TreeSort", {});
        const std::vector<std::string> after = linesOf(run("TreeShow", {"--order", "pre", "Tree2.tre"}));
        const std::vector<std::string> sorted = linesOf(run("TreeShow", {"--order", "in", "Tree2.tre"}));
        const Listing shown = listing();
        ASSERT_EQ(shown.trees.size(), 2u);
        ASSERT_EQ(shown.trees[1].size(), after.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            const Listed& was = shown.trees[0][i];
            const Listed& now = shown.trees[1][i];
            EXPECT_EQ(was.label, before[i]);
            EXPECT_EQ(now.label, after[i]);
            EXPECT_EQ(now.label, sorted.at(std::stoull(now.note.substr(1)) - 1));  // "#k": k-th in inorder
            EXPECT_EQ(was.note, now.note);
            EXPECT_EQ(hasMark(now, '*'), before[i] != after[i]);
        }
    }
}

TEST_F(Explain, TreeGenIsItsOwnTree)
{
    run("TreeGen", {});
    const std::vector<std::string> grown = linesOf(run("TreeShow", {"--order", "pre", "Tree2.tre"}));
    const Listing shown = listing(0, "Tree2.tre");  // no Tree1.tre: TreeGen reads none
    EXPECT_TRUE(said(shown, "TreeGen's tree"));
    EXPECT_TRUE(said(shown, "TreeGen's generator seeded with"));
    ASSERT_EQ(shown.trees.size(), 1u);
    ASSERT_EQ(shown.trees[0].size(), grown.size());
    for (std::size_t i = 0; i < grown.size(); ++i) EXPECT_EQ(shown.trees[0][i].label, grown[i]);
}

// An answer left from another tree is said, with the first place where it
// differs, and ends with status 1; it is not drawn.
TEST_F(Explain, StaleAnswersAreSaidWithStatusOne)
{
    struct Row {
        std::string program;
        std::string input;
        std::string file;
    };
    const Row rows[] = {
        {"PathWeight", "", "Result.txt"},  {"LevelSumEn", "", "Result.txt"}, {"LevelSumRu", "", "Result.txt"},
        {"LevelSumHe", "", "Result.txt"},  {"NodeCountEn", "", "Result.txt"}, {"NodeCountRu", "", "Result.txt"},
        {"NodeCountHe", "", "Result.txt"}, {"TreeWalk", "1", "Result.txt"},  {"ChainTestRu", "5\n", "Result.txt"},
        {"ChainTestHe", "5\n", "Result.txt"}, {"TreeHeight", "", "Tree2.tre"}, {"TreeSort", "", "Tree2.tre"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        std::filesystem::remove(where_ / "Result.txt");
        std::filesystem::remove(where_ / "Tree2.tre");
        run("TreeMake", {"5", "3", "4", "10", "null", "null", "7"});
        runIn(row.program, {}, row.input);
        run("TreeMake", {"5", "3"});  // every program's answer to it differs
        const trees::testing::ChildRun done = runIn("TreeShow", {"--explain"});
        EXPECT_EQ(done.end.status, 1);
        EXPECT_TRUE(done.output.starts_with(row.file + " is not " + row.program + "'s answer to Tree1.tre: "))
            << done.output;
        EXPECT_EQ(linesOf(done.output).size(), 1u) << done.output;  // said, not drawn
    }
    // The same tree again: the answer fits once more.
    run("TreeMake", {"5", "3", "4", "10"});
    run("LevelSumEn", {});
    EXPECT_EQ(runIn("TreeShow", {"--explain"}).end.status, 0);
}

// What --svg --explain draws, read back with the strict XML reader: the
// labels of the marked nodes by the class of their mark, the marked lines,
// the levels' notes and the legend.
struct SvgMarks {
    std::map<std::string, std::multiset<std::string>> labels;  // class -> labels of its nodes
    std::map<std::string, std::size_t> lines;                   // class -> lines drawn in it
    std::vector<std::string> notes;
    std::vector<std::string> legend;
    std::vector<std::string> headings;        // of the trees, where the picture holds more than one
    std::multiset<std::string> everyLabel;    // every node's, marked or not
};

SvgMarks readSvgMarks(const std::string& svg)
{
    SvgMarks marks;
    trees::testing::readXml(svg, [&](const trees::testing::XmlElement& element) {
        const std::string* markClass = element.attribute("class");
        if (element.name == "text") {
            if (markClass != nullptr && *markClass == "note") marks.notes.push_back(element.text);
            if (markClass != nullptr && *markClass == "legend") marks.legend.push_back(element.text);
            if (markClass != nullptr && *markClass == "heading") marks.headings.push_back(element.text);
        } else if (element.name == "tspan" && (markClass == nullptr || *markClass != "c")) {
            marks.everyLabel.insert(element.text);
            if (markClass != nullptr) marks.labels[*markClass].insert(element.text);  // a marked node's label carries its class
        } else if (element.name == "path" && markClass != nullptr && *markClass != "c" &&
                   markClass->find(' ') == std::string::npos) {
            // A marked line: in a path of its class, one line each "l".
            const std::string* d = element.attribute("d");
            if (d != nullptr) marks.lines[*markClass] += static_cast<std::size_t>(std::count(d->begin(), d->end(), 'l'));
        }
    });
    return marks;
}

std::string markClassOf(std::size_t bit)
{
    std::string name = "m";
    name += std::to_string(bit);
    return name;
}

// The label a drawing gives a listed node: its payload, then its marks and note.
std::string drawnLabel(const Listed& node)
{
    std::string label = node.label;
    if (node.marks.empty() && node.note.empty()) return label;
    label += '[';
    label += node.marks;
    if (!node.marks.empty() && !node.note.empty()) label += ' ';
    label += node.note;
    label += ']';
    return label;
}

TEST_F(Explain, PictureShowsEveryMarkedNodeAndPath)
{
    struct Row {
        std::string program;
        std::vector<std::string> tree;
        std::string input;
    };
    const Row rows[] = {
        {"PathWeight", {"5", "3", "4", "10", "null", "null", "7"}, ""},
        {"PathWeight", {"1", "2", "null", "3", "null", "4"}, ""},
        {"PathWeight", {"7"}, ""},
        {"LevelSumRu", {"0", "-5", "-1", "null", "null", "-1"}, ""},
        {"LevelSumHe", {"4", "4", "4", "4", "4", "4", "4"}, ""},
        {"ChainTestHe", {"7", "7", "3", "7", "null", "7", "5"}, "7\n"},
        {"ChainTestRu", {"7", "3", "5"}, "7\n"},
        {"NodeCountEn", {"1", "2", "3", "null", "4"}, ""},
        {"NodeCountHe", {"7"}, ""},  // a leaf alone: no child's mark in either legend
        {"TreeSort", {"5", "3", "4", "10", "null", "null", "7"}, ""},  // before and after, one below the other
        {"TreeSort", {"--strings", "pear", "apple", "fig", "apple"}, ""},
        {"TreeSort", {"2", "1", "3"}, ""},  // in order already: no node moved, no mark in the legend
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program + ": " + row.tree.front() + " ...");
        std::filesystem::remove(where_ / "Result.txt");  // the answer of the row before
        std::filesystem::remove(where_ / "Tree2.tre");
        run("TreeMake", row.tree);
        runIn(row.program, {}, row.input);
        const Listing shown = listing();
        run("TreeShow", {"--explain", "--svg", "-o", "answer.svg"});
        SvgMarks marks;
        try {
            marks = readSvgMarks(readFileBytes(where_ / "answer.svg"));
        } catch (const trees::testing::XmlError& error) {
            FAIL() << "offset " << error.offset << ": " << error.what;
        }
        // The first mark a node holds gives its class: m0 for the legend's first.
        std::map<std::string, std::multiset<std::string>> expected;
        std::multiset<std::string> everyLabel;
        const bool beforeAndAfter = row.program == "TreeSort";
        ASSERT_EQ(shown.trees.size(), beforeAndAfter ? 2u : 1u);
        std::vector<std::string> symbols;
        for (const std::string& words : shown.words)
            if (words.starts_with("mark ")) symbols.push_back(words.substr(5, words.find(':') - 5));
        for (const std::vector<Listed>& tree : shown.trees) {
            for (const Listed& node : tree) {
                everyLabel.insert(drawnLabel(node));
                for (std::size_t bit = 0; bit < symbols.size(); ++bit) {
                    if (!node.marks.starts_with(symbols[bit])) continue;
                    expected[markClassOf(bit)].insert(drawnLabel(node));
                    break;
                }
            }
        }
        EXPECT_EQ(marks.labels, expected);
        EXPECT_EQ(marks.everyLabel, everyLabel);
        if (beforeAndAfter) {
            EXPECT_EQ(marks.headings, (std::vector<std::string>{"before: Tree1.tre", "after: Tree2.tre"}));
        } else {
            EXPECT_TRUE(marks.headings.empty());
        }
        if (row.program == "PathWeight" || row.program.starts_with("ChainTest")) {
            // A path's lines join its nodes: one fewer than the nodes, for each path marked.
            for (const auto& [markClass, count] : marks.lines) EXPECT_LT(count, shown.trees[0].size()) << markClass;
            if (row.program == "PathWeight") {
                std::size_t onPaths = 0;
                for (const Listed& node : shown.trees[0]) onPaths += node.marks.empty() ? 0u : 1u;
                std::size_t lines = 0;
                for (const auto& [markClass, count] : marks.lines) lines += count;
                EXPECT_EQ(lines, onPaths - 1);  // the two paths share the root and part of the way
            }
        } else {
            EXPECT_TRUE(marks.lines.empty());
        }
        std::vector<std::string> levelWords;
        for (const std::string& words : shown.words)
            if (words.starts_with("level ")) levelWords.push_back(words);
        EXPECT_EQ(marks.notes, levelWords);
        // The legend names the marks some node holds, as the text view's does.
        const std::string drawing = run("TreeShow", {"--explain"});
        for (std::size_t bit = 0; bit < symbols.size(); ++bit) {
            bool inLegend = false;
            for (const std::string& line : marks.legend) inLegend = inLegend || line.starts_with(symbols[bit] + "  ");
            bool held = false;
            for (const std::vector<Listed>& tree : shown.trees)
                for (const Listed& node : tree) held = held || node.marks.find(symbols[bit]) != std::string::npos;
            EXPECT_EQ(inLegend, held) << symbols[bit];
            EXPECT_EQ(drawing.find("\n  " + symbols[bit] + "  ") != std::string::npos, held) << symbols[bit];
        }
    }
}

// A report written on Windows, every line feed a carriage return and a line
// feed, is the same report; a carriage return of a text's own is kept.
TEST_F(Explain, ReportsWithWindowsLineEndsAreTheSame)
{
    run("TreeMake", {"5", "3", "4", "10", "null", "null", "7"});
    run("LevelSumEn", {});
    // The Windows programs write such a report themselves.
    const bool crlf = runsWindowsPrograms();
    if (!crlf) {
        std::string windows;
        for (const char c : result()) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
        trees::testing::writeFileBytes(where_ / "Result.txt", windows);
    }
    EXPECT_EQ(runIn("TreeShow", {"--explain"}).end.status, 0);

    run("TreeMake", {"--strings", "\"a\\r\"", "b"});  // a text ending in a carriage return
    runIn("TreeWalk", {}, "1");
    ASSERT_NE(result().find(crlf ? "a\r\r\n" : "a\r\n"), std::string::npos);
    EXPECT_EQ(runIn("TreeShow", {"--explain"}).end.status, 0);
}

TEST_F(Explain, MissingAnswerNamesTheProgramsThatTakeTheTree)
{
    run("TreeMake", {"--strings", "a", "b"});
    const trees::testing::ChildRun done = runIn("TreeShow", {"--explain"});
    EXPECT_EQ(done.end.status, 1);
    EXPECT_NE(done.output.find("No answer beside Tree1.tre"), std::string::npos);
    EXPECT_NE(done.output.find("TreeCalc"), std::string::npos);
    EXPECT_EQ(done.output.find("PathWeight"), std::string::npos);  // it refuses strings
}

}  // namespace
