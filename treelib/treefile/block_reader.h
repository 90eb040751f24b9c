#pragma once
// The tree file reader for well-formed files, by blocks of the shape code
// instead of one character at a time.
//
// The shape code is classified 64 bytes at a time into a mask of L and a mask
// of R; every other byte closes a node. The k-th opener (counted from 1) at
// offset p of the shape code opens a node at depth d = 2k - 1 - p, whose
// parent is the last opener seen at depth d - 1: a table indexed by depth
// links each node without a stack and without a branch on the letter. A
// first pass over the shape code finds its end (the closer that closes the
// root), checks it and counts; the nodes then come as one array in the order
// they are made, and the records are decoded into them a few thousand at a
// time, right behind the links, while their lines are still in the cache.
//
// Whatever the character reader would read otherwise is refused here, and
// the caller hands the file to the character reader, which stays the rule:
// an L right after a closer (the character reader takes it as a closer), a
// child link that is already set (an R after a right subtree), a file that
// ends inside the shape code or its records, a number field that is not
// eight hexadecimal digits, a text with a line feed or longer than a window.
// Where the file is refused, only what it holds was read, a window at a time:
// the work stays bounded by the file, as the character reader's does.
//
// Asked for a well-formed file only (BlockRule::WellFormedOnly), it also
// refuses every file that is not byte for byte what the writer makes for the
// tree read from it, so that a file it takes needs no strict reading: the
// signature, upper-case digits in the kind and in every number, F closing
// every child and # the root, no negative text length, no NUL in a text,
// and nothing after the last record.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/treefile/file_bytes.h"
#include "treelib/tree/tree.h"
#include "treelib/treefile/tree_input.h"
#include "treelib/tree/tree_kind.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TREES_BLOCKS_SSE2 1
#else
#define TREES_BLOCKS_SSE2 0
#endif
// Wider vectors where the processor has them, chosen while the program runs:
// the build itself assumes nothing beyond SSE2.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TREES_BLOCKS_AVX2 1
#else
#define TREES_BLOCKS_AVX2 0
#endif

namespace trees {

// Which files the block reader takes: every one it reads as the character
// reader does, or of those only the well-formed ones.
enum class BlockRule { AsRead, WellFormedOnly };

namespace block_reader_detail {

inline constexpr std::size_t BLOCK = 64;
inline constexpr std::size_t HEADER_SIZE = 13;  // signature and kind

// The bytes of the file from one place on, read a window at a time.
class ByteWindow {
public:
    ByteWindow(FileBytes& bytes, std::uint64_t offset, std::size_t capacity);

    // At least `want` bytes (no more than the capacity) from data() on,
    // fewer only at the end of the file. False when the file cannot be read.
    // The BLOCK bytes after the last one are readable and zero.
    bool ensure(std::size_t want)
    {
        if (size_ >= want || atEnd_) return true;
        return refill();
    }
    const unsigned char* data() const { return buffer_.get() + begin_; }
    std::size_t size() const { return size_; }
    void consume(std::size_t count)
    {
        begin_ += count;
        size_ -= count;
    }
    std::size_t capacity() const { return capacity_; }

private:
    bool refill();

    FileBytes& bytes_;
    std::uint64_t next_;  // the file offset that follows the last byte held
    std::size_t capacity_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t size_ = 0;
    bool atEnd_ = false;
};

// L and R in the 64 bytes from `block` on, one bit per byte, the first byte lowest.
inline void classifyBlock(const unsigned char* block, std::uint64_t& lefts, std::uint64_t& rights)
{
#if TREES_BLOCKS_SSE2
    const __m128i l = _mm_set1_epi8('L');
    const __m128i r = _mm_set1_epi8('R');
    std::uint64_t ls = 0;
    std::uint64_t rs = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        ls |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, l)))} << (16 * i);
        rs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, r)))} << (16 * i);
    }
    lefts = ls;
    rights = rs;
