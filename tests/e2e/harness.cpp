/*
 * Runs each row of a case table as a real process and compares everything it leaves behind with
 * the row. The test body builds a directory from the row's entries, starts the program there
 * through runBuiltProgram, then checks the streams, the exit status and finally the directory
 * itself. Paths, launcher and line ends come from environment variables that are read again at
 * each use, so nothing is cached between cases.
 */
#include "tests/e2e/harness.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

using trees::testing::ChildOptions;
using trees::testing::ChildRun;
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
    // The fallback serves only for an unset variable; one that is set but empty overrides it with
    // an empty string.
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

// Puts a CR before every line feed without looking at what precedes it, so expected texts must
// hold bare line feeds: "a\r\n" would become "a\r\r\n".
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

std::string describe(const DirEntry& entry)
{
    return entry.kind == DirEntry::Directory ? entry.name + "/" : entry.name;
}

fs::path programPath(const std::string& program)
{
    // The quoted name is the environment variable, the bare one a macro that supplies the default
    // directory.
    return fs::path(setting("TREES_BIN_DIR", TREES_BIN_DIR)) / (program + setting("TREES_EXE_SUFFIX", ""));
}

}  // namespace

trees::testing::ChildRun runBuiltProgram(const std::string& program, const std::vector<std::string>& arguments,
                                         const fs::path& directory, const std::string& input)
{
    ChildOptions options;
    options.program = program;
    options.arguments = arguments;
    options.directory = directory;
    options.input = input;
    return runBuiltProgram(std::move(options));
}

trees::testing::ChildRun runBuiltProgram(ChildOptions options)
{
    // The program must arrive as a bare deliverable name, since directory and suffix are added
    // here.
    options.program = programPath(options.program.string());
    const std::string launcher = setting("TREES_LAUNCHER", "");
    if (launcher.empty()) return trees::testing::runChild(std::move(options));
    // The whole value becomes a single launcher word; it is not split at spaces.
    options.launcher = {launcher};
    // Wine now and then fails to start a program under a heavy parallel
    // load: status 1 at once, nothing on either stream, nothing touched. Such
    // a run is tried once more; a program that really ends that way does so
    // again, and its case fails as it should.
    trees::testing::ChildRun run = trees::testing::runChild(options);
    // The first run received a copy of the options, so they are still whole for the second, whose
    // result stands whatever it is.
    if (run.end.exited() && run.end.status == 1 && run.output.empty() && run.errors.empty())
        run = trees::testing::runChild(std::move(options));
    return run;
}

fs::path builtProgramPath(const std::string& program) { return programPath(program); }

bool runsWindowsPrograms() { return setting("TREES_EXE_SUFFIX", "") == ".exe"; }

std::string withPlatformLineEnds(const std::string& text) { return withLineEnds(text, setting("TREES_CRLF", "0") == "1"); }

std::string caseName(const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; }

TEST_P(ProgramCaseTest, Runs)
{
    const ProgramCase& c = GetParam();
    const bool crlf = setting("TREES_CRLF", "0") == "1";
    const fs::path program = programPath(c.program);
    ASSERT_TRUE(fs::exists(program)) << program;

    ScratchDirectory scratch;
    // A subdirectory of its own, so the listing below holds nothing but the case's entries.
    fs::path where = scratch.path() / "run";
    fs::create_directory(where);
    for (const DirEntry& entry : c.before) {
        if (entry.kind == DirEntry::Directory)
            fs::create_directory(where / entry.name);
        else
            writeFileBytes(where / entry.name, entry.kind == DirEntry::Report ? withLineEnds(entry.bytes, crlf) : entry.bytes);
    }

    const ChildRun run = runBuiltProgram(c.program, c.arguments, where, c.input);
    ASSERT_EQ(run.end.failure, "");
    ASSERT_EQ(run.end.signal, 0) << "the program ended by a signal; standard error: " << run.errors;
    const std::string output = withLineEnds(c.output, crlf);
    if (c.match == OutputMatch::Exact) {
        EXPECT_EQ(run.output, output) << "standard output";
    } else {
        // substr stops at the end of a shorter output, so a truncated text fails the comparison
        // instead of throwing.
        EXPECT_EQ(run.output.substr(0, output.size()), output) << "the beginning of standard output";
        // Strictly longer: output equal to the named beginning fails.
        EXPECT_GT(run.output.size(), output.size()) << "standard output: " << run.output;
        EXPECT_TRUE(run.output.ends_with('\n')) << "standard output: " << run.output;
    }
    EXPECT_EQ(run.end.status, c.status) << "exit status";
    EXPECT_EQ(run.errors, withLineEnds(c.errors, crlf)) << "standard error";

    std::map<std::string, DirEntry> expected;
    for (const DirEntry& entry : c.after) expected[entry.name] = entry;
    std::vector<std::string> seen;
    // This loop finds surplus and wrong entries; missing ones show only by comparing the names in
    // seen with the row afterwards.
    for (const fs::directory_entry& found : fs::directory_iterator(where)) {
        std::string name = found.path().filename().string();
        seen.push_back(name);
        auto it = expected.find(name);
        if (it == expected.end()) {
            ADD_FAILURE() << "unexpected entry left in the directory: " << name;
            continue;
        }
        const DirEntry& want = it->second;
        // Only the kind is checked; what a directory contains is not compared.
        if (want.kind == DirEntry::Directory) {
            EXPECT_TRUE(found.is_directory()) << name << " should be a directory";
            continue;
        }
        // A failure here ends the test, before bytes are read from something that is no file.
        ASSERT_TRUE(found.is_regular_file()) << name << " should be a file";
        std::string wantBytes = want.kind == DirEntry::Report ? withLineEnds(want.bytes, crlf) : want.bytes;
        EXPECT_EQ(readFileBytes(found.path()), wantBytes) << "contents of " << name;
    }
    for (const DirEntry& entry : c.after)
        EXPECT_NE(std::find(seen.begin(), seen.end(), entry.name), seen.end()) << "missing afterwards: " << describe(entry);
}
