// Trees on a pseudo-terminal: scripts of keys, each with the tree it must
// leave in the saved file (as TreeShow --list prints it) and, for some, the
// screen it must show; the save prompt on quit, Ctrl-C, Esc in a value, a
// number out of range, a window resize, Ctrl-Z and fg, a malformed file, and
// a chain of a million nodes walked to its bottom one Down at a time.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/ioctl.h>
#include <termios.h>

#include "tests/tools/trees/trees_session.h"

namespace {

using namespace trees::testing;

// A status line: `left`, and `right` at the end of `columns`.
std::string spread(std::string_view left, std::string_view right, std::size_t columns = 80)
{
    return std::string(left) + std::string(columns - left.size() - right.size(), ' ') + std::string(right);
}

// A chain of left children holding 1 to `nodes`, as TreeMake's arguments;
// the same with `changed` at `at` (from 1), as --list prints it.
std::vector<std::string> chainArguments(std::size_t nodes)
{
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i <= nodes; ++i) {
        if (i > 1) arguments.emplace_back("null");
        arguments.push_back(std::to_string(i));
    }
    arguments.erase(arguments.begin() + 1);  // the root's right child goes first: drop one null from the start
    return arguments;
}

std::string chainList(std::size_t nodes, std::size_t at, const std::string& changed)
{
    std::string list = "[";
    for (std::size_t i = 1; i <= nodes; ++i) {
        if (i > 1) list += ",";
        list += i == at ? changed : std::to_string(i);
        if (i > 1 && i < nodes) list += ",null";
    }
    return list + "]";
}

struct KeyScript {
    const char* name;
    std::vector<std::string> start;  // TreeMake's arguments; empty: no file
    std::vector<std::string> arguments;
    std::string keys;   // ends by quitting
    std::string saved;  // the saved tree as --list prints it; "" for no file
};

// A case by its name in a test's report, not as its bytes.
void PrintTo(const KeyScript& script, std::ostream* out) { *out << script.name; }

class TreesKeys : public ::testing::TestWithParam<KeyScript> {};

TEST_P(TreesKeys, LeaveTheirTreeInTheFile)
{
    const KeyScript& script = GetParam();
    ScratchDirectory scratch;
    if (!script.start.empty()) makeTree(scratch.path(), script.start);
    ChildProcess trees(treesOnTerminal(scratch.path(), script.arguments));
    ASSERT_TRUE(shows(trees, "? lists the keys")) << trees.output();
    trees.send(script.keys);
    const auto& end = trees.finish();
    ASSERT_EQ(end.failure, "") << VirtualScreen(trees.output()).all();
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(VirtualScreen(trees.output()).leftAlternate());
    EXPECT_TRUE(sameLineDiscipline(trees.terminal(), trees.terminalAtStart()));
    if (script.saved.empty()) {
        EXPECT_FALSE(std::filesystem::exists(scratch.path() / "Tree1.tre"));
    } else {
        EXPECT_EQ(listed(scratch.path()), script.saved);
    }
}

