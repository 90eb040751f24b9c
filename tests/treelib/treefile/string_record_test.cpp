// Every tree file written reads back as the tree it holds: a string record is
// written under the number of characters written, whatever length the input
// claimed for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "treelib/treefile/tree_file.h"

namespace {

using namespace std::string_literals;
using namespace trees;
using trees::testing::ScratchDirectory;
using trees::testing::loadTreeText;
using trees::testing::saveTreeText;

// The texts of the tree in preorder, each up to its terminator.
std::vector<std::string> textsOf(const Tree<BinaryNode>& tree)
{
    std::vector<std::string> texts;
    // A null text becomes "(none)", so it can't pass for the empty text that several cases expect.
    walkPreorder(static_cast<const BinaryNode*>(tree.root()),
                 [&](const BinaryNode* node) { texts.emplace_back(node->text != nullptr ? node->text : "(none)"); });
    return texts;
}

struct RecordCase {
    // Also the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string input;  // a string tree file
    std::string saved;  // what saving the loaded tree writes
    std::vector<std::string> texts;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the record's namespace;
// without it a failing case would be shown as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class StringRecords : public ::testing::TestWithParam<RecordCase> {};

// Loads the input, saves it and loads the result again. The second save must equal the first byte
// for byte, since by then every length matches its text.
TEST_P(StringRecords, AreWrittenUnderTheLengthWrittenAndReadBack)
{
    const RecordCase& c = GetParam();
    ScratchDirectory scratch;
    const Tree<BinaryNode> loaded = loadTreeText<BinaryNode>(c.input);
    ASSERT_EQ(textsOf(loaded), c.texts);
    const std::string saved = saveTreeText(loaded, loaded.kind());
    EXPECT_EQ(saved, c.saved);
    const Tree<BinaryNode> again = loadTreeText<BinaryNode>(saved);
    EXPECT_EQ(textsOf(again), c.texts);
    EXPECT_EQ(saveTreeText(again, again.kind()), saved);
}

// The s suffix keeps the bytes after an embedded NUL, where a plain literal would end. In
// "nul_ends_the_record" the claimed 3 characters are b, NUL and x, so the next record starts after
// x, yet the text is "b" and is saved under 1. In "ended_by_a_line_feed" the first text stops
// after the line feed, and the next length field is "cd000000"; its top bit makes it negative,
// which gives an empty text as FFFFFFFF does.
INSTANTIATE_TEST_SUITE_P(Inputs, StringRecords,
    ::testing::Values(
        RecordCase{"well_formed_unchanged", "KX-3150-t2277LFRF#00000004beta00000005gamma00000005alpha",
                   "KX-3150-t2277LFRF#00000004beta00000005gamma00000005alpha", {"beta", "gamma", "alpha"}},
        RecordCase{"nul_ends_the_record", "KX-3150-t2277LFRF#00000003b\0x00000001c00000001a"s,
                   "KX-3150-t2277LFRF#00000001b00000001c00000001a", {"b", "c", "a"}},
        RecordCase{"nul_first_is_an_empty_record", "KX-3150-t2277LF#00000002\0x00000001y"s,
                   "KX-3150-t2277LF#0000000000000001y", {"", "y"}},
        RecordCase{"cut_off_by_the_end_of_the_file", "KX-3150-t2277LF#00000001a00000009bc",
                   "KX-3150-t2277LF#00000001a00000002bc", {"a", "bc"}},
        RecordCase{"cut_off_before_its_first_character", "KX-3150-t2277LF#00000001a00000009",
                   "KX-3150-t2277LF#00000001a00000000", {"a", ""}},
        RecordCase{"ended_by_a_line_feed", "KX-3150-t2277LF#00000005ab\ncd00000001z",
                   "KX-3150-t2277LF#00000003ab\n00000000", {"ab\n", ""}},
        RecordCase{"negative_length", "KX-3150-t2277LF#FFFFFFFF00000002ab",
                   "KX-3150-t2277LF#0000000000000002ab", {"", "ab"}},
        RecordCase{"missing_records", "KX-3150-t2277LFRF#00000004beta",
                   "KX-3150-t2277LFRF#00000004beta0000000000000000", {"beta", "", ""}}),
    [](const auto& p) { return std::string(p.param.name); });

// Two nodes take two fields, -1 and the largest 32-bit value; the trailing "abc" is dropped, and
// lower-case digits come back in upper case.
TEST(NumberRecords, AreTheValueAsItStands)
{
    ScratchDirectory scratch;
    const Tree<BinaryNode> loaded = loadTreeText<BinaryNode>("KX-3150-t1277LF#FFFFFFFF7fffffffabc");
    EXPECT_EQ(saveTreeText(loaded, loaded.kind()), "KX-3150-t1277LF#FFFFFFFF7FFFFFFF");
}

}  // namespace
