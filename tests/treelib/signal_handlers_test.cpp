// Signal handlers while an object lives: a signal ignored before stays
// ignored, one with a handler before keeps it, the others come back as they
// were, and a handler that passes its signal on ends the program by it, or
// after a stop and a continue goes on with the handler in place.

#include <gtest/gtest.h>

#include <csignal>

#include "treelib/signal_handlers.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using trees::SignalHandler;
using trees::SignalHandlers;
using trees::resendSignal;

#ifndef _WIN32

volatile std::sig_atomic_t handled = 0;

extern "C" void countAndResend(int signalNumber)
{
    handled = handled + 1;
    resendSignal(signalNumber);
}

SignalHandler currentHandler(int signalNumber)
{
    struct sigaction now {};
    sigaction(signalNumber, nullptr, &now);
    return now.sa_handler;
}

TEST(SignalHandlers, AnIgnoredSignalStaysIgnoredAndEveryOtherComesBack)
{
    struct sigaction saved[2] {};
    sigaction(SIGHUP, nullptr, &saved[0]);
    sigaction(SIGUSR1, nullptr, &saved[1]);
    std::signal(SIGHUP, SIG_IGN);  // as nohup leaves it
    std::signal(SIGUSR1, SIG_DFL);
    {
        const int signals[] = {SIGHUP, SIGUSR1};
        SignalHandlers handlers(signals, countAndResend);
        EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
        EXPECT_FALSE(handlers.handles(SIGHUP));
        EXPECT_EQ(currentHandler(SIGUSR1), &countAndResend);
        EXPECT_TRUE(handlers.handles(SIGUSR1));
    }
    EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
    EXPECT_EQ(currentHandler(SIGUSR1), SIG_DFL);
    sigaction(SIGHUP, &saved[0], nullptr);
    sigaction(SIGUSR1, &saved[1], nullptr);
}

volatile std::sig_atomic_t hostSaw = 0;

extern "C" void hostHandler(int) { hostSaw = hostSaw + 1; }

// A process that holds the library and has a handler of its own for a
// signal, as a fuzzer has for its timer, keeps it: the signal goes to the
// host's handler and the process goes on.
TEST(SignalHandlers, ASignalWithAHandlerOfItsOwnKeepsIt)
{
    struct sigaction saved {};
    sigaction(SIGALRM, nullptr, &saved);
    struct sigaction host {};
    host.sa_handler = hostHandler;
    sigemptyset(&host.sa_mask);
    sigaction(SIGALRM, &host, nullptr);
    {
        const int signals[] = {SIGALRM};
        SignalHandlers handlers(signals, countAndResend);
        EXPECT_FALSE(handlers.handles(SIGALRM));
        ASSERT_EQ(currentHandler(SIGALRM), &hostHandler) << "the host's handler was replaced";
        hostSaw = 0;
        std::raise(SIGALRM);
        EXPECT_EQ(hostSaw, 1);
    }
    EXPECT_EQ(currentHandler(SIGALRM), &hostHandler);
    sigaction(SIGALRM, &saved, nullptr);
}

void raiseUnderHandlers(int signalNumber)
{
    const int signals[] = {SIGTERM, SIGINT};
    SignalHandlers handlers(signals, countAndResend);
    std::raise(signalNumber);
    std::_Exit(handled == 1 ? 0 : 1);
}

TEST(SignalHandlersDeathTest, APassedOnSignalEndsTheProgramByIt)
{
    EXPECT_EXIT(raiseUnderHandlers(SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EXIT(raiseUnderHandlers(SIGINT), ::testing::KilledBySignal(SIGINT), "");
}

// Stopped by Ctrl-Z's signal and continued, the program goes on where it was,
// and the next Ctrl-Z finds the handler again.
TEST(SignalHandlers, AfterAStopAndAContinueTheHandlerIsBack)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);  // a group of its own under its parent: one that a stop signal stops
        const int signals[] = {SIGTSTP};
        SignalHandlers handlers(signals, countAndResend);
        std::raise(SIGTSTP);
        const bool back = handled == 1 && currentHandler(SIGTSTP) == &countAndResend;
        std::raise(SIGTSTP);
        std::_Exit(back && handled == 2 ? 0 : 1);
    }
    int status = 0;
    int stops = 0;
    while (waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status)) {
        EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
        kill(child, ++stops > 2 ? SIGKILL : SIGCONT);
    }
    EXPECT_EQ(stops, 2);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

#endif

}  // namespace
