#include "treelib/signal_handlers.h"

#include <csignal>

namespace trees {

#ifdef _WIN32

// Windows has signal() alone. Asking what a signal has means replacing it, so
// an ignored one, or one with a handler, gets that straight back.
SignalHandlers::SignalHandlers(std::span<const int> signals, SignalHandler handler)
{
    for (int signalNumber : signals) {
        if (count_ == MAX_SIGNALS) break;
        const std::size_t i = count_++;
        signals_[i] = signalNumber;
        previous_[i] = std::signal(signalNumber, handler);
        if (previous_[i] == SIG_ERR) continue;
        if (previous_[i] != SIG_DFL) {
            std::signal(signalNumber, previous_[i]);
            continue;
        }
        installed_[i] = true;
    }
}

SignalHandlers::~SignalHandlers()
{
    for (std::size_t i = count_; i-- > 0;) {
        if (installed_[i]) std::signal(signals_[i], previous_[i]);
    }
}

void resendSignal(int signalNumber)
{
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

#else

SignalHandlers::SignalHandlers(std::span<const int> signals, SignalHandler handler)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : signals) sigaddset(&action.sa_mask, signalNumber);

    for (int signalNumber : signals) {
        if (count_ == MAX_SIGNALS) break;
        const std::size_t i = count_++;
        signals_[i] = signalNumber;
        if (sigaction(signalNumber, nullptr, &previous_[i]) != 0) continue;
        if ((previous_[i].sa_flags & SA_SIGINFO) != 0 || previous_[i].sa_handler != SIG_DFL) continue;
        installed_[i] = sigaction(signalNumber, &action, nullptr) == 0;
    }
}

SignalHandlers::~SignalHandlers()
{
    for (std::size_t i = count_; i-- > 0;) {
        if (installed_[i]) sigaction(signals_[i], &previous_[i], nullptr);
    }
}

void resendSignal(int signalNumber)
{
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    struct sigaction handler {};
    sigaction(signalNumber, &defaultAction, &handler);
    // The signal is blocked while its handler runs; let it through here, so
    // that it ends or stops the program now rather than after the handler.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);  // NOLINT(cert-err33-c): it fails only for a signal number that is none
    // Continued after a stop.
    sigaction(signalNumber, &handler, nullptr);
}

#endif

bool SignalHandlers::handles(int signalNumber) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        if (signals_[i] == signalNumber) return installed_[i];
    }
    return false;
}

}  // namespace trees
