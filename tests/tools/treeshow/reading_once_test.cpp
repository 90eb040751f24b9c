// TreeShow reads a file once. The block reader, asked for well-formed files
// only, takes exactly the files the strict reading finds no fault in; for
// any other file the one strict reading builds the very tree the programs'
// reader builds and counts the faults --check counts. Shown on one file per
// way a file can depart from the format while the block reader still reads
// it, and on small files changed at every offset.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/treeshow/tree_loading.h"
#include "treelib/check/tree_check.h"
#include "treelib/treefile/block_reader.h"
#include "treelib/treefile/file_bytes.h"
#include "treelib/treefile/input_file.h"
#include "treelib/walks/stack_walk.h"

namespace {

using namespace trees;
using namespace trees::testing;
using namespace trees::treeshow;

std::optional<Tree<BinaryNode>> byBlocks(const std::string& file, BlockRule rule)
{
    MemoryBytes bytes(std::span(reinterpret_cast<const unsigned char*>(file.data()), file.size()));
    return loadTreeByBlocks<BinaryNode>(bytes, rule);
}

std::uint64_t strictFaults(const std::string& file)
{
    writeFileBytes("checked.tre", file);
    std::FILE* stream = std::fopen("checked.tre", "rb");
    if (stream == nullptr) throw std::runtime_error("cannot open checked.tre");
    const CheckSummary summary = checkTreeFile(stream, CheckOptions{});
    std::fclose(stream);
    return summary.faults;
}

// A tree as everything in it: the kind, the shape and every node's value and
// text (a text up to its NUL, as every program takes it).
std::string everything(const Tree<BinaryNode>& tree)
{
    std::string out = saveTreeText(tree, tree.kind());
    out += '|';
    walkPreorder(tree.root(), [&out](const BinaryNode* node) {
        out += std::to_string(node->value);
        if (node->text == nullptr) {
            out += "(no text)";
        } else {
            out += '"';
            out += node->text;
            out += '"';
        }
        out += ' ';
    });
    return out;
}

ShownTree shown(const std::string& file)
{
    writeFileBytes("shown.tre", file);
    std::FILE* stream = openInputTree("shown.tre");
    if (stream == nullptr) throw std::runtime_error("cannot open shown.tre");
    ShownTree result = readShownTree(stream);
    closeInput(stream);
    return result;
}

// What every file must show: the well-formed rule takes it exactly when the
// strict reading finds nothing, and the one reading gives the programs' tree
// and --check's count.
void expectOneReadingServes(const std::string& file)
{
    SCOPED_TRACE(::testing::PrintToString(file));
    const std::uint64_t faults = strictFaults(file);
    EXPECT_EQ(byBlocks(file, BlockRule::WellFormedOnly).has_value(), faults == 0);
    const ShownTree once = shown(file);
    EXPECT_FALSE(once.readFailed);
    EXPECT_EQ(once.faults, faults);
    EXPECT_EQ(everything(once.tree), everything(loadTreeText<BinaryNode>(file)));
}

class ReadingOnce : public ::testing::Test {
protected:
    ScratchDirectory scratch_;
};

struct Departure {
    const char* name;
    std::string_view file;
};

using namespace std::string_view_literals;

// Each read by blocks as the programs read it, yet not what the writer
// makes: only the well-formed rule refuses them.
const Departure DEPARTURES[] = {
    {"signature", "KX-3150-T1277LFRF#000000010000000200000003"sv},
    {"lower_case_kind", "KX-3150-t1a77LFRF#00000004beta00000005alpha00000005gamma"sv},
    {"lower_case_number", "KX-3150-t1277LFRF#0000000a0000000200000003"sv},
    {"lower_case_text_length", "KX-3150-t2277LF#0000000aabcdefghij00000001x"sv},
    {"child_closed_by_another_byte", "KX-3150-t1277LXRF#000000010000000200000003"sv},
    {"root_closed_by_F", "KX-3150-t1277LFRFF000000010000000200000003"sv},
    {"byte_after_the_last_record", "KX-3150-t1277LFRF#000000010000000200000003 "sv},
    {"record_after_the_last_record", "KX-3150-t1277#0000000100000002"sv},
    {"negative_text_length", "KX-3150-t2277LF#FFFFFFFF00000001x"sv},
    {"nul_in_a_short_text", "KX-3150-t2277LF#00000003a\0b00000001x"sv},
    {"nul_in_a_long_text", "KX-3150-t2277LF#00000020abcdefghijklmnopqrstuvwxyz\0bcdef00000001x"sv},
};

TEST_F(ReadingOnce, OnlyTheWellFormedRuleRefusesADeparture)
{
    for (const Departure& d : DEPARTURES) {
        SCOPED_TRACE(d.name);
        const std::string file(d.file);
        EXPECT_TRUE(byBlocks(file, BlockRule::AsRead).has_value()) << "the case tests nothing new";
        EXPECT_FALSE(byBlocks(file, BlockRule::WellFormedOnly).has_value());
        EXPECT_NE(strictFaults(file), 0u);
        expectOneReadingServes(file);
    }
}

TEST_F(ReadingOnce, WellFormedFilesAreReadByBlocksWithNoFault)
{
    const std::string files[] = {
        "KX-3150-t1277#00000007",
        "KX-3150-t1277LRFFRF#00000001000000020000000300000004",
        "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma",
        "KX-3150-t2277RRRFFF#0000000000000001a0000000Fabcdefghijklmno00000001F",
        "KX-3150-tFFFFLLLLFFFF#FFFFFFFF00000000ABCDEF0000000001DEADBEEF",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(byBlocks(file, BlockRule::WellFormedOnly).has_value());
        const ShownTree once = shown(file);
        EXPECT_EQ(once.faults, 0u);
        EXPECT_EQ(everything(once.tree), everything(loadTreeText<BinaryNode>(file)));
    }
}

// Small files changed at every offset: a byte replaced, inserted or removed,
// or the file cut there.
TEST_F(ReadingOnce, EveryOffsetOfSmallFilesChanged)
{
    const std::string files[] = {
        "KX-3150-t1277LRFFRF#00000001000000020000000300000004",
        "KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma",
    };
    static const char byteList[] = "LRF#Xa \n\0\xe2";
    const std::string bytes(byteList, sizeof byteList - 1);
    for (const std::string& file : files) {
        for (std::size_t at = 0; at <= file.size(); ++at) {
            expectOneReadingServes(file.substr(0, at));
            if (at < file.size()) expectOneReadingServes(std::string(file).erase(at, 1));
            for (const char byte : bytes) {
                if (at < file.size()) {
                    std::string replaced = file;
                    replaced[at] = byte;
                    expectOneReadingServes(replaced);
                }
                expectOneReadingServes(std::string(file).insert(at, 1, byte));
            }
            ASSERT_FALSE(HasFailure()) << "at offset " << at;
        }
    }
}

}  // namespace
