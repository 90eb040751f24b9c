#include "tests/e2e/harness.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratch_directory.h"

using trees::testing::ScratchDirectory;
using trees::testing::readFileBytes;
using trees::testing::writeFileBytes;

namespace fs = std::filesystem;

namespace {

// Where the programs are and how to start them; the environment can point the
// same cases at another build (TREES_BIN_DIR, TREES_EXE_SUFFIX), run them
// through a launcher (TREES_LAUNCHER) and expect CRLF reports (TREES_CRLF=1).
std::string setting(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

std::string withLineEnds(const std::string& text, bool crlf)
{
    if (!crlf) return text;
    std::string out;
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

struct RunResult {
    int status = -1;
    std::string output;
    std::string errors;
    std::string failure;  // why the run itself went wrong
};

RunResult runProgram(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& where,
                     const std::string& input)
{
    RunResult result;
    fs::path outFile = where.parent_path() / (where.filename().string() + ".stdout");
    fs::path errFile = where.parent_path() / (where.filename().string() + ".stderr");
    int inPipe[2];
    if (pipe(inPipe) != 0) {
        result.failure = "pipe failed";
        return result;
    }
    std::string launcher = setting("TREES_LAUNCHER", "");
    std::vector<std::string> words;
    if (!launcher.empty()) words.push_back(launcher);
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(inPipe[1]);
        dup2(inPipe[0], STDIN_FILENO);
        close(inPipe[0]);
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(where.c_str()) != 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(inPipe[0]);
    if (child < 0) {
        close(inPipe[1]);
        result.failure = "fork failed";
        return result;
    }
    signal(SIGPIPE, SIG_IGN);  // a program may end before reading all its input
    for (std::size_t done = 0; done < input.size();) {
        ssize_t n = write(inPipe[1], input.data() + done, input.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(inPipe[1]);

    int waitStatus = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        pid_t got = waitpid(child, &waitStatus, WNOHANG);
        if (got == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &waitStatus, 0);
            result.failure = "program did not end within 120 s";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.output = readFileBytes(outFile);
    result.errors = readFileBytes(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    if (WIFEXITED(waitStatus))
        result.status = WEXITSTATUS(waitStatus);
    else
        result.failure = "program ended by signal " + std::to_string(WTERMSIG(waitStatus));
    return result;
}

std::string describe(const DirEntry& entry)
{
    return entry.kind == DirEntry::Directory ? entry.name + "/" : entry.name;
}

}  // namespace

std::string caseName(const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; }

TEST_P(ProgramCaseTest, Runs)
{
    const ProgramCase& c = GetParam();
    const bool crlf = setting("TREES_CRLF", "0") == "1";
    fs::path program = fs::path(setting("TREES_BIN_DIR", TREES_BIN_DIR)) / (c.program + setting("TREES_EXE_SUFFIX", ""));
    ASSERT_TRUE(fs::exists(program)) << program;

    ScratchDirectory scratch;
    fs::path where = scratch.path() / "run";
    fs::create_directory(where);
    for (const DirEntry& entry : c.before) {
        if (entry.kind == DirEntry::Directory)
            fs::create_directory(where / entry.name);
        else
            writeFileBytes(where / entry.name, entry.kind == DirEntry::Report ? withLineEnds(entry.bytes, crlf) : entry.bytes);
    }

    RunResult run = runProgram(program, c.arguments, where, c.input);
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.output, withLineEnds(c.output, crlf)) << "standard output";
    EXPECT_EQ(run.status, c.status) << "exit status";
    EXPECT_EQ(run.errors, withLineEnds(c.errors, crlf)) << "standard error";

    std::map<std::string, DirEntry> expected;
    for (const DirEntry& entry : c.after) expected[entry.name] = entry;
    std::vector<std::string> seen;
    for (const fs::directory_entry& found : fs::directory_iterator(where)) {
        std::string name = found.path().filename().string();
        seen.push_back(name);
        auto it = expected.find(name);
        if (it == expected.end()) {
            ADD_FAILURE() << "unexpected entry left in the directory: " << name;
            continue;
        }
        const DirEntry& want = it->second;
        if (want.kind == DirEntry::Directory) {
            EXPECT_TRUE(found.is_directory()) << name << " should be a directory";
            continue;
        }
        ASSERT_TRUE(found.is_regular_file()) << name << " should be a file";
        std::string wantBytes = want.kind == DirEntry::Report ? withLineEnds(want.bytes, crlf) : want.bytes;
        EXPECT_EQ(readFileBytes(found.path()), wantBytes) << "contents of " << name;
    }
    for (const DirEntry& entry : c.after)
        EXPECT_NE(std::find(seen.begin(), seen.end(), entry.name), seen.end()) << "missing afterwards: " << describe(entry);
}
