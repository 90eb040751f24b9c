#include "tools/trees/terminal_screen.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "treelib/output/signal_handlers.h"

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

namespace trees::editor {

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
    case 'P': return key::F1;
    case '~':
        switch (parameter) {
        case 1:
        case 7: return key::HOME;
        case 4:
        case 8: return key::END;
        case 3: return key::DELETE_KEY;
        case 5: return key::PAGE_UP;
        case 6: return key::PAGE_DOWN;
        case 11: return key::F1;
        case 21: return key::F10;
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
        return take(3, final == 'H' || final == 'F' || final == 'P' || (final >= 'A' && final <= 'D')
                           ? csiKey(final, 0)
                           : key::UNKNOWN);
    }
    if (second != '[') return take(1, key::ESCAPE);  // Esc, then a key of its own
    if (pending_.size() >= 3 && pending_[2] == '[') {  // the Linux console's F1 to F5: Esc [ [ A to E
        if (pending_.size() < 4) {
            if (complete) return take(pending_.size(), key::UNKNOWN);
            return std::nullopt;
        }
        return take(4, pending_[3] == 'A' ? key::F1 : key::UNKNOWN);
    }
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
    case 59: return key::F1;
    case 68: return key::F10;
    default: return key::UNKNOWN;
    }
}

std::string vt::moveTo(std::size_t row, std::size_t column)
{
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::vector<ConsoleStep> consoleSteps(std::string_view bytes)
{
    using Kind = ConsoleStep::Kind;
    std::vector<ConsoleStep> steps;
    auto add = [&steps](Kind kind) -> ConsoleStep& { return steps.emplace_back(ConsoleStep{kind, 0, 0, {}}); };
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) != ESC) {
            const std::size_t end = std::min(bytes.find(static_cast<char>(ESC), i), bytes.size());
            if (steps.empty() || steps.back().kind != Kind::Text) add(Kind::Text);
            steps.back().text.append(bytes.substr(i, end - i));
            i = end;
            continue;
        }
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {  // no sequence of ours: Esc and its one byte go
            i += 2;
            continue;
        }
        // CSI: parameters (numbers apart by ;), then one final byte.
        std::size_t j = i + 2;
        const bool privateMode = j < bytes.size() && bytes[j] == '?';
        if (privateMode) ++j;
        std::size_t numbers[2] = {0, 0};
        std::size_t count = 0;
        for (; j < bytes.size(); ++j) {
            const char c = bytes[j];
            if (c >= '0' && c <= '9') {
                if (count < 2 && numbers[count] < 100000) numbers[count] = numbers[count] * 10 + static_cast<std::size_t>(c - '0');
            } else if (c == ';') {
                ++count;
            } else {
                break;
            }
        }
        if (j >= bytes.size()) break;  // cut off
        const char final = bytes[j];
        i = j + 1;
        if (privateMode) {
            if (numbers[0] == 25 && final == 'h') add(Kind::ShowCursor);
            if (numbers[0] == 25 && final == 'l') add(Kind::HideCursor);
            continue;
        }
        switch (final) {
        case 'H': {
            ConsoleStep& move = add(Kind::MoveTo);
            move.row = numbers[0] > 0 ? numbers[0] - 1 : 0;
            move.column = numbers[1] > 0 ? numbers[1] - 1 : 0;
            break;
        }
        case 'm':
            if (numbers[0] == 7) add(Kind::Reverse);
            if (numbers[0] == 0) add(Kind::Normal);
            break;
        case 'K':
            if (numbers[0] == 0) add(Kind::ClearLineEnd);
            break;
        case 'J':
            if (numbers[0] == 2) add(Kind::ClearScreen);
            break;
        default: break;
        }
    }
    return steps;
}

