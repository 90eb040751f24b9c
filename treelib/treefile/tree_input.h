#pragma once
// Character input of the tree file reader: a buffer over the caller's stream,
// filled in large blocks through the stream itself (so text mode does what it
// does on every platform), and the few field reads the format needs.
//
// The reader's tight loops take the unread bytes as a span [next(), limit()),
// walk it with a pointer of their own and hand back how far they got with
// skipTo(); the calls below serve everything off the fast paths.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "treelib/text/digits.h"

namespace trees {

namespace tree_input_detail {

// Eight bytes as one word, the first byte lowest, whatever the machine's byte
// order (compilers make this one load where the order matches).
inline std::uint64_t loadWord(const unsigned char* bytes)
{
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
    return word;
}

inline constexpr std::uint64_t BYTE_ONES = 0x0101010101010101u;
inline constexpr std::uint64_t BYTE_HIGHS = 0x8080808080808080u;

// The high bit of every byte of `word` that holds a letter a-f or A-F. Every
// byte must be below 0x80: then no sum here carries into the next byte.
constexpr std::uint64_t hexLetterBits(std::uint64_t word)
{
    const std::uint64_t lower = word | BYTE_ONES * 0x20;  // A-F become a-f
    const std::uint64_t atLeastA = lower + BYTE_ONES * (0x80 - 'a');
    const std::uint64_t aboveF = lower + BYTE_ONES * (0x7F - 'f');
    return atLeastA & ~aboveF & BYTE_HIGHS;
}

// Whether all eight bytes of `word` are hexadecimal digits of either case.
constexpr bool isHexWord(std::uint64_t word)
{
    if ((word & BYTE_HIGHS) != 0) return false;
    const std::uint64_t atLeast0 = word + BYTE_ONES * (0x80 - '0');
    const std::uint64_t above9 = word + BYTE_ONES * (0x7F - '9');
    const std::uint64_t digits = atLeast0 & ~above9 & BYTE_HIGHS;
    return (digits | hexLetterBits(word)) == BYTE_HIGHS;
}

// The number that eight hexadecimal digits spell, the first byte the most
// significant digit. Only for a word that isHexWord accepts.
constexpr std::uint32_t decodeHexWord(std::uint64_t word)
{
    // Each byte becomes its digit's value: the low four bits, plus 9 for a letter.
    std::uint64_t v = (word & BYTE_ONES * 0x0F) + (hexLetterBits(word) >> 7) * 9;
    // Neighbouring digits join: pairs into bytes, bytes into 16 bits, then 32.
    v = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FFu;
    v = ((v << 8) | (v >> 16)) & 0x0000FFFF0000FFFFu;
    v = ((v << 16) | (v >> 32)) & 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(v);
}

}  // namespace tree_input_detail

class TreeInput {
public:
    explicit TreeInput(std::FILE* stream);
    TreeInput(const TreeInput&) = delete;
    TreeInput& operator=(const TreeInput&) = delete;

    static constexpr int END = -1;

    // One character as an unsigned byte, or END; the end of the file sticks.
    int get()
    {
        if (next_ == limit_ && !refill()) return END;
        return *next_++;
    }

    // The bytes read from the stream and not yet taken.
    const unsigned char* next() const { return next_; }
    const unsigned char* limit() const { return limit_; }
    // Takes the bytes up to `at`, a place in [next(), limit()].
    void skipTo(const unsigned char* at) { next_ = at; }

    // Reads the next block when every byte read so far is taken; false at the
    // end of the file (or on a read error), with nothing new.
    bool refill();

    // Like a line read of at most maxChars characters: stops after maxChars,
    // right after a line feed, or at the end of the file. What was read
    // replaces `out`.
    void readLine(std::size_t maxChars, std::string& out);

    // A hexadecimal field of at most `width` digits of either case, after
    // skipping white space. With no digit there the field reads as 0 and only
    // the white space is consumed: no sign, no 0x prefix.
    std::uint32_t readHex(int width)
    {
        // Most fields are eight clean digits in one piece of the buffer.
        if (width == 8 && limit_ - next_ >= 8) {
            const std::uint64_t word = tree_input_detail::loadWord(next_);
            if (tree_input_detail::isHexWord(word)) {
                next_ += 8;
                return tree_input_detail::decodeHexWord(word);
            }
        }
        return readHexSlowly(width);
    }

    // readHex one character at a time, for any field.
    std::uint32_t readHexSlowly(int width);

    // The stream reported a read error (not the end of the file).
    bool failed() const { return failed_; }

private:
    // Large enough that reading costs few calls, small enough to stay in cache.
    static constexpr std::size_t BUFFER_SIZE = std::size_t{1} << 16;

    std::FILE* stream_;
    std::unique_ptr<unsigned char[]> buffer_;
    const unsigned char* next_ = nullptr;
    const unsigned char* limit_ = nullptr;
    bool atEnd_ = false;
    bool failed_ = false;
};

}  // namespace trees
