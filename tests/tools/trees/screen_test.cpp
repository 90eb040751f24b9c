// Trees on a pseudo-terminal: scripts of keys, each with the tree it must
// leave in the saved file (as TreeShow --list prints it) and, for some, the
// screen it must show; the save prompt on quit, Ctrl-C, Esc in a value, a
// number out of range, a window resize, Ctrl-Z and fg, a malformed file, and
// a chain of a million nodes walked to its bottom one Down at a time.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/ioctl.h>
#include <termios.h>

#include "tests/tools/trees/trees_session.h"

namespace {

using namespace trees::testing;

struct KeyScript {
    const char* name;
    std::vector<std::string> start;  // TreeMake's arguments; empty: no file
    std::vector<std::string> arguments;
    std::string keys;  // ends by quitting
    const char* saved;  // the saved tree as --list prints it; "" for no file
};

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
    if (std::string_view(script.saved).empty()) {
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
    {"NumberOutOfRangeIsNotTaken", {}, {}, keys({"\r2147483648\r", "\r-2147483648\r", "r+2147483647\r", "wq"}),
     "[-2147483648,null,2147483647]"},
    {"TextsTypedWhole", {}, {"--strings"}, keys({"\rh\xc3\xa9 llo\r", "la,b\xc3\xa9\x7f\r", "wq"}),
     "[\"h\xc3\xa9 llo\",\"a,b\"]"},
    {"ValueEditedWithTheCursorKeys", {}, {"--strings"},
     keys({"\rac", LEFT, "b", HOME, "\xc3\xa9", END, "d", LEFT, DELETE, "\r", "wq"}), "[\xc3\xa9" "abc]"},
    {"KindConverted", {"1", "-2"}, {}, keys({"k", "e\x7fx\r", "w", "q"}), "[x,-2]"},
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
};

INSTANTIATE_TEST_SUITE_P(Scripts, TreesKeys, ::testing::ValuesIn(KEY_SCRIPTS),
                         [](const ::testing::TestParamInfo<KeyScript>& param) { return std::string(param.param.name); });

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
        return screen.row(0) == "Tree1.tre: kind 1277 (numbers), 3 nodes, height 1, modified" &&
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
    trees.send("v");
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
            return screen.row(7) == "arrows move  l r add  ? help" && screen.row(6) == "? lists the keys";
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
        return screen.row(0) == "Tree1.tre: kind 2277 (strings), 2 nodes, height 1" &&
               screen.row(22) == "1 fault in the file (TreeShow --check); shown as the programs read it";
    })) << VirtualScreen(trees.output()).all();
    trees.send(keys({DOWN, "e", "z\r", "w"}));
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
