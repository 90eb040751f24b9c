// TreeShow --check: one file per kind of fault, with the fault's offset and
// texts; the whole report; and, over thousands of malformed files, the two
// things the check claims. What it says the programs read is what the
// library's reader builds (in text mode too, as Windows reads), and it finds
// no fault exactly when the file is the one the writer would write for the
// tree read from it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "treelib/check/tree_check.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::BinaryNode;
using trees::Fault;
using trees::FaultKind;

// What the check saw: its summary, its faults, and the reading it reports,
// as a shape code and payloads in preorder.
struct Seen final : trees::ReadingObserver {
    trees::CheckSummary summary;
    std::vector<Fault> faults;
    std::string shapeCode;
    std::vector<std::pair<std::int32_t, std::string>> payloads;

    void shape(char code) override { shapeCode += code; }
    void payload(std::int32_t value, std::string_view text) override { payloads.emplace_back(value, std::string(text)); }
};

std::FILE* openBytes(const std::string& bytes)
{
    trees::testing::writeFileBytes("checked.tre", bytes);
    std::FILE* stream = std::fopen("checked.tre", "rb");
    if (stream == nullptr) throw std::runtime_error("cannot open checked.tre");
    return stream;
}

void check(const std::string& bytes, Seen& seen, bool textMode = false)
{
    std::FILE* stream = openBytes(bytes);
    trees::CheckOptions options;
    options.textMode = textMode;
    options.onFault = [&seen](const Fault& fault) { seen.faults.push_back(fault); };
    options.observer = &seen;
    seen.summary = trees::checkTreeFile(stream, options);
    std::fclose(stream);
}

