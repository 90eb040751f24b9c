// A key wait on the terminal with a signal raised exactly where the console
// layer puts the terminal's settings back: `restore_probe SIGNAL WHEN`, with
// SIGNAL one of INT TERM HUP QUIT TSTP and WHEN "before" or "after" the
// restoring call. Linked with --wrap=tcsetattr, so that the program itself
// stays as it is and the moment is exact, with no timing involved.
// Ends with the key's code, once it has said whether the terminal is as it
// was at the start ("[terminal as-before]" or "[terminal changed]"), or by
// the signal.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <sys/resource.h>
#include <termios.h>

#include "treelib/frame/console.h"

extern "C" int __real_tcsetattr(int fd, int action, const termios* settings);

namespace {

int probeSignal = 0;
bool raiseAfter = false;
bool raised = false;

int signalNamed(std::string_view name)
{
    constexpr struct {
        std::string_view name;
        int number;
    } SIGNALS[] = {{"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}, {"QUIT", SIGQUIT}, {"TSTP", SIGTSTP}};
    for (const auto& known : SIGNALS) {
        if (known.name == name) return known.number;
    }
    return 0;
}

}  // namespace

// The first call that puts line mode back is the restoring one; the
// handler's own calls, made while the signal is raised, go straight through.
extern "C" int __wrap_tcsetattr(int fd, int action, const termios* settings)
{
    if (raised || (settings->c_lflag & ICANON) == 0) return __real_tcsetattr(fd, action, settings);
    raised = true;
    if (!raiseAfter) std::raise(probeSignal);
    const int result = __real_tcsetattr(fd, action, settings);
    if (raiseAfter) std::raise(probeSignal);
    return result;
}

int main(int argc, char** argv)
{
    if (argc != 3 || (probeSignal = signalNamed(argv[1])) == 0 ||
        (std::strcmp(argv[2], "before") != 0 && std::strcmp(argv[2], "after") != 0)) {
        std::fputs("usage: restore_probe INT|TERM|HUP|QUIT|TSTP before|after\n", stderr);
        return 2;
    }
    raiseAfter = std::strcmp(argv[2], "after") == 0;
    const rlimit noCore{0, 0};  // QUIT leaves no core file behind
    setrlimit(RLIMIT_CORE, &noCore);
    termios atStart{};
    tcgetattr(0, &atStart);
    std::fputs("Press any key ...", stdout);
    const int key = trees::readKey(trees::KeyEcho::Off);
    termios now{};
    tcgetattr(0, &now);
    constexpr tcflag_t MODES = ICANON | ECHO | ISIG;
    std::fputs((now.c_lflag & MODES) == (atStart.c_lflag & MODES) ? "\n[terminal as-before]\n" : "\n[terminal changed]\n",
               stdout);
    return key == trees::KEY_END_OF_INPUT ? 1 : key;
}
