/*
 * Starts a program with fork and exec and drives it from one thread by polling. The constructor
 * prepares all strings and descriptors, forks, and returns once a close-on-exec pipe has told
 * whether exec worked; a failed start is kept as text in end_ rather than thrown. After that
 * nothing happens in the background: output is collected, queued input written and the deadline
 * enforced while a caller is inside waitForOutput(), runsFor() or finish(), which all loop over
 * pump(). The running_ flag and the descriptors, where -1 means closed, are the state these
 * methods share.
 */
#include "tests/support/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include <cstddef>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#endif

namespace trees::testing {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a wait sleeps at most before it looks whether the program ended,
// where the system gives no descriptor that tells it.
constexpr milliseconds EXIT_CHECK{5};
// How long the terminal is read after the program ended, for what it wrote
// last, should a process it left behind keep the terminal open.
constexpr milliseconds TERMINAL_GRACE{1000};

// What the child reports on a pipe that closes on exec when it cannot start.
enum class StartStage : int { Terminal, Descriptors, Directory, Limits, Output, User, Filter, Exec };

// Sent as raw bytes, since both ends are the same program image after fork. The parent takes
// exactly sizeof(StartReport) bytes as a failure and anything else as a start.
struct StartReport {
    StartStage stage;
    int error;
};

const char* stageName(StartStage stage)
{
    switch (stage) {
    case StartStage::Terminal: return "cannot take the terminal";
    case StartStage::Descriptors: return "cannot set up standard input and output";
    case StartStage::Directory: return "cannot enter the directory";
    case StartStage::Limits: return "cannot set the resource limits";
    case StartStage::Output: return "cannot open the file for standard input or output";
    case StartStage::User: return "cannot switch the user";
    case StartStage::Filter: return "cannot refuse unnamed files";
    case StartStage::Exec: return "cannot execute";
    }
    return "cannot start";
}

bool setCloseOnExec(int fd) { return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0; }
// The flags are read first because F_SETFL replaces the whole set.
bool setNonBlocking(int fd) { return fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) == 0; }

// In the child: `fd` becomes `target`, open across exec.
bool moveTo(int fd, int target)
{
    // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
    // cleared by hand. In the other case the copy that dup2 makes has the flag clear already.
    if (fd == target) return fcntl(fd, F_SETFD, 0) == 0;
    return dup2(fd, target) == target;
}

