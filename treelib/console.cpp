#include "treelib/console.h"

#include <cstdio>

#ifdef _WIN32
#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>
#endif

namespace trees {

void printText(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void printLine(std::string_view text)
{
    printText(text);
    std::fputc('\n', stdout);
}

namespace {

int readByteFromStream()
{
    int c = std::getchar();
    return c == EOF ? KEY_END_OF_INPUT : c;
}

void echoKey(int key)
{
    if (key == KEY_END_OF_INPUT) return;
    std::fputc(key, stdout);
    std::fflush(stdout);
}

#ifdef _WIN32

// A console, not merely a character device: _isatty holds for NUL too, which
// is no console but an empty input.
bool isConsole(std::FILE* stream)
{
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
}

int readConsoleKey(KeyEcho echo)
{
    if (echo == KeyEcho::Off) return _getch();
    if (isConsole(stdout)) return _getche();
    int key = _getch();  // the echo must reach the redirected output
    echoKey(key);
    return key;
}

bool inputIsConsole() { return isConsole(stdin); }

#else

// The terminal's settings while a key is awaited, so that a signal that ends
// the program can put them back first.
termios savedTerminal;
volatile std::sig_atomic_t terminalChanged = 0;

constexpr int RESTORING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
struct sigaction previousActions[sizeof RESTORING_SIGNALS / sizeof RESTORING_SIGNALS[0]];

void restoreTerminalAndResend(int signalNumber)
{
    if (terminalChanged != 0) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    terminalChanged = 0;
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

int readConsoleKey(KeyEcho echo)
{
    if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return readByteFromStream();
    termios raw = savedTerminal;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    struct sigaction action {};
    action.sa_handler = restoreTerminalAndResend;
    sigemptyset(&action.sa_mask);
    std::size_t i = 0;
    for (int signalNumber : RESTORING_SIGNALS) sigaction(signalNumber, &action, &previousActions[i++]);

    terminalChanged = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char byte = 0;
    ssize_t got;
    do {
        got = read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    terminalChanged = 0;

    i = 0;
    for (int signalNumber : RESTORING_SIGNALS) sigaction(signalNumber, &previousActions[i++], nullptr);

    int key = got == 1 ? byte : KEY_END_OF_INPUT;
    if (echo == KeyEcho::On) echoKey(key);
    return key;
}

bool inputIsConsole() { return isatty(STDIN_FILENO) != 0; }

#endif

}  // namespace

int readKey(KeyEcho echo)
{
    std::fflush(stdout);
    if (inputIsConsole()) return readConsoleKey(echo);
    int key = readByteFromStream();
    if (echo == KeyEcho::On) echoKey(key);
    return key;
}

void prepareStandardInput()
{
#ifdef _WIN32
    // From a pipe or a file a key is the byte as it is, as everywhere else:
    // text mode would read CR LF as LF alone and end the input at a Ctrl-Z byte.
    if (!isConsole(stdin)) _setmode(_fileno(stdin), _O_BINARY);
#endif
}

}  // namespace trees