struct FaultCase {
    std::string name;
    std::string file;
    FaultKind kind;
    std::uint64_t offset;
    std::string what;
    std::string programsRead;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::string faultName(const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

class Faults : public ::testing::TestWithParam<FaultCase> {
protected:
    trees::testing::ScratchDirectory scratch_;
};

// Each file departs from the format in one place: that fault comes first,
// with its offset and both texts.
TEST_P(Faults, AreFoundWithWhatTheProgramsRead)
{
    const FaultCase& c = GetParam();
    Seen seen;
    check(c.file, seen);
    ASSERT_FALSE(seen.faults.empty());
    EXPECT_EQ(seen.faults[0].kind, c.kind);
    EXPECT_EQ(seen.faults[0].offset, c.offset);
    EXPECT_EQ(seen.faults[0].what, c.what);
    EXPECT_EQ(seen.faults[0].programsRead, c.programsRead);
    EXPECT_EQ(seen.summary.faults, seen.faults.size());
}

INSTANTIATE_TEST_SUITE_P(
    Check, Faults,
    ::testing::Values(
        FaultCase{"signature", "KX-3150-x1277#00000001", FaultKind::Signature, 8,
                  "the signature is \"KX-3150-x\", not \"KX-3150-t\"", "any nine bytes as the signature: nothing changes"},
        FaultCase{"line_feed_in_signature", "KX-3\n1277#00000001", FaultKind::Signature, 4,
                  "a line feed ends the signature after 4 bytes: \"KX-3\\n\"", "the kind from offset 5 on"},
        FaultCase{"kind_in_lower_case", "KX-3150-t1a77#00000001x", FaultKind::Kind, 9,
                  "the kind \"1a77\" is not four upper-case hexadecimal digits: lower-case digits",
                  "kind 1A77 (sorted strings)"},
        FaultCase{"kind_cut_short", "KX-3150-t12#00000001", FaultKind::Kind, 9,
                  "the kind \"12#\" is not four upper-case hexadecimal digits: only 2 digits",
                  "kind 0012 (numbers), and goes on reading at offset 11"},
        FaultCase{"kind_after_white_space", "KX-3150-t 1277#00000001", FaultKind::Kind, 9,
                  "the kind \" 1277\" is not four upper-case hexadecimal digits: white space before it",
                  "kind 1277 (numbers)"},
        FaultCase{"shape_byte_where_a_child_could_open", "KX-3150-t1277LxRF#000000010000000200000003", FaultKind::Shape,
                  14, "\"x\" where node 2 opens a child or closes: L, R or F belongs there",
                  "it closes node 2, which has no children"},
        FaultCase{"second_left_child", "KX-3150-t1277LFLF#000000010000000200000003", FaultKind::Shape, 15,
                  "\"L\" after the left subtree of the root (node 1): R or # belongs there (a node has one left child)",
                  "it closes the root (node 1), which has no right child; the payload records begin after it"},
        FaultCase{"shape_byte_where_a_node_closes", "KX-3150-t1277LFRx#000000010000000200000003", FaultKind::Shape, 16,
                  "\"x\" where node 3 opens a child or closes: L, R or F belongs there",
                  "it closes node 3, which has no children"},
        FaultCase{"missing_end_mark", "KX-3150-t1277RF000000010000000A", FaultKind::Shape, 15,
                  "\"0\" after the right subtree of the root (node 1): # belongs there",
                  "it closes the root (node 1); the payload records begin after it"},
        FaultCase{"end_inside_the_shape", "KX-3150-t1277LLR", FaultKind::EarlyEnd, 16,
                  "the file ends inside the shape code, with 4 nodes open",
                  "they all close there; every payload of the 4 nodes reads 0"},
        FaultCase{"missing_records", "KX-3150-t2277LFRF#00000001+", FaultKind::EarlyEnd, 27,
                  "the file ends before the record of node 2 (of 3)", "0 and an empty text for nodes 2 to 3"},
        FaultCase{"bytes_after_the_last_record", "KX-3150-t1277#00000001\n", FaultKind::TrailingBytes, 22,
                  "1 byte after the last record: \"\\n\"", "nothing of them: reading stops after the last record"},
        FaultCase{"number_with_a_letter", "KX-3150-t1277LF#000000010000G002", FaultKind::Number, 24,
                  "the number of node 2, \"0000G\", is not eight upper-case hexadecimal digits: only 4 digits",
                  "00000000 (0), and goes on reading at offset 28"},
        FaultCase{"number_in_lower_case", "KX-3150-t1277#0000abcd", FaultKind::Number, 14,
                  "the number of the root (node 1), \"0000abcd\", is not eight upper-case hexadecimal digits: "
                  "lower-case digits",
                  "0000ABCD (43981)"},
        FaultCase{"number_cut_by_the_end", "KX-3150-t1277#00001", FaultKind::Number, 14,
                  "the number of the root (node 1), \"00001\", is not eight upper-case hexadecimal digits: "
                  "only 5 digits before the end of the file",
                  "00000001 (1)"},
        FaultCase{"negative_text_length", "KX-3150-t2277LF#FFFFFFFD00000001x", FaultKind::NegativeLength, 16,
                  "the text length of the root (node 1), FFFFFFFD, is negative (-3)",
                  "an empty text, and the next record right after the number"},
        FaultCase{"text_length_past_the_end", "KX-3150-t2277#00000010abc", FaultKind::LengthPastEnd, 14,
                  "the text length of the root (node 1), 16, runs past the end of the file: 3 bytes follow",
                  "those 3 characters as its text, \"abc\""},
        FaultCase{"line_feed_inside_a_text", "KX-3150-t2277LF#00000003a\nb00000001c", FaultKind::LineFeedInText, 25,
                  "a line feed inside the text of the root (node 1), after 1 of its 3 characters",
                  "the text up to the line feed, \"a\\n\", and the next record from offset 26 on"},
        FaultCase{"nul_inside_a_text", std::string("KX-3150-t2277#00000003a\0b", 25), FaultKind::NulInText, 23,
                  "a NUL byte inside the text of the root (node 1)", "the text only up to it, \"a\""}),
    faultName);

TEST(CheckReport, ListsFaultsThenTheReadingThenTheVerdict)
{
    trees::testing::ScratchDirectory scratch;
    auto report = [](const std::string& bytes) {
        trees::StringOutput out;
        std::FILE* stream = openBytes(bytes);
        trees::writeCheckReport(out, "Tree1.tre", stream, trees::CheckOptions{});
        std::fclose(stream);
        return out.text();
    };
    EXPECT_EQ(report("KX-3150-t1A77LFRF#00000004beta00000005alpha00000005gamma"),
              "Tree1.tre as the programs read it: kind 1A77 (sorted strings), 3 nodes, height 1\n"
              "well-formed\n");
    EXPECT_EQ(report("hello"),
              "offset 5: the file ends inside the signature, after \"hello\"\n"
              "  the programs read: kind 0000 (numbers) and a lone root with value 0\n"
              "Tree1.tre as the programs read it: kind 0000 (numbers), 1 node, height 0\n"
              "1 fault\n");
    // A missing # shifts every record by a byte: the faults follow what the programs read.
    EXPECT_EQ(report("KX-3150-t1277LFRF000000010000000200000003"),
              "offset 17: \"0\" after the right subtree of the root (node 1): # belongs there\n"
              "  the programs read: it closes the root (node 1); the payload records begin after it\n"
              "offset 34: the number of node 3, \"0000003\", is not eight upper-case hexadecimal digits: "
              "only 7 digits before the end of the file\n"
              "  the programs read: 00000003 (3)\n"
              "Tree1.tre as the programs read it: kind 1277 (numbers), 3 nodes, height 1\n"
              "2 faults\n");
}

TEST(CheckTextMode, ReadsAsWindowsReadsWithOffsetsInTheFile)
{
    trees::testing::ScratchDirectory scratch;
    auto kinds = [](const Seen& seen) {
        std::vector<std::pair<FaultKind, std::uint64_t>> found;
        for (const Fault& fault : seen.faults) found.emplace_back(fault.kind, fault.offset);
        return found;
    };
    using Found = std::vector<std::pair<FaultKind, std::uint64_t>>;

    // CR LF is one line feed to the programs, at the offset of the CR; elsewhere
    // the CR is the text's second byte and the LF is left over.
    const std::string crlf = "KX-3150-t2277#00000002a\r\n";
    Seen text;
    check(crlf, text, true);
    EXPECT_EQ(kinds(text), (Found{{FaultKind::LineFeedInText, 23}}));
    EXPECT_EQ(text.faults[0].programsRead, "the text with the line feed in it, \"a\\n\"");
    Seen binary;
    check(crlf, binary, false);
    EXPECT_EQ(kinds(binary), (Found{{FaultKind::TrailingBytes, 24}}));
    EXPECT_EQ(binary.payloads[0].second, "a\r");

    // A Ctrl-Z byte ends the file in text mode; elsewhere it is a byte like any other.
    const std::string ctrlZ = "KX-3150-t2277LF#00000003abc\x1a" "00000001e";
    Seen ended;
    check(ctrlZ, ended, true);
    EXPECT_EQ(kinds(ended), (Found{{FaultKind::EarlyEnd, 27}}));
    EXPECT_EQ(ended.faults[0].what,
              "the file ends before the record of node 2 (of 2) (a Ctrl-Z byte, which ends a file read in text mode)");
    Seen passed;
    check(ctrlZ, passed, false);
    EXPECT_EQ(kinds(passed), (Found{{FaultKind::Number, 27}, {FaultKind::TrailingBytes, 27}}));
}

// ---- What the check says against what the library does ----

// The tree the library's reader builds from exactly `bytes` (a binary
// stream, as the check's model is told), as the check reports a reading: the shape code as the writer writes it, and the payloads.
void expectSameReading(const std::string& bytes, const Seen& seen)
{
    const auto tree = trees::testing::loadTreeBytes<BinaryNode>(bytes);
    ASSERT_EQ(seen.summary.kind, tree.kind());
    trees::StringOutput shape;
    trees::writeShape(tree.root(), shape);
    ASSERT_EQ(seen.shapeCode, shape.text());
    std::size_t i = 0;
    bool same = seen.payloads.size() == seen.summary.nodes;
    trees::walkPreorder(tree.root(), [&](const BinaryNode* node) {
        if (!same || i >= seen.payloads.size()) return;
        const auto& [value, text] = seen.payloads[i++];
        same = value == node->value;
        if (trees::isStringKind(tree.kind())) same = same && std::strcmp(text.c_str(), node->text) == 0;
    });
    ASSERT_TRUE(same) << "payload " << i;
    ASSERT_EQ(i, seen.payloads.size());
}

// Whether the file is exactly what the writer makes of the tree read from it
// (a string tree's lengths also those of its texts, which hold no line feed).
bool writtenAsRead(const std::string& bytes)
{
    const auto tree = trees::testing::loadTreeBytes<BinaryNode>(bytes);
    bool texts = true;
    if (trees::isStringKind(tree.kind()))
        trees::walkPreorder(tree.root(), [&](const BinaryNode* node) {
            const std::string_view text(node->text);
            texts = texts && static_cast<std::size_t>(node->value) == text.size() && text.find('\n') == text.npos;
        });
    return texts && trees::testing::saveTreeText(tree, tree.kind()) == bytes;
}

std::string mutate(std::string bytes, std::mt19937& random)
{
    static const std::string interesting = "LRF#0123456789ABCDEFabcdefx \n\r\t\0\x1a-";
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) {
        const std::size_t at = bytes.empty() ? 0 : random() % (bytes.size() + 1);
        const char c = random() % 4 == 0 ? static_cast<char>(random()) : interesting[random() % interesting.size()];
        switch (random() % 5) {
        case 0: if (at < bytes.size()) bytes[at] = c; break;
        case 1: bytes.insert(at, 1, c); break;
        case 2: if (at < bytes.size()) bytes.erase(at, 1); break;
        case 3: bytes.resize(at); break;  // cut off
        case 4: bytes.insert(at, bytes.substr(at / 2, random() % 12)); break;
        }
    }
    return bytes;
}

// On Windows the programs read the file in text mode; the same translation
// by hand, as a reference for the check's model of it.
std::string asTextModeReads(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1a') break;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i];
    }
    return out;
}

