// A key wait on a real terminal: one key, no Enter, no echo, and the
// terminal's settings as they were afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/scratch_directory.h"

using trees::testing::ScratchDirectory;
using trees::testing::readFileBytes;
using trees::testing::writeFileBytes;

namespace {

// Reads what the program wrote to the terminal until `until` shows up or time runs out.
std::string readUntil(int master, const std::string& until)
{
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find(until) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    return seen;
}

// NodeCountEn in a directory without Tree1.tre, on a new terminal, once it
// waits for its key.
struct WaitingProgram {
    pid_t child = -1;
    int master = -1;
    termios before{};
    std::string shown;
};

WaitingProgram startWaitingProgram()
{
    WaitingProgram p;
    p.child = forkpty(&p.master, nullptr, nullptr, nullptr);
    if (p.child == 0) {
        std::string program = std::string(TREES_BIN_DIR) + "/NodeCountEn";
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    tcgetattr(p.master, &p.before);
    p.shown = readUntil(p.master, "Press any key ...");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let it reach the key wait
    return p;
}

// The wait status, or -1 if the program had to be killed.
int waitForEnd(pid_t child)
{
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

bool sameLineDiscipline(int master, const termios& before)
{
    termios now{};
    tcgetattr(master, &now);
    return (now.c_lflag & (ICANON | ECHO | ISIG)) == (before.c_lflag & (ICANON | ECHO | ISIG));
}

TEST(TerminalKeyWait, OneKeyWithoutEnterOrEchoAndTheTerminalRestored)
{
    ScratchDirectory scratch;
    WaitingProgram p = startWaitingProgram();
    ASSERT_GE(p.child, 0);
    EXPECT_NE(p.shown.find("please run program \"Trees\""), std::string::npos) << p.shown;
    ASSERT_EQ(write(p.master, "q", 1), 1);  // no Enter follows

    int status = waitForEnd(p.child);
    ASSERT_NE(status, -1) << "the program still waits after one key";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'q');
    EXPECT_EQ(readUntil(p.master, "q").find('q'), std::string::npos) << "the key was echoed";
    EXPECT_TRUE(sameLineDiscipline(p.master, p.before));
    close(p.master);
}

TEST(TerminalKeyWait, InterruptDuringTheWaitRestoresTheTerminal)
{
    ScratchDirectory scratch;
    WaitingProgram p = startWaitingProgram();
    ASSERT_GE(p.child, 0);
    ASSERT_EQ(write(p.master, "\x03", 1), 1);  // Ctrl-C

    int status = waitForEnd(p.child);
    ASSERT_NE(status, -1) << "the program did not end on the interrupt";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(sameLineDiscipline(p.master, p.before));
    close(p.master);
}

}  // namespace
