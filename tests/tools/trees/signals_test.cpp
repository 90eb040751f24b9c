// Trees on a pseudo-terminal ended by a signal: every signal whose default
// ends the program, the faults' among them, gives the terminal back first
// (line mode, the main screen, the cursor shown) and the program still ends
// by that signal.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>

#include <sys/resource.h>

#include "tests/tools/trees/trees_session.h"

namespace {

using namespace trees::testing;

struct EndingSignal {
    const char* name;
    int number;
};

void PrintTo(const EndingSignal& signal, std::ostream* out) { *out << "SIG" << signal.name; }

class TreesEndedBySignal : public ::testing::TestWithParam<EndingSignal> {};

// Whether the cursor is shown at the end: the last of its sequences shows it.
bool cursorShown(const std::string& output) { return output.rfind("\x1b[?25h") != std::string::npos && output.rfind("\x1b[?25h") > output.rfind("\x1b[?25l"); }

TEST_P(TreesEndedBySignal, GivesTheTerminalBackFirst)
{
    const EndingSignal& signal = GetParam();
    // No core file from the signals that leave one, and the sanitizers'
    // own handlers for the faults out of the way, in the programs run here.
    const rlimit noCore{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
    ASSERT_EQ(setenv("ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0", 1), 0);
    ScratchDirectory scratch;
    makeTree(scratch.path(), {"1", "2", "3"});
    ChildProcess trees(treesOnTerminal(scratch.path()));
    ASSERT_TRUE(shows(trees, "? lists the keys")) << trees.output();
    kill(trees.pid(), signal.number);
    const auto& end = trees.finish();
    ASSERT_EQ(end.failure, "");
    EXPECT_EQ(end.signal, signal.number) << "status " << end.status;
    EXPECT_TRUE(VirtualScreen(trees.output()).leftAlternate());
    EXPECT_TRUE(cursorShown(trees.output()));
    EXPECT_TRUE(sameLineDiscipline(trees.terminal(), trees.terminalAtStart()));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TreesEndedBySignal,
    ::testing::Values(EndingSignal{"INT", SIGINT}, EndingSignal{"QUIT", SIGQUIT}, EndingSignal{"ABRT", SIGABRT},
                      EndingSignal{"USR1", SIGUSR1}, EndingSignal{"USR2", SIGUSR2}, EndingSignal{"ALRM", SIGALRM},
                      EndingSignal{"PIPE", SIGPIPE}, EndingSignal{"VTALRM", SIGVTALRM}, EndingSignal{"PROF", SIGPROF},
                      EndingSignal{"XCPU", SIGXCPU}, EndingSignal{"SEGV", SIGSEGV}, EndingSignal{"BUS", SIGBUS},
                      EndingSignal{"FPE", SIGFPE}, EndingSignal{"ILL", SIGILL}, EndingSignal{"SYS", SIGSYS},
                      EndingSignal{"TRAP", SIGTRAP}),
    [](const ::testing::TestParamInfo<EndingSignal>& param) { return std::string(param.param.name); });

}  // namespace
