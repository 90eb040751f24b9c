// bench_measure: runs a program as a whole process several times and prints
// one machine-readable line:
//
//   median_s=0.123456 min_s=0.120001 cpu_s=0.110000 max_rss_kb=12345 status=0 runs=5
//
//   bench_measure [--runs N] [--dir DIR] [--stdin FILE] -- PROGRAM [ARG...]
//
// The program runs in DIR (default: here) with standard input from FILE
// (default /dev/null) and standard output and error sent to /dev/null.
// cpu_s is the median of the processor time (user and system) a run took:
// on a busy machine it shows what waiting for a processor hides in the wall
// time. max_rss_kb is the largest peak resident size of any run. status is the
// exit status shared by every run, sigN for a run ended by signal N, or
// mixed when the runs disagree.

#if defined(__linux__)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    int runs = 5;
    std::string dir = ".";
    std::string stdinPath = "/dev/null";
    std::vector<char*> command;  // program and arguments, null-terminated
};

struct RunResult {
    double seconds = 0;
    double cpuSeconds = 0;
    long maxRssKb = 0;
    std::string status;
};

int usage(const char* message) {
    std::fprintf(stderr,
                 "bench_measure: %s\n"
                 "usage: bench_measure [--runs N] [--dir DIR] [--stdin FILE] -- PROGRAM [ARG...]\n",
                 message);
    return 2;
}

// The child changes directory before exec, so a relative program path is
// made absolute while it still means what the caller meant.
std::string programPath(const char* program) {
    if (std::strchr(program, '/') == nullptr) {
        return program;  // looked up on PATH by execvp
    }
    char resolved[PATH_MAX];
    return realpath(program, resolved) != nullptr ? std::string(resolved) : std::string(program);
}

[[noreturn]] void childFail(int reportFd) {
    const int error = errno;
    (void)!write(reportFd, &error, sizeof error);
    _exit(127);
}

// Runs the command once; returns false (with a message) when it could not start.
bool runOnce(const Options& options, const std::string& program, RunResult& result) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        std::perror("bench_measure: pipe");
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_measure: fork");
        return false;
    }
    if (child == 0) {
        close(report[0]);
        // stdin is opened before chdir so that its path is the caller's.
        const int input = open(options.stdinPath.c_str(), O_RDONLY);
        const int output = open("/dev/null", O_WRONLY);
        if (input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(output, 2) < 0 ||
            chdir(options.dir.c_str()) != 0) {
            childFail(report[1]);
        }
        execvp(program.c_str(), options.command.data());
        childFail(report[1]);
    }
    close(report[1]);
    int childError = 0;
    const bool execFailed = read(report[0], &childError, sizeof childError) == sizeof childError;
    close(report[0]);

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("bench_measure: wait4");
            return false;
        }
    }
    const auto stop = std::chrono::steady_clock::now();
    if (execFailed) {
        std::fprintf(stderr, "bench_measure: cannot start %s in %s: %s\n", program.c_str(), options.dir.c_str(),
                     std::strerror(childError));
        return false;
    }
    result.seconds = std::chrono::duration<double>(stop - start).count();
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.maxRssKb = usage.ru_maxrss;  // kilobytes on Linux
    if (WIFEXITED(status)) {
        result.status = std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        result.status = "sig" + std::to_string(WTERMSIG(status));
    } else {
        result.status = "unknown";
    }
    return true;
}

bool parseOptions(int argc, char** argv, Options& options, int& exitCode) {
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) {
            exitCode = usage("an option needs a value");
            return false;
        }
        const std::string_view value = argv[++i];
        if (name == "--runs") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.runs);
            if (error != std::errc{} || end != value.data() + value.size() || options.runs < 1) {
                exitCode = usage("--runs takes a whole number of at least 1");
                return false;
            }
        } else if (name == "--dir") {
            options.dir = value;
        } else if (name == "--stdin") {
            options.stdinPath = value;
        } else {
            exitCode = usage("unknown option");
            return false;
        }
    }
    if (i >= argc) {
        exitCode = usage("no program given");
        return false;
    }
    options.command.assign(argv + i, argv + argc);
    options.command.push_back(nullptr);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int exitCode = 0;
    if (!parseOptions(argc, argv, options, exitCode)) {
        return exitCode;
    }
    const std::string program = programPath(options.command.front());
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;
    long maxRssKb = 0;
    std::string status;
    for (int run = 0; run < options.runs; ++run) {
        RunResult result;
        if (!runOnce(options, program, result)) {
            return 2;
        }
        seconds.push_back(result.seconds);
        cpuSeconds.push_back(result.cpuSeconds);
        maxRssKb = std::max(maxRssKb, result.maxRssKb);
        status = run == 0 || status == result.status ? result.status : "mixed";
    }
    auto medianOf = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    };
    const double median = medianOf(seconds);
    std::printf("median_s=%.6f min_s=%.6f cpu_s=%.6f max_rss_kb=%ld status=%s runs=%d\n", median, seconds.front(),
                medianOf(cpuSeconds), maxRssKb, status.c_str(), options.runs);
    return 0;
}

#else

#include <cstdio>

int main() {
    std::fputs("bench_measure: runs on Linux only\n", stderr);
    return 2;
}

#endif
