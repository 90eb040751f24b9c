// The frame around every program: writing Result.txt, --help and --version,
// report formatting and the edition code pages.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/decimal_values.h"
#include "tests/support/scratch_directory.h"
#include "tests/treelib/plain_operations.h"
#include "treelib/text/code_page.h"
#include "treelib/frame/report_text.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using trees::testing::ScratchDirectory;
using trees::testing::writeResultFile;
using trees::testing::readFileBytes;
using trees::testing::writeFileBytes;

std::ptrdiff_t entriesIn(const std::filesystem::path& where)
{
    // The empty braces make a default directory_iterator, which is the end iterator. A
    // subdirectory counts as one entry and is not entered.
    return std::distance(std::filesystem::directory_iterator(where), {});
}

TEST(WriteResultFile, WritesTheTextExactlyAndReplacesAnOlderReport)
{
    ScratchDirectory scratch;
    // 32 bytes, against 30 in the new text: writing over the old file without cutting it would
    // leave a tail.
    writeFileBytes(RESULT_FILE, "an older and much longer report\n");
    writeResultFile("first line\nsecond, no line end");
#ifdef _WIN32
    // Each line end becomes CR LF on Windows, and none is added after the last line.
    EXPECT_EQ(readFileBytes(RESULT_FILE), "first line\r\nsecond, no line end");
#else
    EXPECT_EQ(readFileBytes(RESULT_FILE), "first line\nsecond, no line end");
#endif
    writeResultFile("\xC0\xFF");  // code-page bytes pass unchanged
    EXPECT_EQ(readFileBytes(RESULT_FILE), "\xC0\xFF");
    EXPECT_EQ(entriesIn(scratch.path()), 1);
}

TEST(WriteResultFile, FailureLeavesTheDirectoryAsItWas)
{
    ScratchDirectory scratch;
    // A directory under the report's own name makes the write fail on every platform.
    std::filesystem::create_directory(RESULT_FILE);
    try {
        writeResultFile("report");
        // FAIL returns from the test and throws nothing, so the handler below does not see it.
        FAIL() << "writing over a directory did not fail";
    } catch (const ToolFailure& failure) {
        EXPECT_EQ(failure.text, "\nError: cannot write Result.txt.");
    }
    EXPECT_TRUE(std::filesystem::is_directory(RESULT_FILE));
    EXPECT_EQ(entriesIn(scratch.path()), 1);
}

