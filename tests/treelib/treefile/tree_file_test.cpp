// The tree file reader and writer: the worked examples, round trips, and the
// reader's corners where a file departs from the layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/treelib/plain_operations.h"
#include "treelib/frame/tool_frame.h"
#include "treelib/treefile/tree_file.h"

namespace {

using namespace trees;
using namespace trees::testing;

// Preorder (value, text or "-", shape letter of the node: r root, L, R).
std::string describeTree(const BinaryNode* root)
{
    std::string out;
    struct Item {
        const BinaryNode* node;
        char side;
    };
    // The stack lives on the heap, so even a very deep tree can be described without recursion.
    // The root must not be null, because each item is dereferenced as soon as it is popped.
    std::vector<Item> todo{{root, 'r'}};
    while (!todo.empty()) {
        Item item = todo.back();
        todo.pop_back();
        out += item.side;
        out += std::to_string(item.node->value);
        // A null text prints as - and an empty one as '', so the expectations can tell a number
        // node from a string node of length 0.
        if (item.node->text == nullptr) {
            out.push_back('-');
        } else {
            out.push_back('\'');
            out.append(item.node->text);
            out.push_back('\'');
        }
        out += ' ';
        // The right child goes on the stack before the left one, so the left subtree is popped and
        // printed in full first, which gives preorder.
        if (item.node->rightChild != nullptr) todo.push_back({item.node->rightChild, 'R'});
        if (item.node->leftChild != nullptr) todo.push_back({item.node->leftChild, 'L'});
    }
    if (!out.empty()) out.pop_back();
    return out;
}

class TreeFileTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each starts with its own directory. The saving
    // tests list its entries exactly, so a stray file left here would fail them.
    ScratchDirectory scratch;
};

// Saves the tree as Tree2.tre the way a program's frame does.
void saveAsTree2(const Tree<BinaryNode>& tree, TreeKind kind)
{
    replaceOutputFile(TREE_OUTPUT_FILE, [&](OutputBuffer& out) { saveTreeFile(tree, kind, out); });
}

TEST_F(TreeFileTest, NumberWorkedExampleLoadsAndSavesBack)
{
    // After the nine signature characters comes the kind in hexadecimal, 1277 being 4727. Then L
    // opens a left child, F closes it, R opens a right child, F closes that, and # closes the
    // root. The records follow in preorder, eight digits each: 1 for the root, 2 for the left
    // child, 3 for the right.
    const std::string text = "KX-3150-t1277LFRF#000000010000000200000003";
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(text);
    EXPECT_EQ(tree.kind(), KIND_NUMBERS);
    EXPECT_EQ(describeTree(tree.root()), "r1- L2- R3-");
    EXPECT_EQ(saveTreeText(tree, KIND_NUMBERS), text);
}

TEST_F(TreeFileTest, TextWorkedExampleLoadsAndSavesBack)
{
    // Under a string kind a record is a length in hexadecimal followed by that many characters,
    // and the length becomes the node's value. Preorder puts the root beta first, although alpha
    // sorts before it.
    const std::string text = "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma";
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(text);
    EXPECT_EQ(tree.kind(), KIND_SORTED_STRINGS);
    EXPECT_EQ(describeTree(tree.root()), "r4'beta' L5'alpha' R5'gamma'");
    EXPECT_EQ(saveTreeText(tree, KIND_SORTED_STRINGS), text);
}

// Files as the writer makes them come back character for character.
class RoundTrip : public TreeFileTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RoundTrip, LoadThenSaveReproducesTheFile)
{
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(GetParam());
    // Saving under the kind that was loaded keeps kinds such as 1800 and 7FFF, which the two named
    // constants would replace.
    EXPECT_EQ(saveTreeText(tree, tree.kind()), GetParam());
}

// The files use upper case digits and texts exactly as long as their lengths claim, as otherwise
// saving could not give back the same characters. The last one has texts that look like digits:
// 00000004 takes 3.14, then 00000001 takes 7, then 00000003 takes ABC.
INSTANTIATE_TEST_SUITE_P(WellFormedFiles, RoundTrip,
    ::testing::Values("KX-3150-t1277#00000000",
                      "KX-3150-t1277LRFF#00000064000000C80000012C",
                      "KX-3150-t0A77LRFFRF#FFFFFFFF800000007FFFFFFF00000010",
                      "KX-3150-t1277RRFF#000000010000000200000003",
                      "KX-3150-t1800LFRLFF#00000001+00000005alpha0000000000000003abc",
                      "KX-3150-t7FFF#00000003A1B",
                      "KX-3150-t1A77LFRF#000000043.1400000001700000003ABC"));