const KeyScript KEY_SCRIPTS[] = {
    {"ThreeNodes", {}, {}, keys({"\r5\r", "l3\r", UP, "r4\r", "w", "q"}), "[5,3,4]"},
    {"EditCutPasteUndoRedoSwap", {"1", "2", "3"}, {},
     keys({DOWN, "e\x7f", "20\r", DELETE, "p", "u", "U", HOME, "s", "w", "q"}), "[1,3,20]"},
    {"EscCancelsAValue", {"1"}, {}, keys({"e9", "\x1b", "l", "\x1b", "w", "q"}), "[1]"},
    {"NumberOutOfRangeIsNotTaken", {}, {},
     keys({"\r2147483648\r", "\x1b", "\r-2147483648\r", "r+2147483647\r", "wq"}), "[-2147483648,null,2147483647]"},
    {"TextsTypedWhole", {}, {"--strings"}, keys({"\rh\xc3\xa9 llo\r", "la,b\xc3\xa9\x7f\r", "wq"}),
     "[\"h\xc3\xa9 llo\",\"a,b\"]"},
    {"ValueEditedWithTheCursorKeys", {}, {"--strings"},
     keys({"\rac", LEFT, "b", HOME, "\xc3\xa9", END, "d", LEFT, DELETE, "\r", "wq"}), "[\xc3\xa9" "abc]"},
    {"KindConverted", {"1", "-2"}, {}, keys({"ky", "e\x7fx\r", "w", "q"}), "[x,-2]"},
    {"MirrorFindEdit", {"1", "2", "3", "4", "5", "6", "7"}, {}, keys({"m", "/6\r", "e\x7f", "60\r", "wq"}),
     "[1,3,2,7,60,5,4]"},
    {"MovesOnALevel", {"1", "2", "3", "4", "null", "null", "5"}, {},
     keys({DOWN, DOWN, RIGHT, "e\x7f", "50\r", HOME, "e\x7f", "10\r", "wq"}), "[10,2,3,4,null,null,50]"},
    {"CtrlSSavesCtrlYRedoes", {"1"}, {}, keys({"l2\r", "u", "\x19", "\x13", "q"}), "[1,2]"},
    {"AllUndoneQuitsWithoutAsking", {"1"}, {}, keys({"l2\r", "u", "q"}), "[1]"},
    {"QuitPromptSaves", {}, {}, keys({"\r5\r", "q", "y"}), "[5]"},
    {"QuitPromptDiscards", {}, {}, keys({"\r5\r", "q", "n"}), ""},
    {"QuitPromptEscGoesBack", {}, {}, keys({"\r5\r", "q", "\x1b", "l6\r", "q", "y"}), "[5,6]"},
    {"CtrlCAsksFirst", {}, {}, keys({"\r5\r", "\x03", "y"}), "[5]"},
    // Moves a screen, or to the ends, at a time.
    {"PgDnPgUpMoveAWindowOfLines", chainArguments(40), {}, keys({PAGE_DOWN, PAGE_DOWN, PAGE_UP, "e0\r", "wq"}),
     chainList(40, 19, "0")},
    {"PgDnMovesAWindowOfLevels", {"1", "2", "3", "4", "5", "6", "7"}, {}, keys({PAGE_DOWN, "e0\r", "wq"}),
     "[1,2,3,0,5,6,7]"},
    {"EndAndGToTheLastInPreorder", {"1", "2", "3", "4", "5"}, {}, keys({END, "e9\r", "g", "e8\r", "G", "e7\r", "wq"}),
     "[8,2,7,4,5]"},
    {"SpaceAndBackspaceStepInPreorder", {"1", "2", "3", "4"}, {}, keys({"  ", "e9\r", "\x7f", "e8\r", "wq"}),
     "[1,8,3,9]"},
    {"F10Quits", {"1"}, {}, keys({"l2\r", F10, "y"}), "[1,2]"},
    {"CtrlQQuits", {"1"}, {}, keys({"l2\r", "\x11", "y"}), "[1,2]"},
    // The value line.
    {"EditReplacesTheOldValue", {"1"}, {}, keys({"\r5\r", "wq"}), "[5]"},
    {"CtrlAAndCtrlEMoveInTheValue", {"1"}, {}, keys({"\r\x01", "9\x05", "8\r", "wq"}), "[918]"},
    {"CtrlKAndCtrlUCut", {"123", "456"}, {}, keys({"\r", HOME, RIGHT, "\x0b\r", DOWN, "\r", END, LEFT, "\x15\r", "wq"}),
     "[1,6]"},
    {"ARefusedValueStaysWithTheCursorAtTheFault", {}, {}, keys({"\r12x3\r", DELETE, "\r", "wq"}), "[123]"},
    {"AnAccentStaysWithItsLetter", {}, {"--strings"}, keys({"\re\xcc\x81", LEFT, "x\r", "lae\xcc\x81\x7f\r", "wq"}),
     "[xe\xcc\x81,a]"},
    // Search.
    {"SearchFindsAPartOfATextInAnyCase", {"--strings", "Apple", "banana", "Cherry", "grape"}, {},
     keys({"/NAN\r", "/an\r", "e1\r", "/cher\r", "e2\r", "wq"}), "[Apple,1,2,grape]"},
    {"SearchGoesBackAndRepeats", {"--strings", "Apple", "banana", "Cherry", "grape"}, {},
     keys({"/a\r", "n", "N", "N", "e1\r", "/\r", "e2\r", "wq"}), "[1,2,Cherry,grape]"},
    // Changes.
    {"PasteAsTheRightChild", {"1", "2"}, {}, keys({DOWN, "cP", "wq"}), "[1,2,null,null,2]"},
    {"RemoveOneNodeKeepingItsChild", {"1", "2", "null", "3"}, {}, keys({DOWN, "x", "wq"}), "[1,3]"},
    {"RemoveRefusedWithTwoChildren", {"1", "2", "3"}, {}, keys({"x", "wq"}), "[1,2,3]"},
    {"InsertANodeAbove", {"1", "2"}, {}, keys({DOWN, "i9\r", "wq"}), "[1,9,null,2]"},
    {"KindConversionAsksFirst", {"1"}, {}, keys({"kn", "ex\r", "\x1b", "wq"}), "[1]"},
    {"CtrlCGoesBackFromTheSaveQuestion", {}, {}, keys({"\r5\r", "q", "\x03", "l6\r", "q", "y"}), "[5,6]"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, TreesKeys, ::testing::ValuesIn(KEY_SCRIPTS),
                         [](const ::testing::TestParamInfo<KeyScript>& param) { return std::string(param.param.name); });

// What a screen shows after keys: one row of it (from the bottom where
// negative), and where given what is highlighted and where the cursor is.
enum class Match { Whole, Start, End, Part };

struct ScreenCase {
    const char* name;
    std::vector<std::string> start;  // TreeMake's arguments; empty: no file
    std::vector<std::string> arguments;
    std::size_t columns;  // of a window 24 rows high
    std::string keys;
    int row;
    Match match;
    std::string text;
    const char* highlighted = nullptr;
    int cursorColumn = -1;  // on the row
};

bool matches(const std::string& row, Match match, const std::string& text)
{
    switch (match) {
    case Match::Whole: return row == text;
    case Match::Start: return row.starts_with(text);
    case Match::End: return row.ends_with(text);
    case Match::Part: return row.find(text) != std::string::npos;
    }
    return false;
}

void PrintTo(const ScreenCase& screenCase, std::ostream* out) { *out << screenCase.name; }

class TreesShows : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(TreesShows, WhatItsKeysLeaveOnTheScreen)
{
    const ScreenCase& c = GetParam();
    ScratchDirectory scratch;
    if (!c.start.empty()) makeTree(scratch.path(), c.start);
    ChildProcess trees(treesOnTerminal(scratch.path(), c.arguments));
    ASSERT_TRUE(shows(trees, "? lists the keys") || shows(trees, "--strings")) << trees.output();
    if (c.columns != 80) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = static_cast<unsigned short>(c.columns);
        ASSERT_EQ(ioctl(trees.terminal(), TIOCSWINSZ, &size), 0);
    }
    trees.send(c.keys);
    const std::size_t row = c.row < 0 ? static_cast<std::size_t>(24 + c.row) : static_cast<std::size_t>(c.row);
    EXPECT_TRUE(screenShows(
        trees,
        [&](const VirtualScreen& screen) {
            return matches(screen.row(row), c.match, c.text) &&
                   (c.highlighted == nullptr || screen.highlighted() == c.highlighted) &&
                   (c.cursorColumn < 0 || screen.cursor() == std::pair<std::size_t, std::size_t>(
                                                                row, static_cast<std::size_t>(c.cursorColumn)));
        },
        24, c.columns))
        << VirtualScreen(trees.output(), 24, c.columns).all();
    trees.send("\x1bqn");
    EXPECT_EQ(trees.finish().status, 0);
}