#else
    std::uint64_t ls = 0;
    std::uint64_t rs = 0;
    for (std::size_t i = 0; i < BLOCK; ++i) {
        ls |= std::uint64_t{block[i] == 'L'} << i;
        rs |= std::uint64_t{block[i] == 'R'} << i;
    }
    lefts = ls;
    rights = rs;
#endif
}

// The bits set in `word`. The portable build may not use the processor's own
// instruction, and the library's stand-in for it is a call.
constexpr int countBits(std::uint64_t word)
{
    word -= (word >> 1) & 0x5555555555555555u;
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((word * 0x0101010101010101u) >> 56);
}
static_assert(countBits(0) == 0 && countBits(~std::uint64_t{0}) == 64 && countBits(0x8000000000000001u) == 2);

// The bits below `count` (at most 64).
constexpr std::uint64_t lowBits(std::size_t count) { return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1; }

struct ShapeSummary {
    std::uint64_t length = 0;  // the shape code with the root's closer
    std::uint64_t lefts = 0;
    std::uint64_t rights = 0;
    std::uint64_t leaves = 0;
    std::uint64_t deepest = 0;  // no node lies deeper (a bound, up to 64 above the truth)
    // No right child that follows a closer lies deeper (a bound as above; 0
    // when there is none). Every deeper opener follows an opener, the node
    // of which is its parent: only the depths down to this one need the
    // depth table, none of them in a chain.
    std::uint64_t lateRight = 0;
};

// The first pass: where the shape code that starts at `offset` ends, and its
// counts; false where the block reader must not read the file.
// With BlockRule::WellFormedOnly, also false where a child's closer is no F
// or the root's no #.
bool scanShape(FileBytes& bytes, std::uint64_t offset, ShapeSummary& shape, BlockRule rule = BlockRule::AsRead);

// Nonzero where some digit of a word of eight hexadecimal digits is a
// lower-case letter: its byte is 0x61 to 0x66, the only ones among the digits
// with both 0x40 and 0x20 set. OR the results of many words before testing.
constexpr std::uint64_t lowerCaseDigitBits(std::uint64_t word)
{
    return word & (word << 1) & (tree_input_detail::BYTE_ONES * 0x40);
}
static_assert(lowerCaseDigitBits(0x3030303030303030u) == 0 && lowerCaseDigitBits(0x4646464630394141u) == 0 &&
              lowerCaseDigitBits(0x3030306130303030u) != 0 && lowerCaseDigitBits(0x6630303030303030u) != 0);

// Nonzero unless all eight bytes of `word` are hexadecimal digits; no branch.
constexpr std::uint64_t nonHexBits(std::uint64_t word)
{
    using namespace tree_input_detail;
    const std::uint64_t atLeast0 = word + BYTE_ONES * (0x80 - '0');
    const std::uint64_t above9 = word + BYTE_ONES * (0x7F - '9');
    const std::uint64_t digits = atLeast0 & ~above9 & BYTE_HIGHS;
    return (word & BYTE_HIGHS) | ((digits | hexLetterBits(word)) ^ BYTE_HIGHS);
}

// Number records, eight hexadecimal digits each, from `at` into the values of
// `count` nodes from `node` on, one word at a time; false where a byte is no
// digit (the values are then of no use).
template <NodeRecord Record>
bool decodeNumbersByWords(const unsigned char* at, std::size_t count, Record* node)
{
    std::uint64_t faults = 0;
    for (std::size_t i = 0; i < count; ++i, at += 8, ++node) {
        const std::uint64_t word = tree_input_detail::loadWord(at);
        faults |= nonHexBits(word);
        node->value = static_cast<std::int32_t>(tree_input_detail::decodeHexWord(word));
    }
    return faults == 0;
}

