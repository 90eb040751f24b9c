// Runs a full-screen program on a new pseudo-terminal, as a user at a
// terminal would: waits for its first screen to show a text, types the keys
// of a file, and waits for the program to end.
//
//   bench_drive_terminal --dir DIR --keys FILE --ready TEXT [--paced N:BYTES] -- PROGRAM [ARG...]
//
// Prints `open_s=... keys_s=... status=...`: the time from the start to
// the ready text, and from then to the end. With --paced N:BYTES the first
// N keys (each BYTES bytes of the file) are typed one at a time,
// each once the program has answered the one before with output, as a
// user waits for the screen; the rest follows at once. Linux only.
#include <pty.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv)
{
    std::string dir = ".", keysFile, ready;
    std::size_t paced = 0;
    std::size_t keySize = 0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc) break;
        if (arg == "--dir") dir = argv[++first];
        else if (arg == "--keys") keysFile = argv[++first];
        else if (arg == "--ready") ready = argv[++first];
        else if (arg == "--paced") {
            const std::string value = argv[++first];
            paced = std::stoul(value);
            keySize = value.find(':') != std::string::npos ? std::stoul(value.substr(value.find(':') + 1)) : 1;
        }
    }
    if (first >= argc || keysFile.empty() || ready.empty()) {
        std::fprintf(stderr, "usage: bench_drive_terminal --dir DIR --keys FILE --ready TEXT -- PROGRAM [ARG...]\n");
        return 2;
    }
    std::ifstream in(keysFile, std::ios::binary);
    const std::string keys((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t pacedLeft = paced;
    bool answered = true;  // output came since the last paced key

    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    const Clock::time_point start = Clock::now();
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return 2;
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        execv(argv[first], argv + first);
        _exit(127);
    }
    std::string seen;
    std::size_t sent = 0;
    bool isReady = false;
    Clock::time_point readyAt{};
    char buffer[65536];
    for (;;) {
        const bool mayType = isReady && sent < keys.size() && (pacedLeft == 0 || answered);
        pollfd fds{master, static_cast<short>(POLLIN | (mayType ? POLLOUT : 0)), 0};
        if (poll(&fds, 1, 1000) < 0) continue;
        if ((fds.revents & POLLIN) != 0) {
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) break;  // the program has ended and closed the terminal
            answered = true;
            if (!isReady) {
                seen.append(buffer, static_cast<std::size_t>(got));
                if (seen.find(ready) != std::string::npos) {
                    isReady = true;
                    readyAt = Clock::now();
                }
            }
        } else if ((fds.revents & (POLLHUP | POLLERR)) != 0) {
            break;
        }
        if ((fds.revents & POLLOUT) != 0) {
            const std::size_t left = keys.size() - sent;
            const std::size_t now = std::min<std::size_t>(pacedLeft > 0 ? keySize : 4096, left);
            const ssize_t put = write(master, keys.data() + sent, now);
            if (put > 0) sent += static_cast<std::size_t>(put);
            if (pacedLeft > 0 && put > 0) {
                --pacedLeft;
                answered = false;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    const Clock::time_point end = Clock::now();
    if (!isReady) readyAt = end;
    std::printf("open_s=%.4f keys_s=%.4f sent=%zu status=%d\n", seconds(readyAt - start), seconds(end - readyAt), sent,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