const ScreenCase SCREEN_CASES[] = {
    {"SaveQuitAndHelpFirstAt80Columns", {"1"}, {}, 80, "", -1, Match::Whole,
     "w save  q quit  ? help  arrows move  l r add  Enter edit  d cut  c copy  p paste"},
    {"ModifiedStaysAtAnyWidth", {}, {"a-file-name-long-enough-to-fill-a-narrow-line.tre"}, 30, "\r5\r", 0, Match::Part,
     "modified"},
    {"ModifiedStaysInTwelveColumns", {}, {}, 12, "\r5\r", 0, Match::Start, "modified"},
    {"DepthAndPathOfTheCurrentNode", {"1", "2", "3", "null", "4"}, {}, 80, keys({DOWN, DOWN}), 0, Match::End,
     "depth 2 LR", "4"},
    {"TheEndOfALongPath", chainArguments(200), {}, 80, keys({END}), 0, Match::End,
     "nodes, height 199  depth 199 <" + std::string(14, 'L')},
    {"AMessageGoesOnceAKeyWorks", {"1", "2", "3", "4"}, {}, 80, keys({HOME, RIGHT, DOWN, DOWN}), -2, Match::Whole, "",
     "4"},
    {"StringsOnAFileOfNumbersSaysSo", {"1"}, {"--strings"}, 80, "", -2, Match::Part, "--strings"},
    {"ALongLabelEndsWithAMark", {}, {"--strings"}, 80, "\r" + std::string(100, 'x') + "\r", 1, Match::Whole,
     std::string(79, 'x') + ">"},
    {"ALongMessageEndsWithAMark", {"--strings", "a"}, {}, 80, "/" + std::string(90, 'y') + "\r", -2, Match::End,
     "yyy>"},
    {"F1ShowsTheHelp", {"1"}, {}, 80, keys({F1}), 0, Match::Whole, "Trees: the keys"},
    {"KindConversionAsks", {"1"}, {}, 80, "k", -2, Match::Whole,
     "Turn the numbers of all 1 node into texts (kind 2277)? (y/n)"},
    {"ARefusedValueStaysInTheLine", {}, {}, 80, "\r12x3\r", -2, Match::Whole, "Root: 12x3", nullptr, 8},
    {"WhyTheValueWasRefused", {}, {}, 80, "\r12x3\r", -1, Match::Whole, "12x3 is not a number"},
    // Highlighted: the node in the drawing, and the value selected.
    {"TheOldValueIsSelected", {"--strings", "abc"}, {}, 80, "\r", -2, Match::Whole, "Value: abc", "abcabc"},
};

