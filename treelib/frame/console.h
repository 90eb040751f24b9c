#pragma once
// The console: the two print styles and the key reads.

#include <string_view>

namespace trees {

// Formatted print: the text as it is; the cursor stays where it ends.
void printText(std::string_view text);
// Line print: the text and one line feed.
void printLine(std::string_view text);
// Shows what was printed: before every wait for a key or a number.
void flushConsole();

inline constexpr int KEY_END_OF_INPUT = -1;

enum class KeyEcho { Off, On };

// Waits for one key and returns its code. From a console or terminal: one key
// press, no Enter needed, echoed only when asked (the terminal's settings come
// back afterwards). From a pipe or a file: one byte of standard input (0 to
// 255), shown on standard output when echo is asked. KEY_END_OF_INPUT when
// there is nothing more to read. Console output is flushed first.
int readKey(KeyEcho echo);

// Sets standard input up for the key waits and the number reads: on Windows a
// pipe or a file is read as bytes. The frame calls it once, before any read.
void prepareStandardInput();

}  // namespace trees