#if TREES_BLOCKS_SSE2
// Two records' values, in the low 32 bits of each 64-bit half; `valid` keeps
// a zero byte where a byte is no hexadecimal digit.
inline __m128i decodeTwoRecords(__m128i bytes, __m128i& valid)
{
    // A byte lies in [low, low + span) when adding 0x80 - low takes it
    // below -128 + span, as a signed byte: one addition, one comparison.
    const auto within = [](__m128i x, char low, char span) {
        return _mm_cmplt_epi8(_mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - low))),
                              _mm_set1_epi8(static_cast<char>(-128 + span)));
    };
    const __m128i letter = within(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 6);  // either case
    valid = _mm_and_si128(valid, _mm_or_si128(within(bytes, '0', 10), letter));
    // Each byte its digit's value: the low four bits, plus 9 for a letter.
    const __m128i nibbles =
        _mm_add_epi8(_mm_and_si128(bytes, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
    // Two digits a and b (a first) as 16 bits a + 256 b: times 0x1001 and
    // shifted down by 8 they give 16 a + b, nothing carrying past 16 bits.
    const __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(nibbles, _mm_set1_epi16(0x1001)), 8);
    // Two of those into 16 bits, 256 times the first plus the second.
    const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010100));
    // Two of those into 32 bits, the first the high half.
    return _mm_or_si128(_mm_slli_epi64(quads, 16), _mm_srli_epi64(quads, 32));
}

// decodeNumbersByWords with vector instructions, two records at a time.
template <NodeRecord Record>
bool decodeNumbersByVectors(const unsigned char* at, std::size_t count, Record* node)
{
    __m128i valid = _mm_set1_epi8(-1);
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2, at += 16, node += 2) {
        const __m128i values = decodeTwoRecords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), valid);
        node[0].value = _mm_cvtsi128_si32(values);
        node[1].value = _mm_cvtsi128_si32(_mm_shuffle_epi32(values, 2));
    }
    return _mm_movemask_epi8(valid) == 0xFFFF && decodeNumbersByWords(at, count - i, node);
}
#endif

#if TREES_BLOCKS_AVX2
// Whether this processor, and the system for it, runs AVX2 instructions.
bool hasAvx2();

// decodeNumbersByVectors four records at a time, with AVX2.
template <NodeRecord Record>
__attribute__((target("avx2"))) bool decodeNumbersByAvx2(const unsigned char* at, std::size_t count, Record* node)
{
    // The ranges tested as decodeTwoRecords tests them; no vector goes
    // through a call, which would need AVX in the caller.
    const __m256i digitBias = _mm256_set1_epi8(static_cast<char>(0x80 - '0'));
    const __m256i digitBound = _mm256_set1_epi8(static_cast<char>(-128 + 10));
    const __m256i letterBias = _mm256_set1_epi8(static_cast<char>(0x80 - 'a'));
    const __m256i letterBound = _mm256_set1_epi8(static_cast<char>(-128 + 6));
    __m256i valid = _mm256_set1_epi8(-1);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4, at += 32, node += 4) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i lower = _mm256_or_si256(bytes, _mm256_set1_epi8(0x20));
        const __m256i letter = _mm256_cmpgt_epi8(letterBound, _mm256_add_epi8(lower, letterBias));
        const __m256i digit = _mm256_cmpgt_epi8(digitBound, _mm256_add_epi8(bytes, digitBias));
        valid = _mm256_and_si256(valid, _mm256_or_si256(digit, letter));
        const __m256i nibbles = _mm256_add_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(0x0F)),
                                                _mm256_and_si256(letter, _mm256_set1_epi8(9)));
        // Digits into bytes (16 times the first plus the second), bytes into
        // 16 bits, both by multiply-add; then 16 bits into 32 by shifts.
        const __m256i pairs = _mm256_maddubs_epi16(nibbles, _mm256_set1_epi16(0x0110));
        const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010100));
        const __m256i values = _mm256_or_si256(_mm256_slli_epi64(quads, 16), _mm256_srli_epi64(quads, 32));
        const __m128i low = _mm256_castsi256_si128(values);
        const __m128i high = _mm256_extracti128_si256(values, 1);
        node[0].value = _mm_cvtsi128_si32(low);
        node[1].value = _mm_extract_epi32(low, 2);
        node[2].value = _mm_cvtsi128_si32(high);
        node[3].value = _mm_extract_epi32(high, 2);
    }
    return _mm256_movemask_epi8(valid) == -1 && decodeNumbersByWords(at, count - i, node);
}
#endif