namespace {

// The alternate screen, cleared, the cursor hidden; and back.
constexpr auto ENTER_SCREEN = vt::joined(vt::ALTERNATE_SCREEN, vt::CURSOR_HOME, vt::CLEAR_SCREEN, vt::HIDE_CURSOR);
constexpr auto LEAVE_SCREEN = vt::joined(vt::NORMAL, vt::SHOW_CURSOR, vt::MAIN_SCREEN);
#ifdef _WIN32
// The screen cleared at the start where the console's own calls draw it.
constexpr auto CLEARED = vt::joined(vt::CURSOR_HOME, vt::CLEAR_SCREEN, vt::HIDE_CURSOR);
#endif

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

// A console without virtual-terminal processing is drawn by the console's
// own calls, on a screen buffer of the program's own that is shown while the
// screen lives (the console's alternate screen); where none can be made, on
// the console's own buffer.
bool drawnByCalls = false;
HANDLE ownBuffer = INVALID_HANDLE_VALUE;
WORD normalAttributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

HANDLE drawingBuffer() { return ownBuffer != INVALID_HANDLE_VALUE ? ownBuffer : consoleOut(); }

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
    if (drawnByCalls) {
        if (ownBuffer != INVALID_HANDLE_VALUE) SetConsoleActiveScreenBuffer(consoleOut());
    } else {
        writeConsole(LEAVE_SCREEN.data(), LEAVE_SCREEN.size() - 1);
    }
    SetConsoleMode(consoleIn(), savedInMode);
    SetConsoleMode(consoleOut(), savedOutMode);
    if (savedOutputCodePage != 0) SetConsoleOutputCP(savedOutputCodePage);
    screenEntered = 0;
}

extern "C" void restoreOnSignal(int) { restoreConsole(); }

constexpr int RESTORING_SIGNALS[] = {SIGINT, SIGTERM, SIGBREAK, SIGABRT};
constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGFPE, SIGILL};

// The console's close, log-off and shut-down events come on a thread of
// their own, and the system ends the program once the handler returns: it
// waits until the main thread has kept its work and given the console back.
HANDLE endingEvent = nullptr;  // manual reset: such an event came
HANDLE endingKept = nullptr;   // manual reset: the program may end now

BOOL WINAPI noteConsoleEnd(DWORD event)
{
    if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) return FALSE;
    if (endingEvent == nullptr || endingKept == nullptr) return FALSE;
    SetEvent(endingEvent);
    WaitForSingleObject(endingKept, INFINITE);
    return TRUE;
}

ScreenSize consoleSize()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(drawingBuffer(), &info)) return sizeOr(0, 0);
    return sizeOr(static_cast<std::size_t>(info.srWindow.Bottom - info.srWindow.Top + 1),
                  static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1));
}

// The own buffer as large as the window, so that it never scrolls.
void fitOwnBuffer()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (ownBuffer == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(ownBuffer, &info)) return;
    const COORD window{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                       static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
    if (window.X != info.dwSize.X || window.Y != info.dwSize.Y) SetConsoleScreenBufferSize(ownBuffer, window);
}

// Foreground and background swapped: reverse video on any console.
WORD reversed(WORD attributes)
{
    return static_cast<WORD>((attributes & ~0xFFu) | ((attributes & 0x0Fu) << 4) | ((attributes & 0xF0u) >> 4));
}

void fillFrom(HANDLE buffer, COORD from, DWORD cells)
{
    DWORD done = 0;
    FillConsoleOutputCharacterW(buffer, L' ', cells, from, &done);
    FillConsoleOutputAttribute(buffer, normalAttributes, cells, from, &done);
}

SHORT coordinate(std::size_t value) { return static_cast<SHORT>(std::min<std::size_t>(value, 0x7FFF)); }

