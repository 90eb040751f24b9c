// Signal handlers while an object lives: a signal ignored before stays
// ignored, one with a handler before keeps it, the others come back as they
// were, and a handler that passes its signal on ends the program by it, or
// after a stop and a continue goes on with the handler in place.

#include <gtest/gtest.h>

#include <csignal>
#include <string_view>

#include "treelib/output/signal_handlers.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using trees::SignalCleanup;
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
// Runs `body` in a child in a process group of its own under this one (one
// that a stop signal stops), continues it after each of its first two stops
// by SIGTSTP and kills it at a third: its exit status, or -1 where it did not
// stop twice and exit.
int exitAfterTwoStops(void (*body)())
{
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        setpgid(0, 0);
        body();
        std::_Exit(9);
    }
    int status = 0;
    int stops = 0;
    while (waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status)) {
        if (WSTOPSIG(status) != SIGTSTP) stops = 3;
        kill(child, ++stops > 2 ? SIGKILL : SIGCONT);
    }
    return stops == 2 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SignalHandlers, AfterAStopAndAContinueTheHandlerIsBack)
{
    EXPECT_EQ(exitAfterTwoStops([] {
                  const int signals[] = {SIGTSTP};
                  SignalHandlers handlers(signals, countAndResend);
                  std::raise(SIGTSTP);
                  const bool back = handled == 1 && currentHandler(SIGTSTP) == &countAndResend;
                  std::raise(SIGTSTP);
                  std::_Exit(back && handled == 2 ? 0 : 1);
              }),
              0);
}

// ---- Clean-ups of several layers on one signal ----

// What the clean-ups did, in order, for the test to read (a handler may
// only write, so each adds one letter).
char trail[16];
volatile std::sig_atomic_t trailLength = 0;

void note(char letter)
{
    if (trailLength < static_cast<std::sig_atomic_t>(sizeof trail)) trail[trailLength] = letter;
    trailLength = trailLength + 1;
}

extern "C" void cleanA(int) { note('a'); }
extern "C" void cleanB(int) { note('b'); }
extern "C" void resumeA(int) { note('A'); }
extern "C" void resumeB(int) { note('B'); }

// The trail on standard error, where the death test sees it.
extern "C" void cleanAndShow(int)
{
    note('c');
    (void)write(STDERR_FILENO, "[", 1);
    (void)write(STDERR_FILENO, trail, static_cast<std::size_t>(trailLength));
    (void)write(STDERR_FILENO, "]\n", 2);
}

// Each layer's clean-up runs, the latest first, and the signal still ends
// the program; one that has ended runs no more.
TEST(SignalCleanupDeathTest, EveryLayersCleanUpRunsAndTheSignalEndsTheProgram)
{
    const int terminal[] = {SIGTERM, SIGINT};
    const int temporary[] = {SIGTERM, SIGHUP};
    EXPECT_EXIT(
        {
            SignalCleanup first(terminal, cleanAndShow);
            SignalCleanup second(temporary, cleanA);
            { SignalCleanup gone(terminal, cleanB); }
            SignalCleanup third(terminal, cleanB);
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "^\\[bac\\]");
    EXPECT_EXIT(
        {
            SignalCleanup first(terminal, cleanAndShow);
            SignalCleanup second(temporary, cleanA);
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "^\\[c\\]");
}

// The handler is there while any clean-up needs it; afterwards each signal
// has what it had. An ignored signal, or one with a handler of its own,
// keeps it, and no clean-up runs for it.
TEST(SignalCleanup, TheSignalsComeBackAsTheyWereAndHostsKeepTheirs)
{
    struct sigaction saved[3] {};
    sigaction(SIGUSR1, nullptr, &saved[0]);
    sigaction(SIGHUP, nullptr, &saved[1]);
    sigaction(SIGALRM, nullptr, &saved[2]);
    std::signal(SIGUSR1, SIG_DFL);
    std::signal(SIGHUP, SIG_IGN);
    struct sigaction host {};
    host.sa_handler = hostHandler;
    sigemptyset(&host.sa_mask);
    sigaction(SIGALRM, &host, nullptr);
    {
        const int signals[] = {SIGUSR1, SIGHUP, SIGALRM};
        SignalCleanup outer(signals, cleanA);
        const SignalHandler shared = currentHandler(SIGUSR1);
        EXPECT_NE(shared, SIG_DFL);
        {
            SignalCleanup inner(signals, cleanB);
            EXPECT_EQ(currentHandler(SIGUSR1), shared);
            EXPECT_TRUE(inner.handles(SIGUSR1));
            EXPECT_FALSE(inner.handles(SIGHUP));
            EXPECT_FALSE(inner.handles(SIGALRM));
        }
        EXPECT_EQ(currentHandler(SIGUSR1), shared) << "the outer clean-up still needs it";
        EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
        EXPECT_EQ(currentHandler(SIGALRM), &hostHandler);
        trailLength = 0;
        hostSaw = 0;
        std::raise(SIGALRM);
        EXPECT_EQ(hostSaw, 1);
        EXPECT_EQ(trailLength, 0);
    }
    EXPECT_EQ(currentHandler(SIGUSR1), SIG_DFL);
    EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
    EXPECT_EQ(currentHandler(SIGALRM), &hostHandler);
    for (int i = 0; i < 3; ++i) sigaction(i == 0 ? SIGUSR1 : i == 1 ? SIGHUP : SIGALRM, &saved[i], nullptr);
}

// Stopped and continued: the clean-ups ran before the stop, latest first,
// and the layers take up again in the order they came, each time.
TEST(SignalCleanup, AfterAStopAndAContinueEveryLayerResumes)
{
    EXPECT_EQ(exitAfterTwoStops([] {
                  const int signals[] = {SIGTSTP};
                  SignalCleanup first(signals, cleanA, resumeA);
                  SignalCleanup second(signals, cleanB, resumeB);
                  trailLength = 0;
                  std::raise(SIGTSTP);
                  std::raise(SIGTSTP);
                  std::_Exit(trailLength == 8 && std::string_view(trail, 8) == "baABbaAB" ? 0 : 1);
              }),
              0);
}

#endif

}  // namespace
