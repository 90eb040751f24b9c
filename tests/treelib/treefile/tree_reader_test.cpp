// The library's tree file reader against the plain one of
// reference_tree_reader.h, on random well-formed files, on files broken in
// every way a byte can break them, on files larger than the reader's buffer
// and on trees that fill more than one block of storage; the block reader
// alone on the same files, where it must read every file the writer makes
// and nothing else than the reference does; and the word-wide check and
// decoding of eight-digit fields against a byte-by-byte one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/treelib/reference_tree_reader.h"
#include "treelib/treefile/block_reader.h"
#include "treelib/treefile/file_bytes.h"
#include "treelib/walks/parent_walk.h"
#include "treelib/treefile/tree_file.h"
#include "treelib/walks/stack_walk.h"

namespace {

using namespace trees;
using namespace trees::testing;
using tree_input_detail::decodeHexWord;
using tree_input_detail::isHexWord;
using tree_input_detail::loadWord;

// ---- eight-digit fields as one word

bool isHexWordByBytes(const unsigned char* bytes)
{
    for (int i = 0; i < 8; ++i)
        if (HEX_VALUES.value[bytes[i]] < 0) return false;
    return true;
}

std::uint32_t decodeByBytes(const unsigned char* bytes)
{
    std::uint32_t number = 0;
    for (int i = 0; i < 8; ++i) number = (number << 4) | static_cast<std::uint32_t>(HEX_VALUES.value[bytes[i]]);
    return number;
}

void expectWordAgreesWithBytes(const unsigned char* bytes)
{
    const std::uint64_t word = loadWord(bytes);
    const std::string shown(reinterpret_cast<const char*>(bytes), 8);
    ASSERT_EQ(isHexWord(word), isHexWordByBytes(bytes)) << "bytes " << ::testing::PrintToString(shown);
    if (isHexWordByBytes(bytes)) {
        ASSERT_EQ(decodeHexWord(word), decodeByBytes(bytes)) << shown;
    }
}

static_assert(decodeHexWord(0x3736353433323130u) == 0x01234567u);  // "01234567", first byte lowest
static_assert(!isHexWord(0x3736353433323120u));                    // " 1234567"

TEST(HexWord, EveryByteInEveryPlaceAgreesWithTheDigitTable)
{
    const char* const backgrounds[] = {"00000000", "FFFFFFFF", "ffffffff", "a1B2c3D4", "99999999", "7FFFFFFF"};
    for (const char* background : backgrounds) {
        for (int place = 0; place < 8; ++place) {
            for (int byte = 0; byte < 256; ++byte) {
                unsigned char bytes[8];
                std::memcpy(bytes, background, 8);
                bytes[place] = static_cast<unsigned char>(byte);
                expectWordAgreesWithBytes(bytes);
            }
        }
    }
}

TEST(HexWord, RandomMixturesOfDigitsAndOtherBytesAgreeWithTheDigitTable)
{
    // Bytes near the edges of the digit ranges, where a word-wide comparison
    // would go wrong first, and anything at all.
    const std::string nearDigits = "0123456789abcdefABCDEF/:@G`g \t\n\r\x7f\x80\xb0\xc1\xe6\xff";
    std::mt19937 rng(8);
    for (int round = 0; round < 300000; ++round) {
        unsigned char bytes[8];
        for (unsigned char& byte : bytes) {
            const unsigned pick = rng() % 8;
            byte = pick < 6   ? static_cast<unsigned char>("0123456789abcdefABCDEF"[rng() % 22])
                   : pick < 7 ? static_cast<unsigned char>(nearDigits[rng() % nearDigits.size()])
                              : static_cast<unsigned char>(rng());
        }
        expectWordAgreesWithBytes(bytes);
    }
}

// ---- runs of number records, by each way the block reader decodes them

// Every way this build and this processor have, named for the messages.
struct RecordDecoder {
    const char* name;
    bool (*decode)(const unsigned char*, std::size_t, BinaryNode*);
};

std::vector<RecordDecoder> recordDecoders()
{
    using namespace block_reader_detail;
    std::vector<RecordDecoder> decoders{{"words", decodeNumbersByWords<BinaryNode>}};
#if TREES_BLOCKS_SSE2
    decoders.push_back({"SSE2", decodeNumbersByVectors<BinaryNode>});
#endif
#if TREES_BLOCKS_AVX2
    if (hasAvx2()) decoders.push_back({"AVX2", decodeNumbersByAvx2<BinaryNode>});
#endif
    return decoders;
}

// Runs of 1 to 9 records (each width's tail), with every byte value in every
// place of every record: each decoder refuses the run exactly when a byte is
// no digit, and otherwise gives every record's number.
TEST(RecordRuns, EveryDecoderAgreesWithTheDigitTable)
{
    std::mt19937 rng(20);
    for (std::size_t count = 1; count <= 9; ++count) {
        std::string run(8 * count, '0');
        for (char& byte : run) byte = "0123456789abcdefABCDEF"[rng() % 22];
        for (std::size_t place = 0; place < run.size(); ++place) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string bytes = run;
                bytes[place] = static_cast<char>(byte);
                const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
                const bool digits = isHexWordByBytes(at + place / 8 * 8);
                for (const RecordDecoder& decoder : recordDecoders()) {
                    std::vector<BinaryNode> nodes(count);
                    ASSERT_EQ(decoder.decode(at, count, nodes.data()), digits)
                        << decoder.name << ", " << count << " records, byte " << byte << " at " << place;
                    for (std::size_t i = 0; digits && i < count; ++i) {
                        ASSERT_EQ(static_cast<std::uint32_t>(nodes[i].value), decodeByBytes(at + 8 * i))
                            << decoder.name << ", record " << i << " of " << count;
                    }
                }
            }
        }
    }
}