template <NodeRecord Record>
bool decodeNumbers(const unsigned char* at, std::size_t count, Record* node)
{
#if TREES_BLOCKS_AVX2
    static const bool avx2 = hasAvx2();
    if (avx2) return decodeNumbersByAvx2(at, count, node);
#endif
#if TREES_BLOCKS_SSE2
    return decodeNumbersByVectors(at, count, node);
#else
    return decodeNumbersByWords(at, count, node);
#endif
}

// The depth table: the last node opened at each depth, down to the deepest
// right child that follows a closer. Most trees keep it apart, small and in
// the cache; a tree that needs more keeps each entry in the text field of the
// node whose index is the depth (a node's index is never below its depth),
// unused until the records are read, which then wait until every node is
// linked.
inline constexpr std::uint64_t SHALLOW_DEPTHS = std::uint64_t{1} << 14;

template <NodeRecord Record, bool Deep>
class DepthTable {
public:
    DepthTable(Record* nodes, std::size_t size) : nodes_(nodes)
    {
        if constexpr (!Deep) table_.assign(size, nullptr);
    }
    Record* at(std::size_t depth) const
    {
        if constexpr (Deep)
            return reinterpret_cast<Record*>(nodes_[depth].text);
        else
            return table_[depth];
    }
    void set(std::size_t depth, Record* node)
    {
        if constexpr (Deep)
            nodes_[depth].text = reinterpret_cast<char*>(node);
        else
            table_[depth] = node;
    }

private:
    Record* nodes_;
    std::vector<Record*> table_;
};

// The link of `parent` that a child takes: the left one for 0, the right one
// for 1, found by its offset in the shared fields rather than by a branch,
// which the letters of a random tree, following no pattern, would have
// mispredicted half the time.
template <NodeRecord Record>
inline Record** childSlot(Record* parent, std::uint64_t right)
{
    using Fields = NodeFields<Record>;
    constexpr std::size_t leftAt = offsetof(Fields, leftChild);
    constexpr std::size_t step = offsetof(Fields, rightChild) - leftAt;
    auto* bytes = reinterpret_cast<unsigned char*>(static_cast<Fields*>(parent));
    return std::launder(reinterpret_cast<Record**>(bytes + leftAt + step * static_cast<std::size_t>(right)));
}

template <NodeRecord Record>
class BlockLoader {
public:
    BlockLoader(FileBytes& bytes, TreeKind kind, const ShapeSummary& shape, BlockRule rule)
        : tree_(kind),
          shape_(shape),
          count_(1 + shape.lefts + shape.rights),
          shapeBytes_(bytes, HEADER_SIZE, SHAPE_WINDOW),
          records_(bytes, HEADER_SIZE + shape.length, RECORD_WINDOW),
          strings_(isStringKind(kind)),
          wellFormedOnly_(rule == BlockRule::WellFormedOnly)
    {
    }

