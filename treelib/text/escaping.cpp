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

// Control characters as escapes, everything else as it is: safe on a
// terminal. Controls are C0, DEL and C1: U+0080 to U+009F written in UTF-8,
// and the bytes 0x80 to 0x9F where they are no part of a UTF-8 character
// (a text in another encoding), which a terminal may take as C1 too.
// `quotes`: the quote and the backslash escaped as well; `ascii`: every byte
// above 127 escaped.
void appendSafe(std::string& out, std::string_view bytes, bool quotes, bool ascii)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            switch (c) {
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '"':
            case '\\':
                if (quotes) out += '\\';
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
        if (ascii) {
            appendHexEscape(out, c);
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(bytes, i);
        if (length == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F) {
            appendHexEscape(out, c);
            appendHexEscape(out, static_cast<unsigned char>(bytes[i + 1]));
        } else if (length != 0) {
            out.append(bytes.substr(i, length));
        } else if (c <= 0x9F) {
            appendHexEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
        i += length != 0 ? length : 1;
    }
}

}  // namespace

void appendEscaped(std::string& out, std::string_view bytes, bool ascii) { appendSafe(out, bytes, true, ascii); }

void appendTerminalSafe(std::string& out, std::string_view bytes) { appendSafe(out, bytes, false, false); }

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