INSTANTIATE_TEST_SUITE_P(Screens, TreesShows, ::testing::ValuesIn(SCREEN_CASES),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) { return std::string(param.param.name); });

// Ctrl-L draws the whole screen afresh and says nothing of it.
TEST(TreesScreen, CtrlLRedrawsWithoutAWord)
{
    ScratchDirectory scratch;
    makeTree(scratch.path(), {"1"});
    ChildProcess trees(treesOnTerminal(scratch.path()));
    ASSERT_TRUE(shows(trees, "? lists the keys")) << trees.output();
    const std::size_t before = trees.output().size();
    trees.send("\x0c");
    ASSERT_TRUE(trees.waitForOutput(
        [&](std::string_view out) { return out.substr(before).find("\x1b[2J") != std::string_view::npos; },
        std::chrono::seconds(60)))
        << "no clearing after Ctrl-L";
    trees.send("v");  // a key that says what it did, so that Ctrl-L's message would have shown by now
    ASSERT_TRUE(shows(trees, "sideways drawing"));
    EXPECT_EQ(trees.output().find("no such key", before), std::string::npos);
    trees.send("q");
    EXPECT_EQ(trees.finish().status, 0);
}

// The screen while editing: the header, the current node in reverse video
// and the message line; a value out of range is refused on the message line.
TEST(TreesScreen, HeaderHighlightAndMessages)
{
    ScratchDirectory scratch;
    ChildProcess trees(treesOnTerminal(scratch.path()));
    ASSERT_TRUE(shows(trees, "a new tree: Enter, l or r makes the root")) << trees.output();
    EXPECT_TRUE(shows(trees, "Tree1.tre: kind 1277 (numbers), empty"));
    trees.send(keys({"\r5\r", "l3\r", UP, "r4\r"}));
    ASSERT_TRUE(screenShows(trees, [](const VirtualScreen& screen) {
        return screen.row(0) == spread("Tree1.tre: kind 1277 (numbers), 3 nodes, height 1, modified", "depth 1 R") &&
               screen.highlighted() == "4" && screen.row(22) == "right child added";
    })) << VirtualScreen(trees.output()).all();
    const VirtualScreen drawn(trees.output());
    EXPECT_EQ(drawn.row(1), "  5");
    EXPECT_EQ(drawn.row(2), " / \\");
    EXPECT_EQ(drawn.row(3), "3   4");

    trees.send("e\x7f");
    ASSERT_TRUE(shows(trees, "Value:")) << VirtualScreen(trees.output()).all();
    trees.send("99999999999\r");
    ASSERT_TRUE(shows(trees, "99999999999 is outside the 32-bit range -2147483648 to 2147483647"))
        << VirtualScreen(trees.output()).all();
    trees.send("\x1bv");
    ASSERT_TRUE(screenShows(trees, [](const VirtualScreen& screen) {
        return screen.row(1) == "5" && screen.row(2) == "|-L 3" && screen.row(3) == "`-R 4" &&
               screen.highlighted() == "4";
    })) << VirtualScreen(trees.output()).all();
    trees.send("q");
    ASSERT_TRUE(shows(trees, "Save changes to Tree1.tre? (y/n, Esc goes back)"));
    trees.send("n");
    EXPECT_EQ(trees.finish().status, 0);
}

