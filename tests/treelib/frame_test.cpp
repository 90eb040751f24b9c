// The report writer, report formatting and the edition code pages.

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "code_page.h"
#include "report_text.h"
#include "scratch_directory.h"
#include "tool_frame.h"

namespace {

// Checks the report writer, the opening of the input tree, report formatting and code-page
// conversion against exact bytes. The file tests work by bare name inside a ScratchDirectory,
// which must be made first, and end by counting its entries: one entry means that no temporary
// file is left beside the target. An interrupted write is tried in a child process, while the
// parent looks at the directory afterwards.
TEST(WriteResultFile, WritesTheTextExactlyAndReplacesAnOlderReport)
{
    ScratchDirectory scratch;
    // Longer than the new text, so a tail left from the old report would show.
    writeFileBytes(RESULT_FILE, "an older and much longer report\n");
    writeResultFile("first line\nsecond, no line end");
#ifdef _WIN32
    EXPECT_EQ(readFileBytes(RESULT_FILE), "first line\r\nsecond, no line end");
#else
    EXPECT_EQ(readFileBytes(RESULT_FILE), "first line\nsecond, no line end");
#endif
    writeResultFile("\xC0\xFF");  // code-page bytes pass unchanged
    EXPECT_EQ(readFileBytes(RESULT_FILE), "\xC0\xFF");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1);
}

TEST(WriteResultFile, FailureLeavesTheDirectoryAsItWas)
{
    ScratchDirectory scratch;
    // A directory cannot be replaced by a report file, which forces the failure.
    std::filesystem::create_directory(RESULT_FILE);
    try {
        writeResultFile("report");
        FAIL() << "writing over a directory did not fail";
    } catch (const ToolFailure& failure) {
        EXPECT_EQ(failure.text, "\nError: cannot write Result.txt.");
    }
    EXPECT_TRUE(std::filesystem::is_directory(RESULT_FILE));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1);
}

#ifndef _WIN32
// The half-written report must vanish even though the process dies from the signal. KilledBySignal
// does not exist on Windows, hence the guard.
TEST(WriteResultFileDeathTest, InterruptWhileWritingLeavesNoTemporaryFile)
{
    ScratchDirectory scratch;
    writeFileBytes(RESULT_FILE, "older");
    for (int signalNumber : {SIGINT, SIGTERM}) {
        // The block runs in a child process, so the signal ends the child and not the test. The
        // exit must still be by that same signal, not a normal exit after cleaning up; the empty
        // pattern accepts any error output.
        EXPECT_EXIT(
            {
                OutputFile out(RESULT_FILE);
                out.write("half a report");
                std::raise(signalNumber);
            },
            ::testing::KilledBySignal(signalNumber), "");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1);
        // The second signal starts from the same old report, as the first must have left it
        // untouched.
        EXPECT_EQ(readFileBytes(RESULT_FILE), "older");
    }
}
#endif

TEST(OpenInputTree, MissingFileAndDirectoryBothCountAsMissing)
{
    ScratchDirectory scratch;
    EXPECT_EQ(openInputTree(), nullptr);
    std::filesystem::create_directory(TREE_INPUT_FILE);
    // On POSIX systems fopen can open a directory for reading, so a successful open alone does not
    // prove that there is a file.
    EXPECT_EQ(openInputTree(), nullptr);
}

struct FormatCase {
    const char* name;
    std::string pattern;
    std::vector<FormatArg> args;
    // Without the "so far|" that the test puts in front.
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class AppendFormatted : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AppendFormatted, AppendsAtTheEndOfTheText)
{
    const FormatCase& c = GetParam();
    std::string report = "so far|";
    // The list's length is fixed at compile time, so the size picks the call; a third argument
    // would be dropped.
    switch (c.args.size()) {
    case 0: appendFormatted(report, c.pattern); break;
    case 1: appendFormatted(report, c.pattern, {c.args[0]}); break;
    default: appendFormatted(report, c.pattern, {c.args[0], c.args[1]}); break;
    }
    EXPECT_EQ(report, "so far|" + c.expected);
}

// Covers both ends of the 32-bit range, %% for one percent sign, and bytes above 7F, which must
// pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Patterns, AppendFormatted,
    ::testing::Values(
        FormatCase{"plain_text", "\nFlat tree.", {}, "\nFlat tree."},
        FormatCase{"two_numbers_in_order", "%d and %d.", {FormatArg(7), FormatArg(-3)}, "7 and -3."},
        FormatCase{"extreme_numbers", "%d %d", {FormatArg(INT32_MIN), FormatArg(INT32_MAX)}, "-2147483648 2147483647"},
        FormatCase{"zero", "[%d]", {FormatArg(0)}, "[0]"},
        FormatCase{"text_and_percent", "%s 100%%", {FormatArg("LR")}, "LR 100%"},
        FormatCase{"code_page_bytes_pass", "\xF9%d\xE0", {FormatArg(5)}, "\xF9" "5\xE0"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AppendFormattedMisuse, MismatchedArgumentsAreAProgrammingError)
{
    std::string report;
    // In turn: an argument missing, one of the wrong kind, and one too many.
    EXPECT_THROW(appendFormatted(report, "%d"), std::logic_error);
    EXPECT_THROW(appendFormatted(report, "%d", {FormatArg("text")}), std::logic_error);
    EXPECT_THROW(appendFormatted(report, "none", {FormatArg(1)}), std::logic_error);
}

TEST(CodePage, RussianLettersBecomeWindows1251Bytes)
{
    // Converted at compile time; each two-byte UTF-8 letter becomes one byte.
    constexpr auto text = cp1251(u8"АЯаяЁё -%d.");
    EXPECT_EQ(text.view(), "\xC0\xDF\xE0\xFF\xA8\xB8 -%d.");
}

TEST(CodePage, HebrewLettersBecomeWindows1255Bytes)
{
    // ASCII, the placeholder included, keeps its place and value among the Hebrew bytes.
    constexpr auto text = cp1255(u8"אבתךם .%d");
    EXPECT_EQ(text.view(), "\xE0\xE1\xFA\xEA\xED .%d");
}

}  // namespace
