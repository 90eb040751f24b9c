#pragma once
// What the bytes of a tree's texts mean, and the same texts as UTF-8 for a
// terminal or a program that reads UTF-8 (Graphviz). Tree files carry no
// word on their texts' encoding: the editions write Windows-1251 or -1255,
// TreeMake writes what it is given, so the reader says, or it is guessed.

#include <optional>
#include <string>
#include <string_view>

#include "treelib/text/code_page.h"

namespace trees {

enum class TextEncoding {
    Utf8,
    Windows1251,
    Windows1255,
    Bytes,  // shown as they are: one byte a column, nothing converted
};

// "utf-8", "cp1251", "cp1255" or "bytes" (upper case and "utf8" taken too).
std::optional<TextEncoding> parseTextEncoding(std::string_view name);

// The code point's UTF-8 bytes, appended.
void appendUtf8(std::string& out, char32_t code);

// `bytes` in UTF-8: a code page's characters converted, UTF-8 kept. What
// cannot be known (a byte the code page leaves undefined, a byte that is no
// valid UTF-8) becomes the visible escape \xHH, so that the result is always
// valid UTF-8. Bytes is the exception: its bytes are appended as they are.
void appendAsUtf8(std::string& out, std::string_view bytes, TextEncoding encoding);

// Columns that `bytes`, once converted as above, take on a terminal.
std::size_t shownWidth(std::string_view converted, TextEncoding encoding);

}  // namespace trees
