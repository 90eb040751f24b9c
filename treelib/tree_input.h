#pragma once
// Character input of the tree file reader: a buffer over the caller's stream,
// and the few field reads the format needs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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
    std::uint32_t readHex(int width);

    // The stream reported a read error (not the end of the file).
    bool failed() const { return failed_; }

private:
    bool refill();

    std::FILE* stream_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    char buffer_[1 << 16];
};