// Random shapes and every hexadecimal digit in every place of a number field.
TEST_F(TreeFileTest, RandomNumberTreesComeBackCharacterForCharacter)
{
    // The fixed seed makes the same files on every run, so the round number in a failure message
    // is enough to find the tree again.
    std::mt19937 random(2024);
    for (int round = 0; round < 3000; ++round) {
        // Sizes run from 1 to 60 nodes, 50 rounds of each.
        const std::size_t nodes = 1 + static_cast<std::size_t>(round % 60);
        std::string text = "KX-3150-t1277" + randomShapeCode(random, nodes) + "#";
        for (std::size_t i = 0; i < nodes; ++i) {
            // Eight digits and the terminating NUL. The upper case X matters, since the writer's
            // digits are upper case.
            char field[9];
            std::snprintf(field, sizeof field, "%08X", static_cast<unsigned>(random()));
            text += field;
        }
        const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(text);
        ASSERT_EQ(saveTreeText(tree, KIND_NUMBERS), text) << "round " << round;
    }
}

struct ReaderCorner {
    // Also the suffix of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // A std::string rather than a pointer, so that a file may hold a NUL.
    std::string file;
    // Signed: the four digits are taken as a 16-bit two's complement number, so 8000 is -32768 and
    // FFFF is -1.
    TreeKind kind;
    std::string tree;  // describeTree of what was loaded
};

// gtest finds this by argument lookup and prints the name for a failing case instead of the bytes
// of the struct.
void PrintTo(const ReaderCorner& c, std::ostream* os) { *os << c.name; }

class ReaderCorners : public TreeFileTest, public ::testing::WithParamInterface<ReaderCorner> {};

TEST_P(ReaderCorners, LoadsAsTheLayoutReads)
{
    const ReaderCorner& c = GetParam();
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(c.file);
    EXPECT_EQ(tree.kind(), c.kind);
    EXPECT_EQ(describeTree(tree.root()), c.tree);
}

// Many rows turn on where a field stops, because the next one starts right there. In -0000001 the
// sign is no digit, so the field reads 0 and takes nothing, and the next field meets the same sign
// and reads 0 too. In text_ends_after_line_feed the text stops behind the line feed, so the next
// length is read from cd000000, which is -855638016 as a signed 32-bit number and gives an empty
// text.
const ReaderCorner READER_CORNERS[] = {
    {"only_end_mark_is_one_node", "KX-3150-t1277#0000002A", 4727, "r42-"},
    {"empty_file_is_one_node_of_kind_0", "", 0, "r0-"},
    {"kind_17FF_is_numbers", "KX-3150-t17FF#00000003abc", 6143, "r3-"},
    {"kind_1800_is_strings", "KX-3150-t1800#00000003abc", 6144, "r3'abc'"},
    {"kind_8000_is_negative_numbers", "KX-3150-t8000#00000003abc", -32768, "r3-"},
    {"kind_FFFF_is_negative_numbers", "KX-3150-tFFFF#00000003abc", -1, "r3-"},
    {"lower_case_kind", "KX-3150-t1a77#00000002xy", 6775, "r2'xy'"},
    {"signature_is_never_checked", "ABCDEFGHI1277#00000009", 4727, "r9-"},
    {"line_feed_shortens_signature", "KX-3\n1277#00000009", 4727, "r9-"},
    {"white_space_before_numbers_is_skipped", "KX-3150-t \t1277LF# 00000001\n\r00000002", 4727, "r1- L2-"},
    {"no_white_space_skipped_before_shape", "KX-3150-t1277 LF#00000001", 4727, "r0-"},
    {"short_number_field_stops_at_non_digit", "KX-3150-t1277LF#7 00000002", 4727, "r7- L2-"},
    {"number_field_takes_eight_digits_at_most", "KX-3150-t1277LF#000000010000000F", 4727, "r1- L15-"},
    {"lower_case_hex_digits", "KX-3150-t1277#0000abcd", 4727, "r43981-"},
    {"sign_is_no_digit", "KX-3150-t1277LF#-0000001", 4727, "r0- L0-"},
    {"hex_prefix_is_not_taken", "KX-3150-t1277LF#0x000001", 4727, "r0- L0-"},
    {"missing_records_read_as_zero", "KX-3150-t1277LFRF#00000005", 4727, "r5- L0- R0-"},
    {"lower_case_l_closes_the_node", "KX-3150-t1277lF#00000001", 4727, "r15-"},  // F# is the root's record
    {"any_character_after_right_subtree_closes", "KX-3150-t1277RFX00000001000000002", 4727, "r1- R0-"},
    {"end_of_file_closes_every_node", "KX-3150-t1277LLR", 4727, "r0- L0- L0- R0-"},
    {"left_child_with_right_leaf", "KX-3150-t1277LRFFRF#00000001000000020000000300000004", 4727, "r1- L2- R3- R4-"},
    {"value_FFFFFFFF_is_minus_one", "KX-3150-t1277#FFFFFFFF", 4727, "r-1-"},
    {"empty_text_leaves_next_digits", "KX-3150-t1A77LF#0000000000000003abc", 6775, "r0'' L3'abc'"},
    {"text_ends_after_line_feed", "KX-3150-t1A77LF#00000005ab\ncd00000001z", 6775, "r5'ab\n' L-855638016''"},
    {"negative_length_reads_nothing", "KX-3150-t1A77LF#FFFFFFFF00000002ab", 6775, "r-1'' L2'ab'"},
    {"huge_length_reads_what_is_there", "KX-3150-t1A77#7FFFFFFFabc", 6775, "r2147483647'abc'"},
    {"text_cut_off_before_first_character", "KX-3150-t1A77#00000004", 6775, "r4''"},
    {"text_ends_at_nul", std::string("KX-3150-t1A77#00000003a\0b", 25), 6775, "r3'a'"},
    {"text_may_begin_with_hex_digits", "KX-3150-t1A77#00000004beef", 6775, "r4'beef'"},
};

