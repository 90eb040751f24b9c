/*
 * Checks how text in a code page, in UTF-8 or taken as bytes is turned into output text, along
 * with the lookup of single characters, the parsing of encoding names and the width of shown text.
 * Every conversion goes through one helper that starts from an empty string, so an expectation is
 * the whole output. Fixed samples cover chosen bytes; a sweep over both code pages then relies on
 * isValidUtf8 from display_width.h.
 */
#include "treelib/text/text_encoding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "treelib/text/display_width.h"

namespace trees {
namespace {

std::string converted(std::string_view bytes, TextEncoding encoding)
{
    std::string out;
    appendAsUtf8(out, bytes, encoding);
    return out;
}

TEST(TextEncoding, ConvertsEachCodePageToUtf8)
{
    struct Case {
        std::string_view bytes;
        TextEncoding encoding;
        std::string_view utf8;
    };
    // A byte without a character becomes four ASCII characters, a backslash, x and two digits. The
    // cut letter at the end shows the difference: Utf8 escapes the lone D0, Bytes passes it on.
    const Case cases[] = {
        {"\xea\xee\xf2", TextEncoding::Windows1251, "\xd0\xba\xd0\xbe\xd1\x82"},  // кот
        {"\xcf\xb8\xf1", TextEncoding::Windows1251, "\xd0\x9f\xd1\x91\xd1\x81"},  // Пёс
        {"\xa8\xb9\x88", TextEncoding::Windows1251, "\xd0\x81\xe2\x84\x96\xe2\x82\xac"},  // Ё№€
        {"\x98", TextEncoding::Windows1251, "\\x98"},  // undefined in the code page
        {"\xf9\xec\xe5\xed", TextEncoding::Windows1255, "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},  // שלום
        {"\xa4\xfd", TextEncoding::Windows1255, "\xe2\x82\xaa\xe2\x80\x8e"},  // ₪ and the mark
        {"\x81\xff", TextEncoding::Windows1255, "\\x81\\xff"},
        {"a\xd0\xba\xd0", TextEncoding::Utf8, "a\xd0\xba\\xd0"},  // only what is no UTF-8 escaped
        {"a\xd0\xba\xd0", TextEncoding::Bytes, "a\xd0\xba\xd0"},
        {"plain", TextEncoding::Windows1255, "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(converted(c.bytes, c.encoding), c.utf8) << c.bytes;
}

// Every byte of each code page gives valid UTF-8, and no two bytes the same
// character: the tables hold no slip of a row.
TEST(TextEncoding, EveryByteOfACodePageGivesItsOwnCharacter)
{
    for (TextEncoding encoding : {TextEncoding::Windows1251, TextEncoding::Windows1255}) {
        std::set<std::string> seen;
        // NUL is left out. An undefined byte such as 0x98 passes as well: its escape is valid
        // UTF-8 and spells the byte's own number.
        for (unsigned byte = 1; byte <= 0xFF; ++byte) {
            const char c = static_cast<char>(byte);
            const std::string utf8 = converted(std::string_view(&c, 1), encoding);
            EXPECT_TRUE(isValidUtf8(utf8)) << byte;
            // The second member is false when an earlier byte already gave this text.
            EXPECT_TRUE(seen.insert(utf8).second) << byte;
        }
    }
    // The Cyrillic and Hebrew letters sit where the editions' texts need them.
    EXPECT_EQ(codePageCharacter(CodePage::Windows1251, 0xC0), U'\u0410');
    EXPECT_EQ(codePageCharacter(CodePage::Windows1251, 0xFF), U'\u044F');
    EXPECT_EQ(codePageCharacter(CodePage::Windows1255, 0xE0), U'\u05D0');
    EXPECT_EQ(codePageCharacter(CodePage::Windows1255, 0xFA), U'\u05EA');
}

TEST(TextEncoding, NamesAndWidths)
{
    EXPECT_EQ(parseTextEncoding("utf-8"), TextEncoding::Utf8);
    EXPECT_EQ(parseTextEncoding("UTF8"), TextEncoding::Utf8);
    EXPECT_EQ(parseTextEncoding("cp1251"), TextEncoding::Windows1251);
    EXPECT_EQ(parseTextEncoding("Windows-1255"), TextEncoding::Windows1255);
    EXPECT_EQ(parseTextEncoding("bytes"), TextEncoding::Bytes);
    EXPECT_EQ(parseTextEncoding("latin1"), std::nullopt);
    EXPECT_EQ(parseTextEncoding(""), std::nullopt);
    // The width is taken of text already converted: three letters in six bytes fill 3 columns.
    // Under Bytes, each of the three bytes counts as one column.
    const std::string cat = converted("\xea\xee\xf2", TextEncoding::Windows1251);
    EXPECT_EQ(shownWidth(cat, TextEncoding::Windows1251), 3u);
    EXPECT_EQ(shownWidth("\xea\xee\xf2", TextEncoding::Bytes), 3u);
    EXPECT_EQ(shownWidth("\xe6\x97\xa5", TextEncoding::Utf8), 2u);
}

}  // namespace
}  // namespace trees