TEST(ReplaceOutputFile, AReportWriterThatThrowsLeavesTheOldFile)
{
    ScratchDirectory scratch;
    writeFileBytes(TREE_OUTPUT_FILE, "older");
    // The writer's own exception must come out with its type unchanged, not turned into another
    // failure.
    EXPECT_THROW(replaceOutputFile(TREE_OUTPUT_FILE,
                                   [](OutputBuffer& out) {
                                       out.write(std::string(200'000, 'x'));  // past the buffer: some reached the file
                                       throw std::bad_alloc();
                                   }),
                 std::bad_alloc);
    // The part already written must have gone somewhere other than the target, or "older" would be
    // lost.
    EXPECT_EQ(readFileBytes(TREE_OUTPUT_FILE), "older");
    EXPECT_EQ(entriesIn(scratch.path()), 1);
}

// ---- --help and --version ----

// A program that writes "worked" to Result.txt, and counts its runs.
int workRuns = 0;

// The profile holds a plain function, which cannot capture anything, so the count is kept in a
// global.
Product recordingWork(Tree<BinaryNode>&)
{
    ++workRuns;
    return Product::report(std::string("worked"));
}

// With readsTree false a run needs no input tree, and the tests put none in the scratch directory.
constexpr ToolProfile<BinaryNode> RECORDING_PROFILE{
    .name = "FrameTestEn",
    .usage = "Writes a word to Result.txt.\nStatus: 0.\n",
    .readsTree = false,
    .work = recordingWork,
};

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program's name
    bool answered;                       // printed and ended; otherwise the program ran
    std::string output;                  // what --help or --version prints ("" for a run)
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in messages instead
// of the struct's bytes.
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class InfoRequest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(InfoRequest, AnsweredWithoutReadingOrWritingElseIgnored)
{
    const ArgumentsCase& c = GetParam();
    ScratchDirectory scratch;
    // Neither output nor status tells a skipped run from a silent one; this old content does,
    // since a run replaces it.
    writeFileBytes(RESULT_FILE, "older");
    std::vector<std::string> storage{"FrameTestEn"};
    storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of storage, so storage must not grow or change after this loop.
    for (std::string& argument : storage) argv.push_back(argument.data());
    // argv[argc] is null by the rules of main and is not counted in argc: for "--help" "x" argc is
    // 3 and argv has 4 entries.
    argv.push_back(nullptr);

    // The counter outlives each case, so it must start again from zero.
    workRuns = 0;
    ::testing::internal::CaptureStdout();
    const int status = runProgram(RECORDING_PROFILE, static_cast<int>(storage.size()), argv.data());
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed, c.output);
    EXPECT_EQ(workRuns, c.answered ? 0 : 1);
    EXPECT_EQ(readFileBytes(RESULT_FILE), c.answered ? "older" : "worked");
    EXPECT_EQ(entriesIn(scratch.path()), 1);
}

// Just a lone, exactly spelled --help or --version is answered; a second argument, another
// position or another case starts the program. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Arguments, InfoRequest,
    ::testing::Values(
        ArgumentsCase{"help", {"--help"}, true, "Usage: FrameTestEn\nWrites a word to Result.txt.\nStatus: 0.\n"},
        ArgumentsCase{"version", {"--version"}, true, "FrameTestEn " + std::string(TREES_TEST_VERSION) + "\n"},
        ArgumentsCase{"no_arguments_runs", {}, false, ""},
        ArgumentsCase{"help_with_another_argument_runs", {"--help", "x"}, false, ""},
        ArgumentsCase{"version_second_runs", {"x", "--version"}, false, ""},
        ArgumentsCase{"short_or_other_case_runs", {"-h"}, false, ""},
        ArgumentsCase{"capitals_run", {"--HELP"}, false, ""},
        ArgumentsCase{"empty_argument_runs", {""}, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Report formatting ----

struct FormatCase {
    const char* name;
    std::string pattern;
    // At most two: the test's switch passes on no more than that.
    std::vector<FormatArg> args;
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class AppendFormatted : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AppendFormatted, AppendsAtTheEndOfTheText)
{
    const FormatCase& c = GetParam();
    // Text already there shows that the call appends and does not replace.
    std::string report = "so far|";
    // A braced argument list has its length fixed at compile time, so each size needs a call of
    // its own.
    switch (c.args.size()) {
    case 0: appendFormatted(report, c.pattern); break;
    case 1: appendFormatted(report, c.pattern, {c.args[0]}); break;
    default: appendFormatted(report, c.pattern, {c.args[0], c.args[1]}); break;
    }
    EXPECT_EQ(report, "so far|" + c.expected);
}

// By position, "%2$d and %1$d." with 7 and -3 gives "-3 and 7.". INT32_MIN has no positive
// counterpart in 32 bits, so a writer that simply negates would fail on it. The last expected text
// is split after \xF9 because a hex escape takes every hex digit that follows, and would swallow
// the 5.
INSTANTIATE_TEST_SUITE_P(Patterns, AppendFormatted,
    ::testing::Values(
        FormatCase{"plain_text", "\nFlat tree.", {}, "\nFlat tree."},
        FormatCase{"two_numbers_in_order", "%d and %d.", {FormatArg(7), FormatArg(-3)}, "7 and -3."},
        FormatCase{"two_numbers_by_position", "%2$d and %1$d.", {FormatArg(7), FormatArg(-3)}, "-3 and 7."},
        FormatCase{"extreme_numbers", "%d %d", {FormatArg(INT32_MIN), FormatArg(INT32_MAX)}, "-2147483648 2147483647"},
        FormatCase{"zero", "[%d]", {FormatArg(0)}, "[0]"},
        FormatCase{"text_and_percent", "%s 100%%", {FormatArg("LR")}, "LR 100%"},
        FormatCase{"code_page_bytes_pass", "\xF9%d\xE0", {FormatArg(5)}, "\xF9" "5\xE0"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AppendFormattedMisuse, MismatchedArgumentsAreAProgrammingError)
{
    std::string report;
    // Too few arguments.
    EXPECT_THROW(appendFormatted(report, "%d"), std::logic_error);
    EXPECT_THROW(appendFormatted(report, "%d", {FormatArg("text")}), std::logic_error);
    // An argument that the pattern does not use is an error too.
    EXPECT_THROW(appendFormatted(report, "none", {FormatArg(1)}), std::logic_error);
    // Numbered and unnumbered places may not be mixed in one pattern.
    EXPECT_THROW(appendFormatted(report, "%1$d %d", {FormatArg(1), FormatArg(2)}), std::logic_error);
    EXPECT_THROW(appendFormatted(report, "%3$d", {FormatArg(1), FormatArg(2)}), std::logic_error);
}

TEST(FormatTo, AnEditionMayLeaveNumbersOutWhenItSaysSo)
{
    StringOutput out;
    formatTo(out, "only %2$d", {FormatArg(1), FormatArg(2)}, ArgumentUse::Any);
    EXPECT_EQ(out.text(), "only 2");
    StringOutput strict;
    // Without ArgumentUse::Any the same pattern is refused, because argument 1 is not used.
    EXPECT_THROW(formatTo(strict, "only %2$d", {FormatArg(1), FormatArg(2)}), std::logic_error);
}

// Every digit count, both signs and the ends of the range, and many random
// values, each as "%d" writes it; nothing past the room is touched.
TEST(FormatDecimal, WritesEveryNumberAsPrintfDoesWithinItsRoom)
{
    const std::vector<std::int32_t> values = trees::testing::decimalTestValues();
    for (const std::int32_t value : values) {
        // One guard byte on each side of the room that formatDecimal may fill.
        char room[DECIMAL_ROOM_32 + 2];
        std::memset(room, '#', sizeof room);
        char* const end = formatDecimal(room + 1, value);
        // The longest value, -2147483648, takes 11 characters and the closing null.
        char expected[16];
        std::snprintf(expected, sizeof expected, "%d", static_cast<int>(value));
        // The text ends at the returned pointer; no closing null is relied on.
        ASSERT_EQ(std::string(room + 1, end), expected);
        ASSERT_EQ(room[0], '#');
        ASSERT_EQ(room[sizeof room - 1], '#') << value;
    }
}

// A pattern taken apart once writes, line after line, what formatTo writes.
TEST(ReportPattern, WritesWhatFormatToWritesEachTime)
{
    for (const char* pattern : {"\nLevel %d:  sum %d.", "%2$d - %1$d", "%%%d%%:%d%%", "<%01$d|%2$d> %"}) {
        // Built once outside the loop, so anything left over from one write would spoil the next
        // line.
        const ReportPattern compiled(pattern);
        StringOutput lines;
        StringOutput expected;
        // The signs and digit counts change on the way: i = -5 gives -5 and -5000015. The largest
        // product, 199000597, still fits in 32 bits.
        for (std::int32_t i = -5; i < 200; ++i) {
            compiled.write(lines, {i, i * 1'000'003});
            formatTo(expected, pattern, {i, i * 1'000'003});
        }
        EXPECT_EQ(lines.text(), expected.text()) << pattern;
    }
    // A bad pattern is refused when it is built, before there are any arguments.
    EXPECT_THROW(ReportPattern("%x"), std::logic_error);
    EXPECT_THROW(ReportPattern("%1$d %d"), std::logic_error);
    StringOutput out;
    // The argument is first seen by write, so the wrong kind can be noticed only there.
    EXPECT_THROW(ReportPattern("%d").write(out, {FormatArg("text")}), std::logic_error);
    EXPECT_THROW(ReportPattern("%3$d").write(out, {FormatArg(1), FormatArg(2)}), std::logic_error);
}

TEST(CodePage, RussianLettersBecomeWindows1251Bytes)
{
    // constexpr makes the conversion happen at compile time. Ё and ё lie outside the run of the
    // other letters, at A8 and B8, and ASCII stays as it is, so %d still works as a placeholder.
    constexpr auto text = cp1251(u8"АЯаяЁё -%d.");
    EXPECT_EQ(text.view(), "\xC0\xDF\xE0\xFF\xA8\xB8 -%d.");
}

TEST(CodePage, HebrewLettersBecomeWindows1255Bytes)
{
    // The bytes keep the order of the source text; nothing is reversed for right-to-left display.
    // The final forms ך and ם have codes of their own, EA and ED.
    constexpr auto text = cp1255(u8"אבתךם .%d");
    EXPECT_EQ(text.view(), "\xE0\xE1\xFA\xEA\xED .%d");
}

}  // namespace
