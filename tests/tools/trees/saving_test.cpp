// Trees on a pseudo-terminal where a user's work or files could be lost:
// sessions of keys, each with what the folder holds afterwards. A save over
// a file that is no tree file, or that another program changed, asks first;
// a save that fails asks for another name; a FIFO with no reader is a
// message, never a wait; names are shown escaped, and a name that cannot be
// saved is said at the start; a recovery file is offered. Then a session
// hung up with unsaved changes, and the next one that takes them up.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "tests/tools/trees/trees_session.h"

namespace {

using namespace trees::testing;

// One step of a session: keys typed, a text waited for on the screen, or a
// change to the folder meanwhile, as another program makes it.
struct Step {
    enum class Kind { Type, See, Make, Fifo, Write };
    Kind kind = Kind::Type;
    std::string text;  // the keys, the text, or the file replaced by a FIFO or written
    std::vector<std::string> arguments;  // TreeMake's
    std::string bytes;                   // what a file written holds
};

Step type(std::string keys) { return {Step::Kind::Type, std::move(keys), {}, {}}; }
Step see(std::string text) { return {Step::Kind::See, std::move(text), {}, {}}; }
Step make(std::vector<std::string> arguments) { return {Step::Kind::Make, {}, std::move(arguments), {}}; }
Step fifo(std::string file) { return {Step::Kind::Fifo, std::move(file), {}, {}}; }
Step write(std::string file, std::string bytes) { return {Step::Kind::Write, std::move(file), {}, std::move(bytes)}; }

// A file as a session leaves it.
struct After {
    enum class Kind { Listed, Bytes, Fifo, Gone };
    std::string file;
    Kind kind = Kind::Listed;
    std::string what;  // the tree as TreeShow --list prints it, or the bytes
};

After listedAs(std::string file, std::string tree) { return {std::move(file), After::Kind::Listed, std::move(tree)}; }
After holding(std::string file, std::string bytes) { return {std::move(file), After::Kind::Bytes, std::move(bytes)}; }
After stillFifo(std::string file) { return {std::move(file), After::Kind::Fifo, {}}; }
After gone(std::string file) { return {std::move(file), After::Kind::Gone, {}}; }

struct Session {
    const char* name;
    std::vector<Step> before;  // Make and Write steps, before Trees starts
    std::vector<std::string> arguments;
    std::vector<Step> steps;  // the last one quits
    std::vector<After> after;
};

void run(const Step& step, ChildProcess* trees, const std::filesystem::path& folder)
{
    switch (step.kind) {
    case Step::Kind::Type: trees->send(step.text); break;
    case Step::Kind::See: ASSERT_TRUE(shows(*trees, step.text)) << step.text << "\n" << VirtualScreen(trees->output()).all(); break;
    case Step::Kind::Make: makeTree(folder, step.arguments); break;
    case Step::Kind::Fifo:
        std::filesystem::remove(folder / step.text);
        ASSERT_EQ(mkfifo((folder / step.text).c_str(), 0600), 0);
        break;
    case Step::Kind::Write: writeFileBytes(folder / step.text, step.bytes); break;
    }
}

bool rawC1Control(std::string_view bytes)
{
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) == 0xC2 && (static_cast<unsigned char>(bytes[i + 1]) & 0xE0) == 0x80)
            return true;
    return false;
}

void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

class TreesSessions : public ::testing::TestWithParam<Session> {};

TEST_P(TreesSessions, LeaveTheFolderAsTheUserChose)
{
    const Session& session = GetParam();
    ScratchDirectory scratch;
    for (const Step& step : session.before) run(step, nullptr, scratch.path());
    ChildProcess trees(treesOnTerminal(scratch.path(), session.arguments));
    for (const Step& step : session.steps) {
        run(step, &trees, scratch.path());
        if (::testing::Test::HasFatalFailure()) return;
    }
    const auto& end = trees.finish();
    ASSERT_EQ(end.failure, "") << VirtualScreen(trees.output()).all();
    EXPECT_EQ(end.status, 0) << VirtualScreen(trees.output()).all();
    EXPECT_FALSE(rawC1Control(trees.output()));
    for (const After& after : session.after) {
        const std::filesystem::path path = scratch.path() / after.file;
        switch (after.kind) {
        case After::Kind::Listed: EXPECT_EQ(listed(scratch.path(), after.file), after.what) << after.file; break;
        case After::Kind::Bytes: EXPECT_EQ(readFileBytes(path), after.what) << after.file; break;
        case After::Kind::Fifo: EXPECT_TRUE(std::filesystem::is_fifo(path)) << after.file; break;
        case After::Kind::Gone: EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << after.file; break;
        }
    }
}