// A smaller window: everything is drawn again to its size.
TEST(TreesScreen, FollowsTheWindowSize)
{
    ScratchDirectory scratch;
    makeTree(scratch.path(), {"1", "2", "3"});
    ChildProcess trees(treesOnTerminal(scratch.path()));
    ASSERT_TRUE(shows(trees, "? lists the keys")) << trees.output();
    winsize small{};
    small.ws_row = 8;
    small.ws_col = 30;
    ASSERT_EQ(ioctl(trees.terminal(), TIOCSWINSZ, &small), 0);
    ASSERT_TRUE(screenShows(
        trees,
        [](const VirtualScreen& screen) {
            return screen.row(7) == "w save  q quit  ? help" && screen.row(6) == "? lists the keys";
        },
        8, 30))
        << VirtualScreen(trees.output(), 8, 30).all();
    // One column: the header and the drawing give way, nothing breaks.
    small.ws_row = 3;
    small.ws_col = 1;
    ASSERT_EQ(ioctl(trees.terminal(), TIOCSWINSZ, &small), 0);
    ASSERT_TRUE(trees.runsFor(std::chrono::milliseconds(300)));
    trees.send(keys({DOWN, "l7\r", "wq"}));
    EXPECT_EQ(trees.finish().status, 0);
    EXPECT_EQ(listed(scratch.path()), "[1,2,3,7]");
}

