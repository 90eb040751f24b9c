#include "treelib/notation/tree_notation.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>

#include "treelib/text/digits.h"
#include "treelib/walks/preorder_scan.h"
#include "treelib/text/display_width.h"
#include "treelib/text/escaping.h"

namespace trees {

namespace {

// A message quotes at most this many bytes of a token, then "...".
constexpr std::size_t SHOWN_LIMIT = 40;

}  // namespace

std::string shownToken(std::string_view raw)
{
    // A quoted text brings its own quotes, unless it is cut short.
    if (!raw.empty() && raw.front() == '"')
        return raw.size() > SHOWN_LIMIT ? quoted(raw.substr(1), SHOWN_LIMIT - 1) : terminalSafe(raw);
    return quoted(raw, SHOWN_LIMIT);
}

namespace {

constexpr bool isSeparator(unsigned char c) { return isFormatSpace(c) || c == ','; }

constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

void appendControlEscaped(std::string& out, std::string_view bytes) { appendTerminalSafe(out, bytes); }

[[noreturn]] void fail(std::size_t offset, std::string what) { throw NotationError{offset, std::move(what)}; }

constexpr std::string_view LINE_FEED_IN_TEXT = "a text cannot hold a line feed (a tree file cannot carry one)";
constexpr std::string_view NUL_IN_TEXT = "a text cannot hold a NUL byte (the programs end a text there)";

// ---- Level order ----

// Both spellings of a missing child that students paste: LeetCode's and
// Python's.
bool isNullWord(std::string_view word) { return word == "null" || word == "None"; }

// A decimal with a fraction or an exponent: 2.5, 1e3, -0.5E-2.
bool isFractionOrExponent(std::string_view s)
{
    std::size_t i = s.empty() || (s[0] != '-' && s[0] != '+') ? 0 : 1;
    bool digit = false, dot = false, exponent = false;
    for (; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (isDigit(c)) {
            digit = true;
        } else if (c == '.' && !dot && !exponent) {
            dot = true;
        } else if ((c == 'e' || c == 'E') && digit && !exponent) {
            exponent = true;
            if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) ++i;
            if (i + 1 == s.size()) return false;
        } else {
            return false;
        }
    }
    return digit && (dot || exponent);
}

struct ListToken {
    std::size_t offset = 0;
    std::string_view raw;   // as written, quotes included
    std::string_view text;  // the text it stands for
    bool quoted = false;
    bool null = false;
};

// The tokens of a list, without one pair of brackets around the whole of it.
class ListLexer {
public:
    // One pair of brackets around the whole list is dropped; a bracket at
    // one end without its partner at the other is named where it stands.
    // A bare text may begin with "[" or end with "]", so with texts only a
    // bracket beside a quote (a pasted list of quoted texts) is taken as one.
    ListLexer(std::string_view text, bool strings) : text_(text), end_(text.size()), strings_(strings)
    {
        while (pos_ < end_ && isFormatSpace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        while (end_ > pos_ && isFormatSpace(static_cast<unsigned char>(text_[end_ - 1]))) --end_;
        const bool opens = pos_ < end_ && text_[pos_] == '[';
        const bool closes = end_ > pos_ && text_[end_ - 1] == ']';
        const bool pair = opens && closes && end_ - pos_ >= 2;
        if (opens && !pair && (!strings || (end_ - pos_ > 1 && text_[pos_ + 1] == '"')))
            fail(pos_, "this \"[\" is never closed: a list in brackets ends with \"]\"");
        if (closes && !pair && (!strings || (end_ - pos_ > 1 && text_[end_ - 2] == '"')))
            fail(end_ - 1, "this \"]\" has no \"[\" before it: a list in brackets begins with \"[\"");
        if (pair) {
            ++pos_;
            --end_;
        }
    }

    bool next(ListToken& token)
    {
        // Commas separate items; two with nothing between them, or one at
        // either end, leave an item out, which a list of levels cannot take.
        std::size_t commas = 0;
        std::size_t lastComma = 0;
        while (pos_ < end_ && isSeparator(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == ',') {
                if (commas != 0 || !started_)
                    fail(pos_, std::string(commas != 0 ? "an empty item between two commas"
                                                       : "an empty item before the first comma") +
                                   ": write null for a missing child" +
                                   (strings_ ? " (\"\" for an empty text)" : ""));
                ++commas;
                lastComma = pos_;
            }
            ++pos_;
        }
        if (pos_ == end_) {
            if (commas != 0)
                fail(lastComma, "an empty item after the last comma: trailing nulls may be left out, commas not");
            return false;
        }
        started_ = true;
        token.offset = pos_;
        if (text_[pos_] == '"') {
            readQuoted(token);
        } else {
            readBare(token);
        }
        token.raw = text_.substr(token.offset, pos_ - token.offset);
        return true;
    }

private:
    void readBare(ListToken& token)
    {
        while (pos_ < end_ && !isSeparator(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == '"')
                fail(pos_, "a quote inside an unquoted text: quote the whole text and write \\\" for the quote");
            if (text_[pos_] == '\0' && strings_) fail(pos_, std::string(NUL_IN_TEXT));
            ++pos_;
        }
        token.text = text_.substr(token.offset, pos_ - token.offset);
        token.quoted = false;
        token.null = isNullWord(token.text);
    }

    void readQuoted(ListToken& token)
    {
        decoded_.clear();
        ++pos_;
        for (;;) {
            if (pos_ == end_) fail(token.offset, "this quoted text has no closing quote");
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') break;
            if (c == '\n') fail(pos_, std::string(LINE_FEED_IN_TEXT));
            if (c == '\0') fail(pos_, std::string(NUL_IN_TEXT));
            if (c != '\\') {
                decoded_ += static_cast<char>(c);
                ++pos_;
                continue;
            }
            readEscape();
        }
        ++pos_;
        if (pos_ < end_ && !isSeparator(static_cast<unsigned char>(text_[pos_])))
            fail(pos_, "no blank or comma after the closing quote");
        token.text = decoded_;
        token.quoted = true;
        token.null = false;
    }

    void readEscape()
    {
        const std::size_t at = pos_;
        if (at + 1 == end_) fail(at, "this quoted text has no closing quote");
        const char e = text_[at + 1];
        pos_ = at + 2;
        switch (e) {
        case '"': decoded_ += '"'; return;
        case '\\': decoded_ += '\\'; return;
        case 't': decoded_ += '\t'; return;
        case 'r': decoded_ += '\r'; return;
        case 'n': fail(at, std::string(LINE_FEED_IN_TEXT));
        case 'x': break;
        default:
            fail(at, "unknown escape " + shownToken(text_.substr(at, 2)) +
                         ": a quoted text knows \\\" \\\\ \\t \\r and \\xHH");
        }
        const int high = at + 2 < end_ ? hexValue(static_cast<unsigned char>(text_[at + 2])) : -1;
        const int low = at + 3 < end_ ? hexValue(static_cast<unsigned char>(text_[at + 3])) : -1;
        if (high < 0 || low < 0) fail(at, "\\x wants two hexadecimal digits");
        const int byte = high * 16 + low;
        if (byte == '\n') fail(at, std::string(LINE_FEED_IN_TEXT));
        if (byte == 0) fail(at, std::string(NUL_IN_TEXT));
        decoded_ += static_cast<char>(byte);
        pos_ = at + 4;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t end_;
    bool strings_;
    bool started_ = false;  // a token was read
    std::string decoded_;
};

// A decimal number, signed, within 32 bits.
std::int32_t parseNumberToken(const ListToken& token)
{
    if (token.quoted) fail(token.offset, "a quoted text in a tree of numbers (texts want --strings)");
    const std::string_view s = token.text;
    const Int32Reading reading = readInt32(s);
    if (reading.fault == NumberFault::NotANumber) {
        const std::size_t bracket = s.find_first_of("[]");
        if (bracket != std::string_view::npos)
            fail(token.offset + bracket, std::string("a \"") + s[bracket] +
                                             "\" inside the list: one pair of brackets goes around the whole list");
        if (isFractionOrExponent(s)) fail(token.offset, shownToken(token.raw) + " is not a whole number: whole numbers only");
        const bool anyDigit = std::any_of(s.begin(), s.end(), [](char c) { return isDigit(static_cast<unsigned char>(c)); });
        fail(token.offset, shownToken(token.raw) + " is not a number" +
                               (anyDigit ? "" : " (null marks a missing child; texts want --strings)"));
    }
    if (reading.fault == NumberFault::OutOfRange) fail(token.offset, shownToken(token.raw) + std::string(OUTSIDE_INT32));
    return reading.value;
}

void fill(Tree<BinaryNode>& tree, BinaryNode& node, const ListToken& token, bool strings)
{
    if (strings)
        setNodeText(tree, node, token.text, token.offset);
    else
        node.value = parseNumberToken(token);
}

}  // namespace

void setNodeText(Tree<BinaryNode>& tree, BinaryNode& node, std::string_view text, std::size_t offset)
{
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw NotationError{offset,  "a text longer than 2147483647 bytes"};
    node.text = tree.copyText(text);
    node.value = static_cast<std::int32_t>(text.size());
}

Tree<BinaryNode> makeLevelOrder(std::string_view text, bool strings, TreeKind kind)
{
    Tree<BinaryNode> tree(kind);
    ListLexer lexer(text, strings);
    ListToken token;
    if (!lexer.next(token)) fail(text.size(), "the notation is empty" + std::string(NO_EMPTY_TREE));
    if (token.null) fail(token.offset, "the root cannot be null" + std::string(NO_EMPTY_TREE));
    BinaryNode* root = tree.newNode(nullptr);
    tree.setRoot(root);
    fill(tree, *root, token, strings);

    // Present nodes whose children are still to come, in the order listed.
    std::deque<BinaryNode*> waiting{root};
    bool leftNext = true;
    while (lexer.next(token)) {
        if (waiting.empty())
            fail(token.offset, shownToken(token.raw) + " is one child too many: every node before it has both children given");
        BinaryNode* parent = waiting.front();
        if (!token.null) {
            BinaryNode* child = tree.newNode(parent);
            fill(tree, *child, token, strings);
            (leftNext ? parent->leftChild : parent->rightChild) = child;
            waiting.push_back(child);
        }
        if (!leftNext) waiting.pop_front();
        leftNext = !leftNext;
    }
    return tree;
}

std::vector<BinaryNode*> makeValues(Tree<BinaryNode>& tree, std::string_view notation, bool strings)
{
    ListLexer lexer(notation, strings);
    ListToken token;
    std::vector<BinaryNode*> nodes;
    while (lexer.next(token)) {
        if (token.null)
            fail(token.offset, shownToken(token.raw) + " marks a missing child; values to insert are all present");
        BinaryNode* node = tree.newNode(nullptr);
        fill(tree, *node, token, strings);
        nodes.push_back(node);
    }
    if (nodes.empty()) fail(notation.size(), "the notation is empty" + std::string(NO_EMPTY_TREE));
    return nodes;
}

std::optional<TreeKind> parseKind(std::string_view digits)
{
    if (digits.size() != 4) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        const int digit = hexValue(static_cast<unsigned char>(c));
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<TreeKind>(static_cast<std::uint16_t>(value));
}

NotationText NotationText::fromArguments(std::span<const std::string_view> arguments,
                                        std::span<const std::size_t> numbers)
{
    NotationText notation;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!notation.argumentStarts_.empty()) notation.text_ += ' ';
        notation.argumentStarts_.push_back(notation.text_.size());
        notation.argumentNumbers_.push_back(i < numbers.size() ? numbers[i] : i + 1);
        notation.text_ += arguments[i];
    }
    return notation;
}

