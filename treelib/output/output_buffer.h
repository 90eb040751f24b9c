#pragma once
// Byte output with a buffer in front: what the tree file writer and the
// reports write to. Where the bytes go (a file, a string) is the derived
// class's; a failure there sticks and is read at the end.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "treelib/text/digits.h"

namespace trees {

class OutputBuffer {
public:
    OutputBuffer() = default;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    virtual ~OutputBuffer() = default;

    void put(char c)
    {
        if (used_ == sizeof buffer_) flush();
        buffer_[used_++] = c;
    }

    void write(const char* bytes, std::size_t count)
    {
        // Both bounds spelled out: the compiler then sees that the copy stays
        // inside the buffer, whatever it knows of count.
        if (count <= sizeof buffer_ && used_ <= sizeof buffer_ - count) {
            if (count != 0) std::memcpy(buffer_ + used_, bytes, count);
            used_ += count;
            return;
        }
        writeLarge(bytes, count);
    }
    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }

    // Room for `count` (at most ROOM_LIMIT) bytes that the caller fills at once.
    static constexpr std::size_t ROOM_LIMIT = 64;
    char* room(std::size_t count)
    {
        if (count > sizeof buffer_ - used_) flush();
        char* at = buffer_ + used_;
        used_ += count;
        return at;
    }

    // The last `count` bytes of the room just taken went unused.
    void returnRoom(std::size_t count) { used_ -= count; }

    // A number in decimal, its digits made in the buffer itself: for writers
    // of millions of numbers, where a string per number would cost more
    // than the digits.
    template <class Integer>
    void writeDecimal(Integer number)
    {
        char* at = room(DECIMAL_ROOM);
        const auto length = static_cast<std::size_t>(formatDecimal(at, number) - at);
        returnRoom(DECIMAL_ROOM - length);
    }

    // For a writer that fills much at once without a check per byte: the
    // free space, at least `count` (at most CAPACITY) bytes of it, runs from
    // the pointer returned to spaceEnd(); filled(to) takes what lies before `to`.
    static constexpr std::size_t CAPACITY = 1 << 16;
    char* space(std::size_t count)
    {
        if (count > CAPACITY - used_) flush();
        return buffer_ + used_;
    }
    char* spaceEnd() { return buffer_ + CAPACITY; }
    void filled(const char* to) { used_ = static_cast<std::size_t>(to - buffer_); }

    // Hands what is buffered on; false once anything could not be passed on.
    bool flush()
    {
        if (!failed_ && used_ != 0 && !drain(buffer_, used_)) failed_ = true;
        used_ = 0;
        return !failed_;
    }

    bool failed() const { return failed_; }

    // Forgets what is buffered and not yet handed on.
    void drop() { used_ = 0; }

protected:
    // Takes `count` bytes for good; false when they could not be taken.
    virtual bool drain(const char* bytes, std::size_t count) = 0;

private:
    void writeLarge(const char* bytes, std::size_t count)
    {
        flush();
        if (count >= sizeof buffer_) {
            if (!failed_ && !drain(bytes, count)) failed_ = true;
            return;
        }
        std::memcpy(buffer_, bytes, count);
        used_ = count;
    }

    bool failed_ = false;
    std::size_t used_ = 0;
    char buffer_[CAPACITY];
};

// Output gathered in a string of its own, or appended to one it is given:
// for tests, and for texts assembled before they are printed or written.
class StringOutput final : public OutputBuffer {
public:
    StringOutput() = default;
    explicit StringOutput(std::string& target) : target_(&target) {}
    ~StringOutput() override = default;

    // Everything written so far (to the string given, after what it held).
    const std::string& text()
    {
        flush();
        return *target_;
    }

private:
    bool drain(const char* bytes, std::size_t count) override
    {
        target_->append(bytes, count);
        return true;
    }

    std::string own_;
    std::string* target_ = &own_;
};

}  // namespace trees
