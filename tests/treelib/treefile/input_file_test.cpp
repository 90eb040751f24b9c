// Opening Tree1.tre: only a regular file, or a link to one, is a tree file;
// anything else counts as missing, and opening it never waits.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/scratch_directory.h"
#include "treelib/treefile/input_file.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using trees::openInputTree;
using trees::testing::ScratchDirectory;
using trees::testing::writeFileBytes;

namespace fs = std::filesystem;

const char INPUT[] = "Tree1.tre";

// What openInputTree gives for `name`, read to its end; "(missing)" when it
// gives nothing.
std::string readThroughInput(const char* name)
{
    std::FILE* stream = openInputTree(name);
    if (stream == nullptr) return "(missing)";
    std::string bytes;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) bytes.push_back(static_cast<char>(c));
    std::fclose(stream);
    return bytes;
}

TEST(OpenInputTree, ARegularFileOpensForReading)
{
    ScratchDirectory scratch;
    writeFileBytes(INPUT, "KX-3150-t1277#00000001");
    EXPECT_EQ(readThroughInput(INPUT), "KX-3150-t1277#00000001");
}

TEST(OpenInputTree, MissingFileAndDirectoryBothCountAsMissing)
{
    ScratchDirectory scratch;
    EXPECT_EQ(readThroughInput(INPUT), "(missing)");
    fs::create_directory(INPUT);
    EXPECT_EQ(readThroughInput(INPUT), "(missing)");
}

#ifndef _WIN32

TEST(OpenInputTree, ALinkToARegularFileIsThatFile)
{
    ScratchDirectory scratch;
    writeFileBytes("saved.tre", "KX-3150-t1277#00000002");
    fs::create_symlink("saved.tre", INPUT);
    EXPECT_EQ(readThroughInput(INPUT), "KX-3150-t1277#00000002");
}

TEST(OpenInputTree, ALinkToNothingOrToADirectoryCountsAsMissing)
{
    ScratchDirectory scratch;
    fs::create_symlink("nowhere.tre", INPUT);
    EXPECT_EQ(readThroughInput(INPUT), "(missing)");
    fs::remove(INPUT);
    fs::create_directory("folder");
    fs::create_directory_symlink("folder", INPUT);
    EXPECT_EQ(readThroughInput(INPUT), "(missing)");
}

// Each in a child process with an alarm: opening a FIFO that no one writes
// to, or a terminal device, would otherwise hang the test instead of failing it.
TEST(OpenInputTreeDeathTest, AFifoCountsAsMissingAtOnceWithOrWithoutAWriter)
{
    ScratchDirectory scratch;
    ASSERT_EQ(mkfifo(INPUT, 0600), 0);
    EXPECT_EXIT(
        {
            alarm(10);
            std::_Exit(openInputTree(INPUT) == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "a FIFO with no writer";
    EXPECT_EXIT(
        {
            alarm(10);
            // A writer that has written a tree: still no regular file.
            const int reader = open(INPUT, O_RDONLY | O_NONBLOCK);
            const int writer = open(INPUT, O_WRONLY | O_NONBLOCK);
            if (reader < 0 || writer < 0 || write(writer, "KX-3150-t1277#00000001", 22) != 22) std::_Exit(2);
            std::_Exit(openInputTree(INPUT) == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "a FIFO with a writer";
}

TEST(OpenInputTreeDeathTest, DevicesAndSocketsCountAsMissing)
{
    ScratchDirectory scratch;
    for (const char* device : {"/dev/null", "/dev/zero", "/dev/tty"}) {
        if (!fs::exists(device)) continue;
        fs::create_symlink(device, INPUT);
        EXPECT_EXIT(
            {
                alarm(10);
                std::_Exit(openInputTree(INPUT) == nullptr ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << device;
        fs::remove(INPUT);
    }

    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", INPUT);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    EXPECT_EQ(readThroughInput(INPUT), "(missing)") << "a socket";
    close(listener);
}

#endif

}  // namespace
