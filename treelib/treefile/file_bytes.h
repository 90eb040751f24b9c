#pragma once
// The bytes of a tree file read by their place in it, for the block reader:
// it reads the shape code twice and the records beside it. Over a stream it
// reads from where the stream stood, and puts the stream back there when it
// is done, so that the character reader can start over on the same stream.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace trees {

class FileBytes {
public:
    virtual ~FileBytes() = default;
    // Up to `count` bytes from `offset` on into `to`; fewer only at the end
    // of the file. False on a read error, or where these bytes might not be
    // what the stream would give (Windows text mode, see below).
    virtual bool read(std::uint64_t offset, unsigned char* to, std::size_t count, std::size_t& got) = 0;
    // How many bytes there are, as far as is known before reading them (a
    // file may still change); UNKNOWN_SIZE where nothing is known. Windows
    // into the bytes are no larger than this.
    virtual std::uint64_t size() const { return UNKNOWN_SIZE; }
    static constexpr std::uint64_t UNKNOWN_SIZE = ~std::uint64_t{0};
};

// Bytes held in memory.
class MemoryBytes final : public FileBytes {
public:
    explicit MemoryBytes(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    bool read(std::uint64_t offset, unsigned char* to, std::size_t count, std::size_t& got) override;
    std::uint64_t size() const override { return bytes_.size(); }

private:
    std::span<const unsigned char> bytes_;
};

// The bytes of a stream from where it stands. On Windows the file's own
// bytes are read, and any carriage return or Ctrl-Z among them counts as a
// read failure: text mode would turn them into something else.
class StreamBytes final : public FileBytes {
public:
    explicit StreamBytes(std::FILE* stream);
    ~StreamBytes() override;  // the stream stands where it stood
    StreamBytes(const StreamBytes&) = delete;
    StreamBytes& operator=(const StreamBytes&) = delete;

    // Whether the stream can be read by place at all (a pipe cannot).
    bool usable() const { return usable_; }
    bool read(std::uint64_t offset, unsigned char* to, std::size_t count, std::size_t& got) override;
    // The file's length from where the stream stood, when it was opened here.
    std::uint64_t size() const override { return size_; }

private:
    std::FILE* stream_;
    std::uint64_t size_ = UNKNOWN_SIZE;
    std::int64_t start_ = 0;
    bool usable_ = false;
};

}  // namespace trees
