// Pictures as a user sees them: opened in a real browser, headless Chromium
// (Debian's chromium, which scripts/setup.sh installs), in a
// window of 1280 by 800. A few lines of script added to each picture ask
// the browser, once the picture's own script has run, for its own measure
// of every label (the box of each of its characters) and for where the
// root and the picture stand in the window, and write the answers into the
// document, which Chromium then prints. Skipped, with the reason, where
// Chromium is missing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/tools/treeshow/picture_reading.h"
#include "tools/treeshow/tree_picture.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::BinaryNode;
using trees::testing::ScratchDirectory;

constexpr int WINDOW_WIDTH = 1280, WINDOW_HEIGHT = 800;

// Added before the picture's end: on load, after the picture's own script,
// one line per label (its characters' boxes joined: left top right bottom,
// or "none" for an empty label), then the root label's box in the window,
// the window's size and the picture's size as shown. No character here
// needs escaping in XML.
constexpr std::string_view MEASURE =
    "<script>addEventListener('load',function(){"
    "var out=[],t=document.getElementsByTagName('tspan');"
    "for(var i=0;i!=t.length;i++){var s=t[i],n=s.getNumberOfChars();"
    "if(n==0){out.push('none');continue}"
    "var l=1e300,u=1e300,r=-1e300,b=-1e300;"
    "for(var k=0;k!=n;k++){var e=s.getExtentOfChar(k);"
    "l=Math.min(l,e.x);u=Math.min(u,e.y);r=Math.max(r,e.x+e.width);b=Math.max(b,e.y+e.height)}"
    "out.push(l+' '+u+' '+r+' '+b)}"
    "var d=document.documentElement,q=t.length?t[0].getBoundingClientRect():d.getBoundingClientRect(),"
    "p=d.getBoundingClientRect();"
    "out.push('root '+q.left+' '+q.top+' '+q.right+' '+q.bottom);"
    "out.push('window '+innerWidth+' '+innerHeight);"
    "out.push('shown '+p.width+' '+p.height);"
    "var m=document.createElementNS('http://www.w3.org/2000/svg','desc');m.id='measured';"
    "m.textContent='\\n'+out.join('\\n')+'\\n';d.appendChild(m)})</script>\n";

struct Box {
    double left, top, right, bottom;
};

struct Seen {
    std::vector<std::optional<Box>> labels;  // in the order written, none for an empty label
    Box root{};
    double windowWidth = 0, windowHeight = 0;
    double shownWidth = 0, shownHeight = 0;
    bool read = false;
};

// Opens the picture in Chromium and reads back what the added script wrote.
Seen openInBrowser(const std::string& svg)
{
    Seen seen;
    const std::filesystem::path chromium = trees::testing::findProgram("chromium");
    if (chromium.empty()) return seen;
    ScratchDirectory scratch;
    std::string measured = svg;
    const std::size_t end = measured.rfind("</svg>");
    EXPECT_NE(end, std::string::npos);
    if (end == std::string::npos) return seen;
    measured.insert(end, MEASURE);
    trees::testing::writeFileBytes(scratch.path() / "tree.svg", measured);
    // Everything the browser keeps goes into the scratch directory.
    const std::string home = (scratch.path() / "home").string();
    std::filesystem::create_directories(home);
    trees::testing::ChildOptions child;
    child.launcher = {"env", "HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_CACHE_HOME=" + home, "TMPDIR=" + home};
    child.program = chromium;
    child.arguments = {"--headless",
                       "--no-sandbox",  // the tests run as root, where the sandbox refuses to start
                       "--disable-gpu",
                       "--disable-dev-shm-usage",
                       "--no-first-run",
                       "--disable-extensions",
                       "--disable-breakpad",
                       "--user-data-dir=" + home + "/profile",
                       "--window-size=" + std::to_string(WINDOW_WIDTH) + "," + std::to_string(WINDOW_HEIGHT),
                       "--dump-dom",
                       "file://" + (scratch.path() / "tree.svg").string()};
    child.directory = scratch.path();
    child.deadline = std::chrono::seconds(240);
    const trees::testing::ChildRun run = trees::testing::runChild(child);
    EXPECT_TRUE(run.end.exited()) << run.end.failure;
    EXPECT_EQ(run.end.status, 0) << run.errors;
    const std::size_t from = run.output.find("<desc id=\"measured\">");
    const std::size_t to = run.output.find("</desc>", from);
    EXPECT_NE(from, std::string::npos) << "the browser ran no script, or showed no picture: " << run.output.substr(0, 400);
    if (from == std::string::npos || to == std::string::npos) return seen;
    std::istringstream lines(run.output.substr(from + 20, to - from - 20));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "none") {
            seen.labels.emplace_back();
        } else if (first == "root") {
            words >> seen.root.left >> seen.root.top >> seen.root.right >> seen.root.bottom;
        } else if (first == "window") {
            words >> seen.windowWidth >> seen.windowHeight;
        } else if (first == "shown") {
            words >> seen.shownWidth >> seen.shownHeight;
        } else {
            Box box{std::stod(first), 0, 0, 0};
            words >> box.top >> box.right >> box.bottom;
            seen.labels.emplace_back(box);
        }
    }
    seen.read = true;
    return seen;
}

