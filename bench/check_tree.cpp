// bench_check_tree: reads a tree file strictly, as the writer lays it out,
// and checks what the generator promised. Written apart from the generator
// on purpose, so that the two do not share a mistake.
//
//   bench_check_tree FILE [--nodes N] [--left N] [--right N] [--leaves N]
//                    [--one-child N] [--height N] [--max-height N]
//                    [--kind HEX] [--constant X] [--expression] [--varied]
//
// Prints the counts it found; exits 1 with a message on the first fault.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// readShape fills these and main compares them with the command line. Height counts edges, not
// levels, so a lone root has height 0.
struct Counts {
    std::int64_t nodes = 0, left = 0, right = 0, leaves = 0, oneChild = 0, height = 0;
};

// Never returns, so callers may use a value right after testing it, with no else branch.
[[noreturn]] void reject(const std::string& message) {
    std::fprintf(stderr, "bench_check_tree: %s\n", message.c_str());
    std::exit(1);
}

// Binary mode keeps offsets and text lengths equal to the bytes on disk, with no line-end
// translation.
std::string readWholeFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) reject(std::string("cannot open ") + path);
    std::string bytes;
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    std::fclose(file);
    return bytes;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is not what the writer writes
}

// Moves pos past the digits it reads, so successive calls walk through the file. pos must not
// exceed the size, or the unsigned subtraction in the length test would wrap. Eight digits are the
// most that fit the result; "1277" gives 0x1277, which is 4727.
std::uint32_t readHex(const std::string& bytes, std::size_t& pos, int digits, const char* what) {
    if (bytes.size() - pos < static_cast<std::size_t>(digits)) reject(std::string("file ends inside ") + what);
    std::uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = hexDigit(bytes[pos++]);
        if (digit < 0) reject(std::string("not an uppercase hexadecimal digit in ") + what);
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The shape code as the writer spells it: per node an optional "L" child,
// an optional "R" child, then the closing "F" ("#" for the root). Returns
// each node's child flags in preorder (bit 1 left, bit 2 right).
std::vector<std::uint8_t> readShape(const std::string& bytes, std::size_t& pos, Counts& counts) {
    std::vector<std::uint8_t> preorder{0};
    std::vector<std::size_t> open{0};  // preorder indices of the open nodes, root first
    while (!open.empty()) {
        if (pos >= bytes.size()) reject("file ends inside the shape code");
        const char c = bytes[pos++];
        // This reference is valid only until the push_back into preorder below, which may move the
        // elements; each turn therefore fetches it anew.
        std::uint8_t& flags = preorder[open.back()];
        // A left child is accepted only while the node has no child at all. An L after an R, or a
        // second L, falls through to the closing test and is rejected there.
        if (c == 'L' && flags == 0) {
            flags = 1;
            ++counts.left;
        } else if (c == 'R' && (flags & 2) == 0) {
            flags |= 2;
            ++counts.right;
        } else {
            // Only the root is open when the stack holds one entry, so '#' can end the code
            // nowhere else, and popping the root ends the loop.
            const char closing = open.size() == 1 ? '#' : 'F';
            if (c != closing) reject("unexpected character in the shape code at offset " + std::to_string(pos - 1));
            if (flags == 0) ++counts.leaves;
            if (flags == 1 || flags == 2) ++counts.oneChild;
            open.pop_back();
            continue;
        }
        // The index is taken before the push, so it names the entry the next line adds.
        open.push_back(preorder.size());
        preorder.push_back(0);
        counts.height = std::max(counts.height, static_cast<std::int64_t>(open.size()) - 1);
    }
    counts.nodes = static_cast<std::int64_t>(preorder.size());
    return preorder;
}

// Digits with at most one point, and at least one digit: "12", "5." and ".5" pass, while "", "."
// and "-3" do not.
bool isNumberText(std::string_view text) {
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, and "010" gives 8.
std::int64_t wholeArgument(const char* text) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 0);
    // The empty text needs its own test, because there the end pointer also stands on the
    // terminating NUL.
    if (*text == '\0' || *end != '\0') reject(std::string("not a whole number: ") + text);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) reject("usage: bench_check_tree FILE [checks...]");
    std::map<std::string, std::int64_t> expected;
    bool expression = false, varied = false;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--expression") {
            expression = true;
        } else if (name == "--varied") {
            varied = true;
        } else if (i + 1 < argc && name == "--kind") {
            // Read as base 16 without a prefix, so that "1277" matches the four digits in the
            // file.
            expected[name] = std::strtoll(argv[++i], nullptr, 16);
        } else if (i + 1 < argc) {
            // Names are stored unchecked here; one that is not known is rejected only after the
            // file has been read. A repeated option keeps its last value.
            expected[name] = wholeArgument(argv[++i]);
        } else {
            reject("option " + name + " needs a value");
        }
    }

    const std::string bytes = readWholeFile(argv[1]);
    // On a file shorter than nine bytes compare sees fewer characters and reports a difference, so
    // past this line position 9 lies within the data.
    if (bytes.compare(0, 9, "KX-3150-t") != 0) reject("no signature");
    std::size_t pos = 9;
    const std::uint32_t kind = readHex(bytes, pos, 4, "the kind");
    // The kind is compared as a signed 16-bit number, so 8000 and up turn negative and count as
    // number kinds: 1800 (6144) means strings, while 17FF (6143) and 8000 (-32768) mean numbers.
    const bool stringTree = static_cast<std::int16_t>(static_cast<std::uint16_t>(kind)) > 6143;
    Counts counts;
    const std::vector<std::uint8_t> preorder = readShape(bytes, pos, counts);

    std::uint32_t firstValue = 0;
    bool sawDifferent = false;
    for (std::size_t node = 0; node < preorder.size(); ++node) {
        const std::uint32_t value = readHex(bytes, pos, 8, "a payload number");
        if (node == 0) firstValue = value;
        sawDifferent = sawDifferent || value != firstValue;
        // The cast maps a negative constant to the bits stored in the file: -1 is compared as
        // FFFFFFFF.
        if (expected.count("--constant") != 0 && value != static_cast<std::uint32_t>(expected["--constant"])) {
            reject("node " + std::to_string(node) + " does not hold the constant");
        }
        if (!stringTree) continue;
        // In a string tree the payload number is the length of the text that follows. Comparing it
        // with the bytes left avoids a sum that could overflow.
        if (value > bytes.size() - pos) reject("text of node " + std::to_string(node) + " runs past the end");
        const std::string_view text(bytes.data() + pos, value);
        pos += value;
        if (text.find('\n') != std::string_view::npos || text.find('\0') != std::string_view::npos) {
            reject("text of node " + std::to_string(node) + " holds a line feed or NUL");
        }
        if (expression) {
            const bool inner = preorder[node] != 0;
            // One child is enough to make a node an operator; only a leaf must hold a number.
            const bool fits = inner ? text == "+" || text == "-" || text == "*" : isNumberText(text);
            if (!fits) reject("node " + std::to_string(node) + " holds '" + std::string(text) + "'");
        }
    }
    if (pos != bytes.size()) reject(std::to_string(bytes.size() - pos) + " bytes after the last record");
    // The loop skips the text checks under a number kind, so without this test --expression would
    // pass there unchecked.
    if (expression && !stringTree) reject("expression tree under a number kind");
    // A tree of one node always fails --varied, since there is no second value to differ.
    if (varied && !sawDifferent) reject("every node holds the same value");

    const std::map<std::string, std::int64_t> found = {
        {"--nodes", counts.nodes},   {"--left", counts.left},         {"--right", counts.right},
        {"--leaves", counts.leaves}, {"--one-child", counts.oneChild}, {"--height", counts.height},
        {"--kind", kind}};
    // The map is ordered by name, so when several checks fail, the alphabetically first is
    // reported, whatever their order on the command line.
    for (const auto& [name, want] : expected) {
        // The constant was compared node by node above and has no entry in found, so looking it up
        // would reject it as unknown.
        if (name == "--constant") continue;
        if (name == "--max-height") {
            if (counts.height > want) reject("height " + std::to_string(counts.height) + " above " + std::to_string(want));
            continue;
        }
        const auto it = found.find(name);
        if (it == found.end()) reject("unknown check " + name);
        if (it->second != want) {
            reject(name.substr(2) + " is " + std::to_string(it->second) + ", expected " + std::to_string(want));
        }
    }
    std::printf("nodes=%lld left=%lld right=%lld leaves=%lld one_child=%lld height=%lld kind=%04X\n",
                static_cast<long long>(counts.nodes), static_cast<long long>(counts.left),
                static_cast<long long>(counts.right), static_cast<long long>(counts.leaves),
                static_cast<long long>(counts.oneChild), static_cast<long long>(counts.height), kind);
    return 0;
}
