// A key wait on a real terminal: one key, no Enter, no echo, and the
// terminal's settings as they were afterwards; also after Ctrl-Z and fg,
// under nohup, for a key that sends several bytes, and for a signal that
// comes just as the settings are being put back.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <string_view>

#include <signal.h>
#include <termios.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

using trees::testing::ChildOptions;
using trees::testing::ChildProcess;
using trees::testing::InputKind;
using trees::testing::ScratchDirectory;
using trees::testing::readFileBytes;
using trees::testing::writeFileBytes;

ChildOptions onNewTerminal(const std::string& program = "NodeCountEn")
{
    ChildOptions options;
    options.program = std::string(TREES_BIN_DIR) + "/" + program;
    options.inputKind = InputKind::Terminal;
    options.deadline = std::chrono::seconds(20);
    return options;
}

// A shell with job control on the new terminal, as a user has it, running
// `script`, in which "$0" is the program.
ChildOptions underJobControl(const std::string& program, const std::string& script)
{
    ChildOptions options = onNewTerminal();
    options.program = "/bin/bash";
    options.arguments = {"-c", "set -m; " + script, std::string(TREES_BIN_DIR) + "/" + program};
    return options;
}

bool shows(ChildProcess& program, const std::string& text)
{
    return program.waitForOutput([&](std::string_view screen) { return screen.find(text) != std::string_view::npos; },
                                 std::chrono::seconds(20));
}

