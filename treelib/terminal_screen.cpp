#include "treelib/terminal_screen.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "treelib/signal_handlers.h"

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#include <windows.h>
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace trees {

// ---- Keys ----

namespace {

constexpr unsigned char ESC = 0x1B;
// A sequence longer than this is no key's: it is dropped as unknown.
constexpr std::size_t LONGEST_SEQUENCE = 32;

int plainKey(unsigned char c)
{
    if (c == '\r' || c == '\n') return key::ENTER;
    if (c == 0x7F || c == 0x08) return key::BACKSPACE;
    return c;
}

// The key of a CSI sequence by its final byte and first parameter.
int csiKey(char final, int parameter)
{
    switch (final) {
    case 'A': return key::UP;
    case 'B': return key::DOWN;
    case 'C': return key::RIGHT;
    case 'D': return key::LEFT;
    case 'H': return key::HOME;
    case 'F': return key::END;
    case '~':
        switch (parameter) {
        case 1:
        case 7: return key::HOME;
        case 4:
        case 8: return key::END;
        case 3: return key::DELETE_KEY;
        case 5: return key::PAGE_UP;
        case 6: return key::PAGE_DOWN;
        default: return key::UNKNOWN;
        }
    default: return key::UNKNOWN;
    }
}

}  // namespace

std::optional<int> KeyDecoder::next(bool complete)
{
    // The rest of a sequence too long to be a key's goes up to its final byte.
    while (skipping_ && !pending_.empty()) {
        const auto c = static_cast<unsigned char>(pending_[0]);
        if (c < 0x20 || c > 0x7E) {
            skipping_ = false;
            break;
        }
        pending_.erase(0, 1);
        if (c >= 0x40) skipping_ = false;
    }
    if (pending_.empty()) return std::nullopt;
    auto take = [this](std::size_t count, int result) {
        pending_.erase(0, count);
        return result;
    };
    const auto first = static_cast<unsigned char>(pending_[0]);
    if (first != ESC) return take(1, plainKey(first));
    if (pending_.size() == 1) {
        if (complete) return take(1, key::ESCAPE);
        return std::nullopt;
    }
    const char second = pending_[1];
    if (second == 'O') {  // SS3: one more byte
        if (pending_.size() < 3) {
            if (complete) return take(pending_.size(), key::UNKNOWN);
            return std::nullopt;
        }
        const char final = pending_[2];
        return take(3, final == 'H' || final == 'F' || (final >= 'A' && final <= 'D') ? csiKey(final, 0)
                                                                                        : key::UNKNOWN);
    }
    if (second != '[') return take(1, key::ESCAPE);  // Esc, then a key of its own
    // CSI: parameter bytes, intermediate bytes, one final byte.
    int parameter = 0;
    bool firstParameter = true;
    for (std::size_t i = 2; i < pending_.size(); ++i) {
        const auto c = static_cast<unsigned char>(pending_[i]);
        if (c >= 0x40 && c <= 0x7E) return take(i + 1, csiKey(static_cast<char>(c), parameter));
        if (c >= '0' && c <= '9' && firstParameter) {
            if (parameter < 1000) parameter = parameter * 10 + (c - '0');
        } else if (c == ';') {
            firstParameter = false;
        } else if (c < 0x20 || c > 0x3F) {
            return take(i, key::UNKNOWN);  // no sequence after all; the byte is a key of its own
        }
        if (i + 1 >= LONGEST_SEQUENCE) {
            skipping_ = true;
            return take(i + 1, key::UNKNOWN);
        }
    }
    if (complete) return take(pending_.size(), key::UNKNOWN);
    return std::nullopt;
}

int windowsExtendedKey(int code)
{
    switch (code) {
    case 72: return key::UP;
    case 80: return key::DOWN;
    case 75: return key::LEFT;
    case 77: return key::RIGHT;
    case 71: return key::HOME;
    case 79: return key::END;
    case 83: return key::DELETE_KEY;
    case 73: return key::PAGE_UP;
    case 81: return key::PAGE_DOWN;
    default: return key::UNKNOWN;
    }
}

std::string vt::moveTo(std::size_t row, std::size_t column)
{
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

namespace {

// The alternate screen, cleared, the cursor hidden; and back.
constexpr char ENTER_SCREEN[] = "\x1b[?1049h\x1b[H\x1b[2J\x1b[?25l";
constexpr char LEAVE_SCREEN[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

constexpr ScreenSize sizeOr(std::size_t rows, std::size_t columns)
{
    // A window that says 0 in a direction gets the usual size there.
    return {rows != 0 ? rows : 24, columns != 0 ? columns : 80};
}

}  // namespace

#ifdef _WIN32

namespace {

HANDLE consoleIn() { return GetStdHandle(STD_INPUT_HANDLE); }
HANDLE consoleOut() { return GetStdHandle(STD_OUTPUT_HANDLE); }

DWORD savedInMode = 0;
DWORD savedOutMode = 0;
UINT savedOutputCodePage = 0;
volatile std::sig_atomic_t screenEntered = 0;

void writeConsole(const char* bytes, std::size_t count)
{
    while (count > 0) {
        DWORD written = 0;
        const DWORD now = count > 65536 ? 65536 : static_cast<DWORD>(count);
        if (!WriteFile(consoleOut(), bytes, now, &written, nullptr) || written == 0) return;
        bytes += written;
        count -= written;
    }
}

void restoreConsole()
{
    if (screenEntered == 0) return;
    writeConsole(LEAVE_SCREEN, sizeof LEAVE_SCREEN - 1);
    SetConsoleMode(consoleIn(), savedInMode);
    SetConsoleMode(consoleOut(), savedOutMode);
    if (savedOutputCodePage != 0) SetConsoleOutputCP(savedOutputCodePage);
    screenEntered = 0;
}

extern "C" void restoreOnSignal(int) { restoreConsole(); }

constexpr int RESTORING_SIGNALS[] = {SIGINT, SIGTERM, SIGBREAK, SIGABRT};

ScreenSize consoleSize()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(consoleOut(), &info)) return sizeOr(0, 0);
    return sizeOr(static_cast<std::size_t>(info.srWindow.Bottom - info.srWindow.Top + 1),
                  static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1));
}

std::optional<SignalCleanup> restoring;

}  // namespace

