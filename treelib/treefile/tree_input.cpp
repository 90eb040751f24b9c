/*
 * Serves characters, lines and hexadecimal fields from one buffered block of the stream. Bytes
 * between next_ and limit_ are unread, and refill() overwrites the block only when none are left.
 * Line and number reads keep their partial result across a refill, so either may straddle two
 * blocks.
 */
#include "treelib/treefile/tree_input.h"

#include <cstring>

namespace trees {

TreeInput::TreeInput(std::FILE* stream)
    : stream_(stream), buffer_(std::make_unique_for_overwrite<unsigned char[]>(BUFFER_SIZE))
{
    next_ = limit_ = buffer_.get();
}

bool TreeInput::refill()
{
    if (next_ != limit_) return true;
    if (atEnd_) return false;
    // A short block is not taken as the end; only a read of zero bytes is.
    const std::size_t got = std::fread(buffer_.get(), 1, BUFFER_SIZE, stream_);
    if (got == 0) {  // the span stays where it was, empty, so a caller's copy of it stays valid
        atEnd_ = true;
        if (std::ferror(stream_)) failed_ = true;
        return false;
    }
    next_ = buffer_.get();
    limit_ = next_ + got;
    return true;
}

void TreeInput::readLine(std::size_t maxChars, std::string& out)
{
    out.clear();
    while (out.size() < maxChars) {
        if (next_ == limit_ && !refill()) return;
        const auto avail = static_cast<std::size_t>(limit_ - next_);
        const std::size_t want = maxChars - out.size();
        std::size_t take = avail < want ? avail : want;
        const void* lineFeed = std::memchr(next_, '\n', take);
        // The line feed is taken too: with maxChars 9, "ab\ncd" gives three characters and leaves
        // "cd".
        if (lineFeed != nullptr) take = static_cast<std::size_t>(static_cast<const unsigned char*>(lineFeed) - next_) + 1;
        out.append(reinterpret_cast<const char*>(next_), take);
        next_ += take;
        if (lineFeed != nullptr) return;
    }
}

std::uint32_t TreeInput::readHexSlowly(int width)
{
    for (;;) {
        if (next_ == limit_ && !refill()) return 0;
        if (!isFormatSpace(*next_)) break;
        ++next_;
    }
    std::uint32_t number = 0;
    for (int taken = 0; taken < width; ++taken) {
        if (next_ == limit_ && !refill()) break;
        const signed char digit = HEX_VALUES.value[*next_];
        // The stopping character stays unread: width 4 on "1aG" gives 0x1A and leaves G.
        if (digit < 0) break;
        number = (number << 4) | static_cast<std::uint32_t>(digit);
        ++next_;
    }
    return number;
}

}  // namespace trees
