#include "treelib/treefile/file_bytes.h"

#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace trees {

bool MemoryBytes::read(std::uint64_t offset, unsigned char* to, std::size_t count, std::size_t& got)
{
    got = 0;
    if (offset >= bytes_.size()) return true;
    const auto from = static_cast<std::size_t>(offset);
    got = count < bytes_.size() - from ? count : bytes_.size() - from;
    if (got != 0) std::memcpy(to, bytes_.data() + from, got);
    return true;
}

#ifdef _WIN32

// The file's own bytes through its handle, by place: the stream's text mode
// would shorten carriage return plus line feed and end at Ctrl-Z, which
// places in the file cannot follow. Where neither byte occurs, text mode
// changes nothing and these bytes are what the stream would give.
StreamBytes::StreamBytes(std::FILE* stream) : stream_(stream)
{
    const int fd = _fileno(stream);
    if (fd < 0 || std::fflush(stream) != 0) return;
    start_ = _ftelli64(stream);
    usable_ = start_ >= 0 && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK;
    const __int64 length = usable_ ? _filelengthi64(fd) : -1;
    if (length >= start_) size_ = static_cast<std::uint64_t>(length - start_);
}

StreamBytes::~StreamBytes()
{
    if (usable_) _fseeki64(stream_, start_, SEEK_SET);  // the handle moved under the stream
}

bool StreamBytes::read(std::uint64_t offset, unsigned char* to, std::size_t count, std::size_t& got)
{
    got = 0;
    if (!usable_) return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream_)));
    const std::uint64_t at = static_cast<std::uint64_t>(start_) + offset;
    while (got < count) {
        OVERLAPPED place{};
        place.Offset = static_cast<DWORD>(at + got);
        place.OffsetHigh = static_cast<DWORD>((at + got) >> 32);
        const std::size_t left = count - got;
        const DWORD want = left < (DWORD{1} << 30) ? static_cast<DWORD>(left) : (DWORD{1} << 30);
        DWORD read = 0;
        if (!ReadFile(handle, to + got, want, &read, &place)) {
            if (GetLastError() != ERROR_HANDLE_EOF) return false;
            break;  // the end of the file: what was read still counts
        }
        if (read == 0) break;
        got += read;
    }
    return std::memchr(to, '\r', got) == nullptr && std::memchr(to, 0x1A, got) == nullptr;
}

#else

StreamBytes::StreamBytes(std::FILE* stream) : stream_(stream)
{
    start_ = ftello(stream);
    usable_ = start_ >= 0;
    struct stat status {};
    if (usable_ && fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= start_)
        size_ = static_cast<std::uint64_t>(status.st_size - start_);
}

StreamBytes::~StreamBytes()
{
    if (usable_) fseeko(stream_, static_cast<off_t>(start_), SEEK_SET);
}

bool StreamBytes::read(std::uint64_t offset, unsigned char* to, std::size_t count, std::size_t& got)
{
    got = 0;
    if (!usable_) return false;
    if (fseeko(stream_, static_cast<off_t>(static_cast<std::uint64_t>(start_) + offset), SEEK_SET) != 0) return false;
    got = std::fread(to, 1, count, stream_);
    return std::ferror(stream_) == 0;
}

#endif

}  // namespace trees