// ---- the reader against the reference

// Records a node hears of through the hooks, checked against the reference.
struct HookedNode : NodeFields<HookedNode> {
    HookedNode* parent = nullptr;
    bool childlessWhenCreated = false;
    int createdCalls = 0;
    void onCreated(HookedNode* p)
    {
        parent = p;
        childlessWhenCreated = leftChild == nullptr && rightChild == nullptr;
        ++createdCalls;
    }
};

template <class Record>
void expectSameHooks(const Record*, const Record*, const Record*)
{
}

void expectSameHooks(const ParentLinkedNode* got, const ParentLinkedNode*, const ParentLinkedNode* gotParent)
{
    EXPECT_EQ(got->parent, gotParent);
}

void expectSameHooks(const HookedNode* got, const HookedNode* want, const HookedNode* gotParent)
{
    EXPECT_EQ(got->parent, gotParent);
    EXPECT_EQ(got->createdCalls, want->createdCalls);
    EXPECT_EQ(got->childlessWhenCreated, want->childlessWhenCreated);
}

// The same shape, values, texts (every stored byte and the terminator) and
// hook records; stops at the first node that differs.
// What a tree read in one piece keeps of its shape: its nodes in preorder
// and the counts, as a walk finds them.
template <NodeRecord Record>
void expectKeptShapeAsWalked(const Tree<Record>& tree)
{
    if (!tree.shapeCounts()) {
        EXPECT_TRUE(tree.nodesInPreorder().empty());
        return;
    }
    ShapeCounts walked;
    std::vector<const Record*> preorder;
    walkPreorder(tree.root(), [&](const Record* node) {
        preorder.push_back(node);
        ++walked.nodes;
        walked.leftChildren += node->leftChild != nullptr;
        walked.rightChildren += node->rightChild != nullptr;
        walked.leaves += node->leftChild == nullptr && node->rightChild == nullptr;
    });
    const ShapeCounts& kept = *tree.shapeCounts();
    EXPECT_EQ(kept.nodes, walked.nodes);
    EXPECT_EQ(kept.leaves, walked.leaves);
    EXPECT_EQ(kept.leftChildren, walked.leftChildren);
    EXPECT_EQ(kept.rightChildren, walked.rightChildren);
    const std::span<Record> kept_nodes = tree.nodesInPreorder();
    ASSERT_EQ(kept_nodes.size(), preorder.size());
    for (std::size_t i = 0; i < preorder.size(); ++i) ASSERT_EQ(&kept_nodes[i], preorder[i]) << "node " << i;
}