std::string randomFile(std::mt19937& random, int round)
{
    const trees::TreeKind kinds[] = {trees::KIND_NUMBERS, trees::KIND_PLAIN_STRINGS, trees::KIND_SORTED_STRINGS};
    const trees::TreeKind kind = kinds[round % 3];
    const auto tree = trees::testing::randomTree(random, 1 + random() % 8, round % 2 == 0 ? 1.0 : 0.0, kind);
    return trees::testing::saveTreeText(tree, kind);
}

TEST(CheckAgainstTheReader, SaysWhatTheReaderBuildsAndFaultsExactlyWhereTheFileDeparts)
{
    trees::testing::ScratchDirectory scratch;
    std::mt19937 random(7);
    int wellFormed = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string bytes = round % 10 == 0 ? randomFile(random, round) : mutate(randomFile(random, round), random);
        Seen seen;
        check(bytes, seen);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        expectSameReading(bytes, seen);
        const bool written = writtenAsRead(bytes);
        ASSERT_EQ(seen.summary.faults == 0, written);
        wellFormed += written ? 1 : 0;
    }
    // Both sides were seen often: a mutation now and then leaves a file well-formed.
    EXPECT_GT(wellFormed, 400);
    EXPECT_LT(wellFormed, 3000);
}

TEST(CheckAgainstTheReader, ModelsTextModeAsWindowsReads)
{
    trees::testing::ScratchDirectory scratch;
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = mutate(randomFile(random, round), random);
        // Line ends and Ctrl-Z bytes where text mode changes what is read.
        for (int i = 0; i < 2; ++i) {
            const std::size_t at = random() % (bytes.size() + 1);
            bytes.insert(at, random() % 3 == 0 ? "\x1a" : "\r\n");
        }
        Seen seen;
        check(bytes, seen, true);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        expectSameReading(asTextModeReads(bytes), seen);
    }
}

}  // namespace
