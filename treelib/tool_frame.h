#pragma once
// What every program shares around its own computation: opening and loading
// Tree1.tre, the missing-input and refusal paths, the report writer and the
// failure paths that end a program with status 1.

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "console.h"
#include "tool_failure.h"
#include "tree_file.h"

inline constexpr char TREE_INPUT_FILE[] = "Tree1.tre";
inline constexpr char RESULT_FILE[] = "Result.txt";

inline constexpr std::string_view MISSING_INPUT_TEXT = "please run program \"Trees\"\nPress any key ...";
inline constexpr std::string_view STRING_TREE_TEXT = "\nError: tree of strings.";
inline constexpr std::string_view NOT_ENOUGH_MEMORY_TEXT = "\nError: not enough memory.";

// What a program's exit status is after the missing-input text.
enum class MissingInputStatus { One, KeyCode };

// The end of a program stopped by a failure: the text with line print, a key
// wait, status 1. Allocates nothing, so it also serves when memory ran out.
int stopWithFailure(std::string_view text);

// Runs a program's flow; a ToolFailure or exhausted memory is shown with line
// print, followed by a key wait, and ends the program with status 1.
template <class Flow>
int runTool(Flow flow)
{
    try {
        return flow();
    } catch (const ToolFailure& stop) {
        return stopWithFailure(stop.text);
    } catch (const std::bad_alloc&) {
        return stopWithFailure(NOT_ENOUGH_MEMORY_TEXT);
    }
}

// Opens Tree1.tre for reading in text mode; null when it cannot be opened or
// is no file that can be read (a directory, say).
std::FILE* openInputTree();

// Opens Tree1.tre, loads it into treeRoot and closes it. False, with nothing
// loaded, when the file cannot be opened or read.
template <NodeRecord Record>
bool loadInputTree(TreeKind& kind)
{
    std::FILE* stream = openInputTree();
    if (stream == nullptr) return false;
    try {
        kind = loadTreeFile<Record>(stream);
    } catch (...) {
        std::fclose(stream);
        throw;
    }
    bool readFailed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (readFailed) {  // a read error is no end of the file: the tree is not what it holds
        releaseTree(treeRoot<Record>);
        treeRoot<Record> = nullptr;
        return false;
    }
    return true;
}

// The missing-input text and its key wait; returns the program's exit status.
// A key-code program whose input has ended returns 1.
int reportMissingInput(MissingInputStatus status);

enum class PrintStyle { Formatted, Line };

// A refusal before the work (wrong kind of tree): the text, a key wait, and
// `status` to end with.
int refuseTree(std::string_view text, PrintStyle style, int status);

// Replaces Result.txt with `text` exactly as given (line feeds become the
// platform's line ends); stops the program if it cannot.
void writeResultFile(std::string_view text);
