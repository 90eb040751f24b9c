#include "treelib/output/standard_output.h"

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

}  // namespace

StandardOutput::StandardOutput()
{
#ifdef SIGXFSZ
    sizeLimit_.emplace(SIZE_LIMIT_SIGNALS, SIG_IGN);
#endif
}

StandardOutput::~StandardOutput() { flush(); }

bool StandardOutput::drain(const char* bytes, std::size_t count)
{
    if (std::fwrite(bytes, 1, count, stdout) == count) return true;
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
    return false;
}

bool StandardOutput::finish()
{
    const bool passed = flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed && error_ == 0) error_ = errno != 0 ? errno : EIO;
    return passed && flushed && std::ferror(stdout) == 0;
}

#ifdef _WIN32

namespace {

// A console, not merely a character device: _isatty holds for NUL too, which
// is no console but an empty input.
bool isConsoleHandle(DWORD which)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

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