// Ctrl-Z gives the terminal back as it was; after fg the editor takes it up
// again and draws the screen afresh.
TEST(TreesScreen, CtrlZAndFg)
{
    ScratchDirectory scratch;
    ChildOptions options = treesOnTerminal(scratch.path());
    options.program = "/bin/bash";
    options.arguments = {"-c",
                         "set -m; before=$(stty -g); \"$0\"; stopped=$?; "
                         "if [ \"$(stty -g)\" = \"$before\" ]; then t=as-before; else t=changed; fi; "
                         "echo \"[stopped $stopped, terminal $t]\"; fg >/dev/null; echo \"[ended $?]\"",
                         program("Trees")};
    ChildProcess shell(std::move(options));
    ASSERT_TRUE(shows(shell, "? lists the keys")) << shell.output();
    shell.send("\r5\r");
    ASSERT_TRUE(shows(shell, "1 node, height 0, modified"));
    shell.send("\x1a");
    ASSERT_TRUE(shell.waitForOutput(
        [](std::string_view out) { return out.find("[stopped 148, terminal as-before]") != std::string_view::npos; },
        std::chrono::seconds(60)))
        << shell.output();
    // What came after the shell's line; fg may have come with it already.
    const std::size_t stoppedAt = shell.output().find("[stopped 148");
    ASSERT_TRUE(shell.waitForOutput(
        [&](std::string_view out) {
            return out.size() > stoppedAt && VirtualScreen(out.substr(stoppedAt)).contains("1 node, height 0, modified");
        },
        std::chrono::seconds(60)))
        << "no screen after fg: " << shell.output().substr(stoppedAt);
    shell.send("wq");
    ASSERT_TRUE(shell.waitForOutput(
        [](std::string_view out) { return out.find("[ended 0]") != std::string_view::npos; },
        std::chrono::seconds(60)))
        << shell.output();
    EXPECT_EQ(shell.finish().status, 0);
    EXPECT_EQ(listed(scratch.path()), "[5]");
}

// Ctrl-Z stops the editor in a prompt or at a question as well; after fg
// the prompt or the question is still there, and what is typed next goes on
// with it.
struct StopCase {
    const char* name;
    std::vector<std::string> start;  // TreeMake's arguments; empty: no file
    std::string before;              // keys up to the prompt or question
    const char* shown;               // on the screen then
    std::string after;               // keys after fg, to the end
    const char* saved;
};

void PrintTo(const StopCase& stopCase, std::ostream* out) { *out << stopCase.name; }

class TreesStopsInAPrompt : public ::testing::TestWithParam<StopCase> {};

