#pragma once
// Character input of the tree file reader: a buffer over the caller's stream,
// and the few field reads the format needs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace trees {

namespace tree_input_detail {

// The value of each byte as a hexadecimal digit of either case, or -1.
struct HexDigits {
    signed char value[256];
    constexpr HexDigits() : value()
    {
        for (int c = 0; c < 256; ++c) {
            value[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                       : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                                              : static_cast<signed char>(-1);
        }
    }
};
inline constexpr HexDigits HEX_DIGITS;

}  // namespace tree_input_detail

class TreeInput {
public:
    explicit TreeInput(std::FILE* stream) : stream_(stream) {}
    TreeInput(const TreeInput&) = delete;
    TreeInput& operator=(const TreeInput&) = delete;

    static constexpr int END = -1;

    // One character as an unsigned byte, or END; the end of the file sticks.
    int get()
    {
        if (pos_ == len_ && !refill()) return END;
        return static_cast<unsigned char>(buffer_[pos_++]);
    }

    // Like a line read of at most maxChars characters: stops after maxChars,
    // right after a line feed, or at the end of the file. What was read
    // replaces `out`.
    void readLine(std::size_t maxChars, std::string& out);

    // A hexadecimal field of at most `width` digits of either case, after
    // skipping white space. With no digit there the field reads as 0 and only
    // the white space is consumed: no sign, no 0x prefix.
    std::uint32_t readHex(int width)
    {
        // Most fields are eight digits in one piece of the buffer.
        if (width == 8 && len_ - pos_ >= 8) {
            const auto* p = reinterpret_cast<const unsigned char*>(buffer_ + pos_);
            int d[8];
            int bad = 0;
            for (int i = 0; i < 8; ++i) {
                d[i] = tree_input_detail::HEX_DIGITS.value[p[i]];
                bad |= d[i];
            }
            if (bad >= 0) {
                pos_ += 8;
                std::uint32_t number = 0;
                for (int i = 0; i < 8; ++i) number = (number << 4) | static_cast<std::uint32_t>(d[i]);
                return number;
            }
        }
        return readHexSlowly(width);
    }

    // The stream reported a read error (not the end of the file).
    bool failed() const { return failed_; }

private:
    bool refill();
    std::uint32_t readHexSlowly(int width);

    std::FILE* stream_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    char buffer_[1 << 16];
};

}  // namespace trees
