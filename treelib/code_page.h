#pragma once
// Report texts of the Russian and Hebrew editions are single bytes of their
// code pages. They are written in the source as UTF-8 and turned into those
// bytes while compiling; a character the code page lacks stops the build.

#include <cstddef>
#include <string_view>

namespace trees {

enum class CodePage { Windows1251, Windows1255 };

template <std::size_t N>
struct CodePageText {
    char bytes[N] = {};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {bytes, size}; }
    constexpr operator std::string_view() const { return view(); }
};

namespace code_page_detail {

consteval char encode(CodePage page, char32_t c)
{
    if (c < 0x80) return static_cast<char>(c);
    if (page == CodePage::Windows1251) {
        if (c >= 0x410 && c <= 0x44F) return static_cast<char>(0xC0 + (c - 0x410));  // А..я
        if (c == 0x401) return static_cast<char>(0xA8);                              // Ё
        if (c == 0x451) return static_cast<char>(0xB8);                              // ё
    } else {
        if (c >= 0x5D0 && c <= 0x5EA) return static_cast<char>(0xE0 + (c - 0x5D0));  // א..ת
    }
    throw "character outside the edition's code page";
}

}  // namespace code_page_detail

template <CodePage Page, std::size_t N>
consteval CodePageText<N> encodeText(const char8_t (&utf8)[N])
{
    CodePageText<N> out;
    std::size_t i = 0;
    while (i + 1 < N) {  // the last element is the literal's terminator
        auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        if (lead < 0x80) {
            c = lead;
            i += 1;
        } else if ((lead & 0xE0) == 0xC0) {
            c = static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            i += 2;
        } else {
            throw "only characters of two UTF-8 bytes or fewer belong in an edition's text";
        }
        out.bytes[out.size++] = code_page_detail::encode(Page, c);
    }
    return out;
}

template <std::size_t N>
consteval CodePageText<N> cp1251(const char8_t (&utf8)[N])
{
    return encodeText<CodePage::Windows1251>(utf8);
}

template <std::size_t N>
consteval CodePageText<N> cp1255(const char8_t (&utf8)[N])
{
    return encodeText<CodePage::Windows1255>(utf8);
}

}  // namespace trees