#define SKIP_WITHOUT_CHROMIUM()                                                                     \
    if (trees::testing::findProgram("chromium").empty())                                           \
    GTEST_SKIP() << "chromium is not installed (Debian: chromium; bash scripts/setup.sh)"

std::string picture(const BinaryNode* root, bool strings)
{
    trees::StringOutput out;
    trees::treeshow::writeSvgPicture(out, root, strings, {});
    return out.text();
}

// Whether a point, from a shape's centre, lies inside the white of a shape
// drawn along a straight piece `straight` each way with round ends.
bool inside(double x, double y, double straight, double radius)
{
    const double across = std::max(0.0, std::abs(x) - straight);
    return across * across + y * y <= radius * radius + 0.01;
}

// Every label of a string tree inside its shape, by the browser's measure.
void expectLabelsFit(const std::vector<std::string>& texts)
{
    std::string notation;
    for (const std::string& text : texts) {
        std::string quoted = "\"";
        for (const char c : text) quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        notation += quoted + "\" ";
    }
    const auto tree = trees::makeLevelOrder(notation, true, trees::KIND_PLAIN_STRINGS);
    const std::string svg = picture(tree.root(), true);
    const auto read = trees::testing::readPicture(svg);
    const Seen seen = openInBrowser(svg);
    ASSERT_TRUE(seen.read);
    ASSERT_EQ(seen.labels.size(), read.nodes.size());
    std::size_t measured = 0;
    for (std::size_t i = 0; i < read.nodes.size(); ++i) {
        const auto& node = read.nodes[i];
        if (!seen.labels[i]) {
            EXPECT_EQ(node.label, "") << "the browser shows no characters of \"" << node.label << "\"";
            continue;
        }
        ++measured;
        const Box& box = *seen.labels[i];
        // The browser's boxes are in the picture's units while it is shown
        // at its full size: the row's centre at node.y.
        const bool fits = inside(box.left - node.x, box.top - node.y, node.straight, node.innerRadius) &&
                          inside(box.right - node.x, box.top - node.y, node.straight, node.innerRadius) &&
                          inside(box.left - node.x, box.bottom - node.y, node.straight, node.innerRadius) &&
                          inside(box.right - node.x, box.bottom - node.y, node.straight, node.innerRadius);
        EXPECT_TRUE(fits) << "\"" << node.label << "\" is " << box.right - box.left << " wide from " << box.left
                          << " to " << box.right << " (rows " << box.top << " to " << box.bottom << ") in a shape of "
                          << node.right - node.left << " centred at " << node.x << ", " << node.y;
    }
    EXPECT_GT(measured, 0u);
}