bool setLimit(int resource, rlim_t value)
{
    // Infinity means that the limit inherited from the test stays as it is, not that it is raised.
    if (value == RLIM_INFINITY) return true;
    const rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void failStart(int report, StartStage stage)
{
    // errno is saved before write() can change it.
    const StartReport what{stage, errno};
    ssize_t ignored = write(report, &what, sizeof what);
    (void)ignored;
    // _exit, not exit: the child must not run the test's exit handlers or flush its copy of the
    // test's stdio buffers.
    _exit(127);
}

// Reads what is there; false once the stream has ended (end of file, or EIO
// on a terminal whose other side is closed).
bool readAvailable(int fd, std::string& sink)
{
    char buffer[65536];
    // Reads until nothing is left, so the descriptor must be non-blocking or the last read would
    // hang. A read of 0 gives false, EAGAIN gives true (empty for now), and other errors such as
    // EIO count as the end.
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            sink.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// A write that may meet a reader that has gone: EPIPE instead of SIGPIPE,
// without changing what the test process does with the signal.
ssize_t writeWithoutPipeSignal(int fd, const char* data, std::size_t size)
{
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // A SIGPIPE raised by write() goes to the calling thread, so blocking it here leaves it
    // pending instead of delivered.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t n = write(fd, data, size);
    const int error = errno;
    // The pending signal is taken with a zero timeout before the old mask returns, or it would
    // strike then. If the caller had SIGPIPE blocked already, it is left alone, since one from
    // earlier may be pending. If the signal is ignored, nothing is pending and the wait fails at
    // once.
    if (n < 0 && error == EPIPE && sigismember(&previous, SIGPIPE) == 0) {
        const timespec now{};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // Callers tell EAGAIN, EINTR and a lost reader apart by errno, which the calls above may have
    // overwritten.
    errno = error;
    return n;
}

}  // namespace

bool canSwitchUser() { return geteuid() == 0; }

bool refuseUnnamedFiles()
{
#if defined(__linux__) && defined(__O_TMPFILE) && defined(SECCOMP_MODE_FILTER)
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // A filter loads 32 bits at a time but arguments are 64 bits wide; the openat flags, its third
    // argument, lie in the low half, whose offset depends on byte order.
    constexpr unsigned FLAGS_LOW_WORD = offsetof(seccomp_data, args[2]);
#else
    constexpr unsigned FLAGS_LOW_WORD = offsetof(seccomp_data, args[2]) + 4;
#endif
    // Jump distances count from the following instruction. For a call other than openat, the jump
    // at index 1 skips 4 and lands on index 6, which allows it. For openat the flags are masked,
    // and without the __O_TMPFILE bit the jump at index 4 skips 1, again to index 6; with it,
    // index 5 returns the error. Adding an instruction means recounting these distances.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, FLAGS_LOW_WORD),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, __O_TMPFILE),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __O_TMPFILE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    // Without the no-new-privileges flag the kernel refuses a filter from an unprivileged process,
    // which the child may be after its switch of user. Both settings survive exec and cannot be
    // undone.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
    return true;  // no unnamed files to refuse
#endif
}


ChildProcess::ChildProcess(ChildOptions options) : options_(std::move(options))
{
    // Taken before start(), so the time spent on fork and exec counts towards the deadline.
    deadline_ = Clock::now() + options_.deadline;
    start();
}

ChildProcess::~ChildProcess()
{
    if (running_) {
        // Killing is tied to running_, because after reaping the number may belong to another
        // process. The blocking reap that follows leaves no zombie.
        kill(pid_, SIGKILL);
        reap(true);
    }
    closeFd(input_);
    closeFd(out_);
    closeFd(err_);
    closeFd(terminal_);
    closeFd(exitFd_);
}

void ChildProcess::closeFd(int& fd)
{
    if (fd >= 0) close(fd);
    fd = -1;
}

void ChildProcess::start()
{
    std::vector<std::string> words = options_.launcher;
    words.push_back(options_.program.string());
    words.insert(words.end(), options_.arguments.begin(), options_.arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete before this loop: a later
    // push_back could move them. All of this is built before fork because the child may not
    // allocate memory.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string directory = options_.directory.string();
    const std::string outputFile = options_.outputFile.string();
    const std::string inputFile = options_.inputFile.string();
    const bool onTerminal = options_.inputKind == InputKind::Terminal;

    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int report[2] = {-1, -1};
    int slave = -1;
    auto closeAll = [&] {
        for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1], &report[0], &report[1], &slave}) closeFd(*fd);
    };
    // A successful exec closes the child's write end, so the parent reads end of file; a failed
    // step sends a StartReport first.
    bool ready = pipe2(report, O_CLOEXEC) == 0;
    if (onTerminal) {
        // The settings are read before fork, so the program cannot have changed them yet.
        ready = ready && openpty(&terminal_, &slave, nullptr, nullptr, nullptr) == 0 && setCloseOnExec(terminal_) &&
                setCloseOnExec(slave) && tcgetattr(slave, &terminalAtStart_) == 0;
    } else {
        ready = ready && pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0;
    }
    if (!ready) {
        // The message is made before closeAll(), whose close() calls may change errno.
        end_.failure = std::string("cannot make the child's pipes: ") + std::strerror(errno);
        closeAll();
        closeFd(terminal_);
        return;
    }

    pid_ = fork();
    if (pid_ == 0) {
        if (onTerminal) {
            // The order matters: a terminal can be taken by a session leader that has none yet,
            // which setsid() provides.
            if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) failStart(report[1], StartStage::Terminal);
            if (!moveTo(slave, STDIN_FILENO) || !moveTo(slave, STDOUT_FILENO) || !moveTo(slave, STDERR_FILENO))
                failStart(report[1], StartStage::Descriptors);
        } else if (!moveTo(in[0], STDIN_FILENO) || !moveTo(out[1], STDOUT_FILENO) || !moveTo(err[1], STDERR_FILENO)) {
            failStart(report[1], StartStage::Descriptors);
        }
        // Ignored signals and the signal mask pass through exec, so both are reset here; otherwise
        // the program would inherit them from the test. The calls for SIGKILL and SIGSTOP fail,
        // which does no harm.
        struct sigaction action{};
        sigemptyset(&action.sa_mask);
        action.sa_handler = SIG_DFL;
        for (int number = 1; number < NSIG; ++number) sigaction(number, &action, nullptr);
        action.sa_handler = SIG_IGN;
        for (int number : options_.ignoredSignals) sigaction(number, &action, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Must come before the two opens below, which resolve relative paths against this
        // directory.
        if (!directory.empty() && chdir(directory.c_str()) != 0) failStart(report[1], StartStage::Directory);
        if (!inputFile.empty()) {
            // This replaces the pipe or terminal already on standard input. O_NOCTTY keeps a
            // terminal opened here from becoming the controlling one.
            const int fd = open(inputFile.c_str(), O_RDONLY | O_NOCTTY);
            if (fd < 0 || !moveTo(fd, STDIN_FILENO)) failStart(report[1], StartStage::Output);
            if (fd != STDIN_FILENO) close(fd);
        }
        if (!outputFile.empty()) {
            const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0666);
            if (fd < 0 || !moveTo(fd, STDOUT_FILENO)) failStart(report[1], StartStage::Output);
            if (fd != STDOUT_FILENO) close(fd);
        }
        // Groups go first: once setuid() has given up root, the process may no longer change them.
        // The files above were opened with the test's own rights.
        if (options_.groupId >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(options_.groupId)) != 0))
            failStart(report[1], StartStage::User);
        if (options_.userId >= 0 && setuid(static_cast<uid_t>(options_.userId)) != 0)
            failStart(report[1], StartStage::User);
        if (options_.withoutUnnamedFiles && !refuseUnnamedFiles()) failStart(report[1], StartStage::Filter);
        if (!setLimit(RLIMIT_FSIZE, options_.limits.fileSize) || !setLimit(RLIMIT_AS, options_.limits.addressSpace))
            failStart(report[1], StartStage::Limits);
        // A first word without a slash is looked up in PATH. The call returns only on failure.
        execvp(argv[0], argv.data());
        failStart(report[1], StartStage::Exec);
    }
    if (pid_ < 0) {
        end_.failure = std::string("cannot fork: ") + std::strerror(errno);
        closeAll();
        closeFd(terminal_);
        return;
    }
    running_ = true;