// Whether the terminal reads one key with no echo, within a while.
bool inSingleKeyMode(ChildProcess& program)
{
    for (int tries = 0; tries < 200; ++tries) {
        termios now{};
        tcgetattr(program.terminal(), &now);
        if ((now.c_lflag & (ICANON | ECHO)) == 0) return true;
        program.runsFor(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits until the program has shown its missing-input text and waits for its key.
bool reachesKeyWait(ChildProcess& program)
{
    const bool shown = program.waitForOutput(
        [](std::string_view screen) { return screen.find("Press any key ...") != std::string_view::npos; },
        std::chrono::seconds(20));
    return shown && program.runsFor(std::chrono::milliseconds(200));  // let it reach the key wait
}

bool sameLineDiscipline(int terminal, const termios& before)
{
    termios now{};
    tcgetattr(terminal, &now);
    return (now.c_lflag & (ICANON | ECHO | ISIG)) == (before.c_lflag & (ICANON | ECHO | ISIG));
}

// NodeCountEn in a directory without Tree1.tre, on a new terminal.
TEST(TerminalKeyWait, OneKeyWithoutEnterOrEchoAndTheTerminalRestored)
{
    ScratchDirectory scratch;
    ChildProcess program(onNewTerminal());
    ASSERT_TRUE(reachesKeyWait(program)) << program.output();
    EXPECT_NE(program.output().find("please run program \"Trees\""), std::string::npos) << program.output();
    const std::size_t shownBeforeKey = program.output().size();
    program.send("q");  // no Enter follows

    const auto& end = program.finish();
    ASSERT_EQ(end.failure, "") << "the program still waits after one key";
    ASSERT_EQ(end.signal, 0);
    EXPECT_EQ(end.status, 'q');
    EXPECT_EQ(program.output().find('q', shownBeforeKey), std::string::npos) << "the key was echoed";
    EXPECT_TRUE(sameLineDiscipline(program.terminal(), program.terminalAtStart()));
}

TEST(TerminalKeyWait, InterruptDuringTheWaitRestoresTheTerminal)
{
    ScratchDirectory scratch;
    ChildProcess program(onNewTerminal());
    ASSERT_TRUE(reachesKeyWait(program)) << program.output();
    program.send("\x03");  // Ctrl-C

    const auto& end = program.finish();
    ASSERT_EQ(end.failure, "") << "the program did not end on the interrupt";
    EXPECT_EQ(end.signal, SIGINT);
    EXPECT_TRUE(sameLineDiscipline(program.terminal(), program.terminalAtStart()));
}

// Ctrl-Z stops the program with the terminal as it was; after fg the wait
// goes on in single-key mode: one key, no Enter, no echo.
TEST(TerminalKeyWait, CtrlZAndFgThenOneKeyWithoutEnter)
{
    ScratchDirectory scratch;
    // The shell looks at the terminal while the program is stopped.
    ChildProcess shell(underJobControl("NodeCountEn",
                                       "before=$(stty -g); \"$0\"; stopped=$?; "
                                       "if [ \"$(stty -g)\" = \"$before\" ]; then t=as-before; else t=changed; fi; "
                                       "echo \"[stopped $stopped, terminal $t]\"; fg >/dev/null; echo \"[ended $?]\""));
    ASSERT_TRUE(shows(shell, "Press any key ...")) << shell.output();
    ASSERT_TRUE(inSingleKeyMode(shell));
    shell.send("\x1a");  // Ctrl-Z
    ASSERT_TRUE(shows(shell, "[stopped 148, terminal as-before]")) << shell.output();

    ASSERT_TRUE(inSingleKeyMode(shell)) << "the wait went on in line mode after fg";
    const std::size_t shownBeforeKey = shell.output().size();
    shell.send("q");  // no Enter follows
    ASSERT_TRUE(shows(shell, "[ended 113]")) << "no end after one key: " << shell.output();
    EXPECT_EQ(shell.output().find('q', shownBeforeKey), std::string::npos) << "the key was echoed";
    const auto& end = shell.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(sameLineDiscipline(shell.terminal(), shell.terminalAtStart()));
}

// Under nohup a hang-up during the wait changes nothing.
TEST(TerminalKeyWait, AHangUpIgnoredAtStartStaysIgnored)
{
    ScratchDirectory scratch;
    ChildOptions options = onNewTerminal();
    options.ignoredSignals = {SIGHUP};
    ChildProcess program(std::move(options));
    ASSERT_TRUE(reachesKeyWait(program)) << program.output();
    kill(program.pid(), SIGHUP);
    EXPECT_TRUE(program.runsFor(std::chrono::milliseconds(300))) << "the hang-up ended the program";
    program.send("q");
    const auto& end = program.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.status, 'q');
    EXPECT_TRUE(sameLineDiscipline(program.terminal(), program.terminalAtStart()));
}

// An arrow key is one key: its code is the first byte, and the rest of its
// escape sequence is not left for whatever reads the terminal next (here a
// reader after the program, in single-key mode, with half a second to take
// what is there).
TEST(TerminalKeyWait, AnArrowKeyIsTakenWhole)
{
    ScratchDirectory scratch;
    ChildProcess shell(underJobControl("NodeCountEn", "\"$0\"; echo \"[ended $?]\"; stty -icanon -echo min 0 time 5; "
                                                      "echo \"[left$(head -c 16 | od -An -tx1 | tr -d ' \\n')]\""));
    ASSERT_TRUE(shows(shell, "Press any key ...")) << shell.output();
    ASSERT_TRUE(inSingleKeyMode(shell));
    shell.send("\x1b[A");  // cursor up, as a terminal sends it
    ASSERT_TRUE(shows(shell, "[ended 27]")) << shell.output();
    ASSERT_TRUE(shell.waitForOutput(
        [](std::string_view screen) {
            const std::size_t left = screen.find("[left");
            return left != std::string_view::npos && screen.find(']', left) != std::string_view::npos;
        },
        std::chrono::seconds(20)))
        << shell.output();
    EXPECT_NE(shell.output().find("[left]"), std::string::npos) << "bytes of the key were left: " << shell.output();
    shell.finish();
}

// TreeWalk's menu sees an arrow key once, not once for each of its bytes.
TEST(TerminalKeyWait, AnArrowKeyAtTheMenuIsOneRejectedKey)
{
    ScratchDirectory scratch;
    writeFileBytes("Tree1.tre", "KX-3150-t1277LFRF#0000000A000000140000001E");
    ChildProcess program(onNewTerminal("TreeWalk"));
    ASSERT_TRUE(shows(program, "Please, enter number:")) << program.output();
    ASSERT_TRUE(inSingleKeyMode(program));
    program.send("\x1bOB");  // cursor down, in the terminal's application mode
    ASSERT_TRUE(program.waitForOutput(
        [](std::string_view screen) {
            const std::size_t first = screen.find("Please, enter number:");
            return screen.find("Please, enter number:", first + 1) != std::string_view::npos;
        },
        std::chrono::seconds(20)))
        << program.output();
    EXPECT_TRUE(program.runsFor(std::chrono::milliseconds(300)));
    program.send("2");
    const auto& end = program.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.status, 0);
    std::size_t menus = 0;
    for (std::size_t at = program.output().find("Please, enter number:"); at != std::string::npos;
         at = program.output().find("Please, enter number:", at + 1))
        ++menus;
    EXPECT_EQ(menus, 2u) << program.output();
    EXPECT_EQ(readFileBytes("Result.txt"), "Inorder\n\n20\n10\n30");
}

// A signal that arrives right at the call that puts the terminal's settings
// back, just before it or just after it (restore_probe raises it there): the
// program ends by that signal with the terminal as it was.
struct SignalAtRestore {
    const char* name;
    int number;
    const char* when;
};

void PrintTo(const SignalAtRestore& signal, std::ostream* out) { *out << "SIG" << signal.name << ' ' << signal.when; }

class TerminalRestoredOnASignal : public ::testing::TestWithParam<SignalAtRestore> {};

TEST_P(TerminalRestoredOnASignal, EndsByItWithTheTerminalAsItWas)
{
    const SignalAtRestore& signal = GetParam();
    ScratchDirectory scratch;
    ChildOptions options = onNewTerminal();
    options.program = TREES_RESTORE_PROBE;
    options.arguments = {signal.name, signal.when};
    ChildProcess program(std::move(options));
    ASSERT_TRUE(shows(program, "Press any key ...")) << program.output() << program.errors();
    ASSERT_TRUE(inSingleKeyMode(program));
    program.send("q");

    const auto& end = program.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.signal, signal.number) << "status " << end.status << ": " << program.errors();
    EXPECT_TRUE(sameLineDiscipline(program.terminal(), program.terminalAtStart()))
        << "the terminal was left in single-key mode";
}

