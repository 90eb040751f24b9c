// The library's tree file reader against the plain one of
// reference_tree_reader.h, on random well-formed files, on files broken in
// every way a byte can break them, on files larger than the reader's buffer
// and on trees that fill more than one block of storage; and the word-wide
// check and decoding of eight-digit fields against a byte-by-byte one.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tests/treelib/reference_tree_reader.h"
#include "treelib/tree_file.h"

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

// ---- the reader against the reference

// Records a node hears of through the hooks, checked against the reference.
struct HookedNode : NodeFields<HookedNode> {
    HookedNode* parent = nullptr;
    bool childlessWhenCreated = false;
    int createdCalls = 0;
    int payloadCalls = 0;
    std::int32_t valueWhenRead = 0;
    bool textNullWhenRead = false;
    bool childrenUnreadWhenRead = false;  // preorder: a node's record comes before its children's
    void onCreated(HookedNode* p)
    {
        parent = p;
        childlessWhenCreated = leftChild == nullptr && rightChild == nullptr;
        ++createdCalls;
    }
    void onPayloadRead()
    {
        ++payloadCalls;
        valueWhenRead = value;
        textNullWhenRead = text == nullptr;
        childrenUnreadWhenRead = (leftChild == nullptr || leftChild->payloadCalls == 0) &&
                                 (rightChild == nullptr || rightChild->payloadCalls == 0);
    }
};

template <class Record>
void expectSameHooks(const Record*, const Record*, const Record*)
{
}

void expectSameHooks(const HookedNode* got, const HookedNode* want, const HookedNode* gotParent)
{
    EXPECT_EQ(got->parent, gotParent);
    EXPECT_EQ(got->createdCalls, want->createdCalls);
    EXPECT_EQ(got->childlessWhenCreated, want->childlessWhenCreated);
    EXPECT_EQ(got->payloadCalls, want->payloadCalls);
    EXPECT_EQ(got->valueWhenRead, want->valueWhenRead);
    EXPECT_EQ(got->textNullWhenRead, want->textNullWhenRead);
    EXPECT_EQ(got->childrenUnreadWhenRead, want->childrenUnreadWhenRead);
}

// The same shape, values, texts (every stored byte and the terminator) and
// hook records; stops at the first node that differs.
template <NodeRecord Record>
void expectSameTree(const Tree<Record>& got, const ReferenceLoad<Record>& want)
{
    ASSERT_EQ(got.kind(), want.tree.kind());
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
void expectReadersAgree(const std::string& fileText)
{
    const Tree<Record> got = loadTreeText<Record>(fileText);
    std::FILE* stream = openTreeTextStream(fileText);
    const ReferenceLoad<Record> want = loadTreeFileByReference<Record>(stream);
    std::fclose(stream);
    expectSameTree(got, want);
}

void expectReadersAgreeOnEveryRecord(const std::string& fileText)
{
    SCOPED_TRACE("file " + ::testing::PrintToString(fileText.size() <= 200 ? fileText : fileText.substr(0, 200) + "..."));
    expectReadersAgree<BinaryNode>(fileText);
    expectReadersAgree<HookedNode>(fileText);
}

// A random tree file as the writer makes it: subtree sizes split at random
// (or a chain), random numbers or texts.
struct TreeRecipe {
    std::size_t nodes;
    bool strings;
    std::size_t longestText = 12;
    bool chain = false;
};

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
        const std::size_t left = recipe.chain ? (rng() % 2 == 0 ? size - 1 : 0) : rng() % size;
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
        const std::string file = randomTreeFile(rng, {1 + rng() % 60, round % 2 == 1, 12, round % 7 == 0});
        expectReadersAgreeOnEveryRecord(file);
        ASSERT_FALSE(HasFailure());
    }
}

TEST_F(ReaderAgreement, BrokenFiles)
{
    for (int round = 0; round < 3000; ++round) {
        const std::string file = broken(rng, randomTreeFile(rng, {1 + rng() % 12, round % 2 == 1, 10, round % 5 == 0}));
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
        {40000, false, 0, true}, // a deep chain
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
    expectReadersAgree<BinaryNode>(file);
    expectReadersAgree<HookedNode>(file);
}

}  // namespace
