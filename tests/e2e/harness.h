#pragma once
// End-to-end cases: a built program run as a whole process in a fresh
// directory, with given files present before and given bytes on standard
// input through a pipe. A case names the exact standard output, the exit
// status, every entry of the directory afterwards and the exact standard
// error (empty unless the row says otherwise: a sanitizer report lands there).
//
// A case is a row: {name, program, before, input, output, status, after,
// arguments, errors}; the last two may be left out (no arguments, nothing on
// standard error). A --help row names only how standard output begins
// (helpBegins): the help's own words are the program's.
// Adding cases for a program is adding a cases_<program>.cpp with its rows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

struct DirEntry {
    std::string name;
    std::string bytes;
    enum Kind { TreeFile, Report, Directory } kind = TreeFile;
};

// A file whose bytes are compared exactly (tree files hold no line end).
inline DirEntry file(std::string name, std::string bytes) { return {std::move(name), std::move(bytes), DirEntry::TreeFile}; }
// A report written in text mode: its line feeds are the platform's line ends.
inline DirEntry report(std::string name, std::string bytes) { return {std::move(name), std::move(bytes), DirEntry::Report}; }
inline DirEntry directory(std::string name) { return {std::move(name), {}, DirEntry::Directory}; }

// How the standard output of a run is compared with a case's `output`.
enum class OutputMatch {
    Exact,
    Beginning,  // output begins with it and goes on, to a final line feed
};

struct ProgramCase {
    std::string name;                // a test name: letters, digits, underscores
    std::string program;             // deliverable name, as in build/bin
    std::vector<DirEntry> before;    // the directory before the run
    std::string input;               // standard input bytes (then end of input)
    std::string output;              // standard output bytes expected
    int status = 0;                  // exit status expected
    std::vector<DirEntry> after;     // every entry of the directory afterwards
    std::vector<std::string> arguments = {};  // passed to the program after its name
    std::string errors = {};         // standard error bytes expected
    OutputMatch match = OutputMatch::Exact;
};

// The case with only the beginning of its standard output named, as a
// --help row names the usage line.
inline ProgramCase helpBegins(ProgramCase c)
{
    c.match = OutputMatch::Beginning;
    return c;
}

inline void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.program << ' ' << c.name; }

// Console texts that many programs print, as they must appear on standard output.
inline const std::string MISSING = "please run program \"Trees\"\nPress any key ...";
inline const std::string CANNOT_WRITE_TREE2 = "\nError: cannot write Tree2.tre.\n";

// A built program run as the cases run it (the environment can point them at
// another build or a launcher, see harness.cpp), in `directory`, with `input`
// on standard input; for tests that chain programs, which a row cannot.
trees::testing::ChildRun runBuiltProgram(const std::string& program, const std::vector<std::string>& arguments,
                                         const std::filesystem::path& directory, const std::string& input);
// The same with options of the test's own (program is a deliverable name).
trees::testing::ChildRun runBuiltProgram(trees::testing::ChildOptions options);

// Where a built program is, as the cases run it (for a ChildProcess of a
// test's own; no launcher).
std::filesystem::path builtProgramPath(const std::string& program);

// Whether the cases run Windows programs (through a launcher such as Wine).
bool runsWindowsPrograms();

// `text` with the line ends the programs under test write: CR LF where the
// cases run Windows programs (TREES_CRLF=1), else as it is.
std::string withPlatformLineEnds(const std::string& text);

class ProgramCaseTest : public ::testing::TestWithParam<ProgramCase> {};

std::string caseName(const ::testing::TestParamInfo<ProgramCase>& info);

// Registers a table of cases: CASE_TABLE(NodeCount, NODE_COUNT_CASES).
#define CASE_TABLE(suite, table) \
    INSTANTIATE_TEST_SUITE_P(suite, ProgramCaseTest, ::testing::ValuesIn(table), caseName)
