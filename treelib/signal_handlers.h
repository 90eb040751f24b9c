#pragma once
// Handlers for a few signals while an object lives: how the console layer
// (the terminal's settings) and the output file (its temporary) clean up when
// a signal ends the program. A signal that is ignored when the handlers go in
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
    // While the handler runs, the other signals of the set wait (POSIX).
    // SIG_IGN as the handler ignores them for a while.
    SignalHandlers(std::span<const int> signals, SignalHandler handler);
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

// For a handler, once it has cleaned up: the signal's default action, as if
// no handler had been there, so that the program ends by that signal. After a
// stop (Ctrl-Z) and a continue it returns, with the handler in place again.
void resendSignal(int signalNumber);

}  // namespace trees
