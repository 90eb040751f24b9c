// The level-order notation, numbers and texts: the exact tree file each
// notation makes, and the error (what and where) for each that makes none.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/tree_text.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::BinaryNode;
using trees::NotationError;

// The kind becomes the four hexadecimal digits after "t" in the expected files: 1277 for numbers,
// 2277 for texts.
trees::TreeKind kindFor(bool strings) { return strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS; }

// Parses the notation and writes the tree straight back out, so a row checks the parser and the
// saved form together. The same kind goes into both calls. A NotationError is not caught here: it
// leaves the test body and gtest reports the row as failed.
std::string made(std::string_view notation, bool strings)
{
    const trees::TreeKind kind = kindFor(strings);
    return trees::testing::saveTreeText(trees::makeLevelOrder(notation, strings, kind), kind);
}

struct MadeCase {
    std::string name;
    std::string notation;
    std::string file;  // the whole tree file
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of MadeCase.
// Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const MadeCase& c, std::ostream* os) { *os << c.name; }

// The result becomes the last part of the test's name, as in
// LevelOrder/NumbersMade.GiveTheTreeFile/blanks. gtest wants these names unique within a suite and
// made of letters, digits and underscores, which limits what a row may be called.
std::string caseName(const ::testing::TestParamInfo<MadeCase>& info) { return info.param.name; }

// 5 / (3 / 10 .) , (4 . / 7): the issue's example, preorder 5 3 10 4 7.
const std::string EXAMPLE = "KX-3150-t1277LLFFRRFF#00000005000000030000000A0000000400000007";

class NumbersMade : public ::testing::TestWithParam<MadeCase> {};

TEST_P(NumbersMade, GiveTheTreeFile) { EXPECT_EQ(made(GetParam().notation, false), GetParam().file); }

// After the kind comes the shape: L or R goes down to a left or right child, F goes back up. After
// "#" come the values in preorder, eight hexadecimal digits each, negative ones in two's
// complement, so -1 is FFFFFFFF. In "1 null 2 3 4 null null 5", 1 has only the right child 2, 2
// has 3 and 4, 3 has none and 4 has the left child 5: R to 2, L to 3, F, R to 4, L to 5, then FFF,
// giving RLFRLFFF. A lone root has no shape letters.
INSTANTIATE_TEST_SUITE_P(
    LevelOrder, NumbersMade,
    ::testing::Values(
        MadeCase{"blanks", "5 3 4 10 null null 7", EXAMPLE},
        MadeCase{"pasted_list", "[5,3,4,10,null,null,7]", EXAMPLE},
        MadeCase{"commas_and_blanks_mixed", " [ 5, 3 ,4 , 10\tnull\nnull,7 ] ", EXAMPLE},
        MadeCase{"trailing_nulls_written_out", "[5,3,4,10,null,null,7,null,null,null,null]", EXAMPLE},
        MadeCase{"lone_root", "7", "KX-3150-t1277#00000007"},
        MadeCase{"python_none", "[5,3,4,10,None,None,7]", EXAMPLE},
        MadeCase{"lone_root_in_brackets", "[7]", "KX-3150-t1277#00000007"},
        MadeCase{"lone_left_child", "1 2", "KX-3150-t1277LF#0000000100000002"},
        MadeCase{"lone_right_child", "1 null 2", "KX-3150-t1277RF#0000000100000002"},
        MadeCase{"right_chain", "1 null 2 null 3", "KX-3150-t1277RRFF#000000010000000200000003"},
        MadeCase{"left_chain", "1 2 null 3", "KX-3150-t1277LLFF#000000010000000200000003"},
        // Children are listed for present nodes only: 4's children follow 3's.
        MadeCase{"children_of_present_nodes_only", "1 null 2 3 4 null null 5",
                 "KX-3150-t1277RLFRLFFF#0000000100000002000000030000000400000005"},
        MadeCase{"extremes_and_signs", "-2147483648 2147483647 +7",
                 "KX-3150-t1277LFRF#80000000" "7FFFFFFF" "00000007"},
        MadeCase{"minus_one_and_leading_zeros", "-1 007 -0", "KX-3150-t1277LFRF#FFFFFFFF0000000700000000"},
        MadeCase{"brackets_only_as_a_pair", "[ 1 ]", "KX-3150-t1277#00000001"}),
    caseName);

// A suite apart from NumbersMade because the test body, not the row, fixes whether the notation is
// read as texts.
class TextsMade : public ::testing::TestWithParam<MadeCase> {};

TEST_P(TextsMade, GiveTheTreeFile) { EXPECT_EQ(made(GetParam().notation, true), GetParam().file); }

// A text is saved as its length in bytes, eight hexadecimal digits, then the bytes themselves. The
// "escapes" row ends up as q, quote, b, backslash, t, tab, r, carriage return, x, A and byte 7F:
// eleven bytes, hence 0000000B. Escapes count inside quotes only, so C:\x stays four bytes. In
// "[[a,b]]" the outer pair is the list's, and the inner brackets belong to the texts "[a" and
// "b]". One expected literal is split after \xe1 because a C++ hex escape would swallow the digits
// that follow it.
INSTANTIATE_TEST_SUITE_P(
    Strings, TextsMade,
    ::testing::Values(
        MadeCase{"bare_texts", "beta alpha gamma", "KX-3150-t2277LFRF#00000004beta00000005alpha00000005gamma"},
        MadeCase{"pasted_list", "[beta,alpha,gamma]", "KX-3150-t2277LFRF#00000004beta00000005alpha00000005gamma"},
        MadeCase{"quoted_blanks_and_commas", R"("a b" "c,d")", "KX-3150-t2277LF#00000003a b00000003c,d"},
        MadeCase{"escapes", R"("q\"b\\t\tr\rx\x41\x7f")", "KX-3150-t2277#0000000Bq\"b\\t\tr\rxA\x7f"},
        MadeCase{"null_quoted_is_a_text", R"(x "null" null y)", "KX-3150-t2277LLFF#00000001x00000004null00000001y"},
        MadeCase{"empty_text", R"("" a)", "KX-3150-t2277LF#0000000000000001a"},
        MadeCase{"code_page_bytes_as_they_are", "\xe0\xe1 \"\xf9\"",
                 "KX-3150-t2277LF#00000002\xe0\xe1" "00000001\xf9"},
        MadeCase{"backslash_in_a_bare_text_is_itself", R"(C:\x)", "KX-3150-t2277#00000004C:\\x"},
        MadeCase{"numbers_are_texts_too", "-3 007", "KX-3150-t2277LF#00000002-300000003007"},
        MadeCase{"brackets_inside_texts", "[[a,b]]", "KX-3150-t2277LF#00000002[a00000002b]"}),
    caseName);

struct ErrorCase {
    std::string name;
    bool strings;
    std::string notation;
    // Counted in bytes from 0 within the notation. It equals the notation's length when the
    // trouble is that nothing more comes: "[ ]" gives 3.
    std::size_t offset;
    // Compared as a whole, so rewording a message in the parser means changing its rows here too.
    std::string what;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

std::string errorName(const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; }

class NotationErrors : public ::testing::TestWithParam<ErrorCase> {};

// Only NotationError is caught. An exception of another type leaves the body, and gtest counts
// that as a failure as well.
TEST_P(NotationErrors, NameWhatAndWhere)
{
    const ErrorCase& c = GetParam();
    try {
        trees::makeLevelOrder(c.notation, c.strings, kindFor(c.strings));
        // Reached when nothing was thrown. Without this line a notation that is wrongly accepted
        // would pass its row, since the checks sit in the handler.
        ADD_FAILURE() << "made a tree";
    } catch (const NotationError& error) {
        EXPECT_EQ(error.what, c.what);
        EXPECT_EQ(error.offset, c.offset);
    }
}

constexpr bool N = false;  // numbers
constexpr bool S = true;   // texts
// Shared by the rows for a raw line feed, \n and \x0A: the ban is on the resulting byte, however
// it is spelled. For an escape the offset is that of its backslash.
const std::string LINE_FEED = "a text cannot hold a line feed (a tree file cannot carry one)";
const std::string NUL = "a text cannot hold a NUL byte (the programs end a text there)";

// Offsets point at the item or byte to blame. In "1 2 3 null null null null null" the first four
// nulls are the children of 2 and 3, so the fifth, at byte 26, has no parent left. An unclosed
// quote is reported at the opening quote, but a notation that ends in a backslash at that
// backslash. A number of 23 digits must still get the range message, so the size of a number may
// not upset its parsing. The raw NUL row passes its length, 4, because a plain literal would be
// cut at the NUL.
INSTANTIATE_TEST_SUITE_P(
    LevelOrder, NotationErrors,
    ::testing::Values(
        ErrorCase{"empty", N, "", 0, "the notation is empty: a tree file holds at least one node"},
        ErrorCase{"only_blanks", N, " \t\n", 3, "the notation is empty: a tree file holds at least one node"},
        ErrorCase{"empty_brackets", N, "[ ]", 3, "the notation is empty: a tree file holds at least one node"},
        ErrorCase{"null_root", N, "null 1", 0, "the root cannot be null: a tree file holds at least one node"},
        ErrorCase{"word", N, "1 2 abc", 4,
                  "\"abc\" is not a number (null marks a missing child; texts want --strings)"},
        ErrorCase{"fraction", N, "1 2.5", 2, "\"2.5\" is not a whole number: whole numbers only"},
        ErrorCase{"lone_sign", N, "1 -", 2, "\"-\" is not a number (null marks a missing child; texts want --strings)"},
        ErrorCase{"hexadecimal", N, "0x10", 0, "\"0x10\" is not a number"},
        ErrorCase{"above_32_bits", N, "1 2147483648", 2,
                  "\"2147483648\" is outside the 32-bit range -2147483648 to 2147483647"},
        ErrorCase{"below_32_bits", N, "-2147483649", 0,
                  "\"-2147483649\" is outside the 32-bit range -2147483648 to 2147483647"},
        ErrorCase{"far_above_64_bits", N, "99999999999999999999999", 0,
                  "\"99999999999999999999999\" is outside the 32-bit range -2147483648 to 2147483647"},
        ErrorCase{"one_child_too_many", N, "1 null null 5", 12,
                  "\"5\" is one child too many: every node before it has both children given"},
        ErrorCase{"null_too_many", N, "1 2 3 null null null null null", 26,
                  "\"null\" is one child too many: every node before it has both children given"},
        ErrorCase{"quoted_text_among_numbers", N, "1 \"2\"", 2, "a quoted text in a tree of numbers (texts want --strings)"},
        ErrorCase{"control_byte_is_shown_escaped", N, "1 \x1b" "2J", 2, "\"\\x1b2J\" is not a number"},
        // One row a kind of slip people make when they paste or type a list.
        ErrorCase{"empty_item", N, "[3,9,,20]", 5, "an empty item between two commas: write null for a missing child"},
        ErrorCase{"empty_item_first", N, "[,3]", 1, "an empty item before the first comma: write null for a missing child"},
        ErrorCase{"empty_item_last", N, "3, 9,", 4,
                  "an empty item after the last comma: trailing nulls may be left out, commas not"},
        ErrorCase{"unclosed_bracket", N, "[3,9,20,null,null,15,7", 0,
                  "this \"[\" is never closed: a list in brackets ends with \"]\""},
        ErrorCase{"unopened_bracket", N, "3,9,20]", 6,
                  "this \"]\" has no \"[\" before it: a list in brackets begins with \"[\""},
        ErrorCase{"two_lists", N, "[1] [2]", 2,
                  "a \"]\" inside the list: one pair of brackets goes around the whole list"},
        ErrorCase{"exponent", N, "1e5", 0, "\"1e5\" is not a whole number: whole numbers only"},
        ErrorCase{"negative_fraction", N, "1 -.5", 2, "\"-.5\" is not a whole number: whole numbers only"},
        ErrorCase{"empty_text_item", S, "a,,b", 2,
                  "an empty item between two commas: write null for a missing child (\"\" for an empty text)"},
        ErrorCase{"unclosed_list_of_quoted_texts", S, "[\"a\", \"b\"", 0,
                  "this \"[\" is never closed: a list in brackets ends with \"]\""},
        // Texts
        ErrorCase{"unclosed_quote", S, "a \"b c", 2, "this quoted text has no closing quote"},
        ErrorCase{"unclosed_after_escape", S, "\"b\\", 2, "this quoted text has no closing quote"},
        ErrorCase{"raw_line_feed_in_quotes", S, "\"a\nb\"", 2, LINE_FEED},
        ErrorCase{"escaped_line_feed", S, "x \"a\\nb\"", 4, LINE_FEED},
        ErrorCase{"hex_line_feed", S, "\"\\x0A\"", 1, LINE_FEED},
        ErrorCase{"hex_nul", S, "\"a\\x00\"", 2, NUL},
        ErrorCase{"raw_nul", S, std::string("ab\0c", 4), 2, NUL},
        ErrorCase{"unknown_escape", S, "\"\\q\"", 1, "unknown escape \"\\q\": a quoted text knows \\\" \\\\ \\t \\r and \\xHH"},
        ErrorCase{"short_hex_escape", S, "\"\\x4\"", 1, "\\x wants two hexadecimal digits"},
        ErrorCase{"quote_inside_bare_text", S, "ab\"c", 2,
                  "a quote inside an unquoted text: quote the whole text and write \\\" for the quote"},
        ErrorCase{"text_after_closing_quote", S, "\"ab\"c", 4, "no blank or comma after the closing quote"},
        ErrorCase{"null_root_of_texts", S, "[null]", 1, "the root cannot be null: a tree file holds at least one node"},
        ErrorCase{"text_too_many", S, "a null null b", 12,
                  "\"b\" is one child too many: every node before it has both children given"}),
    errorName);

// Errors carry a byte offset into the joined text; where() turns it back into a place the user can
// find, in an argument or on a line of standard input.
TEST(NotationPositions, NameTheArgumentOrTheLine)
{
    const std::vector<std::string_view> arguments{"5", "3", "[4,abc]"};
    const auto joined = trees::NotationText::fromArguments(arguments);
    EXPECT_EQ(joined.text(), "5 3 [4,abc]");
    EXPECT_EQ(joined.where(0), "argument 1, column 1");
    EXPECT_EQ(joined.where(2), "argument 2, column 1");
    // The arguments are joined by one blank each, so "[4,abc]" starts at byte 4 and byte 7 is its
    // fourth character, the "a" of abc.
    EXPECT_EQ(joined.where(7), "argument 3, column 4");
    EXPECT_EQ(joined.where(joined.text().size()), "at the end");
    // Options between them: each argument keeps its own place on the command line.
    const std::vector<std::size_t> places{2, 3, 6};
    // The places run parallel to the arguments and alter only the argument number reported; the
    // joined text and the columns stay the same.
    const auto placed = trees::NotationText::fromArguments(arguments, places);
    EXPECT_EQ(placed.text(), "5 3 [4,abc]");
    EXPECT_EQ(placed.where(0), "argument 2, column 1");
    EXPECT_EQ(placed.where(7), "argument 6, column 4");

    const auto input = trees::NotationText::fromInput("1 2\n3 x\n\n  y");
    EXPECT_EQ(input.where(0), "line 1, column 1");
    // The line feed itself still belongs to the line it ends.
    EXPECT_EQ(input.where(3), "line 1, column 4");
    EXPECT_EQ(input.where(6), "line 2, column 3");
    EXPECT_EQ(input.where(11), "line 4, column 3");
    EXPECT_EQ(input.where(12), "at the end");

    // Columns count characters, not bytes: 日本 is two, not six.
    const std::vector<std::string_view> wide{"\xe6\x97\xa5\xe6\x9c\xac \"a"};
    // Byte 7 is the quote: six bytes for two characters, then the blank, make it column 4.
    EXPECT_EQ(trees::NotationText::fromArguments(wide).where(7), "argument 1, column 4");
    EXPECT_EQ(trees::NotationText::fromInput("\xd0\xba\xd0\xbe\xd1\x82\n\xd0\xba x").where(10), "line 2, column 3");
    // A byte-order mark in front of standard input is no part of the notation.
    const auto marked = trees::NotationText::fromInput("\xef\xbb\xbf" "1 2");
    // The mark is gone from text(), so offsets count from the first byte after it and the parser
    // does not meet it.
    EXPECT_EQ(marked.text(), "1 2");
    EXPECT_EQ(trees::testing::saveTreeText(trees::makeLevelOrder(marked.text(), false, trees::KIND_NUMBERS),
                                           trees::KIND_NUMBERS),
              "KX-3150-t1277LF#0000000100000002");
}

TEST(NotationKinds, FourHexadecimalDigitsAndTheKindAskedFor)
{
    EXPECT_EQ(trees::parseKind("1277"), trees::KIND_NUMBERS);
    EXPECT_EQ(trees::parseKind("0a77"), trees::KIND_SORTED_NUMBERS);
    EXPECT_EQ(trees::parseKind("1A77"), trees::KIND_SORTED_STRINGS);
    // The four digits are read as a signed 16-bit value, so FFFF is -1. That is a valid result,
    // and a refusal therefore has to be nullopt rather than a negative number.
    EXPECT_EQ(trees::parseKind("FFFF"), -1);
    // "+127" and " 127" have the right length, so checking the length is not enough; a conversion
    // such as strtol would accept both.
    for (std::string_view bad : {"127", "12777", "12G7", "", "+127", " 127"}) EXPECT_EQ(trees::parseKind(bad), std::nullopt) << bad;

    // The kind asked for is the one written.
    EXPECT_EQ(trees::testing::saveTreeText(trees::makeLevelOrder("1 2", false, trees::KIND_SORTED_NUMBERS),
                                           trees::KIND_SORTED_NUMBERS),
              "KX-3150-t0A77LF#0000000100000002");
}

}  // namespace