const std::string NOTES = "# Notes\n\nWhat was said on Monday, and what is still to be done.\n";
const std::string NEAR_TREE = "KX-3150-t1277LF#0000000100000002 and a line after it\n";
const std::string BACK_OVER_TREE1 = std::string(9, '\x7f');  // Backspace over "Tree1.tre"

const Session SESSIONS[] = {
    {"NoTreeFileKeptWhenTheAnswerIsNo", {write("notes.md", NOTES)}, {"notes.md"},
     {see("faults in the file"), type("w"), see("notes.md is not a tree file ("), see("): replace it with the tree? y/n"),
      type("n"), see("not saved"), type("q")},
     {holding("notes.md", NOTES)}},
    {"NoTreeFileReplacedWhenTheAnswerIsYes", {write("near.tre", NEAR_TREE)}, {"near.tre"},
     {see("1 fault in the file"), type("w"), see("near.tre is not a tree file (1 fault): replace it with the tree? y/n"),
      type("y"), see("saved 2 nodes to near.tre"), type("q")},
     {holding("near.tre", "KX-3150-t1277LF#0000000100000002")}},
    {"ChangedFileReplacedWhenTheAnswerIsYes", {make({"1", "2", "3"})}, {},
     {see("? lists the keys"), type("e\x7f" "5\r"), see("modified"), make({"9", "8", "7"}), type("w"),
      see("Tree1.tre changed since it was opened: y replaces it, r reloads it, n goes back"), type("y"),
      see("saved 3 nodes to Tree1.tre"), type("q")},
     {listedAs("Tree1.tre", "[5,2,3]")}},
    {"ChangedFileKeptWhenTheAnswerIsNo", {make({"1", "2", "3"})}, {},
     {see("? lists the keys"), type("e\x7f" "5\r"), see("modified"), make({"9", "8", "7"}), type("w"),
      see("Tree1.tre changed since it was opened"), type("n"), see("not saved"), type("q"),
      see("Save changes to Tree1.tre?"), type("n")},
     {listedAs("Tree1.tre", "[9,8,7]")}},
    {"ChangedFileReadAgain", {make({"1", "2", "3"})}, {},
     {see("? lists the keys"), type("e\x7f" "5\r"), see("modified"), make({"9", "8", "7"}), type("w"),
      see("Tree1.tre changed since it was opened"), type("r"),
      see("Tree1.tre read again; the changes made here are gone"), type("q")},
     {listedAs("Tree1.tre", "[9,8,7]")}},
    {"ChangedAfterItWasSaved", {make({"1"})}, {},
     {see("? lists the keys"), type("e\x7f" "5\r"), type("w"), see("saved 1 node to Tree1.tre"), make({"9", "8", "7"}),
      type("e\x7f" "6\r"), type("w"), see("Tree1.tre changed since it was saved"), type("y"),
      see("saved 1 node to Tree1.tre"), type("q")},
     {listedAs("Tree1.tre", "[6]")}},
    {"FifoWithoutAReaderIsAMessage", {make({"1"})}, {},
     {see("? lists the keys"), type("e\x7f" "5\r"), fifo("Tree1.tre"), type("w"), see("changed since it was opened"),
      type("y"), see("cannot write Tree1.tre: it is a FIFO that no program reads; save as: Tree1.tre"), type("\x1b"),
      type("q"), see("Save changes to Tree1.tre?"), type("n")},
     {stillFifo("Tree1.tre")}},
    {"FailedSaveAsksForAnotherName", {}, {"nodir/x.tre"},
     {see("nodir/x.tre cannot be saved: there is no folder nodir; W asks for a name"), type("\r5\r"),
      type("w"), see("cannot write nodir/x.tre: No such file or directory; save as: nodir/x.tre"),
      type(std::string(11, '\x7f') + "x.tre\r"), see("saved 1 node to x.tre"), type("q")},
     {listedAs("x.tre", "[5]")}},
    {"EmptyNameSaidAtTheStart", {}, {""},
     {see("'' cannot be saved: an empty name; W asks for a name"), type("\r5\r"), type("W"),
      see("Save as:"), type("e.tre\r"), see("saved 1 node to e.tre"), see("e.tre: kind 1277"), type("q")},
     {listedAs("e.tre", "[5]")}},
    {"NameEndingInASlashSaidAtTheStart", {make({"-o", "t.tre", "1"})}, {"t.tre/"},
     {see("t.tre/ cannot be saved: a name that ends in / names a folder; W asks for a name"),
      type("\r5\r"), type("W"), see("Save as: t.tre/"), type(std::string(6, '\x7f') + "t.tre\r"),
      see("t.tre exists: replace it with the tree? y/n"), type("y"), see("saved 1 node to t.tre"), type("q")},
     {listedAs("t.tre", "[5]")}},
    {"SaveAsOverAnotherFileAsksFirst", {make({"1"}), make({"-o", "other.tre", "7"})}, {},
     {see("? lists the keys"), type("W"), see("Save as: Tree1.tre"), type(BACK_OVER_TREE1 + "other.tre\r"),
      see("other.tre exists: replace it with the tree? y/n"), type("n"), see("not saved"), type("W"),
      type(BACK_OVER_TREE1 + "other.tre\r"), see("other.tre exists"), type("y"), see("saved 1 node to other.tre"),
      see("other.tre: kind 1277"), type("q")},
     {listedAs("other.tre", "[1]"), listedAs("Tree1.tre", "[1]")}},
    {"C1ControlsInSavedNamesEscaped", {}, {"\xc2\x9b" "2Jc1.tre"},
     {see("a new tree"), type("\r5\rw"), see("saved 1 node to \\xc2\\x9b2Jc1.tre"), type("q")},
     {listedAs("\xc2\x9b" "2Jc1.tre", "[5]")}},
    {"C1ControlsInUnwritableNamesEscaped", {}, {"\xc2\x9b/x.tre"},
     {see("\\xc2\\x9b/x.tre cannot be saved: there is no folder \\xc2\\x9b"), type("\r5\rw"),
      see("cannot write \\xc2\\x9b/x.tre: No such file or directory; save as: "), type("\x1b"), type("q"),
      see("Save changes to \\xc2\\x9b/x.tre?"), type("n")},
     {}},
    {"RecoveryFileOpenedAndSaved", {make({"1", "2", "3"}), make({"-o", "Tree1.tre.save", "5"})}, {},
     {see("Tree1.tre.save holds unsaved changes: y opens it, d deletes it, n keeps it"), type("y"),
      see("the tree kept in Tree1.tre.save; saving it removes that file"), see("modified"), type("w"),
      see("saved 1 node to Tree1.tre; Tree1.tre.save removed"), type("q")},
     {listedAs("Tree1.tre", "[5]"), gone("Tree1.tre.save")}},
    {"RecoveryFileDeleted", {make({"1", "2", "3"}), make({"-o", "Tree1.tre.save", "5"})}, {},
     {see("Tree1.tre.save holds unsaved changes"), type("d"), see("Tree1.tre.save deleted"), type("q")},
     {listedAs("Tree1.tre", "[1,2,3]"), gone("Tree1.tre.save")}},
    {"RecoveryFileKept", {make({"1", "2", "3"}), make({"-o", "Tree1.tre.save", "5"})}, {},
     {see("Tree1.tre.save holds unsaved changes"), type("n"), see("Tree1.tre.save kept; it is offered again next time"),
      type("q")},
     {listedAs("Tree1.tre", "[1,2,3]"), listedAs("Tree1.tre.save", "[5]")}},
};