NotationText NotationText::fromInput(std::string bytes)
{
    // A byte-order mark that an editor put in front is no part of the notation.
    if (bytes.starts_with("\xef\xbb\xbf")) bytes.erase(0, 3);
    NotationText notation;
    notation.text_ = std::move(bytes);
    return notation;
}

std::string NotationText::where(std::size_t offset) const
{
    if (offset >= text_.size()) return "at the end";
    if (!argumentStarts_.empty()) {
        const auto after = std::upper_bound(argumentStarts_.begin(), argumentStarts_.end(), offset);
        const auto index = static_cast<std::size_t>(after - argumentStarts_.begin());
        const std::size_t start = argumentStarts_[index - 1];
        return "argument " + decimalText(argumentNumbers_[index - 1]) + ", column " +
               decimalText(characterCount(std::string_view(text_).substr(start, offset - start)) + 1);
    }
    const std::string_view before = std::string_view(text_).substr(0, offset);
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return "line " + decimalText(line) + ", column " +
           decimalText(characterCount(before.substr(lineStart)) + 1);
}

struct ListReader::State {
    ListLexer lexer;
    ListToken token;
    bool strings;
    std::size_t textSize;
};

ListReader::ListReader(std::string_view text, bool strings)
    : state_(std::make_unique<State>(State{ListLexer(text, strings), ListToken{}, strings, text.size()}))
{
}