#if defined(__linux__) && defined(SYS_pidfd_open)
    // If the call fails, exitFd_ is -1 and pump() falls back to short waits.
    exitFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
#endif
    // The parent's ends are moved out, so closeAll() closes just the child's. Keeping a write end
    // open here would mean that the reads of the report and of the output never see an end.
    input_ = std::exchange(in[1], -1);
    out_ = std::exchange(out[0], -1);
    err_ = std::exchange(err[0], -1);
    const int reportRead = std::exchange(report[0], -1);
    closeAll();

    StartReport what{};
    ssize_t got;
    do {
        // Blocks until the child has executed the program or given up, so the constructor does not
        // return before that.
        got = read(reportRead, &what, sizeof what);
    } while (got < 0 && errno == EINTR);
    close(reportRead);
    if (got == static_cast<ssize_t>(sizeof what)) {
        reap(true);
        end_.failure = std::string(stageName(what.stage)) + " " + options_.program.string() + ": " + std::strerror(what.error);
        closeFd(input_);
        closeFd(out_);
        closeFd(err_);
        return;
    }

    // Needed by readAvailable() and writeInput(), which run until EAGAIN. The child's ends are
    // separate open files and stay blocking, as a program expects.
    for (int fd : {input_, out_, err_, terminal_})
        if (fd >= 0) setNonBlocking(fd);
    pending_ = options_.input;
    closeAfterPending_ = options_.inputKind == InputKind::Bytes;
    writeInput();
}

