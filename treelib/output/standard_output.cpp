#include "treelib/output/standard_output.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace trees {

namespace {

#ifdef SIGXFSZ
constexpr int SIZE_LIMIT_SIGNALS[] = {SIGXFSZ};
#endif

#ifdef _WIN32

// A console, not merely a character device: _isatty holds for NUL too, which
// is no console but an empty input.
bool isConsoleHandle(DWORD which)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// How the console's output code page shows the bytes that are no UTF-8.
HighBytes consoleHighBytes()
{
    HighBytes shown{};
    const UINT codePage = GetConsoleOutputCP();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char byte = static_cast<char>(0x80 + i);
        wchar_t wide = L'?';
        if (MultiByteToWideChar(codePage, 0, &byte, 1, &wide, 1) != 1) wide = L'?';
        shown[i] = static_cast<char16_t>(wide);
    }
    return shown;
}

// Writes all of `units` to the console `handle`; the system's error code of a
// failure, 0 when all was written. `done` counts the units written.
DWORD writeConsoleUnits(HANDLE handle, const std::u16string& units, std::size_t& done)
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const std::wstring wide(units.begin(), units.end());
    constexpr std::size_t PART = 1 << 14;  // old consoles refuse a long write
    for (done = 0; done < wide.size();) {
        std::size_t part = std::min(wide.size() - done, PART);
        // A surrogate pair is never split between two writes.
        if (part < wide.size() - done && wide[done + part - 1] >= 0xD800 && wide[done + part - 1] <= 0xDBFF) --part;
        DWORD written = 0;
        if (!WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(part), &written, nullptr))
            return GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
        if (written == 0) return ERROR_WRITE_FAULT;
        done += written;
    }
    return 0;
}

#endif

}  // namespace

StandardOutput::StandardOutput([[maybe_unused]] ShownText text)
{
#ifdef SIGXFSZ
    sizeLimit_.emplace(SIZE_LIMIT_SIGNALS, SIG_IGN);
#endif
#ifdef _WIN32
    if (text == ShownText::Utf8 && isConsoleHandle(STD_OUTPUT_HANDLE)) console_.emplace(consoleHighBytes());
#endif
}

StandardOutput::~StandardOutput()
{
    flush();
    if (console_ && !failed()) writeConsole(console_->finish());
}

bool StandardOutput::drain(const char* bytes, std::size_t count)
{
    if (console_) return writeConsole(console_->take(std::string_view(bytes, count)));
    if (std::fwrite(bytes, 1, count, stdout) == count) return true;
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
    return false;
}

bool StandardOutput::finish()
{
    bool passed = flush();
    if (console_ && passed) passed = writeConsole(console_->finish());
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed && error_ == 0) error_ = errno != 0 ? errno : EIO;
    return passed && flushed && std::ferror(stdout) == 0;
}

#ifdef _WIN32

bool StandardOutput::writeConsole(const std::u16string& units)
{
    // What went to stdout before comes first.
    std::fflush(stdout);  // NOLINT(cert-err33-c): its failure shows in finish()
    std::size_t done = 0;
    const DWORD failure = writeConsoleUnits(GetStdHandle(STD_OUTPUT_HANDLE), units, done);
    if (failure == 0) return true;
    if (error_ == 0) error_ = failure == ERROR_BROKEN_PIPE || failure == ERROR_NO_DATA ? EPIPE : EIO;
    return false;
}

void writeStandardError(std::string_view message)
{
    std::fflush(stderr);  // NOLINT(cert-err33-c): nowhere to tell of it
    if (isConsoleHandle(STD_ERROR_HANDLE)) {
        ConsoleText text(consoleHighBytes());
        std::u16string units = text.take(message);
        units += text.finish();
        std::size_t done = 0;
        // A console that takes no wide characters at all still gets the bytes.
        if (writeConsoleUnits(GetStdHandle(STD_ERROR_HANDLE), units, done) == 0 || done != 0) return;
    }
    std::fwrite(message.data(), 1, message.size(), stderr);  // NOLINT(cert-err33-c): nowhere to tell of it
    std::fflush(stderr);                                     // NOLINT(cert-err33-c)
}

bool standardOutputIsTerminal() { return isConsoleHandle(STD_OUTPUT_HANDLE); }
bool standardInputIsTerminal() { return isConsoleHandle(STD_INPUT_HANDLE); }

std::size_t terminalColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}

#else

// No console takes wide characters here: a terminal shows UTF-8 as it is.
bool StandardOutput::writeConsole(const std::u16string&) { return true; }

void writeStandardError(std::string_view message)
{
    std::fwrite(message.data(), 1, message.size(), stderr);  // NOLINT(cert-err33-c): nowhere to tell of it
    std::fflush(stderr);                                     // NOLINT(cert-err33-c)
}

bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }
bool standardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

std::size_t terminalColumns()
{
    if (!standardOutputIsTerminal()) return 0;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

#endif

}  // namespace trees