INSTANTIATE_TEST_SUITE_P(
    EveryEndingSignal, TerminalRestoredOnASignal,
    ::testing::Values(SignalAtRestore{"INT", SIGINT, "before"}, SignalAtRestore{"TERM", SIGTERM, "before"},
                      SignalAtRestore{"HUP", SIGHUP, "before"}, SignalAtRestore{"QUIT", SIGQUIT, "before"},
                      SignalAtRestore{"TERM", SIGTERM, "after"}),
    [](const ::testing::TestParamInfo<SignalAtRestore>& param) {
        return std::string(param.param.name) + "_" + param.param.when;
    });

// Ctrl-Z's signal at the same moment, under a shell with job control: the
// program stops with the terminal as it was, and after fg it ends with the
// key already read and leaves the terminal so, without single-key mode
// brought back over the restored settings. (The program itself says how it
// left the terminal: the shell puts its own settings back after a job it
// has seen stopped.)
class TerminalRestoredOnAStop : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalRestoredOnAStop, StopsAndEndsWithTheTerminalAsItWas)
{
    ScratchDirectory scratch;
    ChildOptions options = onNewTerminal();
    options.program = "/bin/bash";
    options.arguments = {"-c",
                         "set -m; before=$(stty -g); "
                         "same() { if [ \"$(stty -g)\" = \"$before\" ]; then echo as-before; else echo changed; fi; }; "
                         "\"$0\" TSTP \"$1\"; stopped=$?; echo \"[stopped $stopped, terminal $(same)]\"; "
                         "fg; echo \"[ended $?]\"",
                         TREES_RESTORE_PROBE, GetParam()};
    ChildProcess shell(std::move(options));
    ASSERT_TRUE(shows(shell, "Press any key ...")) << shell.output();
    ASSERT_TRUE(inSingleKeyMode(shell));
    shell.send("q");
    ASSERT_TRUE(shows(shell, "[stopped 148, terminal as-before]")) << shell.output();
    ASSERT_TRUE(shows(shell, "[ended 113")) << shell.output();
    EXPECT_NE(shell.output().find("[terminal as-before]"), std::string::npos) << shell.output();
    const auto& end = shell.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.status, 0);
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterTheRestoringCall, TerminalRestoredOnAStop, ::testing::Values("before", "after"));

}  // namespace
