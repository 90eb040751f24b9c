#pragma once
// How many terminal columns a UTF-8 text takes: what lines up a drawing, a
// message's column or the editor's cursor in any script. Wide East Asian
// characters take two columns, combining marks and format characters none,
// everything else one. The ranges come from the Unicode character database
// (scripts/display-width-table.py); no library of the system is asked, so
// every platform measures alike.

#include <cstddef>
#include <string_view>

namespace trees {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// One character of a UTF-8 text. A byte that begins no well-formed sequence
// (a stray continuation, an overlong form, a surrogate, a code point past
// 10FFFF, a sequence cut short) is a character of its own, one byte long,
// with `valid` false: every text decodes, and always the same way.
struct Utf8Character {
    char32_t code = 0;       // the code point, or the byte itself where not valid
    std::size_t length = 1;  // bytes taken, 1 to 4
    bool valid = true;
};

// The character that begins at byte `at` of `text` (at < text.size()).
Utf8Character decodeUtf8(std::string_view text, std::size_t at);

bool isValidUtf8(std::string_view text);

// Columns of one code point: 0, 1 or 2. Control characters take none.
int codePointColumns(char32_t code);

// Columns of a UTF-8 text; a byte that is not valid UTF-8 takes one, as a
// terminal shows it as one replacement mark.
std::size_t displayWidth(std::string_view utf8);

// Characters (valid or not) in a UTF-8 text, as a message counts columns.
std::size_t characterCount(std::string_view utf8);

// The longest beginning of `utf8`, in bytes, that takes at most `columns`
// columns and ends at a character's end; combining marks stay with the
// character before them.
std::size_t prefixWithinColumns(std::string_view utf8, std::size_t columns);

}  // namespace trees