    std::optional<Tree<Record>> load()
    {
        nodes_ = tree_.newNodeRoom(static_cast<std::size_t>(count_));
        Record* root = ::new (nodes_) Record();
        if constexpr (WantsCreatedHook<Record>) root->onCreated(nullptr);
        tableTop_ = shape_.deepest + 1 < shape_.lateRight ? shape_.deepest + 1 : shape_.lateRight;
        deepTable_ = tableTop_ + 1 > SHALLOW_DEPTHS;
        // Clipped only where the whole table would not be kept apart: the
        // test costs a little on every opener.
        const bool linked = deepTable_                               ? link<true, false>()
                            : shape_.deepest + 2 > SHALLOW_DEPTHS ? link<false, true>()
                                                                  : link<false, false>();
        if (!linked || !readRecords(count_)) return std::nullopt;
        // Well-formed: no lower-case digit met, and nothing after the last record.
        if (wellFormedOnly_ && (lowerCaseSeen_ != 0 || !records_.ensure(1) || records_.size() != 0)) return std::nullopt;
        tree_.setRoot(root);
        // A short text has SHORT_TEXT + 1 bytes of its piece from its start
        // on, a longer one its own characters and terminator.
        static_assert(Tree<Record>::TEXT_READ_AHEAD <= SHORT_TEXT + 1);
        if (strings_) tree_.textsMayBeReadAhead();
        tree_.keepShape(std::span<Record>(nodes_, static_cast<std::size_t>(count_)),
                        {count_, shape_.leaves, shape_.lefts, shape_.rights});
        return std::move(tree_);
    }

private:
    static constexpr std::size_t SHAPE_WINDOW = std::size_t{64} << 10;
    static constexpr std::size_t RECORD_WINDOW = std::size_t{256} << 10;
    static constexpr std::uint64_t BATCH = 4096;  // nodes linked before their records are read

    // With `Clipped`, an opener deeper than the table's top takes the node
    // before it as its parent and sets no entry; without, the table holds
    // every depth.
    template <bool Deep, bool Clipped>
    bool link()
    {
        Record* const nodes = nodes_;  // in a local: a link stored could be nodes_ for all the compiler knows
        const std::uint64_t top = Clipped ? tableTop_ : shape_.deepest + 1;
        DepthTable<Record, Deep> table(nodes, static_cast<std::size_t>(top + 1));
        table.set(0, nodes);
        const std::uint64_t openerBytes = shape_.length - 1;  // the root's closer opens nothing
        std::uint64_t made = 0;                               // openers linked so far
        std::uint64_t faults = 0;
        for (std::uint64_t at = 0; at < openerBytes; at += BLOCK) {
            if (!shapeBytes_.ensure(BLOCK) || shapeBytes_.size() == 0) return false;
            std::uint64_t lefts = 0;
            std::uint64_t rights = 0;
            classifyBlock(shapeBytes_.data(), lefts, rights);
            const std::size_t valid = shapeBytes_.size() < BLOCK ? shapeBytes_.size() : BLOCK;
            shapeBytes_.consume(valid);
            const std::uint64_t keep = lowBits(static_cast<std::size_t>(openerBytes - at)) & lowBits(valid);
            lefts &= keep;
            rights &= keep;
            std::uint64_t openers = lefts | rights;
            // The file may have changed since the first pass: nothing may
            // then index outside the nodes or the table.
            if (made + static_cast<std::uint64_t>(countBits(openers)) > count_ - 1) return false;
            while (openers != 0) {
                const int bit = std::countr_zero(openers);
                openers &= openers - 1;
                ++made;
                const std::uint64_t depth = 2 * made - 1 - (at + static_cast<std::uint64_t>(bit));
                if (depth - 1 >= shape_.deepest + 1) return false;  // below 1, or deeper than counted
                Record* child = ::new (nodes + made) Record();
                const std::uint64_t right = (rights >> bit) & 1u;
                if (Clipped && depth > top) {
                    // The node before, made just now, is the parent and has
                    // no child yet; no later opener looks this deep.
                    Record* parent = nodes + made - 1;
                    if constexpr (WantsCreatedHook<Record>) child->onCreated(parent);
                    *childSlot(parent, right) = child;
                    continue;
                }
                Record* parent = table.at(static_cast<std::size_t>(depth - 1));
                if constexpr (WantsCreatedHook<Record>) child->onCreated(parent);
                Record** slot = childSlot(parent, right);
                faults |= static_cast<std::uint64_t>(*slot != nullptr);
                *slot = child;
                table.set(static_cast<std::size_t>(depth), child);
            }
            if (faults != 0) return false;
            if constexpr (!Deep) {
                if (made + 1 - recordsRead_ >= BATCH && !readRecords(made + 1)) return false;
            }
        }
        return made == count_ - 1;
    }