ListReader::~ListReader() = default;

BinaryNode* ListReader::readRoot(Tree<BinaryNode>& tree)
{
    if (!next()) fail(state_->textSize, "the notation is empty" + std::string(NO_EMPTY_TREE));
    if (null()) fail(offset(), "the root cannot be null" + std::string(NO_EMPTY_TREE));
    BinaryNode* root = newNode(tree);
    tree.setRoot(root);
    return root;
}

bool ListReader::next() { return state_->lexer.next(state_->token); }

bool ListReader::null() const { return state_->token.null; }

std::size_t ListReader::offset() const { return state_->token.offset; }

BinaryNode* ListReader::newNode(Tree<BinaryNode>& tree) const
{
    BinaryNode* node = tree.newNode(nullptr);
    fill(tree, *node, state_->token, state_->strings);
    return node;
}

void appendTextToken(std::string& out, std::string_view text, bool ascii)
{
    bool bare = !text.empty() && !isNullWord(text);
    unsigned char high = 0;  // any bit 7: only such bytes can make a C1 or a bidirectional control
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || c == ',' || c == '"' || c == '\\' || (ascii && c >= 0x80)) {
            bare = false;
            break;
        }
        high |= c;
    }
    if (bare && !ascii && high >= 0x80) {  // a C1 control, or a byte a terminal may take for one
        std::string safe;
        appendControlEscaped(safe, text);
        bare = safe.size() == text.size();
    }
    if (bare) {
        out += text;
        return;
    }
    out += '"';
    appendEscaped(out, text, ascii);
    out += '"';
}

