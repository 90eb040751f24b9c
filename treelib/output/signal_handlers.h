#pragma once
// Handlers for a few signals while an object lives, and on them the clean-ups
// by which the console layers (the terminal's settings) and the output file
// (its temporary) put things right when a signal ends the program, all of
// them whichever layer came first. A signal that is ignored when the handlers go in
// (nohup's hang-up, the interrupt of a background job) keeps being ignored:
// whoever started the program asked for that. One that has a handler of its
// own then keeps it: the process that holds the library has taken that
// signal over, and it may not end the process at all (a test runner's or a
// fuzzer's timer). What each signal had before comes back afterwards.

#include <cstddef>
#include <span>

#ifndef _WIN32
#include <csignal>
#endif

namespace trees {

using SignalHandler = void (*)(int);

class SignalHandlers {
public:
    static constexpr std::size_t MAX_SIGNALS = 16;

    // Gives `handler` to each of `signals` that has its default action now.
    // While the handler runs, the other signals of the set wait (POSIX), or
    // with `holdAll` every signal but those of a fault.
    // SIG_IGN as the handler ignores them for a while.
    SignalHandlers(std::span<const int> signals, SignalHandler handler, bool holdAll = false);
    ~SignalHandlers();
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;

    // Whether `signalNumber` got the handler.
    bool handles(int signalNumber) const;

private:
    std::size_t count_ = 0;
    int signals_[MAX_SIGNALS] = {};
    bool installed_[MAX_SIGNALS] = {};
#ifdef _WIN32
    SignalHandler previous_[MAX_SIGNALS] = {};
#else
    struct sigaction previous_[MAX_SIGNALS] = {};
#endif
};

// What a layer leaves behind it while it lasts (the terminal in raw mode, a
// named temporary), to be put right when a signal ends or stops the program.
// Every layer registers its own clean-up; one handler per signal runs all
// that are registered for it, the latest first, and then passes the signal
// on, so that no layer's handler hides another's. After a stop and a
// continue the `resume` functions run, in the order they were registered.
// Signals that are ignored or have a handler of their own are left to it, as
// SignalHandlers leaves them.
class SignalCleanup {
public:
    static constexpr std::size_t MAX_CLEANUPS = 8;

    SignalCleanup(std::span<const int> signals, SignalHandler cleanup, SignalHandler resume = nullptr);
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

    // Whether the clean-up runs when `signalNumber` comes.
    bool handles(int signalNumber) const;

private:
    int slot_ = -1;  // the table's entry, -1 when the table was full
};

// For a handler, once it has cleaned up: the signal's default action, as if
// no handler had been there, so that the program ends by that signal. After a
// stop (Ctrl-Z) and a continue it returns, with the handler in place again.
void resendSignal(int signalNumber);

}  // namespace trees
