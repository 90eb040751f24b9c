/*
 * Measures UTF-8 text by walking it one decoded character at a time. The decoder reports a code
 * point and its length in bytes, and the loops advance by that length, which is at least 1 even
 * for malformed input, so they always end. Widths come from binary searches in the range tables,
 * with a malformed byte counted as one column. No state is kept between calls.
 */
#include "treelib/text/display_width.h"

#include <algorithm>
#include <iterator>

#include "treelib/text/display_width_table.h"

namespace trees {

namespace {

bool inRanges(const CodePointRange* first, const CodePointRange* last, char32_t code)
{
    // Finds the first range that starts past the code, so only the range before it can hold the
    // code. This needs ranges sorted by start and not overlapping.
    const CodePointRange* found =
        std::upper_bound(first, last, code, [](char32_t c, const CodePointRange& range) { return c < range.first; });
    return found != first && code <= std::prev(found)->last;
}

constexpr bool isContinuation(unsigned char c) { return (c & 0xC0u) == 0x80u; }

}  // namespace

Utf8Character decodeUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    const Utf8Character invalid{lead, 1, false};
    std::size_t length;
    char32_t code;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        least = 0x10000;
    } else {
        return invalid;  // a continuation byte, C0, C1 or F5 and above
    }
    // Checked before the loop, which would otherwise read past the end of a sequence cut short.
    if (text.size() - at < length) return invalid;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(c)) return invalid;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (c & 0x3Fu);
    }
    // The lead byte alone can't rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90 80
    // 80 to 0x110000.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return invalid;
    return {code, length, true};
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character c = decodeUtf8(text, at);
        if (!c.valid) return false;
        at += c.length;
    }
    return true;
}

int codePointColumns(char32_t code)
{
    using namespace display_width_detail;
    if (code >= 0x20 && code < 0x7F) return 1;
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return 0;
    // Searched first, so a code point in both tables takes no column.
    if (inRanges(std::begin(NO_COLUMN), std::end(NO_COLUMN), code)) return 0;
    if (inRanges(std::begin(TWO_COLUMNS), std::end(TWO_COLUMNS), code)) return 2;
    return 1;
}

std::size_t displayWidth(std::string_view utf8)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Character c = decodeUtf8(utf8, at);
        columns += c.valid ? static_cast<std::size_t>(codePointColumns(c.code)) : 1;
        at += c.length;
    }
    return columns;
}

std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); ++count) at += decodeUtf8(utf8, at).length;
    return count;
}

std::size_t prefixWithinColumns(std::string_view utf8, std::size_t columns)
{
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const Utf8Character c = decodeUtf8(utf8, at);
        const std::size_t width = c.valid ? static_cast<std::size_t>(codePointColumns(c.code)) : 1;
        // Stops only when the width would pass the limit, so zero-width characters are still taken
        // once the columns are full, even with a limit of 0. A two-column character with one
        // column left is left out whole.
        if (used + width > columns) break;
        used += width;
        at += c.length;
    }
    return at;
}

}  // namespace trees