void appendPayloadToken(std::string& out, const BinaryNode& node, bool strings, bool ascii)
{
    if (strings) {
        appendTextToken(out, node.text != nullptr ? std::string_view(node.text) : std::string_view(), ascii);
        return;
    }
    appendDecimal(out, node.value);
}

void writePayloadToken(OutputBuffer& out, const BinaryNode& node, bool strings, bool ascii, std::string& scratch)
{
    if (!strings) {
        out.writeDecimal(node.value);
        return;
    }
    scratch.clear();
    appendPayloadToken(scratch, node, true, ascii);
    out.write(scratch);
}

void writeLevelOrder(OutputBuffer& out, const BinaryNode* root, bool strings, bool ascii)
{
    std::string token;
    auto writeToken = [&](const BinaryNode& node) { writePayloadToken(out, node, strings, ascii, token); };
    out.put('[');
    writeToken(*root);
    // Nulls are written only once a node follows them: trailing ones are left out.
    std::size_t nullsPending = 0;
    std::deque<const BinaryNode*> waiting{root};
    while (!waiting.empty()) {
        const BinaryNode* node = waiting.front();
        waiting.pop_front();
        for (const BinaryNode* child : {node->leftChild, node->rightChild}) {
            if (child == nullptr) {
                ++nullsPending;
                continue;
            }
            for (; nullsPending != 0; --nullsPending) out.write(",null");
            out.put(',');
            writeToken(*child);
            waiting.push_back(child);
        }
    }
    out.write("]\n");
}

