/*
 * Opens the input tree, writes the result file and provides the stops: these print a text, wait
 * for a key and return an exit status, which the caller must pass on.
 */
#include "tool_frame.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#define fileno _fileno
#endif

std::FILE* openInputTree()
{
    std::FILE* stream = std::fopen(TREE_INPUT_FILE, "r");
    if (stream == nullptr) return nullptr;
    struct stat info {};
    // On some systems fopen succeeds on a directory, so the open stream's type is checked too.
    if (fstat(fileno(stream), &info) != 0 || (info.st_mode & S_IFMT) == S_IFDIR) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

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
    // With the input ended there is no key code to return.
    if (status == MissingInputStatus::One || key == KEY_END_OF_INPUT) return 1;
    return key;
}

int refuseTree(std::string_view text, PrintStyle style, int status)
{
    if (style == PrintStyle::Line)
        printLine(text);
    else
        printText(text);
    readKey(KeyEcho::Off);
    return status;
}

void writeResultFile(std::string_view text)
{
    OutputFile out(RESULT_FILE);
    out.write(text);
    if (!out.commit()) failWriting(RESULT_FILE);
}
