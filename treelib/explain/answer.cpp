/*
 * Compares what a program writes with what a file holds and words the first difference for a
 * reader. Whole texts go through firstDifference; output still being written goes through
 * ComparingOutput, which remembers where it left the expected bytes and keeps a short piece from
 * there, the two things describeDifference asks for. Tree files are checked byte for byte through
 * that same sink, or node by node in treeDifference. The pattern functions work the other way
 * round and read numbers back out of formatted text.
 */
#include "treelib/explain/answer.h"

#include <algorithm>
#include <cstring>

#include "treelib/notation/tree_notation.h"
#include "treelib/text/escaping.h"
#include "treelib/tree/tree_kind.h"

namespace trees::explain {

namespace {

constexpr std::size_t PIECE_SHOWN = 24;    // characters of each side shown at a difference
constexpr std::size_t WRITTEN_KEPT = 256;  // bytes kept from the first difference on

// A piece of a report from `at` on, up to the end of its line, in UTF-8
// with control bytes escaped: "\"Level 3:  sum 4.\"", or "its end".
std::string pieceAt(std::string_view text, std::size_t at, TextEncoding encoding)
{
    if (at >= text.size()) return "its end";
    std::string_view piece = text.substr(at, PIECE_SHOWN);
    const std::size_t lineEnd = piece.find('\n');
    if (lineEnd != std::string_view::npos && lineEnd > 0) piece = piece.substr(0, lineEnd);
    // A difference at the line feed itself would otherwise leave nothing to show between the
    // quotes.
    if (lineEnd == 0) piece = piece.substr(0, 1);  // the line feed itself
    std::string utf8;
    appendAsUtf8(utf8, piece, encoding);
    std::string shown = "\"";
    appendTerminalSafe(shown, utf8);
    // The two characters put in hold no line feed, so the scan can move on from the next byte and
    // ends.
    for (std::size_t i = 0; i < shown.size(); ++i) {  // the line feed as its escape
        if (shown[i] == '\n') shown.replace(i, 1, "\\n");
    }
    shown += '"';
    return shown;
}

}  // namespace

std::string describeDifference(std::string_view actual, std::size_t at, std::string_view expectedFromThere,
                               std::string_view fileName, std::string_view program, TextEncoding encoding)
{
    // Clipped, so that a difference past the end of `actual` still gets a line and column, counted
    // from its last line.
    const std::string_view before = actual.substr(0, std::min(at, actual.size()));
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    std::string said = "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": " +
                       std::string(fileName) + " has " + pieceAt(actual, at, encoding) + " where " +
                       std::string(program) + " writes " + pieceAt(expectedFromThere, 0, encoding);
    return said;
}

std::optional<std::string> firstDifference(std::string_view expected, std::string_view actual,
                                           std::string_view fileName, std::string_view program,
                                           TextEncoding encoding)
{
    // The walk stops at the shorter end. With "abc" expected and "ab" found, `at` is 2, and the
    // message says the file has its end where the program writes "c".
    const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (e == expected.end() && a == actual.end()) return std::nullopt;
    const auto at = static_cast<std::size_t>(e - expected.begin());
    return describeDifference(actual, at, expected.substr(at), fileName, program, encoding);
}

// Takes the output block by block. `at_` is how many bytes have agreed so far and never passes the
// end of `expected_`; `differsAt_` stays SIZE_MAX until a difference is found. With "abcd"
// expected, two bytes agreed and "cde" arriving, two more agree, the difference is at 4 and "e" is
// kept.
bool ComparingOutput::drain(const char* bytes, std::size_t count)
{
    if (differsAt_ == SIZE_MAX) {
        const std::size_t agreeable = std::min(count, expected_.size() - at_);
        const char* e = expected_.data() + at_;
        std::size_t i = 0;
        // Blocks that agree are settled in one call; the byte loop is for finding the place inside
        // the block that differs.
        if (agreeable != 0 && std::memcmp(bytes, e, agreeable) == 0) {
            i = agreeable;
        } else {
            while (i < agreeable && bytes[i] == e[i]) ++i;
        }
        // Falling short of `count` means that either a byte differs or the expected bytes have run
        // out; both are a difference at this place.
        if (i == count) {
            at_ += count;
            return true;
        }
        differsAt_ = at_ + i;
        bytes += i;
        count -= i;
    }
    if (written_.size() < WRITTEN_KEPT) written_.append(bytes, std::min(count, WRITTEN_KEPT - written_.size()));
    // Success even after a difference: the writer carries on and the surplus is dropped.
    return true;
}

// Ask only once everything is written. Expected bytes not reached by then count as a difference,
// and that verdict stays.
bool ComparingOutput::same()
{
    // Bytes still waiting in the buffer have not been through drain yet and would look missing.
    flush();
    if (differsAt_ == SIZE_MAX && at_ != expected_.size()) differsAt_ = at_;  // the file goes on
    return differsAt_ == SIZE_MAX;
}

namespace {

// One conversion of a pattern at `at`: its argument (from 1; 0 where it
// names none) and whether it is %d; false at a plain character.
bool conversionAt(std::string_view pattern, std::size_t& at, std::size_t& argument, bool& number)
{
    // "%%" and a lone "%" at the end are plain characters, left to the caller.
    if (pattern[at] != '%' || at + 1 >= pattern.size() || pattern[at + 1] == '%') return false;
    std::size_t i = at + 1;
    argument = 0;
    std::size_t digits = i;
    while (digits < pattern.size() && pattern[digits] >= '0' && pattern[digits] <= '9') ++digits;
    // Digits name an argument only when "$" follows: "%2$d" gives argument 2 and leaves `i` at the
    // "d".
    if (digits < pattern.size() && digits > i && pattern[digits] == '$') {
        for (; i < digits; ++i) argument = argument * 10 + static_cast<std::size_t>(pattern[i] - '0');
        i = digits + 1;
    }
    if (i >= pattern.size() || (pattern[i] != 'd' && pattern[i] != 's')) return false;
    number = pattern[i] == 'd';
    // Moved only on success, so after a false the caller still stands at the same character.
    at = i + 1;
    return true;
}

// `numbers` and `arguments` run in parallel, one entry for each %d in the order of the text; a %s
// leaves no entry. `used` is how many bytes of the text the pattern covered.
struct Matched {
    std::vector<std::int64_t> numbers;
    std::vector<std::size_t> arguments;
    std::size_t used = 0;
};

// Walks text and pattern together, without ever going back. The text may go on after the pattern
// ends: "Level %d: sum %d." on "Level 3: sum 4.\n" gives 3 and 4 with 15 bytes used. A %s ends at
// the first occurrence of the pattern's next character, even one that belongs to the text put in.
std::optional<Matched> matchAll(std::string_view text, std::string_view pattern)
{
    Matched matched;
    std::size_t t = 0;
    std::size_t p = 0;
    while (p < pattern.size()) {
        std::size_t argument = 0;
        bool number = false;
        std::size_t next = p;
        if (conversionAt(pattern, next, argument, number)) {
            p = next;
            if (number) {
                std::size_t digitsFrom = t;
                if (digitsFrom < text.size() && text[digitsFrom] == '-') ++digitsFrom;
                // At most 12 digits are taken, so the value cannot overflow; further digits are
                // left for the rest of the pattern to match.
                std::size_t end = digitsFrom;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - digitsFrom < 12) ++end;
                if (end == digitsFrom) return std::nullopt;
                std::int64_t value = 0;
                for (std::size_t i = digitsFrom; i < end; ++i) value = value * 10 + (text[i] - '0');
                // `t` still stands at the number's first character, so the sign can be read here.
                matched.numbers.push_back(text[t] == '-' ? -value : value);
                matched.arguments.push_back(argument);
                t = end;
            } else {
                // A text runs up to the next plain character of the pattern.
                const char stop = p < pattern.size() ? pattern[p] : '\0';
                while (t < text.size() && text[t] != stop) ++t;
            }
            continue;
        }
        const char wanted = pattern[p] == '%' ? '%' : pattern[p];
        // "%%" takes two characters of the pattern for one of the text.
        p += pattern[p] == '%' ? 2u : 1u;
        if (t >= text.size() || text[t] != wanted) return std::nullopt;
        ++t;
    }
    matched.used = t;
    return matched;
}

}  // namespace

