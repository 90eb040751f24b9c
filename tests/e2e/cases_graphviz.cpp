// TreeShow --dot read by the real Graphviz: trees of numbers, of UTF-8
// texts, of Windows-1251 texts converted and left unknown, of texts with
// quotes, backslashes and control bytes. dot must take each without a
// warning, show the labels, and place every left child left of its sibling
// (or of its parent where it is alone) and every right child right of it.
// Skipped where Graphviz is not installed (scripts/setup.sh installs it).

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using trees::testing::ScratchDirectory;
using trees::testing::writeFileBytes;

fs::path findDot()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / "dot";
        std::error_code error;
        if (end > start && fs::is_regular_file(candidate, error)) return candidate;
        start = end + 1;
    }
    return {};
}

struct DotCase {
    std::string name;
    std::string tree;
    std::vector<std::string> arguments;
    std::vector<std::string> labels;  // as the SVG must show them
};

const DotCase DOT_CASES[] = {
    {"numbers_with_lone_children", "KX-3150-t1277LLFFRLRFFF#000000050000000300000001000000080000000700000006",
     {}, {"5", "3", "1", "8", "7", "6"}},
    {"utf8_texts",
     "KX-3150-t2277LLFFRF#00000006\xd0\xba\xd0\xbe\xd1\x82" "00000006\xd0\xbf\xd1\x91\xd1\x81"
     "00000006\xe6\x97\xa5\xe6\x9c\xac" "00000001z",
     {}, {"\xd0\xba\xd0\xbe\xd1\x82", "\xd0\xbf\xd1\x91\xd1\x81", "\xe6\x97\xa5\xe6\x9c\xac", "z"}},
    {"windows_1251_converted", "KX-3150-t2277LFRF#00000003\xea\xee\xf2" "00000003\xef\xb8\xf1" "00000001\x98",
     {"--encoding", "cp1251"}, {"\xd0\xba\xd0\xbe\xd1\x82", "\xd0\xbf\xd1\x91\xd1\x81", "\\x98"}},
    {"windows_1251_unknown", "KX-3150-t2277LFRF#00000003\xea\xee\xf2" "00000003\xef\xb8\xf1" "00000001a",
     {}, {"\\xea\\xee\\xf2", "\\xef\\xb8\\xf1", "a"}},
    {"quotes_backslashes_controls", "KX-3150-t2277RF#00000003a\"b00000004c:\\\x1b", {},
     {"a&quot;b", "c:\\\\x1b"}},
};

// Node positions by name, from the SVG: each node's group has its name as
// title and its ellipse's centre.
std::map<std::string, double> centres(const std::string& svg)
{
    std::map<std::string, double> found;
    static const std::regex node(R"re(class="node">\s*<title>(\w+)</title>\s*<ellipse[^>]*cx="(-?[0-9.]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), node); it != std::sregex_iterator(); ++it)
        found[(*it)[1]] = std::stod((*it)[2]);
    return found;
}

class GraphvizReads : public ::testing::TestWithParam<DotCase> {};

TEST_P(GraphvizReads, TreeShowsDot)
{
    const fs::path dot = findDot();
    if (dot.empty()) GTEST_SKIP() << "Graphviz's dot is not installed (scripts/setup.sh installs package graphviz)";
    const DotCase& c = GetParam();
    ScratchDirectory scratch;
    writeFileBytes(scratch.path() / "Tree1.tre", c.tree);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--dot");
    const trees::testing::ChildRun shown = runBuiltProgram("TreeShow", arguments, scratch.path(), "");
    ASSERT_EQ(shown.end.status, 0) << shown.errors;

    trees::testing::ChildOptions options;
    options.program = dot;
    options.arguments = {"-Tsvg"};
    options.directory = scratch.path();
    options.input = shown.output;
    const trees::testing::ChildRun drawn = trees::testing::runChild(options);
    ASSERT_EQ(drawn.end.status, 0) << drawn.errors;
    EXPECT_EQ(drawn.errors, "") << "dot warns on:\n" << shown.output;
    for (const std::string& label : c.labels)
        EXPECT_NE(drawn.output.find(">" + label + "</text>"), std::string::npos) << label << " in\n" << drawn.output;

    // The edges as TreeShow wrote them, with their sides.
    const std::map<std::string, double> x = centres(drawn.output);
    static const std::regex edge(R"re((n\d+) -> (n\d+) \[label="([LR])"\])re");
    std::map<std::string, std::map<char, std::string>> children;
    for (auto it = std::sregex_iterator(shown.output.begin(), shown.output.end(), edge); it != std::sregex_iterator(); ++it)
        children[(*it)[1]][std::string((*it)[3])[0]] = (*it)[2];
    ASSERT_FALSE(children.empty());
    for (const auto& [parent, sides] : children) {
        ASSERT_TRUE(x.count(parent)) << parent;
        const auto left = sides.find('L');
        const auto right = sides.find('R');
        if (left != sides.end() && right != sides.end()) {
            EXPECT_LT(x.at(left->second), x.at(right->second)) << parent << "'s children";
        } else if (left != sides.end()) {
            EXPECT_LT(x.at(left->second), x.at(parent)) << parent << "'s lone left child";
        } else {
            EXPECT_GT(x.at(right->second), x.at(parent)) << parent << "'s lone right child";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TreeShow, GraphvizReads, ::testing::ValuesIn(DOT_CASES),
                         [](const ::testing::TestParamInfo<DotCase>& param) { return param.param.name; });

}  // namespace
