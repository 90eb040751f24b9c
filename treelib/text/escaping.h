#pragma once
// Bytes made safe to show: on a terminal, where no byte of a tree's text may
// drive it, and inside the notation's quoted texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trees {

// Appends the bytes as they stand inside a quoted text: \" and \\, \t, \r
// and \n, \xHH for every other control (C0, DEL, and C1: U+0080 to U+009F in
// UTF-8, or a byte 0x80 to 0x9F that is no part of a UTF-8 character) and
// for each byte of a bidirectional control in UTF-8 (U+202A to U+202E,
// U+2066 to U+2069, which would reorder the rest of a terminal's line), and,
// with `ascii`, for every byte above 127.
void appendEscaped(std::string& out, std::string_view bytes, bool ascii);

// The same controls escaped, and nothing else: for a message or a name on a
// terminal, which no byte then drives.
void appendTerminalSafe(std::string& out, std::string_view bytes);

// The same as a string of its own: a name on a terminal.
std::string terminalSafe(std::string_view bytes);

// Text the user gave, as a message names it: in double quotes, its controls
// escaped; past `limit` bytes cut short (never inside a character) with
// "..." before the closing quote.
std::string quoted(std::string_view text, std::size_t limit = SIZE_MAX);

// The programs' messages that quote a tree's text: each C0 control byte, DEL
// and each C1 control in UTF-8 (0xC2, then 0x80 to 0x9F) as \xHH, byte by
// byte; every other byte as it is, since the programs write texts in their
// code pages unchanged.
void appendControlsEscaped(std::string& out, std::string_view bytes);

}  // namespace trees