INSTANTIATE_TEST_SUITE_P(Reader, ReaderCorners, ::testing::ValuesIn(READER_CORNERS),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TreeFileTest, HugeClaimedLengthTakesMemoryOnlyForWhatIsRead)
{
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>("KX-3150-t1A77#7FFFFFFFabc");
    // The length claims 2147483647 bytes and only three follow. The bound of 64 MiB is loose on
    // purpose of the check: it leaves room for storage taken in large pieces, yet lies far below
    // the claim.
    EXPECT_LT(tree.storage().bytesHeld(), std::size_t{64} << 20);
}

// The record claims only what follows it, so the file reads back as the tree
// it holds; value in memory keeps what the file said.
TEST_F(TreeFileTest, TextIsWrittenUpToItsNulUnderTheLengthWritten)
{
    // The explicit size of 25 is needed because a string built from the bare literal would end at
    // the NUL: 9 signature characters, 4 of the kind, the #, 8 digits and 3 of text.
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(std::string("KX-3150-t1A77#00000003a\0b", 25));
    EXPECT_EQ(tree.root()->value, 3);
    EXPECT_EQ(saveTreeText(tree, KIND_SORTED_STRINGS), "KX-3150-t1A77#00000001a");
}

TEST_F(TreeFileTest, NumberTreeSavedUnderStringKindWritesNoTextForNullTexts)
{
    // Loading under a number kind leaves both texts null. The kind passed to saveTreeText, not the
    // tree's own, then picks the header and the form of the records, so the values 1 and 2 appear
    // in the first result and lengths of 0 in the second.
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>("KX-3150-t1277LF#0000000100000002");
    EXPECT_EQ(saveTreeText(tree, KIND_NUMBERS), "KX-3150-t1277LF#0000000100000002");
    // Under a string kind a node without a text is an empty text.
    EXPECT_EQ(saveTreeText(tree, KIND_SORTED_STRINGS), "KX-3150-t1A77LF#0000000000000000");
}

TEST_F(TreeFileTest, SavingReplacesAnOlderTree2AndLeavesNoTemporaryFile)
{
    writeFileBytes(TREE_OUTPUT_FILE, "an older tree");
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>("KX-3150-t1277#00000001");
    saveAsTree2(tree, KIND_NUMBERS);
    EXPECT_EQ(readFileBytes(TREE_OUTPUT_FILE), "KX-3150-t1277#00000001");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order. Sorting compares bytes, so the capital T of
    // Tree2.tre comes before the l of loaded.tre, the file the tree was read from.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Tree2.tre", "loaded.tre"}));
}

TEST_F(TreeFileTest, SavingOverADirectoryFailsAndLeavesItAlone)
{
    std::filesystem::create_directory(TREE_OUTPUT_FILE);
    const Tree<BinaryNode> tree = loadTreeText<BinaryNode>("KX-3150-t1277#00000001");
    try {
        saveAsTree2(tree, KIND_NUMBERS);
        // FAIL returns from the test rather than throwing, so the handler below sees only what the
        // save itself throws.
        FAIL() << "saving over a directory did not fail";
    } catch (const ToolFailure& failure) {
        EXPECT_EQ(failure.text, "\nError: cannot write Tree2.tre.");
    }
    EXPECT_TRUE(std::filesystem::is_directory(TREE_OUTPUT_FILE));
    // The two entries are the directory and loaded.tre, so a temporary file left by the failed
    // save would make three. The empty braces stand for the end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 2);
}