template <NodeRecord Record>
void expectSameTree(const Tree<Record>& got, const ReferenceLoad<Record>& want)
{
    ASSERT_EQ(got.kind(), want.tree.kind());
    expectKeptShapeAsWalked(got);
    struct Pair {
        const Record* got;
        const Record* want;
        const Record* gotParent;
    };
    std::vector<Pair> pending{{got.root(), want.tree.root(), nullptr}};
    std::size_t index = 0;  // preorder position
    std::size_t textIndex = 0;
    while (!pending.empty()) {
        const Pair pair = pending.back();
        pending.pop_back();
        SCOPED_TRACE("node " + std::to_string(index) + " in preorder");
        ASSERT_EQ(pair.got->value, pair.want->value);
        ASSERT_EQ(pair.got->leftChild == nullptr, pair.want->leftChild == nullptr);
        ASSERT_EQ(pair.got->rightChild == nullptr, pair.want->rightChild == nullptr);
        ASSERT_EQ(pair.got->text == nullptr, pair.want->text == nullptr);
        if (pair.want->text != nullptr) {
            ASSERT_LT(textIndex, want.textLengths.size());
            const std::size_t length = want.textLengths[textIndex++];
            ASSERT_EQ(std::string(pair.got->text, length + 1), std::string(pair.want->text, length + 1));
        }
        expectSameHooks(pair.got, pair.want, pair.gotParent);
        if (::testing::Test::HasFailure()) return;
        if (pair.want->rightChild != nullptr) pending.push_back({pair.got->rightChild, pair.want->rightChild, pair.got});
        if (pair.want->leftChild != nullptr) pending.push_back({pair.got->leftChild, pair.want->leftChild, pair.got});
        ++index;
    }
}

template <NodeRecord Record>
ReferenceLoad<Record> loadByReference(std::FILE* stream)
{
    ReferenceLoad<Record> load = loadTreeFileByReference<Record>(stream);
    std::fclose(stream);
    return load;
}

// The library's reader through a text-mode stream, as the programs read, and
// the block reader alone on the file's bytes, each against the reference
// reading the same way. Whether the block reader took the file.
template <NodeRecord Record>
bool expectReadersAgree(const std::string& fileText)
{
    const Tree<Record> got = loadTreeText<Record>(fileText);
    const ReferenceLoad<Record> want = loadByReference<Record>(openTreeTextStream(fileText));
    expectSameTree(got, want);
    MemoryBytes bytes(std::span(reinterpret_cast<const unsigned char*>(fileText.data()), fileText.size()));
    const std::optional<Tree<Record>> byBlocks = loadTreeByBlocks<Record>(bytes);
    if (!byBlocks) return false;
    EXPECT_TRUE(byBlocks->shapeCounts().has_value());
    // The bytes themselves, which text mode on Windows reads otherwise where
    // they hold a carriage return or a Ctrl-Z.
    if (fileText.find_first_of("\r\x1a") == std::string::npos)
        expectSameTree(*byBlocks, want);
    else
        expectSameTree(*byBlocks, loadByReference<Record>(openTreeBytesStream(fileText)));
    return true;
}

// The same for each record given, first the plain node; whether the block
// reader took the file, which it must do for every record or for none.
template <NodeRecord... Records>
bool expectReadersAgreeOn(const std::string& fileText)
{
    SCOPED_TRACE("file " + ::testing::PrintToString(fileText.size() <= 200 ? fileText : fileText.substr(0, 200) + "..."));
    const bool byBlocks = expectReadersAgree<BinaryNode>(fileText);
    const bool others[] = {true, expectReadersAgree<Records>(fileText)...};
    for (const bool each : std::span(others).subspan(1)) EXPECT_EQ(each, byBlocks);
    return byBlocks;
}

