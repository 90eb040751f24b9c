// Says the output mode of the console that standard output is, so that a
// test can see whether a program left it as it found it: before and after
// the command given, if any, which it runs in the same console and outlives
// when Ctrl-C ends it. Usage: console_mode [COMMAND LINE...]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Ctrl-C and Ctrl-Break end the command, not this program. A handler, not
// the ignoring flag, which the command would inherit.
BOOL WINAPI outliveInterrupt(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

bool sayMode()
{
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0) {
        std::puts("no console");
        return false;
    }
    std::printf("console output mode %lu\n", static_cast<unsigned long>(mode));
    return std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!sayMode()) return 1;
    if (argc < 2) return 0;
    std::string command;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command += ' ';
        command += argv[i];
    }
    SetConsoleCtrlHandler(outliveInterrupt, TRUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cannot start %s\n", command.c_str());
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("status %lu\n", static_cast<unsigned long>(status));
    return sayMode() ? 0 : 1;
}