TEST_F(TreeFileTest, ReleasingTheTreeGivesBackAllItsMemory)
{
    Tree<BinaryNode> tree = loadTreeText<BinaryNode>("KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma");
    EXPECT_GT(tree.storage().bytesHeld(), 0u);
    releaseTree(tree);
    EXPECT_TRUE(tree.empty());
    // The count must be exactly zero, so a single block kept back would show.
    EXPECT_EQ(tree.storage().bytesHeld(), 0u);
}

TEST_F(TreeFileTest, TwoTreesInStorageAreReleasedOneByOne)
{
    Tree<BinaryNode> first = loadTreeText<BinaryNode>("KX-3150-t1A77LF#00000003one00000003two");
    Tree<BinaryNode> second = loadTreeText<BinaryNode>("KX-3150-t1A77RF#00000005three00000004four");
    releaseTree(first);  // must leave the second tree intact
    EXPECT_EQ(first.storage().bytesHeld(), 0u);
    EXPECT_GT(second.storage().bytesHeld(), 0u);
    // Walking the second tree after the first is gone reads its nodes and texts, which the byte
    // count alone would not check.
    EXPECT_EQ(describeTree(second.root()), "r5'three' R4'four'");
    releaseTree(second);
    EXPECT_EQ(second.storage().bytesHeld(), 0u);
}

// A chain as deep as it is long: every walk of the library keeps its stack on the heap.
TEST_F(TreeFileTest, ChainOfTenMillionNodesLoadsSavesAndReleases)
{
    constexpr std::size_t N = 10'000'000;
    std::string text = "KX-3150-t1277";
    // With N = 3 this gives LLFF#: the root needs no opener and # closes it, hence N - 1 of each
    // letter.
    text.append(N - 1, 'L');
    text.append(N - 1, 'F');
    text += '#';
    // In a left chain preorder runs from top to bottom, so the last record, 2A or 42, belongs to
    // the deepest node.
    for (std::size_t i = 0; i < N; ++i) text += i == N - 1 ? "0000002A" : "00000001";
    Tree<BinaryNode> tree = loadTreeText<BinaryNode>(text);
    const BinaryNode* deepest = tree.root();
    std::size_t depth = 0;
    while (deepest->leftChild != nullptr) {
        deepest = deepest->leftChild;
        ++depth;
    }
    EXPECT_EQ(depth, N - 1);
    EXPECT_EQ(deepest->value, 42);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a failure, about
    // 100 million characters each.
    EXPECT_TRUE(saveTreeText(tree, KIND_NUMBERS) == text);
    releaseTree(tree);
    EXPECT_EQ(tree.storage().bytesHeld(), 0u);
}

// Deep shapes that the writer must climb out of in long runs: a right
// chain, a zigzag, and a comb whose every spine node also has a leaf.
TEST_F(TreeFileTest, DeepShapesComeBackCharacterForCharacter)
{
    constexpr std::size_t DEPTH = 1'000'000;
    std::string right(DEPTH, 'R');
    right.append(DEPTH, 'F');
    std::string zigzag;
    for (std::size_t i = 0; i < DEPTH; ++i) zigzag += i % 2 == 0 ? 'L' : 'R';
    zigzag.append(DEPTH, 'F');
    std::string comb;
    for (std::size_t i = 0; i < DEPTH; ++i) comb += "L";
    // Each FRF closes a spine node, then opens and closes the right leaf of its parent. For a
    // depth of 2 the code is LLFRFFRF, five nodes: three on the spine and two leaves.
    for (std::size_t i = 0; i < DEPTH; ++i) comb += "FRF";
    for (const std::string& shape : {right, zigzag, comb}) {
        // Every node but the root is closed by one F, so the count of F plus one is the number of
        // records the file needs.
        const std::size_t nodes = 1 + static_cast<std::size_t>(std::count(shape.begin(), shape.end(), 'F'));
        std::string text = "KX-3150-t1277" + shape + "#";
        // All records are equal, so this test checks shapes and the number of records, not which
        // node gets which value.
        for (std::size_t i = 0; i < nodes; ++i) text += "0123ABCD";
        const Tree<BinaryNode> tree = loadTreeText<BinaryNode>(text);
        EXPECT_TRUE(saveTreeText(tree, KIND_NUMBERS) == text) << shape.substr(0, 20);
    }
}

}  // namespace