INSTANTIATE_TEST_SUITE_P(Sessions, TreesSessions, ::testing::ValuesIn(SESSIONS),
                         [](const ::testing::TestParamInfo<Session>& param) { return std::string(param.param.name); });

// A session that ends with changes unsaved: by its terminal hung up (the
// pseudo-terminal's master closed, as a terminal window closed does), with
// the hang-up signal ignored too (as under nohup: the terminal is simply
// gone), or by TERM. The changes go to Tree1.tre.save, Tree1.tre stays as
// it was, and the next session offers them; a session with nothing unsaved
// leaves no recovery file.
struct Ending {
    const char* name;
    int signalNumber;      // sent to Trees; 0: the terminal is hung up
    bool hangUpIgnored;    // SIGHUP ignored from the start
    bool changed;          // a change made before the end
    int endedBy;           // the signal Trees ends by; 0: it exits
    int status;            // its status where it exits
    // The terminal hung up: its hang-up signal may come after Trees has
    // seen the terminal gone and ended with the status.
    bool orStatus;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class TreesEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(TreesEnding, KeepsUnsavedChangesForTheNextSession)
{
    const Ending& ending = GetParam();
    ScratchDirectory scratch;
    makeTree(scratch.path(), {"1", "2", "3"});
    ChildOptions options = treesOnTerminal(scratch.path());
    if (ending.hangUpIgnored) options.ignoredSignals = {SIGHUP};
    ChildProcess trees(std::move(options));
    ASSERT_TRUE(shows(trees, "? lists the keys")) << trees.output();
    if (ending.changed) {
        trees.send("e\x7f" "5\r");
        ASSERT_TRUE(shows(trees, "modified")) << VirtualScreen(trees.output()).all();
    }
    if (ending.signalNumber != 0)
        kill(trees.pid(), ending.signalNumber);
    else
        trees.hangUp();
    const auto& end = trees.finish();
    ASSERT_EQ(end.failure, "");
    if (ending.orStatus && end.signal == 0) {
        EXPECT_EQ(end.status, ending.status);
    } else {
        EXPECT_EQ(end.signal, ending.endedBy) << "status " << end.status;
        if (ending.endedBy == 0) {
            EXPECT_EQ(end.status, ending.status);
        }
    }
    if (ending.signalNumber != 0) {
        EXPECT_TRUE(VirtualScreen(trees.output()).leftAlternate());
        EXPECT_TRUE(sameLineDiscipline(trees.terminal(), trees.terminalAtStart()));
    }
    EXPECT_EQ(listed(scratch.path()), "[1,2,3]");
    if (!ending.changed) {
        EXPECT_FALSE(std::filesystem::exists(scratch.path() / "Tree1.tre.save"));
        return;
    }
    EXPECT_EQ(listed(scratch.path(), "Tree1.tre.save"), "[5,2,3]");

    ChildProcess again(treesOnTerminal(scratch.path()));
    ASSERT_TRUE(shows(again, "Tree1.tre.save holds unsaved changes")) << VirtualScreen(again.output()).all();
    again.send("y");
    ASSERT_TRUE(shows(again, "the tree kept in Tree1.tre.save")) << VirtualScreen(again.output()).all();
    again.send("w");
    ASSERT_TRUE(shows(again, "Tree1.tre.save removed")) << VirtualScreen(again.output()).all();
    again.send("q");
    EXPECT_EQ(again.finish().status, 0);
    EXPECT_EQ(listed(scratch.path()), "[5,2,3]");
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "Tree1.tre.save"));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TreesEnding,
    ::testing::Values(Ending{"TerminalHungUp", 0, false, true, SIGHUP, 1, true},
                      Ending{"TerminalGoneWithTheHangUpIgnored", 0, true, true, 0, 1, false},
                      Ending{"HangUpSignal", SIGHUP, false, true, SIGHUP, 0, false},
                      Ending{"Terminated", SIGTERM, false, true, SIGTERM, 0, false},
                      Ending{"TerminatedWithNothingUnsaved", SIGTERM, false, false, SIGTERM, 0, false}),
    [](const ::testing::TestParamInfo<Ending>& param) { return std::string(param.param.name); });

}  // namespace