    // The records of the nodes up to `end` in creation order.
    bool readRecords(std::uint64_t end) { return strings_ ? readTexts(end) : readNumbers(end); }

    bool readNumbers(std::uint64_t end)
    {
        while (recordsRead_ < end) {
            const std::uint64_t wanted = end - recordsRead_;
            const std::size_t room = records_.capacity() / 8;
            const std::size_t batch = wanted < room ? static_cast<std::size_t>(wanted) : room;
            if (!records_.ensure(8 * batch)) return false;
            const std::size_t have = records_.size() / 8 < batch ? records_.size() / 8 : batch;
            if (have == 0) return false;  // the file ends before its records
            // Every node's text is still null as it was made, unless a deep
            // tree's depth table lies there.
            Record* node = nodes_ + recordsRead_;
            if (deepTable_) {
                for (std::size_t i = 0; i < have; ++i) node[i].text = nullptr;
            }
            if (!decodeNumbers(records_.data(), have, node)) return false;
            if (wellFormedOnly_) {
                const unsigned char* at = records_.data();
                for (std::size_t i = 0; i < have; ++i) lowerCaseSeen_ |= lowerCaseDigitBits(tree_input_detail::loadWord(at + 8 * i));
            }
            records_.consume(8 * have);
            recordsRead_ += have;
        }
        return true;
    }

    // The unread bytes of the records' window as the loop below keeps them,
    // in locals that the texts' bytes cannot alias: at least `want` of them
    // after this, or false.
    bool refillRecords(const unsigned char*& at, std::size_t& left, std::size_t want)
    {
        records_.consume(records_.size() - left);
        if (want > records_.capacity() || !records_.ensure(want) || records_.size() < want) return false;
        at = records_.data();
        left = records_.size();
        return true;
    }

    bool readTexts(std::uint64_t end)
    {
        const unsigned char* at = records_.data();
        std::size_t left = records_.size();
        Record* node = nodes_ + recordsRead_;
        Record* const last = nodes_ + end;
        bool read = true;
        for (; node != last; ++node) {
            if (left < 8 && !refillRecords(at, left, 8)) {
                read = false;
                break;
            }
            const std::uint64_t word = tree_input_detail::loadWord(at);
            const auto value = static_cast<std::int32_t>(tree_input_detail::decodeHexWord(word));
            // A negative length reads nothing, as a length of 0 does.
            const std::size_t length = value > 0 ? static_cast<std::size_t>(value) : 0;
            if (nonHexBits(word) != 0 || (left < 8 + length && !refillRecords(at, left, 8 + length)) ||
                (wellFormedOnly_ && value < 0)) {
                read = false;
                break;
            }
            lowerCaseSeen_ |= lowerCaseDigitBits(word);
            node->value = value;
            const unsigned char* characters = at + 8;
            char* text = nullptr;
            bool lineFeed = false;
            if (length <= SHORT_TEXT) {
                text = shortTextRoom(length);
                lineFeed = copyShortText(characters, length, text, wellFormedOnly_);
            } else {
                text = tree_.newText(length);
                lineFeed = std::memchr(characters, '\n', length) != nullptr ||
                           (wellFormedOnly_ && std::memchr(characters, '\0', length) != nullptr);
                std::memcpy(text, characters, length);
            }
            text[length] = '\0';
            node->text = text;
            if (lineFeed) {  // or, for a well-formed file only, a NUL
                read = false;
                break;
            }
            at += 8 + length;
            left -= 8 + length;
        }
        records_.consume(records_.size() - left);
        recordsRead_ = static_cast<std::uint64_t>(node - nodes_);
        return read;
    }

