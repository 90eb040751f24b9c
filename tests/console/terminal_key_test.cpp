// A key wait on a real terminal: one key, no Enter, no echo, and the
// terminal's settings as they were afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>

#include <termios.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

using trees::testing::ChildOptions;
using trees::testing::ChildProcess;
using trees::testing::InputKind;
using trees::testing::ScratchDirectory;

ChildOptions onNewTerminal()
{
    ChildOptions options;
    options.program = std::string(TREES_BIN_DIR) + "/NodeCountEn";
    options.inputKind = InputKind::Terminal;
    options.deadline = std::chrono::seconds(20);
    return options;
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

}  // namespace
