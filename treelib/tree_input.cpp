/*
 * Serves characters from one buffer that is refilled only once used up, so a line or hexadecimal
 * field may span two fills. End of file and a read error both end the input for good; only failed_
 * tells them apart.
 */
#include "treelib/tree_input.h"

#include <cstring>

namespace trees {

namespace {

// The white space that a formatted read skips in the C locale.
constexpr bool isFormatSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool TreeInput::refill()
{
    if (atEnd_) return false;
    pos_ = 0;
    len_ = std::fread(buffer_, 1, sizeof buffer_, stream_);
    // pos_ and len_ are now both 0, so later reads come back here and stop at atEnd_.
    if (len_ == 0) {
        atEnd_ = true;
        if (std::ferror(stream_)) failed_ = true;
        return false;
    }
    return true;
}

void TreeInput::readLine(std::size_t maxChars, std::string& out)
{
    out.clear();
    while (out.size() < maxChars) {
        if (pos_ == len_ && !refill()) return;
        std::size_t avail = len_ - pos_;
        std::size_t want = maxChars - out.size();
        std::size_t take = avail < want ? avail : want;
        const char* start = buffer_ + pos_;
        // Searching only `take` bytes keeps a line feed beyond maxChars unread; one found is
        // copied too.
        const void* lineFeed = std::memchr(start, '\n', take);
        if (lineFeed != nullptr) take = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start) + 1;
        out.append(start, take);
        pos_ += take;
        if (lineFeed != nullptr) return;
    }
}

std::uint32_t TreeInput::readHexSlowly(int width)
{
    for (;;) {
        if (pos_ == len_ && !refill()) return 0;
        if (!isFormatSpace(static_cast<unsigned char>(buffer_[pos_]))) break;
        ++pos_;
    }
    std::uint32_t number = 0;
    for (int taken = 0; taken < width; ++taken) {
        if (pos_ == len_ && !refill()) break;
        signed char digit = tree_input_detail::HEX_DIGITS.value[static_cast<unsigned char>(buffer_[pos_])];
        // The stopping character stays for the next read: "1Fg" at width 4 gives 0x1F and leaves
        // g.
        if (digit < 0) break;
        number = (number << 4) | static_cast<std::uint32_t>(digit);
        ++pos_;
    }
    return number;
}

}  // namespace trees