void drawByCalls(std::string_view bytes)
{
    const HANDLE buffer = drawingBuffer();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    for (const ConsoleStep& step : consoleSteps(bytes)) {
        switch (step.kind) {
        case ConsoleStep::Kind::Text: {
            const int size = static_cast<int>(std::min<std::size_t>(step.text.size(), 1U << 20));
            const int count = MultiByteToWideChar(CP_UTF8, 0, step.text.data(), size, nullptr, 0);
            if (count <= 0) break;
            std::wstring wide(static_cast<std::size_t>(count), L' ');
            MultiByteToWideChar(CP_UTF8, 0, step.text.data(), size, wide.data(), count);
            DWORD written = 0;
            WriteConsoleW(buffer, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
            break;
        }
        case ConsoleStep::Kind::MoveTo:
            SetConsoleCursorPosition(buffer, COORD{coordinate(step.column), coordinate(step.row)});
            break;
        case ConsoleStep::Kind::Reverse: SetConsoleTextAttribute(buffer, reversed(normalAttributes)); break;
        case ConsoleStep::Kind::Normal: SetConsoleTextAttribute(buffer, normalAttributes); break;
        case ConsoleStep::Kind::ClearLineEnd:
            if (GetConsoleScreenBufferInfo(buffer, &info) && info.dwCursorPosition.X < info.dwSize.X)
                fillFrom(buffer, info.dwCursorPosition, static_cast<DWORD>(info.dwSize.X - info.dwCursorPosition.X));
            break;
        case ConsoleStep::Kind::ClearScreen:
            if (GetConsoleScreenBufferInfo(buffer, &info))
                fillFrom(buffer, COORD{0, 0}, static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y));
            break;
        case ConsoleStep::Kind::ShowCursor:
        case ConsoleStep::Kind::HideCursor: {
            CONSOLE_CURSOR_INFO cursor{};
            if (!GetConsoleCursorInfo(buffer, &cursor)) break;
            cursor.bVisible = step.kind == ConsoleStep::Kind::ShowCursor ? TRUE : FALSE;
            SetConsoleCursorInfo(buffer, &cursor);
            break;
        }
        }
    }
}

// ---- Keys, read on a thread of their own ----
//
// _getch waits for a key, and a console on a terminal (Wine's) takes keys
// only while a read waits, so that polling for them never sees one. The
// reader thread waits in _getch whenever a key is asked for; the screen
// meanwhile waits for it with a timeout and looks at the window's size, so
// that a resize is drawn without waiting for the next key. Nothing else
// touches the console runtime's functions while the screen lives (they
// would wait for the reader's lock).

constexpr DWORD SIZE_POLL_MS = 200;

HANDLE keyWanted = nullptr;  // auto-reset: the reader reads one key
HANDLE keyReady = nullptr;   // manual reset: a key waits in `readyKey`
volatile LONG readyKey = 0;
HANDLE readerThread = nullptr;

DWORD WINAPI readKeys(LPVOID)
{
    for (;;) {
        if (WaitForSingleObject(keyWanted, INFINITE) != WAIT_OBJECT_0) return 0;
        int code = _getch();
        // An arrow or function key: 0 or 224, then its own code.
        if (code == 0 || code == 0xE0) code = windowsExtendedKey(_getch());
        InterlockedExchange(&readyKey, code);
        SetEvent(keyReady);
    }
}

bool asked = false;  // a key is asked for and not taken yet

void askForKey()
{
    if (asked) return;
    asked = true;
    SetEvent(keyWanted);
}

int takeKey()
{
    asked = false;
    ResetEvent(keyReady);
    const int code = static_cast<int>(InterlockedCompareExchange(&readyKey, 0, 0));
    if (code >= key::UP) return code;  // an extended key, decoded already
    if (code == '\r' || code == '\n') return key::ENTER;
    if (code == 0x08) return key::BACKSPACE;
    if (code == ESC) return key::ESCAPE;
    return code;
}

bool startReader()
{
    if (readerThread != nullptr) return true;
    keyWanted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    keyReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (keyWanted == nullptr || keyReady == nullptr) return false;
    readerThread = CreateThread(nullptr, 0, readKeys, nullptr, 0, nullptr);
    return readerThread != nullptr;
}

std::optional<SignalCleanup> restoring;
std::optional<SignalCleanup> restoringOnFault;

}  // namespace

bool TerminalScreen::available()
{
    DWORD mode = 0;
    return GetConsoleMode(consoleIn(), &mode) != 0 && GetConsoleMode(consoleOut(), &mode) != 0;
}

TerminalScreen::TerminalScreen()
{
    restoring.emplace(RESTORING_SIGNALS, restoreOnSignal);
    restoringOnFault.emplace(FAULT_SIGNALS, restoreOnSignal);
    if (endingEvent == nullptr) endingEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (endingKept == nullptr) endingKept = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(noteConsoleEnd, TRUE);
    enter();
}

