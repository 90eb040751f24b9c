/*
 * Turns the bytes of a tree's texts into UTF-8 for output. A parsed name picks the TextEncoding;
 * appendAsUtf8 converts by it, using decodeUtf8 or else codePageCharacter and appendUtf8.
 * shownWidth then measures that result, so both calls need the same encoding.
 */
#include "treelib/text/text_encoding.h"

#include "treelib/text/digits.h"
#include "treelib/text/display_width.h"

namespace trees {

namespace {

// Lowers only `a`, and only A to Z, so `b` must be given in lower case: a capital in `b` never
// matches.
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<TextEncoding> parseTextEncoding(std::string_view name)
{
    if (equalIgnoringCase(name, "utf-8") || equalIgnoringCase(name, "utf8")) return TextEncoding::Utf8;
    if (equalIgnoringCase(name, "cp1251") || equalIgnoringCase(name, "windows-1251")) return TextEncoding::Windows1251;
    if (equalIgnoringCase(name, "cp1255") || equalIgnoringCase(name, "windows-1255")) return TextEncoding::Windows1255;
    if (equalIgnoringCase(name, "bytes")) return TextEncoding::Bytes;
    return std::nullopt;
}

// The lead byte takes the highest bits, each later byte six more: U+0416 gives 0xC0 | 0x10 = 0xD0,
// then 0x80 | 0x16 = 0x96. The range of `code` is not checked, so surrogates and values above
// U+10FFFF are the caller's to keep out.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendAsUtf8(std::string& out, std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Bytes: out += bytes; return;
    case TextEncoding::Utf8:
        for (std::size_t at = 0; at < bytes.size();) {
            const Utf8Character c = decodeUtf8(bytes, at);
            if (c.valid)
                out += bytes.substr(at, c.length);
            else
                appendHexEscape(out, static_cast<unsigned char>(bytes[at]));
            // An invalid byte is escaped alone, yet the step is c.length here too, so this relies
            // on decodeUtf8 giving length 1 for it; a length of 0 would never end the loop.
            at += c.length;
        }
        return;
    case TextEncoding::Windows1251:
    case TextEncoding::Windows1255: {
        const CodePage page =
            encoding == TextEncoding::Windows1251 ? CodePage::Windows1251 : CodePage::Windows1255;
        for (char ch : bytes) {
            const auto c = static_cast<unsigned char>(ch);
            const char32_t code = codePageCharacter(page, c);
            // Code 0 marks a byte the page leaves undefined, except for byte 0 itself, which is
            // U+0000 and is kept.
            if (code == 0 && c != 0)
                appendHexEscape(out, c);
            else
                appendUtf8(out, code);
        }
        return;
    }
    }
}

std::size_t shownWidth(std::string_view converted, TextEncoding encoding)
{
    return encoding == TextEncoding::Bytes ? converted.size() : displayWidth(converted);
}

}  // namespace trees
