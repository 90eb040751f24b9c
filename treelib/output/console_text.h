#pragma once
// UTF-8 as the UTF-16 that a console's wide-character call takes: a Windows
// console shows bytes in its own code page, never as UTF-8, whatever they are.

#include <array>
#include <string>
#include <string_view>

namespace trees {

// How the console's code page shows each byte from 0x80 to 0xFF.
using HighBytes = std::array<char16_t, 128>;

// Bytes handed on in pieces, as UTF-16: a valid UTF-8 character as itself, a
// line feed as CR LF (what the C runtime's text mode makes of it), and a byte
// that is no part of a UTF-8 character as the code page shows it, as it was
// shown when the bytes went to the console as they are. A character cut off
// at a piece's end waits for the bytes that finish it.
class ConsoleText {
public:
    explicit ConsoleText(const HighBytes& shown) : shown_(shown) {}

    // What is held and `bytes`, less a character cut off at their end.
    std::u16string take(std::string_view bytes);

    // What is still held, each byte as no UTF-8; nothing is held after.
    std::u16string finish();

private:
    void convert(std::string_view bytes, std::u16string& out) const;

    HighBytes shown_;
    std::string held_;  // a character's first bytes
};

}  // namespace trees
