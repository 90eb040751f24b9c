/*
 * Checks the conversion of a byte stream into the UTF-16 units a console shows. Well-formed UTF-8
 * becomes its characters, and other bytes are looked up one by one in a code page table. The
 * stream arrives in pieces through take(), which holds back an unfinished sequence until later
 * bytes decide it; finish() gives out what is still held. The tests check fixed results, then that
 * the cutting into pieces makes no difference, then the state after finish().
 */
#include "treelib/output/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace trees {
namespace {

// A code page that shows byte b as U+E000 + b, so that a byte shown through
// it cannot be taken for a decoded character.
HighBytes privateUseBytes()
{
    HighBytes shown{};
    // Index 0 stands for byte 80, so byte EA, at index 6A, shows as U+E0EA.
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = static_cast<char16_t>(0xE080 + i);
    return shown;
}

std::u16string converted(const std::vector<std::string_view>& pieces)
{
    ConsoleText text(privateUseBytes());
    std::u16string out;
    for (std::string_view piece : pieces) out += text.take(piece);
    // finish() has to follow the last piece: without it "ok\xe2\x94" would lose its last two
    // bytes.
    return out + text.finish();
}

TEST(ConsoleText, ShowsUtf8AsItsCharactersAndOtherBytesAsTheCodePage)
{
    struct Case {
        const char* why;
        std::vector<std::string_view> pieces;
        std::u16string units;
    };
    const Case cases[] = {
        {"ASCII", {"abc 123"}, u"abc 123"},
        {"line feed as text mode writes it", {"a\nb\n"}, u"a\r\nb\r\n"},
        {"CR LF as text mode writes it", {"a\r\n"}, u"a\r\r\n"},
        {"Cyrillic", {"\xd1\x91\xd0\xb6"}, u"\u0451\u0436"},
        {"Hebrew", {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"}, u"\u05e9\u05dc\u05d5\u05dd"},
        {"box drawing", {"\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90"}, u"\u250c\u2500\u2510"},
        {"beyond the BMP as a surrogate pair", {"\xf0\x9f\x8c\xb3"}, u"\xd83c\xdf33"},
        {"cp1251 bytes that are no UTF-8", {"\xea\xee\xf2"}, u"\xe0ea\xe0ee\xe0f2"},
        {"a lone continuation", {"a\x80z"}, u"a\xe080z"},
        {"overlong", {"\xc0\xaf"}, u"\xe0c0\xe0af"},
        {"an encoded surrogate", {"\xed\xa0\x80"}, u"\xe0ed\xe0a0\xe080"},
        {"past U+10FFFF", {"\xf4\x90\x80\x80"}, u"\xe0f4\xe090\xe080\xe080"},
        {"cut short by ASCII", {"\xe2\x94x"}, u"\xe0e2\xe094x"},
        {"split in two pieces", {"a\xd1", "\x91z"}, u"a\u0451z"},
        {"split in four pieces", {"\xf0", "\x9f", "\x8c", "\xb3!"}, u"\xd83c\xdf33!"},
        {"cut off at the very end", {"ok\xe2\x94"}, u"ok\xe0e2\xe094"},
        {"held, then no continuation", {"\xe2", "\x94", "z"}, u"\xe0e2\xe094z"},
        {"held, then a new lead", {"\xd1", "\xd1\x91"}, u"\xe0d1\u0451"},
        {"a piece of continuations only", {"\xd1", "\x91\x91\x91"}, u"\u0451\xe091\xe091"},
        {"empty pieces", {"", "\xd1", "", "\x91", ""}, u"\u0451"},
        {"an invalid lead at the end", {"a\xff"}, u"a\xe0ff"},
    };
    for (const Case& c : cases) EXPECT_EQ(converted(c.pieces), c.units) << c.why;
}

// However the bytes are cut into pieces, the console shows the same: every
// cut of a mixed text into two pieces, and the text a byte at a time.
TEST(ConsoleText, PiecesShowAsTheWholeText)
{
    // Ends in a lone lead byte, so finish() has something to give out however the text is cut.
    const std::string_view text =
        "\xd1\x91\xd0\xb6 \xf0\x9f\x8c\xb3\n\xe2\x94\x80\xea\xee\xe2\x94\xd7\xa9\xed\xa0\x80\xd1";
    const std::u16string whole = converted({text});
    // The cuts at 0 and at the full size make one piece empty.
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
        EXPECT_EQ(converted({text.substr(0, cut), text.substr(cut)}), whole) << "cut at " << cut;
    std::vector<std::string_view> bytes;
    for (std::size_t at = 0; at < text.size(); ++at) bytes.push_back(text.substr(at, 1));
    EXPECT_EQ(converted(bytes), whole);
}

TEST(ConsoleText, NothingIsHeldAfterTheEnd)
{
    // Uses the object directly, since converted() calls finish() just once and then drops it.
    ConsoleText text(privateUseBytes());
    EXPECT_EQ(text.take("a\xd1"), u"a");
    EXPECT_EQ(text.finish(), u"\xe0d1");
    EXPECT_EQ(text.finish(), u"");
    EXPECT_EQ(text.take("\x91"), u"\xe091");  // no longer a character's end
}

}  // namespace
}  // namespace trees
