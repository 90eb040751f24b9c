// No byte of a tree or of a name reaches a terminal raw where it could
// drive it: every view of TreeShow and every message of the companions, fed
// texts and file names holding an escape sequence, C1 controls and the
// bidirectional controls, writes each of them escaped.

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/scratch_directory.h"

namespace {

using trees::testing::ScratchDirectory;
using trees::testing::writeFileBytes;

// What must never be written raw: ESC, CSI as a C1 control (U+009B), the
// right-to-left override (U+202E), the right-to-left isolate (U+2067) and the
// pop directional isolate (U+2069).
const std::string_view DRIVERS[] = {"\x1b", "\xc2\x9b", "\xe2\x80\xae", "\xe2\x81\xa7", "\xe2\x81\xa9"};

// A name and texts holding all of them.
const std::string NAME = "t\x1b[2J\xe2\x80\xae" "cba.tre";
const std::string TEXT_TREE = "KX-3150-t2277LFRF#0000000Ba\xe2\x80\xae" "cb\xe2\x81\xa7xy"
                              "0000000Aq\xe2\x81\xa9\x1b]0;t\x07" "0000000A\xc2\x9b" "2Jz\xe2\x80\xae!!";

void expectNothingRaw(const std::string& written, const std::string& where)
{
    for (std::string_view driver : DRIVERS)
        EXPECT_EQ(written.find(driver), std::string::npos) << where << " holds a raw " << ::testing::PrintToString(std::string(driver))
                                                           << ": " << ::testing::PrintToString(written);
}

struct SafetyRun {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    std::string file;    // written as NAME before the run, unless empty
    std::string shown;   // an escape the run must write (on either stream)
};

const SafetyRun RUNS[] = {
    {"drawing", "TreeShow", {NAME}, TEXT_TREE, "\\xe2\\x80\\xae"},
    {"drawing_in_bytes", "TreeShow", {"--encoding", "bytes", NAME}, TEXT_TREE, "\\xe2\\x81\\xa7"},
    {"sideways_drawing", "TreeShow", {"--sideways", NAME}, TEXT_TREE, "\\xe2\\x81\\xa9"},
    {"list", "TreeShow", {"--list", NAME}, TEXT_TREE, "\\xe2\\x80\\xae"},
    {"heap_list", "TreeShow", {"--list", "--heap", NAME}, TEXT_TREE, "\\xe2\\x80\\xae"},
    {"order_pre", "TreeShow", {"--order", "pre", NAME}, TEXT_TREE, "\\xe2\\x80\\xae"},
    {"order_level", "TreeShow", {"--order", "level", NAME}, TEXT_TREE, "\\xe2\\x81\\xa9"},
    {"paths", "TreeShow", {"--paths", NAME}, TEXT_TREE, "\\xe2\\x81\\xa7"},
    {"stats", "TreeShow", {"--stats", NAME}, TEXT_TREE, "t\\x1b[2J\\xe2\\x80\\xaecba.tre: kind 2277"},
    {"check", "TreeShow", {"--check", NAME}, TEXT_TREE, "\\xe2\\x80\\xae"},
    // The warning after a view names the file; a fault's excerpt quotes its bytes.
    {"warning_of_faults", "TreeShow", {"--stats", NAME}, TEXT_TREE + "\xe2\x80\xae", "lists them"},
    {"check_of_trailing_bytes", "TreeShow", {"--check", NAME}, TEXT_TREE + "\xe2\x80\xae\x1b", "after the last record"},
    {"missing_file", "TreeShow", {"m\xe2\x80\xae\x1b[1m.tre"}, "", "cannot read m\\xe2\\x80\\xae\\x1b[1m.tre"},
    {"unknown_option", "TreeShow", {"--\xe2\x81\xa7x"}, "", "\\xe2\\x81\\xa7"},
    {"notation_token", "TreeMake", {"-o", "-", "5", "x\xe2\x80\xae\x1b" "c"}, "", "\"x\\xe2\\x80\\xae\\x1bc\""},
    {"output_that_cannot_be_written", "TreeMake", {"-o", "d\xe2\x81\xa9/x.tre", "5"}, "", "cannot write d\\xe2\\x81\\xa9/x.tre"},
};

class TerminalSafety : public ::testing::TestWithParam<SafetyRun> {};

TEST_P(TerminalSafety, EveryDriverEscaped)
{
    // A Windows file name cannot hold a control character, and a Windows
    // command line reaches the program through a code page, not as bytes.
    if (runsWindowsPrograms()) GTEST_SKIP() << "names and arguments cannot carry these bytes to a Windows program";
    const SafetyRun& run = GetParam();
    ScratchDirectory scratch;
    if (!run.file.empty()) writeFileBytes(scratch.path() / NAME, run.file);
    const trees::testing::ChildRun result = runBuiltProgram(run.program, run.arguments, scratch.path(), "");
    // TreeMake's tree file on standard output is no text for a terminal.
    if (std::string_view(run.program) != "TreeMake") expectNothingRaw(result.output, "standard output");
    expectNothingRaw(result.errors, "standard error");
    EXPECT_NE((result.output + result.errors).find(run.shown), std::string::npos)
        << ::testing::PrintToString(result.output) << " / " << ::testing::PrintToString(result.errors);
}

INSTANTIATE_TEST_SUITE_P(Companions, TerminalSafety, ::testing::ValuesIn(RUNS),
                         [](const ::testing::TestParamInfo<SafetyRun>& param) { return std::string(param.param.name); });

}  // namespace