// The numbers come in the order they stand in the text, whatever arguments the pattern names.
// `used` is left untouched when there is no match.
std::optional<std::vector<std::int64_t>> matchPattern(std::string_view text, std::string_view pattern,
                                                      std::size_t* used)
{
    std::optional<Matched> matched = matchAll(text, pattern);
    if (!matched) return std::nullopt;
    if (used != nullptr) *used = matched->used;
    return std::move(matched->numbers);
}

// Puts the numbers back in the order of the arguments, for patterns whose wording changes that
// order: "%2$d of %1$d" on "3 of 7" gives 7, then 3.
std::optional<std::vector<std::int64_t>> matchArguments(std::string_view text, std::string_view pattern,
                                                        std::size_t* used)
{
    std::optional<Matched> matched = matchAll(text, pattern);
    if (!matched) return std::nullopt;
    if (used != nullptr) *used = matched->used;
    std::vector<std::int64_t> byArgument(matched->numbers.size());
    for (std::size_t i = 0; i < matched->numbers.size(); ++i) {
        // A %d that names no argument takes its place among the numbers alone; a %s before it is
        // not counted.
        const std::size_t argument = matched->arguments[i] == 0 ? i + 1 : matched->arguments[i];
        // An argument may exceed the count of numbers: "%1$s %2$d" holds one number, for argument
        // 2. Places that no number fills stay 0.
        if (argument > byArgument.size()) byArgument.resize(argument);
        byArgument[argument - 1] = matched->numbers[i];
    }
    return byArgument;
}