TEST(PictureInBrowser, EveryLabelFitsItsShape)
{
    SKIP_WITHOUT_CHROMIUM();
    std::vector<std::string> texts = {
        std::string(24, 'W'), "wWo", "mwp", "W", "WW", "WWW", "i", "", " ", "   spaced   ", "-2147483648", "999",
        "-999", "mmmmmmmmmmmm", "@@@@", "%%%%", "\xd0\xa9\xd0\xa9\xd0\xa9\xd0\xa9",  // Cyrillic Щ
        "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",                                      // Hebrew
        "\xe6\xbc\xa2\xe5\xad\x97",                                              // wide characters
        "\xf0\x9f\x8c\xb3\xf0\x9f\x8c\xb3", "e\xcc\x81" "e\xcc\x81", "\xe2\x80\xb1\xe2\x80\xb1",  // U+2031, the widest
        "caf\xc3\xa9 cr\xc3\xa8me", "<&>\"'", "\\x1b[31m", "\xc7\x84\xc7\x84",  // U+01C4
    };
    // And random texts of every width and script.
    std::mt19937 random(2903);
    static const std::string pieces[] = {"a", "W", "i", "m", "7", " ", "\xd0\x96", "\xd7\xa9", "\xe6\xbc\xa2", "%", "_"};
    for (int i = 0; i < 60; ++i) {
        std::string text;
        const std::size_t count = random() % 30;
        for (std::size_t k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
        texts.push_back(text);
    }
    expectLabelsFit(texts);
}

TEST(PictureInBrowser, NumbersFitTheirCircles)
{
    SKIP_WITHOUT_CHROMIUM();
    const auto tree = trees::makeLevelOrder("0 -1 9 99 -99 999 -999 8888 -2147483648 2147483647 1000000 -7 11 111 77", false, trees::KIND_NUMBERS);
    const std::string svg = picture(tree.root(), false);
    const auto read = trees::testing::readPicture(svg);
    const Seen seen = openInBrowser(svg);
    ASSERT_TRUE(seen.read);
    ASSERT_EQ(seen.labels.size(), read.nodes.size());
    for (std::size_t i = 0; i < read.nodes.size(); ++i) {
        const auto& node = read.nodes[i];
        ASSERT_TRUE(seen.labels[i]);
        const Box& box = *seen.labels[i];
        EXPECT_TRUE(inside(box.left - node.x, box.top - node.y, node.straight, node.innerRadius) &&
                    inside(box.right - node.x, box.bottom - node.y, node.straight, node.innerRadius))
            << node.label << " from " << box.left << " to " << box.right;
    }
}

// The first screen: a picture that fits the window, or fits it at two
// thirds of its size or more, opens whole; a larger one opens with its
// root inside the window.
TEST(PictureInBrowser, TheFirstScreenHoldsTheRoot)
{
    SKIP_WITHOUT_CHROMIUM();
    struct Case {
        const char* name;
        std::size_t nodes;
        double chainBias;
        bool whole;  // opens whole (at a legible size), or else with its root in view
    };
    const Case cases[] = {
        {"seven nodes", 7, 0.0, true},
        {"forty nodes", 40, 0.0, true},
        {"a thousand nodes", 1000, 0.0, false},
        {"a chain of a hundred", 100, 1.0, false},
        {"ten thousand nodes", 10'000, 0.0, false},
    };
    std::mt19937 random(2904);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tree = trees::testing::randomTree(random, c.nodes, c.chainBias, trees::KIND_NUMBERS);
        const std::string svg = picture(tree.root(), false);
        const auto read = trees::testing::readPicture(svg);
        const Seen seen = openInBrowser(svg);
        ASSERT_TRUE(seen.read);
        EXPECT_GT(seen.windowWidth, 0);
        // The root's label in the window.
        EXPECT_GE(seen.root.left, 0);
        EXPECT_GE(seen.root.top, 0);
        EXPECT_LE(seen.root.right, seen.windowWidth);
        EXPECT_LE(seen.root.bottom, seen.windowHeight);
        const bool whole = seen.shownWidth <= seen.windowWidth + 0.5 && seen.shownHeight <= seen.windowHeight + 0.5;
        EXPECT_EQ(whole, c.whole) << "shown " << seen.shownWidth << " by " << seen.shownHeight << " in a window of "
                                  << seen.windowWidth << " by " << seen.windowHeight;
        if (whole) {
            EXPECT_GE(seen.shownWidth / read.viewWidth, 2.0 / 3 - 0.001) << "too small to read";
        }
    }
}

// A hundred thousand nodes open, every label laid out.
TEST(PictureInBrowser, AHundredThousandNodesOpen)
{
    SKIP_WITHOUT_CHROMIUM();
    std::mt19937 random(2905);
    const auto tree = trees::testing::randomTree(random, 100'000, 0.0, trees::KIND_NUMBERS);
    const Seen seen = openInBrowser(picture(tree.root(), false));
    ASSERT_TRUE(seen.read);
    EXPECT_EQ(seen.labels.size(), 100'000u);
    std::size_t unmeasured = 0;
    for (const auto& label : seen.labels) unmeasured += label && label->right > label->left ? 0u : 1u;
    EXPECT_EQ(unmeasured, 0u);
    EXPECT_GE(seen.root.left, 0);
    EXPECT_LE(seen.root.right, seen.windowWidth);
}

}  // namespace