TEST_P(TreesStopsInAPrompt, AndTakesItUpAgainAfterFg)
{
    const StopCase& c = GetParam();
    ScratchDirectory scratch;
    if (!c.start.empty()) makeTree(scratch.path(), c.start);
    ChildOptions options = treesOnTerminal(scratch.path());
    options.program = "/bin/bash";
    options.arguments = {"-c", "set -m; \"$0\"; echo \"[stopped $?]\"; fg >/dev/null; echo \"[ended $?]\"",
                         program("Trees")};
    ChildProcess shell(std::move(options));
    ASSERT_TRUE(shows(shell, "? lists the keys")) << shell.output();
    shell.send(c.before);
    ASSERT_TRUE(shows(shell, c.shown)) << VirtualScreen(shell.output()).all();
    shell.send("\x1a");
    ASSERT_TRUE(shell.waitForOutput(
        [](std::string_view out) { return out.find("[stopped 148]") != std::string_view::npos; },
        std::chrono::seconds(60)))
        << VirtualScreen(shell.output()).all();
    const std::size_t stoppedAt = shell.output().find("[stopped 148]");
    ASSERT_TRUE(shell.waitForOutput(
        [&](std::string_view out) {
            return out.size() > stoppedAt && VirtualScreen(out.substr(stoppedAt)).contains(c.shown);
        },
        std::chrono::seconds(60)))
        << "no prompt after fg: " << shell.output().substr(stoppedAt);
    shell.send(c.after);
    ASSERT_TRUE(shell.waitForOutput(
        [](std::string_view out) { return out.find("[ended 0]") != std::string_view::npos; },
        std::chrono::seconds(60)))
        << shell.output();
    EXPECT_EQ(shell.finish().status, 0);
    EXPECT_EQ(listed(scratch.path()), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, TreesStopsInAPrompt,
    ::testing::Values(StopCase{"Value", {"1"}, "e", "Value: 1", "7\rwq", "[7]"},
                      StopCase{"Find", {"1", "2"}, "/", "Find:", "2\re9\rwq", "[1,9]"},
                      StopCase{"SaveQuestion", {}, "\r5\rq", "Save changes to Tree1.tre?", "y", "[5]"}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

// A stop signal from outside while a value is typed: where no shell can
// take the editor back (its process group has none), the stop does not
// happen; the editor takes the terminal up again at once and the value
// goes on where it was. Either way the terminal is in raw mode afterwards.
TEST(TreesScreen, StopSignalWhileAValueIsTyped)
{
    ScratchDirectory scratch;
    ChildProcess trees(treesOnTerminal(scratch.path()));
    ASSERT_TRUE(shows(trees, "? lists the keys")) << trees.output();
    trees.send("\r12");
    ASSERT_TRUE(shows(trees, "Root: 12"));
    const std::size_t before = trees.output().size();
    kill(trees.pid(), SIGTSTP);
    // Drawn afresh, once the terminal is raw again.
    ASSERT_TRUE(trees.waitForOutput(
        [&](std::string_view out) {
            return out.size() > before && VirtualScreen(out.substr(before)).contains("Root: 12");
        },
        std::chrono::seconds(60)))
        << "no screen after the stop signal";
    termios now{};
    ASSERT_EQ(tcgetattr(trees.terminal(), &now), 0);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), 0u);
    trees.send("3\rwq");
    const auto& end = trees.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(listed(scratch.path()), "[123]");
}

// A signal that ends the editor gives the terminal back first.
TEST(TreesScreen, TerminationRestoresTheTerminal)
{
    ScratchDirectory scratch;
    ChildProcess trees(treesOnTerminal(scratch.path()));
    ASSERT_TRUE(shows(trees, "? lists the keys")) << trees.output();
    kill(trees.pid(), SIGTERM);
    const auto& end = trees.finish();
    EXPECT_EQ(end.signal, SIGTERM);
    EXPECT_TRUE(VirtualScreen(trees.output()).leftAlternate());
    EXPECT_TRUE(sameLineDiscipline(trees.terminal(), trees.terminalAtStart()));
}

// A signal in the middle of a save through a named temporary (a file
// system without unnamed files). One that ends the editor removes the
// temporary and gives the terminal back; the file stays as it was. A
// hang-up or TERM lets the save end first (the editor then ends by it, with
// nothing left unsaved to keep).
struct SaveSignal {
    const char* name;
    int signalNumber;
    const char* saved;  // the file's tree afterwards
};

void PrintTo(const SaveSignal& signal, std::ostream* out) { *out << "SIG" << signal.name; }

class TreesSaveSignal : public ::testing::TestWithParam<SaveSignal> {};

TEST_P(TreesSaveSignal, LeavesNoTemporaryAndRestoresTheTerminal)
{
    const SaveSignal& signal = GetParam();
    ScratchDirectory scratch;
    makeTree(scratch.path(), {"1", "2", "3"});
    ChildOptions options = treesOnTerminal(scratch.path());
    options.program = std::string(TREES_SAVE_PROBE_DIR) + "/trees_save_probe_" + signal.name;
    options.withoutUnnamedFiles = true;
    ChildProcess trees(std::move(options));
    ASSERT_TRUE(shows(trees, "? lists the keys")) << trees.output();
    trees.send(keys({"e", "\x7f", "9\r", "w"}));
    const auto& end = trees.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.signal, signal.signalNumber) << "status " << end.status << VirtualScreen(trees.output()).all();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Tree1.tre"});
    EXPECT_EQ(listed(scratch.path()), signal.saved);
    EXPECT_TRUE(VirtualScreen(trees.output()).leftAlternate());
    EXPECT_TRUE(sameLineDiscipline(trees.terminal(), trees.terminalAtStart()));
}

