/*
 * Holds the parts of a program's run that do not depend on its record type: the endings with their
 * key wait and exit status, the replacing of output files, and the answers to --version and
 * --help. runProgram calls them and turns the result into the exit status. A failed write travels
 * as a ToolFailure exception, which runProgram catches and passes to stopWithFailure.
 */
#include "treelib/frame/tool_frame.h"

#include <cstring>

#include "treelib/output/standard_output.h"

#ifndef TREES_VERSION
#error "the build gives the suite's version"
#endif

namespace trees {

int stopWithFailure(std::string_view text)
{
    printLine(text);
    readKey(KeyEcho::Off);
    return 1;
}

int reportMissingInput(MissingInputStatus status)
{
    printText(MISSING_INPUT_TEXT);
    int key = readKey(KeyEcho::Off);
    if (status == MissingInputStatus::Failure || key == KEY_END_OF_INPUT) return 1;
    return key;
}

int refuse(const Refusal& refusal)
{
    // An empty text leaves before the key wait, so a silent ending never blocks.
    if (refusal.text.empty()) return refusal.status;
    if (refusal.lineEnd == LineEnd::Added)
        printLine(refusal.text);
    else
        printText(refusal.text);
    readKey(KeyEcho::Off);
    return refusal.status;
}

void failWriting(std::string_view name) { failTool("\nError: cannot write " + std::string(name) + "."); }

void replaceOutputFile(const char* name, const Product::ReportWriter& write)
{
    OutputFile out(name);
    write(out);
    // When write throws, commit is not reached; when commit fails, the exception takes the place
    // of a normal return.
    if (!out.commit()) failWriting(name);
}

void writeResultFile(const Product::ReportWriter& write) { replaceOutputFile(RESULT_FILE, write); }

namespace frame_detail {

int endShowing(const Product::End& end)
{
    if (end.show) {
        StandardOutput out;
        end.show(out);
        out.finish();
    }
    return end.status;
}

bool answersInfoRequest(std::string_view name, std::string_view usage, int argc, char** argv, int& status)
{
    if (argc != 2 || argv == nullptr || argv[1] == nullptr) return false;
    const std::string_view argument = argv[1];
    if (argument == "--version") {
        printText(name);
        printLine(" " TREES_VERSION);
    } else if (argument == "--help") {
        printText("Usage: ");
        printLine(name);
        printText(usage);
    } else {
        return false;
    }
    // A text that did not reach standard output is a failure, as every
    // failure of the frame: status 1.
    const bool flushed = std::fflush(stdout) == 0;
    // Buffered text may fail only at the flush, while ferror also remembers an earlier failed
    // print, so both are asked.
    status = flushed && std::ferror(stdout) == 0 ? 0 : 1;
    return true;
}

}  // namespace frame_detail

// These definitions match the extern template declarations in the header; a further record type
// declared there needs its line here too, or programs using it will not link.
template int runProgram<BinaryNode>(const ToolProfile<BinaryNode>& profile, int argc, char** argv);
template int runProgram<ParentLinkedNode>(const ToolProfile<ParentLinkedNode>& profile, int argc, char** argv);

}  // namespace trees