// The plain node and one that hears of its creation and keeps its parent.
bool expectReadersAgreeOnEveryRecord(const std::string& fileText) { return expectReadersAgreeOn<HookedNode>(fileText); }

// How a random tree grows: subtree sizes split at random, a chain that
// turns at random, a chain to one side, or a left spine whose every node
// but the last has a right leaf.
enum class Growth { Random, Chain, LeftChain, RightChain, Comb };

// A random tree file as the writer makes it: random numbers or texts.
struct TreeRecipe {
    std::size_t nodes;
    bool strings;
    std::size_t longestText = 12;
    Growth growth = Growth::Random;
};

std::size_t leftPart(std::mt19937& rng, Growth growth, std::size_t size)
{
    switch (growth) {
    case Growth::Random: return rng() % size;
    case Growth::Chain: return rng() % 2 == 0 ? size - 1 : 0;
    case Growth::LeftChain: return size - 1;
    case Growth::RightChain: return 0;
    case Growth::Comb: return size == 2 ? 1 : size - 2;
    }
    return 0;
}

std::string randomTreeFile(std::mt19937& rng, const TreeRecipe& recipe)
{
    Tree<BinaryNode> tree(recipe.strings ? KIND_SORTED_STRINGS : KIND_NUMBERS);
    tree.setRoot(tree.newNode());
    std::vector<std::pair<BinaryNode*, std::size_t>> toGrow{{tree.root(), recipe.nodes}};
    const std::string letters = "0123456789abcdefABCDEFLRF#xyz +-.";
    while (!toGrow.empty()) {
        auto [node, size] = toGrow.back();
        toGrow.pop_back();
        if (recipe.strings) {
            const std::size_t length = rng() % (recipe.longestText + 1);
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text.push_back(letters[rng() % letters.size()]);
            node->text = tree.copyText(text);
            node->value = static_cast<std::int32_t>(length);
        } else {
            node->value = static_cast<std::int32_t>(rng());
        }
        if (size <= 1) continue;
        const std::size_t left = leftPart(rng, recipe.growth, size);
        const std::size_t right = size - 1 - left;
        if (left != 0) {
            node->leftChild = tree.newNode(node);
            toGrow.push_back({node->leftChild, left});
        }
        if (right != 0) {
            node->rightChild = tree.newNode(node);
            toGrow.push_back({node->rightChild, right});
        }
    }
    return saveTreeText(tree, tree.kind());
}

// Bytes that mean something somewhere in a tree file, and a few that mean nothing.
char randomFileByte(std::mt19937& rng)
{
    static const char bytes[] = "LLLRRRFFF##lrf0000123456789aAbBcdeEfFgG \t\n\r\v\f-+x\x7f\x80\xff";
    const unsigned pick = rng() % 16;
    if (pick == 0) return '\0';
    if (pick == 1) return static_cast<char>(rng());
    return bytes[rng() % (sizeof bytes - 1)];
}

// A well-formed file broken in a few random places.
std::string broken(std::mt19937& rng, std::string text)
{
    const unsigned changes = 1 + rng() % 4;
    for (unsigned i = 0; i < changes; ++i) {
        const std::size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
        switch (rng() % 5) {
        case 0: text.resize(at); break;  // cut off
        case 1:
            if (at < text.size()) text[at] = randomFileByte(rng);
            break;
        case 2: text.insert(at, 1, randomFileByte(rng)); break;
        case 3:
            if (at < text.size()) text.erase(at, 1 + rng() % 3);
            break;
        case 4: text.insert(at, std::string(1 + rng() % 3, " \n\t"[rng() % 3])); break;
        }
    }
    return text;
}