INSTANTIATE_TEST_SUITE_P(Signals, TreesSaveSignal,
                         ::testing::Values(SaveSignal{"INT", SIGINT, "[1,2,3]"}, SaveSignal{"USR1", SIGUSR1, "[1,2,3]"},
                                           SaveSignal{"TERM", SIGTERM, "[9,2,3]"}, SaveSignal{"HUP", SIGHUP, "[9,2,3]"}),
                         [](const ::testing::TestParamInfo<SaveSignal>& param) { return std::string(param.param.name); });

// A file that departs from the format is edited as the programs read it,
// and saved well formed once the user says to replace it.
TEST(TreesScreen, MalformedFileAsTheProgramsReadIt)
{
    ScratchDirectory scratch;
    writeFileBytes(scratch.path() / "Tree1.tre", "KX-3150-t2277LF#00000002ab00000009xy");
    ChildProcess trees(treesOnTerminal(scratch.path()));
    ASSERT_TRUE(screenShows(trees, [](const VirtualScreen& screen) {
        return screen.row(0) == spread("Tree1.tre: kind 2277 (strings), 2 nodes, height 1", "depth 0") &&
               screen.row(22) == "1 fault in the file (TreeShow --check); shown as the programs read it";
    })) << VirtualScreen(trees.output()).all();
    trees.send(keys({DOWN, "e", END, "z\r", "w"}));
    ASSERT_TRUE(shows(trees, "Tree1.tre is not a tree file (1 fault): replace it with the tree? y/n"))
        << VirtualScreen(trees.output()).all();
    trees.send("yq");
    EXPECT_EQ(trees.finish().status, 0);
    EXPECT_EQ(readFileBytes(scratch.path() / "Tree1.tre"), "KX-3150-t2277LF#00000002ab00000003xyz");
}

// A chain of a million nodes: opened, walked to its bottom one Down at a
// time, a child added there, saved.
TEST(TreesScreen, MillionNodeChainWalkedToItsBottom)
{
    constexpr std::size_t NODES = 1'000'000;
    ScratchDirectory scratch;
    auto chainFile = [](std::size_t nodes, bool withLast) {
        std::string bytes = "KX-3150-t1277";
        bytes.append(nodes - 1, 'L');
        bytes.append(nodes - 1, 'F');
        bytes += '#';
        for (std::size_t i = 0; i < nodes; ++i) bytes += withLast && i + 1 == nodes ? "0000002A" : "00000001";
        return bytes;
    };
    writeFileBytes(scratch.path() / "Tree1.tre", chainFile(NODES, false));
    ChildProcess trees(treesOnTerminal(scratch.path()));
    ASSERT_TRUE(shows(trees, "1000000 nodes, height 999999")) << trees.output();
    std::string walk;
    walk.reserve(3 * NODES);
    for (std::size_t i = 1; i < NODES; ++i) walk += DOWN;
    trees.send(walk);
    trees.send("l42\rwq");
    const auto& end = trees.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(readFileBytes(scratch.path() / "Tree1.tre"), chainFile(NODES + 1, true));
}

// No terminal: a message that points to TreeMake, and status 2.
TEST(TreesScreen, NoTerminal)
{
    ScratchDirectory scratch;
    ChildOptions options;
    options.program = program("Trees");
    options.directory = scratch.path();
    const trees::testing::ChildRun run = trees::testing::runChild(std::move(options));
    EXPECT_EQ(run.end.status, 2);
    EXPECT_NE(run.errors.find("TreeMake"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "Tree1.tre"));
}

}  // namespace
