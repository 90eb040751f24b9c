#include "treelib/output/console_text.h"

#include "treelib/text/display_width.h"

namespace trees {

namespace {

void appendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
        return;
    }
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

// Where the bytes stop that can be converted now: a lead byte near the end
// with fewer continuations after it than its character needs begins a
// character that the next piece may finish.
std::size_t wholeEnd(std::string_view bytes)
{
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(bytes[size - back]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t needs = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 1;
        return needs > back ? size - back : size;
    }
    return size;
}

}  // namespace

void ConsoleText::convert(std::string_view bytes, std::u16string& out) const
{
    out.reserve(out.size() + bytes.size() + bytes.size() / 16);
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Character c = decodeUtf8(bytes, at);
        if (!c.valid)
            out += shown_[c.code - 0x80];  // never ASCII: ASCII is always valid
        else if (c.code == '\n')
            out += u"\r\n";
        else
            appendUtf16(out, c.code);
        at += c.length;
    }
}

std::u16string ConsoleText::take(std::string_view bytes)
{
    std::u16string out;
    if (!held_.empty()) {
        held_.append(bytes);
        const std::size_t end = wholeEnd(held_);
        convert(std::string_view(held_).substr(0, end), out);
        held_.erase(0, end);
        return out;
    }
    const std::size_t end = wholeEnd(bytes);
    convert(bytes.substr(0, end), out);
    held_.assign(bytes.substr(end));
    return out;
}

std::u16string ConsoleText::finish()
{
    std::u16string out;
    for (const char byte : held_) out += shown_[static_cast<unsigned char>(byte) - 0x80];
    held_.clear();
    return out;
}

}  // namespace trees