TextEncoding editionEncoding(std::string_view code)
{
    if (code == "Ru") return TextEncoding::Windows1251;
    if (code == "He") return TextEncoding::Windows1255;
    return TextEncoding::Utf8;
}

// An unlisted code is handed back as it is, so the result may point into the caller's string and
// must not outlive it.
std::string_view editionLanguage(std::string_view code)
{
    if (code == "Ru") return "Russian";
    if (code == "He") return "Hebrew";
    if (code == "En") return "English";
    return code;
}

// A text with n line feeds gives n + 1 lines: "a\nb\n" gives "a", "b" and an empty line, and an
// empty text gives one empty line.
std::vector<std::string> editionLines(std::string_view text, std::string_view code)
{
    std::string utf8;
    appendAsUtf8(utf8, text, editionEncoding(code));
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = utf8.find('\n', from);
        std::string line;
        appendTerminalSafe(line, std::string_view(utf8).substr(from, end == std::string::npos ? end : end - from));
        lines.push_back(std::move(line));
        if (end == std::string::npos) return lines;
        from = end + 1;
    }
}

namespace {

// The token is made with bytes above 127 left as they are, so it goes through appendTerminalSafe
// before it enters a message.
std::string payloadText(const BinaryNode& node, bool strings)
{
    std::string text;
    appendPayloadToken(text, node, strings, false);
    std::string safe;
    appendTerminalSafe(safe, text);
    return safe;
}

std::string childrenText(const BinaryNode& node)
{
    if (node.leftChild != nullptr && node.rightChild != nullptr) return "two children";
    if (node.leftChild != nullptr) return "a left child only";
    if (node.rightChild != nullptr) return "a right child only";
    return "no child";
}

}  // namespace

