#include "treelib/output/signal_handlers.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>

namespace trees {

#ifdef _WIN32

// Windows has signal() alone. Asking what a signal has means replacing it, so
// an ignored one, or one with a handler, gets that straight back.
SignalHandlers::SignalHandlers(std::span<const int> signals, SignalHandler handler, bool /*holdAll*/)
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

SignalHandlers::SignalHandlers(std::span<const int> signals, SignalHandler handler, bool holdAll)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (holdAll) {
        // A fault's signal is never held: the kernel would end the program at once.
        sigfillset(&action.sa_mask);
        for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&action.sa_mask, fault);
    }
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

// ---- Clean-ups: one handler for every layer ----

namespace {

enum EntryState : int { FREE_ENTRY, FILLING_ENTRY, LIVE_ENTRY };
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the entries' states");

struct CleanupEntry {
    std::atomic<int> state{FREE_ENTRY};
    std::atomic<unsigned> order{0};  // when it was registered, for the handler's order
    SignalHandler cleanup = nullptr;
    SignalHandler resume = nullptr;
    std::size_t count = 0;
    int signals[SignalHandlers::MAX_SIGNALS] = {};
    std::atomic<bool> handled[SignalHandlers::MAX_SIGNALS] = {};
};
CleanupEntry cleanupEntries[SignalCleanup::MAX_CLEANUPS];
unsigned registrations = 0;

bool takes(const CleanupEntry& entry, int signalNumber)
{
    if (entry.state.load() != LIVE_ENTRY) return false;
    for (std::size_t i = 0; i < entry.count; ++i) {
        if (entry.signals[i] == signalNumber) return entry.handled[i];
    }
    return false;
}

// The live entry for the signal registered last before `before`, or none.
CleanupEntry* latestBefore(unsigned before, int signalNumber)
{
    CleanupEntry* latest = nullptr;
    for (CleanupEntry& entry : cleanupEntries) {
        const unsigned order = entry.order.load();
        if (order < before && (latest == nullptr || order > latest->order.load()) && takes(entry, signalNumber))
            latest = &entry;
    }
    return latest;
}

extern "C" void runCleanupsAndResend(int signalNumber)
{
    const int savedErrno = errno;
    // While one signal's clean-ups run, every other signal waits (the
    // handler holds them all), so none is cut short by another.
    unsigned before = ~0U;
    while (CleanupEntry* entry = latestBefore(before, signalNumber)) {
        before = entry->order;
        entry->cleanup(signalNumber);
    }
    resendSignal(signalNumber);
    // Continued after a stop: the layers take up what they had.
    for (unsigned after = 0;;) {
        CleanupEntry* next = nullptr;
        for (CleanupEntry& entry : cleanupEntries) {
            const unsigned order = entry.order.load();
            if (order > after && (next == nullptr || order < next->order.load()) && takes(entry, signalNumber))
                next = &entry;
        }
        if (next == nullptr) break;
        after = next->order;
        if (next->resume != nullptr) next->resume(signalNumber);
    }
    errno = savedErrno;
}

// The handler goes in for a signal when the first clean-up asks for it and
// comes out when the last one ends. The entries that are searched are kept
// apart from the handlers' saved actions, a few kilobytes each, and nothing
// walks the slots at exit, so that a program touches the pages of only the
// handlers it installs (the table spans some three hundred kilobytes).
struct CleanupSignal {
    int signalNumber = 0;
    std::size_t users = 0;  // the slot's handlers live while this is not 0
};
union HandlersSlot {
    HandlersSlot() noexcept {}
    ~HandlersSlot() {}  // a live slot is ended by leaveSignal, not here
    HandlersSlot(const HandlersSlot&) = delete;
    HandlersSlot& operator=(const HandlersSlot&) = delete;
    SignalHandlers handlers;
};
constexpr std::size_t CLEANUP_SIGNALS = SignalCleanup::MAX_CLEANUPS * SignalHandlers::MAX_SIGNALS;
CleanupSignal cleanupSignals[CLEANUP_SIGNALS];
HandlersSlot cleanupSignalHandlers[CLEANUP_SIGNALS];

bool joinSignal(int signalNumber)
{
    std::size_t free = CLEANUP_SIGNALS;
    for (std::size_t i = 0; i < CLEANUP_SIGNALS; ++i) {
        CleanupSignal& entry = cleanupSignals[i];
        if (entry.users != 0 && entry.signalNumber == signalNumber) {
            ++entry.users;
            return cleanupSignalHandlers[i].handlers.handles(signalNumber);
        }
        if (entry.users == 0 && free == CLEANUP_SIGNALS) free = i;
    }
    if (free == CLEANUP_SIGNALS) return false;
    const int only[] = {signalNumber};
    cleanupSignals[free] = {signalNumber, 1};
    SignalHandlers* handlers = std::construct_at(&cleanupSignalHandlers[free].handlers, only, runCleanupsAndResend, true);
    return handlers->handles(signalNumber);
}

void leaveSignal(int signalNumber)
{
    for (std::size_t i = 0; i < CLEANUP_SIGNALS; ++i) {
        CleanupSignal& entry = cleanupSignals[i];
        if (entry.users == 0 || entry.signalNumber != signalNumber) continue;
        if (--entry.users == 0) std::destroy_at(&cleanupSignalHandlers[i].handlers);
        return;
    }
}

}  // namespace

SignalCleanup::SignalCleanup(std::span<const int> signals, SignalHandler cleanup, SignalHandler resume)
{
    for (std::size_t i = 0; i < MAX_CLEANUPS; ++i) {
        int free = FREE_ENTRY;
        if (!cleanupEntries[i].state.compare_exchange_strong(free, FILLING_ENTRY)) continue;
        slot_ = static_cast<int>(i);
        break;
    }
    if (slot_ < 0) return;
    CleanupEntry& entry = cleanupEntries[slot_];
    entry.order.store(++registrations);
    entry.cleanup = cleanup;
    entry.resume = resume;
    entry.count = 0;
    for (int signalNumber : signals) {
        if (entry.count == SignalHandlers::MAX_SIGNALS) break;
        entry.signals[entry.count] = signalNumber;
        entry.handled[entry.count].store(false);
        ++entry.count;
    }
    // Live before any handler goes in: a signal from then on finds it.
    entry.state.store(LIVE_ENTRY);
    for (std::size_t i = 0; i < entry.count; ++i) entry.handled[i].store(joinSignal(entry.signals[i]));
}

SignalCleanup::~SignalCleanup()
{
    if (slot_ < 0) return;
    CleanupEntry& entry = cleanupEntries[slot_];
    entry.state.store(FILLING_ENTRY);  // out of the handler's sight first
    for (std::size_t i = 0; i < entry.count; ++i) leaveSignal(entry.signals[i]);
    entry.order.store(0);
    entry.state.store(FREE_ENTRY);
}

bool SignalCleanup::handles(int signalNumber) const { return slot_ >= 0 && takes(cleanupEntries[slot_], signalNumber); }

bool SignalHandlers::handles(int signalNumber) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        if (signals_[i] == signalNumber) return installed_[i];
    }
    return false;
}

}  // namespace trees
