#include "treelib/treefile/block_reader.h"

#include <array>

#include "treelib/text/digits.h"

namespace trees::block_reader_detail {

namespace {

// No larger than the bytes there are from `offset` on (whole blocks, at least
// one): a small tree's windows cost little to take and to fill.
std::size_t windowSize(const FileBytes& bytes, std::uint64_t offset, std::size_t capacity)
{
    const std::uint64_t total = bytes.size();
    const std::uint64_t left = total > offset ? total - offset : 0;
    const std::uint64_t blocks = left / BLOCK + 1;
    return blocks < capacity / BLOCK ? static_cast<std::size_t>(blocks * BLOCK) : capacity;
}

}  // namespace

ByteWindow::ByteWindow(FileBytes& bytes, std::uint64_t offset, std::size_t capacity)
    : bytes_(bytes),
      next_(offset),
      capacity_(windowSize(bytes, offset, capacity)),
      buffer_(std::make_unique_for_overwrite<unsigned char[]>(capacity_ + BLOCK))
{
}

bool ByteWindow::refill()
{
    if (begin_ != 0) {
        if (size_ != 0) std::memmove(buffer_.get(), buffer_.get() + begin_, size_);
        begin_ = 0;
    }
    std::size_t got = 0;
    if (!bytes_.read(next_, buffer_.get() + size_, capacity_ - size_, got)) return false;
    next_ += got;
    size_ += got;
    if (size_ < capacity_) atEnd_ = true;
    std::memset(buffer_.get() + size_, 0, BLOCK);
    return true;
}

namespace {

// The bytes equal to `c` among the 64 from `block` on, one bit per byte, the
// first byte lowest.
std::uint64_t byteMask(const unsigned char* block, unsigned char c)
{
    std::uint64_t mask = 0;
#if TREES_BLOCKS_SSE2
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
    for (std::size_t part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        mask |= std::uint64_t{bits} << (16 * part);
    }
#else
    for (std::size_t i = 0; i < BLOCK; ++i) mask |= std::uint64_t{block[i] == c} << i;
#endif
    return mask;
}

// For the eight bytes whose openers `bits` marks (lowest first): how far the
// depth falls below where it started, at its lowest after a byte, and where
// it ends; an opener counts +1, any other byte -1.
struct ByteSteps {
    std::array<signed char, 256> lowest{};
    std::array<signed char, 256> change{};
    constexpr ByteSteps()
    {
        for (int bits = 0; bits < 256; ++bits) {
            int depth = 0;
            int low = 0;
            for (int i = 0; i < 8; ++i) {
                depth += ((bits >> i) & 1) != 0 ? 1 : -1;
                if (depth < low) low = depth;
            }
            lowest[static_cast<std::size_t>(bits)] = static_cast<signed char>(low);
            change[static_cast<std::size_t>(bits)] = static_cast<signed char>(depth);
        }
    }
};
constexpr ByteSteps BYTE_STEPS;

// The place in a block of the first closer that brings the depth, `depth`
// before the block, below 0: the root's closer. 64 when there is none.
std::size_t rootCloser(std::uint64_t openers, std::int64_t depth)
{
    for (std::size_t byte = 0; byte < 8; ++byte) {
        const auto bits = static_cast<std::size_t>((openers >> (8 * byte)) & 0xFFu);
        if (depth + BYTE_STEPS.lowest[bits] < 0) {
            for (std::size_t i = 0; i < 8; ++i) {
                depth += ((bits >> i) & 1u) != 0 ? 1 : -1;
                if (depth < 0) return 8 * byte + i;
            }
        }
        depth += BYTE_STEPS.change[bits];
    }
    return 64;
}

}  // namespace

bool scanShape(FileBytes& bytes, std::uint64_t offset, ShapeSummary& shape, BlockRule rule)
{
    const bool wellFormedOnly = rule == BlockRule::WellFormedOnly;
    ByteWindow window(bytes, offset, std::size_t{64} << 10);
    std::int64_t depth = 0;   // nodes open below the root before the block
    std::uint64_t at = 0;     // the block's offset in the shape code
    std::uint64_t closerBefore = 0;  // the byte before the block closed a node
    std::uint64_t openerBefore = 1;  // the byte before it opened one (the root counts as just opened)
    shape = {};
    for (;;) {
        if (!window.ensure(BLOCK)) return false;
        const std::size_t valid = window.size() < BLOCK ? window.size() : BLOCK;
        if (valid == 0) return false;  // the file ends inside the shape code
        std::uint64_t lefts = 0;
        std::uint64_t rights = 0;
        classifyBlock(window.data(), lefts, rights);
        lefts &= lowBits(valid);
        rights &= lowBits(valid);
        std::uint64_t openers = lefts | rights;
        std::uint64_t closers = ~openers;  // bytes past the end of the file too
        auto lefted = static_cast<std::uint64_t>(countBits(lefts));
        auto righted = static_cast<std::uint64_t>(countBits(rights));
        std::uint64_t keep = ~std::uint64_t{0};
        std::size_t end = 64;
        if (64 - static_cast<std::int64_t>(lefted + righted) > depth) {  // the depth may fall below 0 in this block
            end = rootCloser(openers, depth);
            if (end != 64) {
                if (end >= valid) return false;  // the file ended first
                keep = lowBits(end + 1);
                openers &= keep;
                closers &= keep;
                lefts &= keep;
                rights &= keep;
                lefted = static_cast<std::uint64_t>(countBits(lefts));
                righted = static_cast<std::uint64_t>(countBits(rights));
            }
        }
        if (end == 64 && valid < BLOCK) return false;
        if (wellFormedOnly) {
            // Every closer before the root's is an F, and the root's is #.
            const std::uint64_t childClosers = closers & lowBits(end == 64 ? valid : end);
            if ((childClosers & ~byteMask(window.data(), 'F')) != 0) return false;
            if (end != 64 && window.data()[end] != '#') return false;
        }
        if ((lefts & (closers << 1 | closerBefore)) != 0) return false;  // an L right after a closer
        shape.leaves += static_cast<std::uint64_t>(countBits(closers & ((openers << 1) | openerBefore)));
        shape.lefts += lefted;
        shape.rights += righted;
        const std::uint64_t deepest = static_cast<std::uint64_t>(depth) + lefted + righted;
        if (deepest > shape.deepest) shape.deepest = deepest;
        if ((rights & (closers << 1 | closerBefore)) != 0 && deepest > shape.lateRight) shape.lateRight = deepest;
        if (end != 64) {
            shape.length = at + end + 1;
            return true;
        }
        depth += 2 * static_cast<std::int64_t>(lefted + righted) - 64;
        closerBefore = closers >> 63;
        openerBefore = openers >> 63;
        window.consume(BLOCK);
        at += BLOCK;
    }
}

#if TREES_BLOCKS_AVX2
bool hasAvx2() { return __builtin_cpu_supports("avx2") != 0; }
#endif

bool readHeader(FileBytes& bytes, TreeKind& kind, BlockRule rule)
{
    unsigned char header[HEADER_SIZE];
    std::size_t got = 0;
    if (!bytes.read(0, header, HEADER_SIZE, got) || got != HEADER_SIZE) return false;
    if (std::memchr(header, '\n', 9) != nullptr) return false;
    if (rule == BlockRule::WellFormedOnly && std::memcmp(header, TREE_SIGNATURE, 9) != 0) return false;
    std::uint32_t number = 0;
    for (std::size_t i = 9; i < HEADER_SIZE; ++i) {
        const signed char digit = HEX_VALUES.value[header[i]];
        if (digit < 0 || (rule == BlockRule::WellFormedOnly && header[i] >= 'a')) return false;
        number = (number << 4) | static_cast<std::uint32_t>(digit);
    }
    kind = static_cast<TreeKind>(static_cast<std::uint16_t>(number));
    return true;
}

}  // namespace trees::block_reader_detail