bool TerminalScreen::available()
{
    DWORD mode = 0;
    return GetConsoleMode(consoleIn(), &mode) != 0 && GetConsoleMode(consoleOut(), &mode) != 0;
}

TerminalScreen::TerminalScreen()
{
    restoring.emplace(RESTORING_SIGNALS, restoreOnSignal);
    enter();
}

TerminalScreen::~TerminalScreen()
{
    flush();
    leave();
    restoring.reset();
}

void TerminalScreen::enter()
{
    GetConsoleMode(consoleIn(), &savedInMode);
    GetConsoleMode(consoleOut(), &savedOutMode);
    savedOutputCodePage = GetConsoleOutputCP();
    screenEntered = 1;
    SetConsoleMode(consoleIn(), savedInMode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                                  ENABLE_ECHO_INPUT));
    SetConsoleMode(consoleOut(), savedOutMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    SetConsoleOutputCP(CP_UTF8);
    writeConsole(ENTER_SCREEN, sizeof ENTER_SCREEN - 1);
}

void TerminalScreen::leave() { restoreConsole(); }

ScreenSize TerminalScreen::size() const { return consoleSize(); }

bool TerminalScreen::keyWaiting() { return _kbhit() != 0; }

int TerminalScreen::readKey()
{
    flush();
    // _getch itself waits: a console on a terminal (Wine's) takes keys one by
    // one only while a read waits. The window's size is looked at for every
    // screen drawn, so a change of size shows with the next key.
    const int code = _getch();
    if (code == 0 || code == 0xE0) return windowsExtendedKey(_getch());
    if (code == '\r' || code == '\n') return key::ENTER;
    if (code == 0x08) return key::BACKSPACE;
    if (code == ESC) return key::ESCAPE;
    return code;
}

void TerminalScreen::flush()
{
    writeConsole(out_.data(), out_.size());
    out_.clear();
}

bool TerminalScreen::suspend() { return false; }

#else

namespace {

termios savedTerminal;
termios rawTerminal;

// Where the terminal stands, for the handlers. Back to Unchanged only once
// the settings are back, so that a signal while they are being put back
// still restores them, and a continue then does not take raw mode up again.
enum TerminalState : int { Unchanged, Raw, Restoring };
volatile std::sig_atomic_t terminalState = Unchanged;
volatile std::sig_atomic_t windowChanged = 0;
volatile std::sig_atomic_t continued = 0;
int wakeRead = -1;  // a byte here wakes the key wait when a handler has run
int wakeWrite = -1;

void writeAll(const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the terminal is gone: the next read ends the program
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

void wake()
{
    const char byte = 0;
    if (wakeWrite >= 0 && ::write(wakeWrite, &byte, 1) < 0) {
        // A full pipe wakes the wait already.
    }
}

// Raw mode and the screen again after a continue (the shell may have changed
// the terminal's settings meanwhile), and a redraw asked for.
void takeScreenBack()
{
    if (terminalState != Raw) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &rawTerminal);
    writeAll(ENTER_SCREEN, sizeof ENTER_SCREEN - 1);
    continued = 1;
    wake();
}

volatile std::sig_atomic_t continueNoted = 0;  // SIGCONT has our handler

extern "C" void restoreOnSignal(int)
{
    if (terminalState == Unchanged) return;
    writeAll(LEAVE_SCREEN, sizeof LEAVE_SCREEN - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}

// Continued after Ctrl-Z. Where SIGCONT has our handler, it takes the screen
// back once this handler is done (it waits until then); else this does.
extern "C" void resumeAfterStop(int)
{
    const int savedErrno = errno;
    if (continueNoted == 0) takeScreenBack();
    errno = savedErrno;
}

extern "C" void noteWindowChange(int)
{
    const int savedErrno = errno;
    windowChanged = 1;
    wake();
    errno = savedErrno;
}

// Every continue: after Ctrl-Z, or after a stop that cannot be caught (SIGSTOP).
extern "C" void noteContinue(int)
{
    const int savedErrno = errno;
    takeScreenBack();
    errno = savedErrno;
}

constexpr int RESTORING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGABRT};
constexpr int WINDOW_SIGNALS[] = {SIGWINCH};
constexpr int CONTINUE_SIGNALS[] = {SIGCONT};

std::optional<SignalCleanup> restoring;
std::optional<SignalHandlers> windowHandlers;
std::optional<SignalHandlers> continueHandlers;

// How long the rest of an escape sequence may take to arrive before an Esc
// counts as the Esc key alone.
constexpr int SEQUENCE_WAIT_MS = 50;

}  // namespace