class ReaderAgreement : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    std::mt19937 rng{11};
};

TEST_F(ReaderAgreement, RandomWellFormedFiles)
{
    for (int round = 0; round < 300; ++round) {
        const Growth growth = round % 7 == 0 ? Growth::Chain : Growth::Random;
        const std::string file = randomTreeFile(rng, {1 + rng() % 60, round % 2 == 1, 12, growth});
        EXPECT_TRUE(expectReadersAgreeOnEveryRecord(file)) << "the block reader refused a well-formed file";
        ASSERT_FALSE(HasFailure());
    }
}

TEST_F(ReaderAgreement, BrokenFiles)
{
    for (int round = 0; round < 3000; ++round) {
        const std::string file = broken(rng, randomTreeFile(rng, {1 + rng() % 12, round % 2 == 1, 10, round % 5 == 0 ? Growth::Chain : Growth::Random}));
        expectReadersAgreeOnEveryRecord(file);
        ASSERT_FALSE(HasFailure());
    }
}

TEST_F(ReaderAgreement, FilesOfRandomFormatBytes)
{
    const std::string starts[] = {"", "KX-3150-t1277", "KX-3150-t1A77", "KX-3150-t1800", "KX-3\n1a77", "KX-3150-t"};
    for (int round = 0; round < 3000; ++round) {
        std::string file = starts[rng() % std::size(starts)];
        const std::size_t length = rng() % 48;
        for (std::size_t i = 0; i < length; ++i) file.push_back(randomFileByte(rng));
        expectReadersAgreeOnEveryRecord(file);
        ASSERT_FALSE(HasFailure());
    }
}

// Fields, texts and the shape code straddle the end of the reader's buffer
// in every way.
TEST_F(ReaderAgreement, FilesLargerThanTheInputBuffer)
{
    const TreeRecipe recipes[] = {
        {40000, false},          // a shape code and records over several buffers
        {40000, false, 0, Growth::Chain}, // a deep chain
        {3000, true, 200},       // texts across the buffer's end
        {20, true, 150000},      // texts longer than the buffer
    };
    for (const TreeRecipe& recipe : recipes) {
        const std::string file = randomTreeFile(rng, recipe);
        expectReadersAgreeOnEveryRecord(file);
        for (int round = 0; round < 4; ++round) expectReadersAgreeOnEveryRecord(broken(rng, file));
        // White space before the number fields: they take the character path.
        std::string spaced;
        for (const char c : file) {
            if (c == '0' && rng() % 300 == 0) spaced.push_back(' ');
            spaced.push_back(c);
        }
        expectReadersAgreeOnEveryRecord(spaced);
        ASSERT_FALSE(HasFailure());
    }
}

// More nodes than one block of storage holds, records of two sizes: the
// records must still go to the nodes in preorder across the blocks.
TEST_F(ReaderAgreement, TreesThatFillSeveralBlocksOfStorage)
{
    const std::string file = randomTreeFile(rng, {1'200'000, false});
    EXPECT_TRUE(expectReadersAgree<BinaryNode>(file));
    EXPECT_TRUE(expectReadersAgree<HookedNode>(file));
    // The character reader, which the block reader leaves such a file to
    // only when it is broken, on its own.
    std::FILE* stream = openTreeTextStream(file);
    const Tree<BinaryNode> byCharacters = readTreeByCharacters<BinaryNode>(stream);
    std::fclose(stream);
    expectSameTree(byCharacters, loadByReference<BinaryNode>(openTreeTextStream(file)));
}

