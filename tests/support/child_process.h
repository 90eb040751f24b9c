#pragma once
// A program run as a child process for a test: started in a directory with
// arguments, through an optional launcher (Wine), under optional resource
// limits, with bytes, a pipe kept open or a new pseudo-terminal as standard
// input; its standard output and error are collected while it runs, and it
// is killed when it outlives its deadline. POSIX only.
//
// A run is over when the program itself has ended: what it wrote is read
// then, without waiting for the end of streams that a process it started
// (Wine's server) may still hold open.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

namespace trees::testing {

enum class InputKind {
    Bytes,     // a pipe that carries `input`, then ends
    Pipe,      // a pipe that carries `input`, then whatever send() adds, until closeInput()
    Terminal,  // a new pseudo-terminal: the program's controlling terminal and its
               // standard input, output and error; `input` and send() type on it
};

struct ResourceLimits {
    rlim_t fileSize = RLIM_INFINITY;      // RLIMIT_FSIZE, bytes
    rlim_t addressSpace = RLIM_INFINITY;  // RLIMIT_AS, bytes
};

struct ChildOptions {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::filesystem::path directory;    // where it runs; empty: the current directory
    std::vector<std::string> launcher;  // words before the program, e.g. {"wine"}; looked up in PATH
    InputKind inputKind = InputKind::Bytes;
    std::string input;
    ResourceLimits limits;
    // Ignored from the program's start, as under nohup; every other signal
    // has its default action, whatever the test process does with it.
    std::vector<int> ignoredSignals;
    std::chrono::milliseconds deadline = std::chrono::seconds(120);  // from the start
    // Standard input from this file or directory (in `directory` where
    // relative), instead of `inputKind`'s pipe. Empty: the pipe.
    std::filesystem::path inputFile;
    // Standard output into this file (in `directory` where relative), opened
    // as a shell's > opens it; output() then holds nothing. Empty: a pipe.
    std::filesystem::path outputFile;
    // Run as this user and group (root only: a test that can switch); -1:
    // as the test.
    int userId = -1;
    int groupId = -1;
    // Linux: creating an unnamed file (O_TMPFILE) fails with EOPNOTSUPP, as on
    // a file system that has none, so that the program takes a named
    // temporary instead.
    bool withoutUnnamedFiles = false;
};

// Whether the child can be run as another user.
bool canSwitchUser();

// From now on, in this process and every process it starts, an open() that
// would make an unnamed file (O_TMPFILE) fails with EOPNOTSUPP, through a
// system call filter (Linux; elsewhere there are none to refuse). For a
// death test's child, or between fork and exec.
bool refuseUnnamedFiles();

struct ChildEnd {
    int status = -1;      // the exit status, when the program exited
    int signal = 0;       // the signal that ended it, or 0
    std::string failure;  // why the run itself went wrong (could not start, outlived its deadline)

    bool exited() const { return failure.empty() && signal == 0; }
};

class ChildProcess {
public:
    explicit ChildProcess(ChildOptions options);
    ~ChildProcess();  // a program still running is killed
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Queues bytes for standard input; they are written while the process
    // is waited on. Bytes sent after the program ended or the input closed
    // are dropped.
    void send(std::string_view bytes);
    // Ends standard input once the queued bytes are written (a pipe only:
    // a terminal stays open while the program runs).
    void closeInput();
    // Closes the terminal's master side, as closing a terminal window does:
    // the program's terminal hangs up. What it wrote so far stays in output().
    void hangUp();

    // Collects output until `shown(output())` holds (true), or the program
    // ends, `timeout` or the deadline passes (then the current answer).
    bool waitForOutput(const std::function<bool(std::string_view)>& shown, std::chrono::milliseconds timeout);
    // Collects output for `period`; whether the program still runs after it.
    bool runsFor(std::chrono::milliseconds period);
    // Waits for the program to end (killing it at the deadline) and collects
    // everything it wrote.
    const ChildEnd& finish();

    const std::string& output() const { return output_; }  // the terminal's, for InputKind::Terminal
    const std::string& errors() const { return errors_; }
    pid_t pid() const { return pid_; }
    // The terminal's master side (-1 without one), and its settings as they
    // were before the program started.
    int terminal() const { return terminal_; }
    const termios& terminalAtStart() const { return terminalAtStart_; }

private:
    void start();
    void pump(std::chrono::milliseconds wait);
    void reap(bool block);
    void writeInput();
    bool streamsOpen() const;
    void closeFd(int& fd);

    ChildOptions options_;
    std::chrono::steady_clock::time_point deadline_;
    pid_t pid_ = -1;
    bool running_ = false;
    ChildEnd end_;
    int input_ = -1;     // write end of the standard input pipe
    int out_ = -1;       // read end of standard output
    int err_ = -1;       // read end of standard error
    int terminal_ = -1;  // pseudo-terminal master
    int exitFd_ = -1;    // readable once the program has ended, where the system offers one
    bool terminalEnded_ = false;
    std::chrono::steady_clock::time_point endedAt_{};  // when the program was seen to end
    termios terminalAtStart_{};
    std::string pending_;  // queued for standard input
    bool closeAfterPending_ = false;
    std::string output_;
    std::string errors_;
};

struct ChildRun {
    std::string output;
    std::string errors;
    ChildEnd end;
};

// Runs the program to its end: `input` and then the end of input (a pipe).
ChildRun runChild(ChildOptions options);

// The program `name` as PATH finds it (a machine's renderers, Graphviz);
// empty where it is not there.
std::filesystem::path findProgram(std::string_view name);

}  // namespace trees::testing