namespace {

// A number tree's level order from its nodes in preorder. Nodes of one
// level come in preorder from left to right, so a stable sort by depth
// (counted, then scattered) gives the level order; each node is kept as
// its number and whether it has each child, which is all the list needs,
// so that the list reads two compact arrays in order and no node twice.
// A tree deeper than this many levels has few nodes a level, which the walk
// from the root meets nearly in memory order (a chain in exactly that): it is
// left to that walk, and the levels' counts stay small. False then, and
// nothing is written.
constexpr std::size_t MOST_LEVELS_SORTED = std::size_t{1} << 16;

bool writeNumbersLevelOrder(OutputBuffer& out, std::span<const BinaryNode> nodes)
{
    constexpr std::uint64_t HAS_LEFT = std::uint64_t{1} << 32;
    constexpr std::uint64_t HAS_RIGHT = std::uint64_t{1} << 33;
    auto below = [](std::uint32_t parentDepth, const BinaryNode&) { return parentDepth + 1; };  // the root's 0 by wrap-around
    constexpr auto ABOVE_ROOT = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> starts;  // nodes of each level, then where each level's next node goes
    bool deep = false;
    scanPreorder(nodes, ABOVE_ROOT, below, [&starts, &deep](const BinaryNode&, std::uint32_t depth) {
        if (depth >= starts.size()) {
            deep = deep || depth >= MOST_LEVELS_SORTED;
            if (deep) return;
            starts.resize(std::size_t{depth} + 1);
        }
        ++starts[depth];
    });
    if (deep) return false;
    std::uint32_t before = 0;
    for (std::uint32_t& start : starts) before += std::exchange(start, before);
    // Every entry is written before it is read: no zeros first.
    const auto levelOrder = std::make_unique_for_overwrite<std::uint64_t[]>(nodes.size());
    scanPreorder(nodes, ABOVE_ROOT, below, [&](const BinaryNode& node, std::uint32_t depth) {
        levelOrder[starts[depth]++] = static_cast<std::uint32_t>(node.value) | (node.leftChild != nullptr ? HAS_LEFT : 0) |
                                      (node.rightChild != nullptr ? HAS_RIGHT : 0);
    });
    auto writeNumber = [&out](std::uint64_t entry) { out.writeDecimal(static_cast<std::int32_t>(static_cast<std::uint32_t>(entry))); };
    out.put('[');
    writeNumber(levelOrder[0]);
    // Each node's children are the next nodes of the level order; nulls are
    // written only once a node follows them.
    std::size_t next = 1;
    std::size_t nullsPending = 0;
    for (const std::uint64_t entry : std::span(levelOrder.get(), nodes.size())) {
        for (const std::uint64_t side : {HAS_LEFT, HAS_RIGHT}) {
            if ((entry & side) == 0) {
                ++nullsPending;
                continue;
            }
            for (; nullsPending != 0; --nullsPending) out.write(",null");
            out.put(',');
            writeNumber(levelOrder[next++]);
        }
    }
    out.write("]\n");
    return true;
}

}  // namespace

void writeLevelOrder(OutputBuffer& out, const Tree<BinaryNode>& tree, bool strings, bool ascii)
{
    const std::span<const BinaryNode> nodes = tree.nodesInPreorder();
    // Depths and positions are counted in 32 bits.
    if (strings || nodes.empty() || nodes.size() >= std::numeric_limits<std::uint32_t>::max() ||
        !writeNumbersLevelOrder(out, nodes))
        writeLevelOrder(out, tree.root(), strings, ascii);
}

}  // namespace trees