// Well-formed trees of every shape whose shape code or node count lies at an
// edge of the block reader's blocks (64 bytes), batches (4096 nodes) and
// depth table (16384 levels kept apart): read by blocks, as the reference reads them.
TEST_F(ReaderAgreement, EveryWellFormedShapeAtTheEdgesIsReadByBlocks)
{
    // 32, 33 and 34 nodes give 62, 64 and 66 bytes of shape code before the root's closer.
    const std::size_t sizes[] = {1, 2, 3, 31, 32, 33, 34, 35, 63, 64, 65, 4095, 4096, 4097, 8193};
    const Growth growths[] = {Growth::Random, Growth::Chain, Growth::LeftChain, Growth::RightChain, Growth::Comb};
    for (const std::size_t nodes : sizes) {
        for (const Growth growth : growths) {
            for (const bool strings : {false, true}) {
                const std::string file = randomTreeFile(rng, {nodes, strings, 12, growth});
                ASSERT_TRUE((expectReadersAgreeOn<HookedNode, ParentLinkedNode>(file))) << nodes << " nodes refused";
                ASSERT_FALSE(HasFailure());
            }
        }
    }
    for (const Growth growth : {Growth::LeftChain, Growth::RightChain, Growth::Chain, Growth::Comb}) {
        const std::string deep = randomTreeFile(rng, {40000, false, 12, growth});
        ASSERT_TRUE(expectReadersAgreeOnEveryRecord(deep));
    }
}

// A left chain deeper than the depth table kept apart, with a right leaf
// hung at chosen depths: the openers below the deepest such leaf take the
// node before them as their parent, those above it the table, kept apart or
// in the nodes as the leaf's depth demands.
TEST_F(ReaderAgreement, DeepChainsWithRightLeavesAtTheTablesEdges)
{
    const std::size_t length = 40000;
    const std::size_t apart = static_cast<std::size_t>(block_reader_detail::SHALLOW_DEPTHS);
    const std::vector<std::size_t> hangs[] = {
        {}, {0}, {1}, {apart - 130}, {apart - 66}, {apart - 2}, {apart - 1}, {apart}, {apart + 1}, {length - 2}, {5, 300, length - 1},
    };
    for (const std::vector<std::size_t>& depths : hangs) {
        Tree<BinaryNode> tree(KIND_NUMBERS);
        BinaryNode* node = tree.newNode();
        tree.setRoot(node);
        for (std::size_t depth = 0; depth < length; ++depth) {
            node->value = static_cast<std::int32_t>(rng());
            if (std::find(depths.begin(), depths.end(), depth) != depths.end()) {
                node->rightChild = tree.newNode(node);
                node->rightChild->value = static_cast<std::int32_t>(depth);
            }
            if (depth + 1 < length) node = node->leftChild = tree.newNode(node);
        }
        ASSERT_TRUE((expectReadersAgreeOn<HookedNode, ParentLinkedNode>(saveTreeText(tree, tree.kind()))))
            << depths.size() << " right leaves refused";
    }
}

// One file for each way a file departs from what the writer makes that the
// block reader must leave to the character reader, which reads it otherwise.
TEST_F(ReaderAgreement, EachKindOfDepartureIsLeftToTheCharacterReader)
{
    const std::string threeRecords = "000000010000000200000003";
    const std::string departures[] = {
        "KX-3150-t1277LFLF#" + threeRecords,  // an L after a left subtree closes its parent
        "KX-3150-t1277RFLF#" + threeRecords,  // an L after a right subtree closes its parent
        "KX-3150-t1277RFRF#" + threeRecords,  // so does an R
        "KX-3150-t1277LLRFFF" + threeRecords.substr(0, 16),  // the end of the file closes the tree
        "KX-3150-t1277LF#00000001",           // records missing
        "KX-3150-t1277LF#00000001 0000002",   // white space before a number field
        "KX-3150-t1277LF#000000010000002G",   // a number field cut short by a letter
        "KX-3\n150-t1277#00000001",          // a line feed in the signature
        "KX-3150-t12 77#00000001",            // a kind cut short
        "KX-3150-t1A77LF#00000005ab\ncd00000001z",  // a line feed ends a text
        "KX-3150-t1A77#00000009abc",                 // a text cut off by the end of the file
        "KX-3150-t1A77#00080000" + std::string(0x80000, 'x'),  // a text longer than a window
    };
    for (const std::string& file : departures) {
        EXPECT_FALSE(expectReadersAgreeOnEveryRecord(file)) << "the block reader took " << file.substr(0, 40);
    }
}

