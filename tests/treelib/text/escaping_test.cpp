// What each escaping lets through and what it turns into \xHH: the controls
// that drive a terminal (C0, DEL, C1 in UTF-8 and as loose bytes, the
// bidirectional controls), their neighbours that must stay as they are, and
// broken UTF-8 around them.
#include "treelib/text/escaping.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace trees;

struct EscapeCase {
    const char* name;
    std::string_view bytes;
    std::string_view quoted;    // appendEscaped, ascii off
    std::string_view terminal;  // appendTerminalSafe
    std::string_view programs;  // appendControlsEscaped
};

using namespace std::string_view_literals;

// U+202E (right-to-left override) is E2 80 AE, U+2066 (left-to-right
// isolate) E2 81 A6; U+2029 (E2 80 A9) and U+206A (E2 81 AA) lie just outside
// the bidirectional controls, U+2030 (E2 80 B0) too.
const EscapeCase CASES[] = {
    {"plain", "abc 12", "abc 12", "abc 12", "abc 12"},
    {"quote_and_backslash", "a\"b\\c", "a\\\"b\\\\c", "a\"b\\c", "a\"b\\c"},
    {"tab_return_line_feed", "\t\r\n", "\\t\\r\\n", "\\t\\r\\n", "\\x09\\x0d\\x0a"},
    {"escape_sequence_setting_a_title", "\x1b]0;x\x07\x1b[2J", "\\x1b]0;x\\x07\\x1b[2J", "\\x1b]0;x\\x07\\x1b[2J",
     "\\x1b]0;x\\x07\\x1b[2J"},
    {"nul_and_del", "a\0b\x7f"sv, "a\\x00b\\x7f", "a\\x00b\\x7f", "a\\x00b\\x7f"},
    {"c1_in_utf8", "\xc2\x9b" "2J\xc2\x80", "\\xc2\\x9b2J\\xc2\\x80", "\\xc2\\x9b2J\\xc2\\x80", "\\xc2\\x9b2J\\xc2\\x80"},
    {"first_letter_after_c1_kept", "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
    // A byte 0x80 to 0x9F of another encoding: a C1 control to a terminal;
    // the programs write their code pages' bytes as they are.
    {"loose_c1_byte", "\x9b" "1m\x80", "\\x9b1m\\x80", "\\x9b1m\\x80", "\x9b" "1m\x80"},
    {"code_page_letters", "\xea\xee\xf2", "\xea\xee\xf2", "\xea\xee\xf2", "\xea\xee\xf2"},
    {"right_to_left_override", "a\xe2\x80\xae" "cba", "a\\xe2\\x80\\xaecba", "a\\xe2\\x80\\xaecba", "a\xe2\x80\xae" "cba"},
    {"every_embedding_and_override", "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad",
     "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad",
     "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad",
     "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad"},
    {"every_isolate", "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9",
     "\\xe2\\x81\\xa6\\xe2\\x81\\xa7\\xe2\\x81\\xa8\\xe2\\x81\\xa9",
     "\\xe2\\x81\\xa6\\xe2\\x81\\xa7\\xe2\\x81\\xa8\\xe2\\x81\\xa9",
     "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9"},
    {"neighbours_of_the_bidirectional_controls", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\xb0",
     "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\xb0",
     "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\xb0",
     "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\xb0"},
    // Cut short, the bytes of an override are no character: the 0x80 left
    // alone is a loose byte.
    {"override_cut_short", "\xe2\x80", "\xe2\\x80", "\xe2\\x80", "\xe2\x80"},
    {"override_split_by_a_letter", "\xe2\x80z\xae", "\xe2\\x80z\xae", "\xe2\\x80z\xae", "\xe2\x80z\xae"},
};

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

// What `escape` appends after text already there, which it must keep.
template <class Escape>
std::string appended(Escape escape, std::string_view bytes)
{
    std::string out = "<";
    escape(out, bytes);
    EXPECT_EQ(out.front(), '<');
    return out.substr(1);
}

TEST_P(Escaping, EachRuleEscapesItsOwn)
{
    const EscapeCase& c = GetParam();
    EXPECT_EQ(appended([](std::string& out, std::string_view b) { appendEscaped(out, b, false); }, c.bytes), c.quoted);
    EXPECT_EQ(appended(appendTerminalSafe, c.bytes), c.terminal);
    EXPECT_EQ(appended(appendControlsEscaped, c.bytes), c.programs);
}

INSTANTIATE_TEST_SUITE_P(Cases, Escaping, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

TEST(Escaping, AsciiEscapesEveryByteAbove127)
{
    std::string out;
    appendEscaped(out, "\xd0\xba\xe2\x80\xae" "a\x9b", true);
    EXPECT_EQ(out, "\\xd0\\xba\\xe2\\x80\\xaea\\x9b");
}

}  // namespace