    // Short texts are carved one after another from larger pieces of the
    // tree's storage: one allocation for many, and room to copy a whole
    // vector where a text is shorter. What a piece keeps unused at its end
    // is less than SHORT_TEXT + 1 bytes, and at most one piece is left
    // unfilled, no larger than the texts read before it.
    static constexpr std::size_t SHORT_TEXT = 16;
    static constexpr std::size_t FIRST_PIECE = 256;
    static constexpr std::size_t LARGEST_PIECE = std::size_t{64} << 10;

    char* shortTextRoom(std::size_t length)
    {
        if (pieceLeft_ < SHORT_TEXT + 1) {
            pieceAt_ = tree_.newText(pieceSize_ - 1);
            pieceLeft_ = pieceSize_;
            if (pieceSize_ < LARGEST_PIECE) pieceSize_ *= 2;
        }
        char* text = pieceAt_;
        pieceAt_ += length + 1;
        pieceLeft_ -= length + 1;
        return text;
    }

    // The `length` (at most SHORT_TEXT) characters into `text`, which has
    // room for SHORT_TEXT + 1; whether a line feed (or, with `nul`, a NUL) is
    // among them. The window's bytes may be read SHORT_TEXT on: BLOCK bytes
    // after its end are.
    static bool copyShortText(const unsigned char* characters, std::size_t length, char* text, bool nul)
    {
        static_assert(SHORT_TEXT <= BLOCK);
#if TREES_BLOCKS_SSE2
        static_assert(SHORT_TEXT == 16);
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text), bytes);
        __m128i stops = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
        if (nul) stops = _mm_or_si128(stops, _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
        const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(stops));
        return (found & ((std::uint32_t{1} << length) - 1)) != 0;
#else
        bool found = false;
        for (std::size_t i = 0; i < length; ++i) {
            found |= characters[i] == '\n' || (nul && characters[i] == 0);
            text[i] = static_cast<char>(characters[i]);
        }
        return found;
#endif
    }

    Tree<Record> tree_;
    ShapeSummary shape_;
    std::uint64_t count_;
    ByteWindow shapeBytes_;
    ByteWindow records_;
    bool strings_;
    bool wellFormedOnly_;
    std::uint64_t lowerCaseSeen_ = 0;  // lowerCaseDigitBits of the records read, ORed
    std::uint64_t tableTop_ = 0;  // the deepest entry of the depth table
    bool deepTable_ = false;      // the depth table lies in the nodes' text fields
    Record* nodes_ = nullptr;
    std::uint64_t recordsRead_ = 0;
    char* pieceAt_ = nullptr;
    std::size_t pieceLeft_ = 0;
    std::size_t pieceSize_ = FIRST_PIECE;
};

// The signature (nine characters, no line feed among them) and the kind
// (four hexadecimal digits right after it); false where the character reader
// would read them otherwise, and, with BlockRule::WellFormedOnly, where the
// signature is not KX-3150-t or a digit of the kind is lower-case.
bool readHeader(FileBytes& bytes, TreeKind& kind, BlockRule rule = BlockRule::AsRead);

}  // namespace block_reader_detail

// The tree in `bytes`, or nothing where the file is not one that this reader
// reads exactly as the character reader does (or, by `rule`, not well-formed).
template <NodeRecord Record>
std::optional<Tree<Record>> loadTreeByBlocks(FileBytes& bytes, BlockRule rule = BlockRule::AsRead)
{
    using namespace block_reader_detail;
    TreeKind kind = 0;
    if (!readHeader(bytes, kind, rule)) return std::nullopt;
    ShapeSummary shape;
    if (!scanShape(bytes, HEADER_SIZE, shape, rule)) return std::nullopt;
    BlockLoader<Record> loader(bytes, kind, shape, rule);
    return loader.load();
}

}  // namespace trees