TerminalScreen::~TerminalScreen()
{
    flush();
    leave();
    restoringOnFault.reset();
    restoring.reset();
    // A close event's handler may wait: the program ends when it returns.
    // The events stay, for a handler that is still running.
    SetConsoleCtrlHandler(noteConsoleEnd, FALSE);
    if (endingKept != nullptr) SetEvent(endingKept);
    // The reader thread may still wait in _getch: it ends with the program.
}

void TerminalScreen::enter()
{
    GetConsoleMode(consoleIn(), &savedInMode);
    GetConsoleMode(consoleOut(), &savedOutMode);
    savedOutputCodePage = GetConsoleOutputCP();
    screenEntered = 1;
    SetConsoleMode(consoleIn(), savedInMode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                                  ENABLE_ECHO_INPUT));
    SetConsoleOutputCP(CP_UTF8);
    if (SetConsoleMode(consoleOut(), savedOutMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        writeConsole(ENTER_SCREEN.data(), ENTER_SCREEN.size() - 1);
        return;
    }
    drawnByCalls = true;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(consoleOut(), &info)) normalAttributes = info.wAttributes;
    ownBuffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (ownBuffer != INVALID_HANDLE_VALUE) {
        // No wrap at a line's end: the last cell of the last row never scrolls the screen.
        SetConsoleMode(ownBuffer, ENABLE_PROCESSED_OUTPUT);
        SetConsoleTextAttribute(ownBuffer, normalAttributes);
        fitOwnBuffer();
        if (!SetConsoleActiveScreenBuffer(ownBuffer)) {
            CloseHandle(ownBuffer);
            ownBuffer = INVALID_HANDLE_VALUE;
        }
    }
    drawByCalls(std::string_view(CLEARED.data(), CLEARED.size() - 1));
}

void TerminalScreen::leave()
{
    restoreConsole();
    if (ownBuffer != INVALID_HANDLE_VALUE) CloseHandle(ownBuffer);
    ownBuffer = INVALID_HANDLE_VALUE;
    drawnByCalls = false;
}

ScreenSize TerminalScreen::size() const
{
    fitOwnBuffer();
    shownSize_ = consoleSize();
    return shownSize_;
}

bool TerminalScreen::keyWaiting()
{
    if (!startReader()) return false;
    askForKey();
    return WaitForSingleObject(keyReady, 0) == WAIT_OBJECT_0;
}

int TerminalScreen::readKey()
{
    flush();
    if (!startReader()) return key::END_OF_INPUT;
    askForKey();
    for (;;) {
        const HANDLE events[] = {keyReady, endingEvent};
        const DWORD waited = WaitForMultipleObjects(endingEvent != nullptr ? 2 : 1, events, FALSE, SIZE_POLL_MS);
        if (waited == WAIT_OBJECT_0 + 1) return key::ENDING;
        if (waited == WAIT_OBJECT_0) return takeKey();
        if (waited != WAIT_TIMEOUT) return key::END_OF_INPUT;
        const ScreenSize now = consoleSize();
        // The key asked for stays asked for: the next read takes it.
        if (now.rows != shownSize_.rows || now.columns != shownSize_.columns) return key::RESIZED;
    }
}

void TerminalScreen::flush()
{
    if (drawnByCalls)
        drawByCalls(out_);
    else
        writeConsole(out_.data(), out_.size());
    out_.clear();
}

bool TerminalScreen::suspend() { return false; }

int TerminalScreen::endingSignal() const { return 0; }

#else

namespace {

termios savedTerminal;
termios rawTerminal;

// Where the terminal stands, for the handlers. Back to Unchanged only once
// the settings are back, so that a signal while they are being put back
// still restores them, and a continue then does not take raw mode up again.
//
// The frame's key wait (treelib/frame/console.cpp) keeps a state of the same
// three values, and the two stay apart on purpose: there the terminal leaves
// its mode for one key, keeps its signal keys (Ctrl-C ends a program of the
// suite as usual) and has nothing to draw again; here it is raw for the whole
// run, on the alternate screen, with Ctrl-C and Ctrl-Z as keys, a continue
// that takes the screen back and a window change to follow. One shared
// machine would carry both sets of handlers for either use.
enum TerminalState : int { Unchanged, Raw, Restoring };
volatile std::sig_atomic_t terminalState = Unchanged;
volatile std::sig_atomic_t windowChanged = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t endingNoted = 0;  // the hang-up or TERM that came, 0 while none has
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
    writeAll(ENTER_SCREEN.data(), ENTER_SCREEN.size() - 1);
    continued = 1;
    wake();
}