// The one place that clears running_. With block false, waitpid() returns 0 for a live program and
// nothing changes. A program ended by a signal leaves end_.status at -1.
void ChildProcess::reap(bool block)
{
    if (!running_) return;
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != pid_) return;
    running_ = false;
    if (WIFEXITED(status)) end_.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end_.signal = WTERMSIG(status);
}

void ChildProcess::send(std::string_view bytes)
{
    if (!running_ || (input_ < 0 && terminal_ < 0)) return;
    pending_.append(bytes);
    // Writes what fits at once; the rest waits in pending_ for pump().
    writeInput();
}

void ChildProcess::closeInput()
{
    closeAfterPending_ = true;
    writeInput();
}

void ChildProcess::hangUp()
{
    if (terminal_ < 0) return;
    // Read first, since output still held by the terminal is lost once the master side closes.
    if (!terminalEnded_) readAvailable(terminal_, output_);
    closeFd(terminal_);
    terminalEnded_ = true;
    pending_.clear();
}

void ChildProcess::writeInput()
{
    const int fd = input_ >= 0 ? input_ : terminal_;
    if (fd < 0) return;
    // Stops when the pipe is full and keeps the rest: if 65536 of 100000 bytes are taken, 34464
    // stay in pending_ until poll reports room. The input is closed below only once the queue is
    // empty.
    while (!pending_.empty()) {
        const ssize_t n = writeWithoutPipeSignal(fd, pending_.data(), pending_.size());
        if (n > 0) {
            pending_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        pending_.clear();  // the program no longer reads: what it did not take is lost, as in a shell pipe
    }
    if (closeAfterPending_ && input_ >= 0) closeFd(input_);
}

// One round: enforce the deadline, wait for an event for at most about `wait`, move data, then
// check whether the program ended.
void ChildProcess::pump(milliseconds wait)
{
    if (running_ && Clock::now() >= deadline_) {
        kill(pid_, SIGKILL);
        reap(true);
        // Whole seconds, rounded down: a deadline of 1500 ms is reported as 1 s.
        end_.failure = "the program did not end within " +
                       std::to_string(std::chrono::duration_cast<std::chrono::seconds>(options_.deadline).count()) + " s";
    }

    std::vector<pollfd> watched;
    if (out_ >= 0) watched.push_back({out_, POLLIN, 0});
    if (err_ >= 0) watched.push_back({err_, POLLIN, 0});
    if (terminal_ >= 0 && !terminalEnded_) {
        // Room to write is asked for only with bytes queued; an idle terminal is nearly always
        // writable, and poll would return at once each time.
        const short wantsWrite = !pending_.empty() && running_ ? POLLOUT : 0;
        watched.push_back({terminal_, static_cast<short>(POLLIN | wantsWrite), 0});
    }
    if (input_ >= 0 && !pending_.empty()) watched.push_back({input_, POLLOUT, 0});
    if (exitFd_ >= 0 && running_) watched.push_back({exitFd_, POLLIN, 0});
    // Without exitFd_ no event announces the end, so the wait is cut to 5 ms and reap(false) below
    // finds out.
    const milliseconds timeout = running_ && exitFd_ < 0 ? std::min(wait, EXIT_CHECK) : wait;
    if (poll(watched.data(), watched.size(), static_cast<int>(timeout.count())) > 0) {
        for (const pollfd& ready : watched) {
            if (ready.revents == 0) continue;
            // An error event on input_ also comes here: the write then fails with EPIPE and the
            // queue is dropped.
            if (ready.fd == input_ || (ready.fd == terminal_ && (ready.revents & POLLOUT) != 0)) writeInput();
            if (ready.fd == out_ && !readAvailable(out_, output_)) closeFd(out_);
            if (ready.fd == err_ && !readAvailable(err_, errors_)) closeFd(err_);
            // The descriptor stays open, so terminal() remains valid; the flag alone takes it out
            // of later polls.
            if (ready.fd == terminal_ && !readAvailable(terminal_, output_)) terminalEnded_ = true;
        }
    }

    if (!running_) return;
    reap(false);
    if (running_) return;
    // Everything the program wrote is in the pipes now; a process it started
    // may hold them open, so their end is not waited for.
    endedAt_ = Clock::now();
    // The program may have written between the reads above and its end, so the pipes are drained
    // once more after reaping. The terminal is left to later rounds, within its grace period.
    if (out_ >= 0) readAvailable(out_, output_);
    if (err_ >= 0) readAvailable(err_, errors_);
    closeFd(out_);
    closeFd(err_);
    closeFd(input_);
    pending_.clear();
}

bool ChildProcess::waitForOutput(const std::function<bool(std::string_view)>& shown, milliseconds timeout)
{
    const Clock::time_point until = std::min(Clock::now() + timeout, deadline_);
    // The test comes before the checks for an end, so output that arrived in the last round still
    // counts.
    while (!shown(output_)) {
        if (!running_ && !streamsOpen()) return false;
        const Clock::time_point now = Clock::now();
        if (now >= until) return false;
        // The cast rounds down, so 0.4 ms left would become a wait of 0 and the loop would spin;
        // the extra millisecond prevents that.
        pump(std::chrono::duration_cast<milliseconds>(until - now) + milliseconds{1});
    }
    return true;
}

bool ChildProcess::runsFor(milliseconds period)
{
    const Clock::time_point until = Clock::now() + period;
    // Leaves early when the program ends, so a false result can come well before the period is
    // over.
    for (Clock::time_point now = Clock::now(); running_ && now < until; now = Clock::now())
        pump(std::chrono::duration_cast<milliseconds>(until - now) + milliseconds{1});
    return running_;
}

bool ChildProcess::streamsOpen() const
{
    if (out_ >= 0 || err_ >= 0) return true;
    if (terminal_ < 0 || terminalEnded_) return false;
    // A program seen to end at 10.0 s has its terminal read until 11.0 s at the latest.
    return running_ || Clock::now() < endedAt_ + TERMINAL_GRACE;
}

const ChildEnd& ChildProcess::finish()
{
    while (running_ || streamsOpen()) {
        const Clock::time_point until = running_ ? deadline_ : endedAt_ + TERMINAL_GRACE;
        // The floor of 1 ms matters: once `until` has passed the difference is negative, and poll
        // takes a negative timeout as waiting for ever.
        pump(std::max(std::chrono::duration_cast<milliseconds>(until - Clock::now()), milliseconds{1}));
    }
    return end_;
}

ChildRun runChild(ChildOptions options)
{
    // Forced, because with an open pipe or a terminal a program that reads to the end of its input
    // would sit there until the deadline.
    options.inputKind = InputKind::Bytes;
    ChildProcess child(std::move(options));
    ChildRun run;
    run.end = child.finish();
    run.output = child.output();
    run.errors = child.errors();
    return run;
}

std::filesystem::path findProgram(std::string_view name)
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view directory = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // An empty entry, as in "/bin::/usr/bin", conventionally means the current directory; it
        // is skipped here.
        if (directory.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(directory) / name;
        std::error_code error;
        // The first match wins, in PATH order. With the error argument a directory that cannot be
        // examined counts as no match instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

}  // namespace trees::testing
