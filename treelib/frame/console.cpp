#include "treelib/frame/console.h"

#include <cstdio>

#ifdef _WIN32
#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "treelib/output/signal_handlers.h"
#endif

#include "treelib/output/standard_output.h"

namespace trees {

// The console's texts are the programs' messages: one that cannot be shown
// leaves nothing else to tell, and the run goes on as it would.
void printText(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);  // NOLINT(cert-err33-c): see above
}

void printLine(std::string_view text)
{
    printText(text);
    std::fputc('\n', stdout);  // NOLINT(cert-err33-c): see printText
}

void flushConsole()
{
    std::fflush(stdout);  // NOLINT(cert-err33-c): see printText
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
    std::fputc(key, stdout);  // NOLINT(cert-err33-c): see printText
    flushConsole();
}

// From a pipe or a file: one byte is one key.
int readStreamKey(KeyEcho echo)
{
    int key = readByteFromStream();
    if (echo == KeyEcho::On) echoKey(key);
    return key;
}

#ifdef _WIN32

int readConsoleKey(KeyEcho echo)
{
    int key;
    if (echo == KeyEcho::Off) {
        key = _getch();
    } else if (standardOutputIsTerminal()) {
        key = _getche();
    } else {
        key = _getch();  // the echo must reach the redirected output
        echoKey(key);
    }
    // An arrow or function key comes as 0 or 224 and then a second code,
    // which the runtime holds for the next read: it belongs to this key. A
    // letter of code 224 has no second code waiting.
    if ((key == 0 || key == 0xE0) && _kbhit()) _getch();
    return key;
}

#else

// The terminal's settings while a key is awaited, so that a signal that ends
// or stops the program can put them back first, and a continue can take up
// the wait again.
termios savedTerminal;
termios keyTerminal;

// Where the wait stands, for the handler. Back to Unchanged only once the
// settings are back: a signal while they are being put back must still find
// them to restore. And while they are being put back, a continue after Ctrl-Z
// must not bring single-key mode back over them.
enum TerminalState : int { Unchanged, InKeyMode, Restoring };
volatile std::sig_atomic_t terminalState = Unchanged;

constexpr int RESTORING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

extern "C" void restoreTerminal(int)
{
    if (terminalState != Unchanged) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}

// Continued after Ctrl-Z: the wait goes on, one key again with no echo.
extern "C" void resumeKeyMode(int)
{
    if (terminalState == InKeyMode) tcsetattr(STDIN_FILENO, TCSANOW, &keyTerminal);
}

// A key's other bytes (an arrow key's escape sequence, a letter of several
// UTF-8 bytes) arrive with its first, or a moment later; they are read and
// dropped, so that they do not reach whatever reads the terminal next.
constexpr int REST_OF_KEY_WAIT_MS = 25;
constexpr std::size_t REST_OF_KEY_LIMIT = 256;

void dropRestOfKey()
{
    unsigned char bytes[64];
    for (std::size_t dropped = 0; dropped < REST_OF_KEY_LIMIT;) {
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        if (poll(&ready, 1, REST_OF_KEY_WAIT_MS) <= 0 || (ready.revents & POLLIN) == 0) return;
        const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) return;
        dropped += static_cast<std::size_t>(got);
    }
}

int readConsoleKey(KeyEcho echo)
{
    if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return readStreamKey(echo);
    keyTerminal = savedTerminal;
    keyTerminal.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keyTerminal.c_cc[VMIN] = 1;
    keyTerminal.c_cc[VTIME] = 0;

    // The state says "changed" for the whole time the terminal may be in
    // single-key mode, so that a signal at any moment finds it right.
    SignalCleanup restoring(RESTORING_SIGNALS, restoreTerminal, resumeKeyMode);
    terminalState = InKeyMode;
    tcsetattr(STDIN_FILENO, TCSANOW, &keyTerminal);
    unsigned char bytes[64];
    ssize_t got;
    do {
        got = read(STDIN_FILENO, bytes, sizeof bytes);
    } while (got < 0 && errno == EINTR);
    if (got > 0) dropRestOfKey();
    terminalState = Restoring;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    terminalState = Unchanged;

    int key = got > 0 ? bytes[0] : KEY_END_OF_INPUT;
    if (echo == KeyEcho::On) echoKey(key);
    return key;
}

#endif

}  // namespace

int readKey(KeyEcho echo)
{
    flushConsole();
    return standardInputIsTerminal() ? readConsoleKey(echo) : readStreamKey(echo);
}

void prepareStandardInput()
{
#ifdef _WIN32
    // From a pipe or a file a key is the byte as it is, as everywhere else:
    // text mode would read CR LF as LF alone and end the input at a Ctrl-Z byte.
    if (!standardInputIsTerminal()) _setmode(_fileno(stdin), _O_BINARY);
#endif
}

}  // namespace trees