// Texts of the lengths around the block reader's own edges (its short
// texts copied as one vector, the window's padding), each plain, with a line
// feed or a NUL at its first, middle and last place, and cut off by the end
// of the file at every place. Each text stands first, between two others,
// and last, so that it ends the file.
TEST_F(ReaderAgreement, TextsAtTheEdgesOfTheirCopy)
{
    const auto record = [](const std::string& text) {
        char length[9];
        std::snprintf(length, sizeof length, "%08zX", text.size());
        return length + text;
    };
    const std::string before = record("ab");
    const std::string after = record("c");
    for (const std::size_t length : std::initializer_list<std::size_t>{0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65}) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::string plain;
        for (std::size_t i = 0; i < length; ++i) plain.push_back(static_cast<char>('A' + i % 26));
        const std::string files[] = {
            "KX-3150-t1A77LFRF#" + record(plain) + before + after,
            "KX-3150-t1A77LFRF#" + before + record(plain) + after,
            "KX-3150-t1A77LFRF#" + before + after + record(plain),
        };
        for (const std::string& file : files) EXPECT_TRUE(expectReadersAgreeOnEveryRecord(file));
        if (length == 0) continue;
        for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
            for (const char odd : {'\n', '\0'}) {
                std::string text = plain;
                text[at] = odd;
                const std::string changed[] = {
                    "KX-3150-t1A77LFRF#" + record(text) + before + after,
                    "KX-3150-t1A77LFRF#" + before + after + record(text),
                };
                // A line feed ends the text and leaves the rest to the
                // character reader; a NUL is only a character here.
                for (const std::string& file : changed)
                    EXPECT_EQ(expectReadersAgreeOnEveryRecord(file), odd == '\0') << "at " << at;
            }
        }
        const std::string last = files[2];
        for (std::size_t cut = last.size() - length; cut < last.size(); ++cut)
            EXPECT_FALSE(expectReadersAgreeOnEveryRecord(last.substr(0, cut))) << "cut at " << cut;
    }
}

// Many short texts one after another, more than one piece of text storage
// holds and across the records' windows.
TEST_F(ReaderAgreement, ManyShortTextsInARow)
{
    for (const std::size_t longest : std::initializer_list<std::size_t>{1, 16, 17}) {
        const std::string file = randomTreeFile(rng, {60000, true, longest});
        EXPECT_TRUE(expectReadersAgreeOnEveryRecord(file)) << "texts up to " << longest;
    }
}

// Small files changed at every offset in every way a byte can change:
// replaced, inserted, removed, or the file cut there. Every one reads as the
// reference reads it, by whichever reader takes it.
TEST_F(ReaderAgreement, EveryOffsetOfSmallFilesMutated)
{
    const std::string files[] = {
        "KX-3150-t1277LRFFRF#00000001000000020000000300000004",
        "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma",
        randomTreeFile(rng, {33, false}),  // its shape code crosses a block's edge
        randomTreeFile(rng, {20, true, 6}),
    };
    static const char byteList[] = "LRF#l \n\r\x1a" "0g\0\xff";
    const std::string bytes(byteList, sizeof byteList - 1);
    for (const std::string& file : files) {
        ASSERT_TRUE(expectReadersAgreeOnEveryRecord(file));
        for (std::size_t at = 0; at <= file.size(); ++at) {
            expectReadersAgreeOnEveryRecord(file.substr(0, at));
            if (at < file.size()) expectReadersAgreeOnEveryRecord(std::string(file).erase(at, 1));
            for (const char byte : bytes) {
                if (at < file.size()) {
                    std::string replaced = file;
                    replaced[at] = byte;
                    expectReadersAgreeOnEveryRecord(replaced);
                }
                expectReadersAgreeOnEveryRecord(std::string(file).insert(at, 1, byte));
            }
            ASSERT_FALSE(HasFailure()) << "at offset " << at;
        }
    }
}