// Walks both trees in step, in preorder, and reports the first node that differs. An empty tree on
// either side gives nullopt too, so the caller has to settle emptiness for itself.
std::optional<std::string> treeDifference(const Tree<BinaryNode>& expected, TreeKind expectedKind,
                                          const Tree<BinaryNode>& actual, std::string_view fileName,
                                          std::string_view program)
{
    const std::string file(fileName);
    const std::string writer(program);
    if (actual.kind() != expectedKind)
        return "the kind: " + file + " has " + kindDigits(actual.kind()) + " where " + writer + " writes " +
               kindDigits(expectedKind);
    if (expected.empty() || actual.empty()) return std::nullopt;
    const bool strings = isStringKind(expectedKind);
    struct Step {
        const BinaryNode* want;
        const BinaryNode* have;
        std::size_t depth;
        char side;
    };
    std::vector<Step> pending{{expected.root(), actual.root(), 0, 0}};
    std::string path;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (step.depth > 0) {
            // In preorder the parent's path is still the start of `path`, so cutting to it and
            // adding one letter is enough. After "LLR", a right child of the root cuts to nothing
            // and becomes "R".
            path.resize(step.depth - 1);
            path += step.side;
        }
        // Said only once a difference is found: a tree of millions agrees at almost every node.
        auto differs = [&](std::string_view verb, const std::string& has, const std::string& writes) {
            std::string said = "node ";
            said += step.depth == 0 ? std::string("(root)") : shortPath(path);
            said += ": ";
            said += file;
            said += verb;
            said += has;
            said += " where ";
            said += writer;
            said += " writes ";
            said += writes;
            return said;
        };
        // Checked before the children are pushed: equal shapes guarantee that `have` has a child
        // wherever `want` has one, so neither pointer of a step is null.
        const bool sameShape = (step.want->leftChild == nullptr) == (step.have->leftChild == nullptr) &&
                               (step.want->rightChild == nullptr) == (step.have->rightChild == nullptr);
        if (!sameShape) return differs(" gives it ", childrenText(*step.have), childrenText(*step.want));
        // A null text counts as an empty one.
        const bool samePayload = strings ? std::strcmp(step.want->text != nullptr ? step.want->text : "",
                                                       step.have->text != nullptr ? step.have->text : "") == 0
                                         : step.want->value == step.have->value;
        if (!samePayload) return differs(" holds ", payloadText(*step.have, strings), payloadText(*step.want, strings));
        // Pushed first, so the left subtree is finished before it; both the order of reporting and
        // `path` depend on this.
        if (step.want->rightChild != nullptr)
            pending.push_back({step.want->rightChild, step.have->rightChild, step.depth + 1, 'R'});
        if (step.want->leftChild != nullptr)
            pending.push_back({step.want->leftChild, step.have->leftChild, step.depth + 1, 'L'});
    }
    return std::nullopt;
}

// The tree is written straight into the comparison, so no second copy of the file is built. True
// only when the length agrees as well.
bool writesTreeFile(const Tree<BinaryNode>& tree, TreeKind kind, std::string_view bytes)
{
    ComparingOutput compare(bytes);
    saveTreeFile(tree, kind, compare);
    return compare.same();
}

// Reads the four hexadecimal digits that follow the signature, in either case; the signature
// itself is not compared here.
std::optional<TreeKind> kindOfTreeBytes(std::string_view bytes)
{
    constexpr std::size_t KIND_AT = sizeof TREE_SIGNATURE - 1;
    if (bytes.size() < KIND_AT + 4) return std::nullopt;
    std::uint32_t kind = 0;
    for (std::size_t i = KIND_AT; i < KIND_AT + 4; ++i) {
        const char c = bytes[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        kind = kind * 16 + static_cast<std::uint32_t>(digit);
    }
    // Four digits fill 16 bits, read as signed: "04FD" is 1277, and "FFFF" is -1.
    return static_cast<TreeKind>(static_cast<std::int16_t>(static_cast<std::uint16_t>(kind)));
}

// `expected` only reserves room; a wrong guess changes no byte of the result.
std::string treeFileBytes(const Tree<BinaryNode>& tree, TreeKind kind, std::size_t expected)
{
    std::string bytes;
    bytes.reserve(expected);
    StringOutput out(bytes);
    saveTreeFile(tree, kind, out);
    // The last bytes may still be in the buffer and must reach `bytes` before it is returned.
    out.flush();
    return bytes;
}

// Each character is one edge. Up to 40 are shown whole; a path of 100 becomes its first 20, "...",
// its last 20 and "(100 edges)".
std::string shortPath(std::string_view path)
{
    constexpr std::size_t SHOWN = 40;
    if (path.empty()) return "(the root alone)";
    if (path.size() <= SHOWN) return std::string(path);
    return std::string(path.substr(0, SHOWN / 2)) + "..." + std::string(path.substr(path.size() - SHOWN / 2)) + " (" +
           std::to_string(path.size()) + " edges)";
}

}  // namespace trees::explain