volatile std::sig_atomic_t continueNoted = 0;  // SIGCONT has our handler

extern "C" void restoreOnSignal(int)
{
    if (terminalState == Unchanged) return;
    writeAll(LEAVE_SCREEN.data(), LEAVE_SCREEN.size() - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}

// Back after Ctrl-Z: continued, or never stopped at all (a process group
// that no shell can take back is not stopped). A SIGCONT waiting for this
// handler to end takes the screen back then; else this does.
extern "C" void resumeAfterStop(int)
{
    const int savedErrno = errno;
    sigset_t pending;
    const bool continueWaits = continueNoted != 0 && sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
    if (!continueWaits) takeScreenBack();
    errno = savedErrno;
}

extern "C" void noteWindowChange(int)
{
    const int savedErrno = errno;
    windowChanged = 1;
    wake();
    errno = savedErrno;
}

// A hang-up or TERM: the program keeps its work and ends from its main loop.
extern "C" void noteEnding(int signalNumber)
{
    const int savedErrno = errno;
    endingNoted = signalNumber;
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

// Every signal whose default ends or stops the program, as the output
// layer's clean-ups take them, and the faults; a hang-up and TERM are noted
// instead (see noteEnding).
constexpr int RESTORING_SIGNALS[] = {SIGINT,  SIGQUIT, SIGTSTP,   SIGABRT, SIGPIPE, SIGUSR1,
                                     SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
constexpr int ENDING_SIGNALS[] = {SIGHUP, SIGTERM};
constexpr int WINDOW_SIGNALS[] = {SIGWINCH};
constexpr int CONTINUE_SIGNALS[] = {SIGCONT};

std::optional<SignalCleanup> restoring;
std::optional<SignalCleanup> restoringOnFault;
std::optional<SignalHandlers> endingHandlers;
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
    endingNoted = 0;
    restoring.emplace(RESTORING_SIGNALS, restoreOnSignal, resumeAfterStop);
    restoringOnFault.emplace(FAULT_SIGNALS, restoreOnSignal);
    endingHandlers.emplace(ENDING_SIGNALS, noteEnding);
    // Not restarted: a call that waits (a write into a FIFO that no one
    // empties) gives up, so that the main loop takes the ending up.
    for (int signalNumber : ENDING_SIGNALS) {
        struct sigaction action {};
        if (!endingHandlers->handles(signalNumber) || sigaction(signalNumber, nullptr, &action) != 0) continue;
        action.sa_flags &= ~SA_RESTART;
        sigaction(signalNumber, &action, nullptr);
    }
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
    endingHandlers.reset();
    restoringOnFault.reset();
    restoring.reset();
    if (wakeRead >= 0) close(wakeRead);
    if (wakeWrite >= 0) close(wakeWrite);
    wakeRead = wakeWrite = -1;
}

void TerminalScreen::enter()
{
    terminalState = Raw;  // before the change, so that a signal at any moment finds it right
    tcsetattr(STDIN_FILENO, TCSANOW, &rawTerminal);
    writeAll(ENTER_SCREEN.data(), ENTER_SCREEN.size() - 1);
}

void TerminalScreen::leave()
{
    terminalState = Restoring;
    writeAll(LEAVE_SCREEN.data(), LEAVE_SCREEN.size() - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    terminalState = Unchanged;
}

ScreenSize TerminalScreen::size() const
{
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0 && ioctl(STDIN_FILENO, TIOCGWINSZ, &window) != 0)
        window = {};
    shownSize_ = sizeOr(window.ws_row, window.ws_col);
    return shownSize_;
}

bool TerminalScreen::keyWaiting()
{
    if (peeked_) return true;
    if (continued != 0 || windowChanged != 0 || endingNoted != 0) return false;  // a redraw or the end is due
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
        if (endingNoted != 0) return key::ENDING;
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

int TerminalScreen::endingSignal() const { return endingNoted; }

#endif

}  // namespace trees::editor
