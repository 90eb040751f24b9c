#include "treelib/text/display_width.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace trees {
namespace {

struct WidthCase {
    std::string_view text;
    std::size_t columns;
    std::size_t characters;
};

TEST(DisplayWidth, CountsColumnsAndCharacters)
{
    const WidthCase cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"\xd0\xba\xd0\xbe\xd1\x82", 3, 3},                  // кот: two bytes a letter
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", 4, 4},          // שלום
        {"\xe6\x97\xa5\xe6\x9c\xac", 4, 2},                  // 日本: wide
        {"\xef\xbc\xa1", 2, 1},                              // fullwidth A
        {"\xea\xb0\x80", 2, 1},                              // a Hangul syllable
        {"e\xcc\x81", 1, 2},                                 // e and a combining acute
        {"\xd7\xa9\xd6\xbc", 1, 2},                          // shin with a dagesh
        {"a\xe2\x80\x8b" "b", 2, 3},                         // a zero-width space between
        {"\xf0\x9f\x98\x80", 2, 1},                          // an emoji, wide
        {"\xf0\xa0\x80\x80", 2, 1},                          // an ideograph of plane 2
        {"\xc2\xa0", 1, 1},                                  // no-break space
        {"\x1b[0m", 3, 4},                                   // a control takes no column
    };
    for (const WidthCase& c : cases) {
        EXPECT_EQ(displayWidth(c.text), c.columns) << c.text;
        EXPECT_EQ(characterCount(c.text), c.characters) << c.text;
        EXPECT_TRUE(isValidUtf8(c.text)) << c.text;
    }
}

// Every malformed form decodes one byte at a time, as one column each, and
// the same way every time.
TEST(DisplayWidth, InvalidBytesAreCharactersOfOneColumn)
{
    const WidthCase cases[] = {
        {"\x80", 1, 1},                  // a continuation alone
        {"\xc0\xaf", 2, 2},              // overlong slash
        {"\xe0\x80\xaf", 3, 3},          // overlong, three bytes
        {"\xed\xa0\x80", 3, 3},          // a surrogate
        {"\xf4\x90\x80\x80", 4, 4},      // past 10FFFF
        {"\xf5\x80", 2, 2},
        {"\xd0", 1, 1},                  // cut short at the end
        {"\xe6\x97" "a", 3, 3},          // cut short by an ASCII byte
        {"\xff\xfe", 2, 2},
        {"\xd0\xba\xd0", 2, 2},          // a valid letter, then a cut one
    };
    for (const WidthCase& c : cases) {
        EXPECT_EQ(displayWidth(c.text), c.columns) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(characterCount(c.text), c.characters) << testing::PrintToString(std::string(c.text));
    }
    EXPECT_FALSE(isValidUtf8("\xd0\xba\xd0"));
    EXPECT_FALSE(isValidUtf8("\xed\xa0\x80"));
    const Utf8Character cut = decodeUtf8("\xe6\x97" "a", 0);
    EXPECT_FALSE(cut.valid);
    EXPECT_EQ(cut.length, 1u);
    EXPECT_EQ(cut.code, 0xE6u);
}

TEST(DisplayWidth, DecodesEveryLengthAtItsBounds)
{
    struct Case {
        std::string_view bytes;
        char32_t code;
    };
    const Case cases[] = {{"\x7f", 0x7F},          {"\xc2\x80", 0x80},          {"\xdf\xbf", 0x7FF},
                          {"\xe0\xa0\x80", 0x800}, {"\xef\xbf\xbf", 0xFFFF},    {"\xf0\x90\x80\x80", 0x10000},
                          {"\xf4\x8f\xbf\xbf", 0x10FFFF}, {"\xee\x80\x80", 0xE000}};
    for (const Case& c : cases) {
        const Utf8Character decoded = decodeUtf8(c.bytes, 0);
        EXPECT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.code, c.code);
        EXPECT_EQ(decoded.length, c.bytes.size());
    }
}

TEST(DisplayWidth, PrefixEndsAtACharacterWithinTheColumns)
{
    const std::string_view wide = "\xe6\x97\xa5\xe6\x9c\xac" "x";  // 日本x
    EXPECT_EQ(prefixWithinColumns(wide, 0), 0u);
    EXPECT_EQ(prefixWithinColumns(wide, 1), 0u);  // half a wide character is none
    EXPECT_EQ(prefixWithinColumns(wide, 2), 3u);
    EXPECT_EQ(prefixWithinColumns(wide, 3), 3u);
    EXPECT_EQ(prefixWithinColumns(wide, 5), 7u);
    EXPECT_EQ(prefixWithinColumns("e\xcc\x81" "f", 1), 3u);  // the mark stays with its letter
    EXPECT_EQ(prefixWithinColumns("\xd0\xba\xd0", 2), 3u);
}

}  // namespace
}  // namespace trees
