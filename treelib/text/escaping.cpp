#include "treelib/text/escaping.h"

#include <cstddef>

#include "treelib/text/digits.h"
#include "treelib/text/display_width.h"

namespace trees {

namespace {

// The length of the well-formed UTF-8 sequence of two or more bytes that
// begins at bytes[i]; 0 where none does.
std::size_t sequenceLength(std::string_view bytes, std::size_t i)
{
    const Utf8Character c = decodeUtf8(bytes, i);
    return c.valid && c.length > 1 ? c.length : 0;
}

// Whether the well-formed UTF-8 character of `length` bytes at bytes[i] is
// one that a terminal must not be handed: a C1 control (U+0080 to U+009F),
// or, with `bidirectional`, a bidirectional control (U+202A to U+202E,
// U+2066 to U+2069), which reorders what follows it on the line.
bool drivesTerminal(std::string_view bytes, std::size_t i, std::size_t length, bool bidirectional)
{
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (length == 2) return first == 0xC2 && second <= 0x9F;
    if (length != 3 || !bidirectional || first != 0xE2) return false;
    const auto third = static_cast<unsigned char>(bytes[i + 2]);
    return (second == 0x80 && third >= 0xAA && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

struct EscapeRules {
    bool quotes = false;         // the quote and the backslash escaped as well
    bool ascii = false;          // every byte above 127 escaped
    bool named = true;           // tab, carriage return and line feed as \t, \r, \n rather than \xHH
    bool looseC1 = true;         // a byte 0x80 to 0x9F that is no part of a UTF-8 character escaped
    bool bidirectional = true;   // the bidirectional controls escaped
};

// Control characters as escapes, everything else as it is: safe on a
// terminal. Controls are C0, DEL and C1: U+0080 to U+009F written in UTF-8,
// and (looseC1) the bytes 0x80 to 0x9F where they are no part of a UTF-8
// character (a text in another encoding), which a terminal may take as C1
// too; and (bidirectional) the bidirectional controls. An escaped character
// is escaped byte by byte.
void appendSafe(std::string& out, std::string_view bytes, const EscapeRules& rules)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            switch (c) {
            case '\t':
            case '\r':
            case '\n':
                if (rules.named)
                    out += c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\n";
                else
                    appendHexEscape(out, c);
                break;
            case '"':
            case '\\':
                if (rules.quotes) out += '\\';
                out += static_cast<char>(c);
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    appendHexEscape(out, c);
                else
                    out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        if (rules.ascii) {
            appendHexEscape(out, c);
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(bytes, i);
        if (length != 0 && drivesTerminal(bytes, i, length, rules.bidirectional)) {
            for (std::size_t k = 0; k < length; ++k) appendHexEscape(out, static_cast<unsigned char>(bytes[i + k]));
        } else if (length != 0) {
            out.append(bytes.substr(i, length));
        } else if (c <= 0x9F && rules.looseC1) {
            appendHexEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
        i += length != 0 ? length : 1;
    }
}

}  // namespace

void appendEscaped(std::string& out, std::string_view bytes, bool ascii)
{
    appendSafe(out, bytes, {.quotes = true, .ascii = ascii});
}

void appendTerminalSafe(std::string& out, std::string_view bytes) { appendSafe(out, bytes, {}); }

void appendControlsEscaped(std::string& out, std::string_view bytes)
{
    appendSafe(out, bytes, {.named = false, .looseC1 = false, .bidirectional = false});
}

std::string terminalSafe(std::string_view bytes)
{
    std::string safe;
    appendTerminalSafe(safe, bytes);
    return safe;
}

std::string quoted(std::string_view text, std::size_t limit)
{
    std::string out = "\"";
    if (text.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        appendTerminalSafe(out, text.substr(0, cut));
        out += "...";
    } else {
        appendTerminalSafe(out, text);
    }
    out += '"';
    return out;
}

}  // namespace trees
