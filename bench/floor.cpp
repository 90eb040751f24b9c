// bench_floor: the least work any tool must do on Tree1.tre: open it in text
// mode as the tools do, read it once in large blocks and look at every byte.
// It builds nothing and prints nothing; `--print` shows the checksum on
// standard error, to check that the whole file was read.

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

char block[std::size_t{1} << 20];

// The checksum leaves through a volatile so the byte loop cannot be dropped.
volatile std::uint64_t checksumSink;

}  // namespace

int main(int argc, char** argv) {
    const bool print = argc > 1 && std::strcmp(argv[1], "--print") == 0;
    std::FILE* file = std::fopen("Tree1.tre", "r");
    if (file == nullptr) {
        std::fputs("bench_floor: cannot open Tree1.tre\n", stderr);
        return 1;
    }
    std::uint64_t checksum = 0;
    std::uint64_t bytes = 0;
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            checksum += static_cast<unsigned char>(block[i]);
        }
        bytes += got;
    }
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        std::fputs("bench_floor: cannot read Tree1.tre\n", stderr);
        return 1;
    }
    checksumSink = checksum;
    if (print) {
        std::fprintf(stderr, "bytes=%llu checksum=%llu\n", static_cast<unsigned long long>(bytes),
                     static_cast<unsigned long long>(checksum));
    }
    return 0;
}