bool TerminalScreen::available() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }

TerminalScreen::TerminalScreen()
{
    int fds[2];
    if (pipe(fds) == 0) {
        for (int fd : fds) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    tcgetattr(STDIN_FILENO, &savedTerminal);
    rawTerminal = savedTerminal;
    // No line editing, no echo, no signals from keys (Ctrl-C, Ctrl-Z and
    // Ctrl-S are the program's keys), carriage return kept as it comes.
    rawTerminal.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    rawTerminal.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    rawTerminal.c_cc[VMIN] = 1;
    rawTerminal.c_cc[VTIME] = 0;
    windowChanged = 0;
    continued = 0;
    restoring.emplace(RESTORING_SIGNALS, restoreOnSignal, resumeAfterStop);
    windowHandlers.emplace(WINDOW_SIGNALS, noteWindowChange);
    continueHandlers.emplace(CONTINUE_SIGNALS, noteContinue);
    continueNoted = continueHandlers->handles(SIGCONT) ? 1 : 0;
    enter();
}

TerminalScreen::~TerminalScreen()
{
    flush();
    leave();
    continueNoted = 0;
    continueHandlers.reset();
    windowHandlers.reset();
    restoring.reset();
    if (wakeRead >= 0) close(wakeRead);
    if (wakeWrite >= 0) close(wakeWrite);
    wakeRead = wakeWrite = -1;
}

void TerminalScreen::enter()
{
    terminalState = Raw;  // before the change, so that a signal at any moment finds it right
    tcsetattr(STDIN_FILENO, TCSANOW, &rawTerminal);
    writeAll(ENTER_SCREEN, sizeof ENTER_SCREEN - 1);
}

void TerminalScreen::leave()
{
    terminalState = Restoring;
    writeAll(LEAVE_SCREEN, sizeof LEAVE_SCREEN - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    terminalState = Unchanged;
}

ScreenSize TerminalScreen::size() const
{
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0 && ioctl(STDIN_FILENO, TIOCGWINSZ, &window) != 0)
        return sizeOr(0, 0);
    return sizeOr(window.ws_row, window.ws_col);
}

bool TerminalScreen::keyWaiting()
{
    if (peeked_) return true;
    if (continued != 0 || windowChanged != 0) return false;  // a redraw is due
    if (std::optional<int> next = decoder_.next(false)) {
        peeked_ = next;
        return true;
    }
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    return poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;
}

int TerminalScreen::readKey()
{
    if (peeked_) {
        const int next = *peeked_;
        peeked_.reset();
        return next;
    }
    flush();
    for (;;) {
        if (continued != 0) {
            continued = 0;
            return key::REDRAW;
        }
        if (windowChanged != 0) {
            windowChanged = 0;
            return key::RESIZED;
        }
        if (std::optional<int> next = decoder_.next(false)) return *next;
        pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        const int got = poll(ready, wakeRead >= 0 ? 2 : 1, decoder_.empty() ? -1 : SEQUENCE_WAIT_MS);
        if (got < 0) {
            if (errno == EINTR) continue;
            return key::END_OF_INPUT;
        }
        if (got == 0) {  // the rest of a sequence did not come: what there is counts as it stands
            if (std::optional<int> next = decoder_.next(true)) return *next;
            continue;
        }
        if ((ready[1].revents & POLLIN) != 0) {
            char drained[64];
            while (::read(wakeRead, drained, sizeof drained) > 0) {
            }
        }
        if ((ready[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
        char bytes[256];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (count <= 0) {
            if (std::optional<int> next = decoder_.next(true)) return *next;
            return key::END_OF_INPUT;
        }
        decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    }
}

void TerminalScreen::flush()
{
    writeAll(out_.data(), out_.size());
    out_.clear();
}

bool TerminalScreen::suspend()
{
    if (!restoring || !restoring->handles(SIGTSTP)) return false;
    flush();
    // The handler puts the terminal back, stops, and takes it up again.
    (void)raise(SIGTSTP);
    return true;
}

#endif

}  // namespace trees