// Bytes whose size, as known before reading, is not what they hold: a file
// that changed since.
class MisreportedBytes final : public FileBytes {
public:
    MisreportedBytes(const std::string& text, std::uint64_t claimed)
        : bytes_(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size())), claimed_(claimed)
    {
    }
    bool read(std::uint64_t offset, unsigned char* to, std::size_t count, std::size_t& got) override
    {
        return bytes_.read(offset, to, count, got);
    }
    std::uint64_t size() const override { return claimed_; }

private:
    MemoryBytes bytes_;
    std::uint64_t claimed_;
};

// The windows follow the size known before reading, whole blocks, no more
// than the file holds; where that size is wrong either way the block reader
// still reads the tree there is, or leaves the file to the character reader
// (a text longer than a window).
TEST_F(ReaderAgreement, WindowsSizedFromAWrongSizeReadTheTreeThereIs)
{
    const std::string files[] = {
        randomTreeFile(rng, {1, false}),
        randomTreeFile(rng, {100, false}),
        randomTreeFile(rng, {5000, false}),
        randomTreeFile(rng, {300, true, 40}),
        randomTreeFile(rng, {9000, false, 12, Growth::LeftChain}),
    };
    for (const std::string& file : files) {
        const ReferenceLoad<BinaryNode> want = loadByReference<BinaryNode>(openTreeTextStream(file));
        const std::uint64_t claims[] = {0, 1, 13, 64, file.size() / 2, file.size() - 1, file.size(), file.size() + 1,
                                        file.size() + 4096, FileBytes::UNKNOWN_SIZE};
        for (const std::uint64_t claimed : claims) {
            SCOPED_TRACE(std::to_string(file.size()) + " bytes said to be " + std::to_string(claimed));
            MisreportedBytes bytes(file, claimed);
            const std::optional<Tree<BinaryNode>> byBlocks = loadTreeByBlocks<BinaryNode>(bytes);
            const bool longTexts = claimed < file.size() && isStringKind(want.tree.kind());
            if (!longTexts) {
                ASSERT_TRUE(byBlocks.has_value());
            }
            if (byBlocks) expectSameTree(*byBlocks, want);
            ASSERT_FALSE(HasFailure());
        }
    }
}

// Text mode on Windows reads carriage return plus line feed as a line feed
// and ends the file at a Ctrl-Z; elsewhere it changes nothing. Either way
// the programs' reader reads such a file as the reference does through the
// same kind of stream, and the block reader never reads one that text mode
// would change.
TEST_F(ReaderAgreement, CarriageReturnsAndCtrlZInTextMode)
{
    const std::string numbers = "KX-3150-t1277LRFFRF#00000001000000020000000300000004";
    const std::string texts = "KX-3150-t1A77LFRF#00000004be\r\n00000005alpha00000005gamma";
    const std::string variants[] = {
        numbers,
        numbers + "\r\n",                                  // after the tree
        numbers + "\x1a",
        "KX-3150-t1277LRFFRF#0000000100000002\r\n0000000300000004",  // before a number field
        "KX-3150-t1277LRFFRF#00000001\x1a" "000000020000000300000004",   // the file ends there in text mode
        "KX-3150-t1277LR\x1a" "FFRF#00000001000000020000000300000004",
        "KX-3150-t1277LRFF\rRF#00000001000000020000000300000004",
        texts,                                             // a text that ends in a line feed there
        "KX-3150-t1A77LFRF#00000004be\rz00000005alpha00000005gamma",  // a lone carriage return
        "KX-3150-t1A77LFRF#00000004be\x1az00000005alpha00000005gamma",
        "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma\x1a",
    };
    for (const std::string& file : variants) expectReadersAgreeOnEveryRecord(file);
    EXPECT_TRUE(expectReadersAgreeOnEveryRecord(numbers));
}

}  // namespace
