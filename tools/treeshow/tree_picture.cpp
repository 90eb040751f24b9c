#include "tools/treeshow/tree_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tools/treeshow/label_width_table.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/text/digits.h"
#include "treelib/text/display_width.h"
#include "treelib/text/escaping.h"
#include "treelib/tree/tree_storage.h"

namespace trees::treeshow {

namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();
// Elements hold at most this many nodes or lines, so that a browser redraws
// a large picture a piece at a time.
constexpr std::size_t CHUNK = 1000;
// The outline is drawn 35.5 wide and the fill 32.5 over it, both with round
// caps: a node's shape reaches 17.75 from the line it is drawn along, and
// its white inside 16.25.
static_assert(PICTURE_NODE_RADIUS == 18, "the strokes in the style are drawn for it");
// A label's box in the font (ascent and descent, 1.16 em) reaches 7.6 above
// and below the row's centre once its baseline is 4.5 below it; inside the
// white it may reach 14 beyond the ends of the
// straight piece a shape is drawn along (sqrt(16.25^2 - 7.6^2) > 14.3);
// the label's measured width has its margin already.
constexpr std::int64_t LABEL_REACH = 14;
// A tree of more levels than this is written level by level by the walk
// over its levels (see writeSvgPicture).
constexpr std::uint32_t MOST_LEVELS_SORTED = std::uint32_t{1} << 16;
// A path more steps long than this is shown by its two ends in a title.
constexpr std::size_t TITLE_PATH_LIMIT = 64;

void appendNumber(OutputBuffer& out, std::int64_t number)
{
    char* at = out.room(DECIMAL_ROOM);
    out.returnRoom(static_cast<std::size_t>(at + DECIMAL_ROOM - formatDecimal(at, number)));
}

// Two numbers of a path's data: a minus sign parts them as well as a blank.
void appendPair(OutputBuffer& out, std::int64_t first, std::int64_t second)
{
    appendNumber(out, first);
    if (second >= 0) out.put(' ');
    appendNumber(out, second);
}

// Text for XML: the three characters that could open markup as entities.
void writeXmlText(OutputBuffer& out, std::string_view text)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '&' && c != '<' && c != '>') continue;
        out.write(text.substr(start, i - start));
        out.write(c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
        start = i + 1;
    }
    out.write(text.substr(start));
}

std::size_t xmlTextSize(std::string_view text)
{
    std::size_t size = text.size();
    for (const char c : text) size += c == '&' ? 4 : c == '<' || c == '>' ? 3 : 0;
    return size;
}

// The label of a node as the picture shows it, not yet escaped for XML.
void appendOwnLabel(std::string& out, const BinaryNode* node, bool strings, const PictureOptions& options)
{
    if (node == nullptr) {
        out += PICTURE_CUT_MARK;
    } else if (strings) {
        appendPictureText(out, node->text != nullptr ? std::string_view(node->text) : "", options.ascii,
                          options.encoding);
    } else {
        appendPayloadToken(out, *node, false, false);
    }
}

// The same with what a caller adds to it.
void appendLabel(std::string& out, const BinaryNode* node, bool strings, const PictureOptions& options)
{
    appendOwnLabel(out, node, strings, options);
    if (node != nullptr && options.marks != nullptr && options.marks->annotate) {
        std::string added;
        options.marks->annotate(*node, added);
        appendPictureText(out, added, options.ascii);
    }
}

// A number's digits, measured as they are, without a text made of them.
class NumberLabel {
public:
    explicit NumberLabel(std::int32_t value) : end_(formatDecimal(digits_, value)) {}
    std::string_view digits() const { return {digits_, static_cast<std::size_t>(end_ - digits_)}; }
    std::int64_t width() const { return pictureTextWidth(digits()); }

private:
    char digits_[DECIMAL_ROOM_32];
    const char* end_;
};

// An array of one value per node. A picture of millions of nodes keeps a
// dozen of them; in memory of huge pages, which the tree's storage gives,
// they take a fraction of the page faults that fresh memory otherwise costs.
template <class T>
class Column {
public:
    void assign(std::size_t count, T fill)
    {
        allocate(count);
        std::uninitialized_fill_n(data_, count, fill);
    }
    // Room for `count` values, each to be set before it is read: filling
    // millions of them first would cost a pass over fresh memory.
    void allocate(std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        storage_ = NodeStorage();
        data_ = static_cast<T*>(storage_.allocate(std::max<std::size_t>(1, count) * sizeof(T), alignof(T)));
        size_ = count;
    }
    void release()
    {
        storage_ = NodeStorage();
        data_ = nullptr;
        size_ = 0;
    }
    // The memory of this column (which it gives up) as a column of `count`
    // values of another type, where they fit in it: memory touched once is
    // not asked for, and faulted in, again.
    template <class U>
    Column<U> reusedAs(std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
        Column<U> into;
        if (count * sizeof(U) > size_ * sizeof(T) || alignof(U) > alignof(T)) {
            into.allocate(count);
            release();
            return into;
        }
        into.storage_ = std::move(storage_);
        auto* bytes = reinterpret_cast<unsigned char*>(data_);
        for (std::size_t i = 0; i < count; ++i) ::new (static_cast<void*>(bytes + i * sizeof(U))) U;
        into.data_ = std::launder(reinterpret_cast<U*>(bytes));
        into.size_ = count;
        data_ = nullptr;
        size_ = 0;
        return into;
    }
    T& operator[](std::size_t at) { return data_[at]; }
    const T& operator[](std::size_t at) const { return data_[at]; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    template <class>
    friend class Column;

    NodeStorage storage_;
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

// Marks as asked for, by place: a class number for each shape and line
// (0 for none, n for the n-th class), and the notes.
struct Marks {
    std::vector<std::string> classes;  // the class names, number 1 first
    Column<std::uint8_t> nodeClass, lineClass;
    std::vector<std::string> levelNotes;
    std::int64_t levelNoteWidth = 0;

    // A class's number; a class past the 255th is drawn plain.
    std::uint8_t number(std::string_view name)
    {
        if (name.empty()) return 0;
        for (std::size_t i = 0; i < classes.size(); ++i)
            if (classes[i] == name) return static_cast<std::uint8_t>(i + 1);
        if (classes.size() == 255) return 0;
        classes.emplace_back(name);
        return static_cast<std::uint8_t>(classes.size());
    }
};

constexpr std::int64_t NOTE_WIDTH_SHARE = 11;  // of 13: a note's font size to the labels'

// The nodes shown, each with its place in preorder as its index: what the
// layout needs (children, half widths, offsets, threads).
struct Layout {
    std::uint32_t count = 0;
    Column<std::uint32_t> left, right;
    Column<std::int64_t> half;        // half its width
    Column<std::int64_t> x;           // first from its parent, then from the picture's left edge
    Column<std::uint32_t> thread;     // where a contour goes on below a leaf
    Column<std::int64_t> threadStep;  // and how far across
    std::uint32_t deepest = 0;
    std::int64_t width = 0;        // the nodes' extent, margins left out
    std::uint64_t labelBytes = 0;  // of every label, escaped for XML
    std::uint64_t levelSum = 0;    // of every node's level, capped: what its path takes in a title
};

// Where a walk of the picture's nodes stands: a node (null for a cut mark)
// and its level.
struct Shown {
    const BinaryNode* node;
    std::uint32_t level;
};

// The children shown below a node: a child below the cut is a cut mark.
template <class Take>
void eachChild(const Shown& shown, const PictureOptions& options, Take&& take)
{
    if (shown.node == nullptr) return;
    const bool cut = options.depth && shown.level == *options.depth;
    for (const bool left : {true, false}) {
        const BinaryNode* child = left ? shown.node->leftChild : shown.node->rightChild;
        if (child != nullptr) take(Shown{cut ? nullptr : child, shown.level + 1}, left);
    }
}

std::uint32_t countShown(const BinaryNode* root, const PictureOptions& options)
{
    std::vector<Shown> pending{{root, 0}};
    std::uint64_t count = 0;
    while (!pending.empty()) {
        const Shown step = pending.back();
        pending.pop_back();
        // Every index, and NONE beside them, must fit in 32 bits.
        if (++count >= NONE) throw std::bad_alloc();
        eachChild(step, options, [&pending](Shown child, bool) { pending.push_back(child); });
    }
    return static_cast<std::uint32_t>(count);
}

// Each node in its place, with its children, its size and its marks.
void indexNodes(Layout& layout, Marks& marks, const BinaryNode* root, bool strings, const PictureOptions& options)
{
    const std::uint32_t count = countShown(root, options);
    layout.count = count;
    layout.left.allocate(count);
    layout.right.allocate(count);
    layout.half.allocate(count);
    const PictureMarks* asked = options.marks;
    const bool marking = asked != nullptr && (asked->nodeClass || asked->lineClass);
    const bool annotating = asked != nullptr && asked->annotate;
    if (marking) {
        marks.nodeClass.assign(count, 0);
        marks.lineClass.assign(count, 0);
    }
    struct Step {
        Shown shown;
        std::uint32_t parent;
        bool left;
    };
    std::vector<Step> pending{{{root, 0}, NONE, false}};
    std::string label;
    for (std::uint32_t at = 0; !pending.empty(); ++at) {
        const Step step = pending.back();
        pending.pop_back();
        const BinaryNode* node = step.shown.node;
        if (step.parent != NONE) (step.left ? layout.left : layout.right)[step.parent] = at;
        layout.left[at] = NONE;  // until its children are met, after it
        layout.right[at] = NONE;
        layout.deepest = std::max(layout.deepest, step.shown.level);
        layout.levelSum += std::min<std::uint64_t>(step.shown.level, 2 * TITLE_PATH_LIMIT);
        std::int64_t width = 0;
        if (node != nullptr && !strings && !annotating) {
            const NumberLabel number(node->value);
            layout.labelBytes += number.digits().size();
            width = number.width();
        } else {
            label.clear();
            appendLabel(label, node, strings, options);
            layout.labelBytes += xmlTextSize(label);
            width = pictureTextWidth(label);
        }
        std::int64_t half = node == nullptr ? (width + 1) / 2 + 1 : pictureHalfWidth(width);
        if (marking && node != nullptr) {
            if (asked->nodeClass) marks.nodeClass[at] = marks.number(asked->nodeClass(*node));
            if (asked->lineClass) marks.lineClass[at] = marks.number(asked->lineClass(*node));
        }
        layout.half[at] = half;
        // The right child first onto the stack, so that the left comes next.
        Step children[2];
        std::size_t made = 0;
        eachChild(step.shown, options, [&](Shown child, bool left) { children[made++] = {child, at, left}; });
        while (made > 0) pending.push_back(children[--made]);
    }
    if (asked != nullptr && asked->levelNote) {
        for (std::uint64_t level = 0; level <= layout.deepest && level < asked->notedLevels; ++level) {
            std::string note, shown;
            asked->levelNote(level, note);
            appendPictureText(shown, note, false);
            marks.levelNoteWidth = std::max(marks.levelNoteWidth, pictureTextWidth(shown));
            marks.levelNotes.push_back(std::move(shown));
        }
    }
    if (asked != nullptr)
        for (const auto& entry : asked->legend) marks.number(entry.first);
}

template <class Visit>
void walkPlaces(const Layout& layout, Visit&& visit)
{
    struct Pending {
        std::uint32_t at, level, parent;
    };
    std::vector<Pending> pending{{0, 0, NONE}};
    while (!pending.empty()) {
        const Pending step = pending.back();
        pending.pop_back();
        visit(step.at, step.level, step.parent);
        if (layout.right[step.at] != NONE) pending.push_back({layout.right[step.at], step.level + 1, step.at});
        if (layout.left[step.at] != NONE) pending.push_back({layout.left[step.at], step.level + 1, step.at});
    }
}

// The tidy layout: every subtree laid out before its parent (in reverse
// preorder), each child's x set from its parent. Two subtrees are pushed
// apart as far as the closest pair of their nodes on any common level needs,
// found by following the right contour of the left one and the left contour
// of the right one down to the end of the shallower; where that one ends, a
// thread from its last node on the outer side leads on into the deeper one's
// contour, so that later walks find the combined contour without walking
// what they pass. Each level of a walk is paid for by the shallower subtree,
// which is then inside the combined one, so the whole takes linear time.
void layOut(Layout& layout)
{
    const std::size_t count = layout.count;
    layout.x.allocate(count);  // each set from its parent, the root's here
    layout.x[0] = 0;
    layout.thread.allocate(count);      // read only below a leaf, set when the leaf is met
    layout.threadStep.allocate(count);  // read only where a thread is

    auto& x = layout.x;
    const auto& half = layout.half;
    // Of a subtree laid out but not yet joined to its parent: the leftmost
    // and the rightmost node on its deepest level, their x from its root,
    // and how many levels it has below its root.
    struct Extremes {
        std::uint32_t leftmost, rightmost;
        std::int64_t leftX, rightX;
        std::uint32_t depth;
    };
    std::vector<Extremes> finished;
    // The next node down a contour and how far across it is.
    auto down = [&layout](std::uint32_t node, bool rightSide, std::int64_t& step) {
        const std::uint32_t first = rightSide ? layout.right[node] : layout.left[node];
        const std::uint32_t second = rightSide ? layout.left[node] : layout.right[node];
        const std::uint32_t next = first != NONE ? first : second;
        if (next != NONE) {
            step = layout.x[next];
            return next;
        }
        step = layout.threadStep[node];
        return layout.thread[node];
    };
    for (std::size_t at = count; at-- > 0;) {
        const std::uint32_t left = layout.left[at], right = layout.right[at];
        const auto node = static_cast<std::uint32_t>(at);
        if (left == NONE && right == NONE) {
            layout.thread[at] = NONE;  // until a subtree beside it goes deeper
            finished.push_back({node, node, 0, 0, 0});
            continue;
        }
        if (left == NONE || right == NONE) {
            // A lone child stands off to its side by half of what two
            // neighbours of their sizes would need.
            const std::uint32_t child = left != NONE ? left : right;
            const std::int64_t apart = (half[at] + half[child] + PICTURE_NODE_GAP + 1) / 2;
            const std::int64_t offset = left != NONE ? -apart : apart;
            x[child] = offset;
            Extremes& below = finished.back();
            below.leftX += offset;
            below.rightX += offset;
            ++below.depth;
            continue;
        }
        const Extremes leftSide = finished.back();  // laid out last: it follows the right subtree in preorder
        finished.pop_back();
        const Extremes rightSide = finished.back();
        finished.pop_back();
        std::uint32_t inner = left, outer = right;  // on the left subtree's right contour, the right one's left
        std::int64_t innerX = 0, outerX = 0;        // from each subtree's root
        std::int64_t apart = 0;
        std::int64_t innerStep = 0, outerStep = 0;
        std::uint32_t innerNext = NONE, outerNext = NONE;
        for (;;) {
            apart = std::max(apart, innerX - outerX + half[inner] + half[outer] + PICTURE_NODE_GAP);
            innerNext = down(inner, true, innerStep);
            outerNext = down(outer, false, outerStep);
            if (innerNext == NONE || outerNext == NONE) break;
            inner = innerNext;
            outer = outerNext;
            innerX += innerStep;
            outerX += outerStep;
        }
        apart += apart % 2;  // even, so that the parent's centre is a whole number
        x[left] = -apart / 2;
        x[right] = apart / 2;
        Extremes joined{leftSide.leftmost, rightSide.rightmost, leftSide.leftX - apart / 2,
                        rightSide.rightX + apart / 2, std::max(leftSide.depth, rightSide.depth) + 1};
        if (leftSide.depth > rightSide.depth) {
            // The right subtree ends first: its deepest right end leads on
            // to the left one's right contour.
            const std::int64_t from = rightSide.rightX + apart / 2;
            layout.thread[rightSide.rightmost] = innerNext;
            layout.threadStep[rightSide.rightmost] = innerX + innerStep - apart / 2 - from;
            joined.rightmost = leftSide.rightmost;
            joined.rightX = leftSide.rightX - apart / 2;
        } else if (rightSide.depth > leftSide.depth) {
            const std::int64_t from = leftSide.leftX - apart / 2;
            layout.thread[leftSide.leftmost] = outerNext;
            layout.threadStep[leftSide.leftmost] = outerX + outerStep + apart / 2 - from;
            joined.leftmost = rightSide.leftmost;
            joined.leftX = rightSide.leftX + apart / 2;
        }
        finished.push_back(joined);
    }
    layout.thread.release();  // threadStep's memory the writer may take on
    // Every x from the root, in preorder (a parent before its children),
    // then from the picture's left edge: the leftmost node's left end at 0.
    std::int64_t lowest = 0, highest = 0;
    walkPlaces(layout, [&](std::uint32_t at, std::uint32_t, std::uint32_t parent) {
        if (parent != NONE) x[at] += x[parent];
        lowest = std::min(lowest, x[at] - half[at]);
        highest = std::max(highest, x[at] + half[at]);
    });
    for (std::int64_t& place : x) place -= lowest;
    layout.width = highest - lowest;
}

constexpr std::int64_t rowCentre(std::uint64_t level)
{
    return PICTURE_MARGIN + PICTURE_NODE_RADIUS + static_cast<std::int64_t>(level) * PICTURE_LEVEL_HEIGHT;
}

constexpr std::string_view STYLE =
    "<style>"
    "path{fill:none;stroke-linecap:round;stroke-linejoin:round}"
    ".e{stroke:#778;stroke-width:1.5}"
    ".c{stroke-dasharray:4 3}"
    ".o{stroke:#235;stroke-width:35.5}"
    ".f{stroke:#fff;stroke-width:32.5}"
    "text{font-family:Arial,Helvetica,'Liberation Sans','DejaVu Sans',sans-serif;font-size:13px;"
    "text-anchor:middle;fill:#000}"
    "tspan.c{fill:#778}"
    "text.note{font-size:11px;fill:#345}"
    "text.note,text.legend{text-anchor:start}";

// Bytes written straight into the output's buffer, into room taken once for
// a whole step of a path or a label's markup: no call per piece.
class Cursor {
public:
    static constexpr std::size_t ROOM = 128;  // at most what one cursor writes
    explicit Cursor(OutputBuffer& out) : out_(out), at_(out.space(ROOM)) {}
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    ~Cursor() { out_.filled(at_); }

    template <std::size_t N>
    Cursor& operator<<(const char (&text)[N])
    {
        std::memcpy(at_, text, N - 1);
        at_ += N - 1;
        return *this;
    }
    Cursor& operator<<(char c)
    {
        *at_++ = c;
        return *this;
    }
    Cursor& operator<<(std::int64_t number)
    {
        at_ = format(at_, number);
        return *this;
    }
    // Two numbers of a path's data: a minus sign parts them as well as a blank.
    Cursor& pair(std::int64_t first, std::int64_t second)
    {
        at_ = format(at_, first);
        if (second >= 0) *at_++ = ' ';
        at_ = format(at_, second);
        return *this;
    }

private:
    // Nearly every number of a picture fits 32 bits, whose digits take the
    // shorter way.
    static char* format(char* at, std::int64_t number)
    {
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
            return formatDecimal(at, static_cast<std::int32_t>(number));
        return formatDecimal(at, number);
    }

    OutputBuffer& out_;
    char* at_;
};

// A path drawn piece by piece in relative steps, cut into elements of at
// most CHUNK steps. `open` writes the element's start up to the path's
// data; the first piece of each element starts with an absolute move.
class ChunkedPath {
public:
    ChunkedPath(OutputBuffer& out, std::function<void(OutputBuffer&, std::size_t)> open)
        : out_(out), open_(std::move(open))
    {
    }
    ChunkedPath(const ChunkedPath&) = delete;
    ChunkedPath& operator=(const ChunkedPath&) = delete;
    ~ChunkedPath() = default;

    // Moves to (x, y) for a new piece, in a new element once this one is full.
    void moveTo(std::int64_t x, std::int64_t y)
    {
        if (steps_ >= CHUNK) close();
        if (steps_ == 0) {
            open_(out_, chunks_++);
            (Cursor(out_) << 'M').pair(x, y);
        } else {
            (Cursor(out_) << 'm').pair(x - penX_, y - penY_);
        }
        penX_ = x;
        penY_ = y;
        ++steps_;
    }
    // A line from the pen to (x, y).
    void lineTo(std::int64_t x, std::int64_t y)
    {
        (Cursor(out_) << 'l').pair(x - penX_, y - penY_);
        penX_ = x;
        penY_ = y;
        ++steps_;
    }
    // A horizontal line `length` long from the pen.
    void across(std::int64_t length)
    {
        Cursor(out_) << 'h' << length;
        penX_ += length;
        ++steps_;
    }
    // The element holds as many steps as it should: the next piece begins
    // with a move, which opens a new one.
    bool full() const { return steps_ >= CHUNK; }
    std::size_t chunks() const { return chunks_; }

    void close()
    {
        if (steps_ == 0) return;
        out_.write("\"/>\n");
        steps_ = 0;
    }

private:
    OutputBuffer& out_;
    std::function<void(OutputBuffer&, std::size_t)> open_;
    std::size_t steps_ = 0, chunks_ = 0;
    std::int64_t penX_ = 0, penY_ = 0;
};

}  // namespace

std::int64_t pictureTextWidth(std::string_view utf8)
{
    // Hundredths of a pixel: the table below U+0600; elsewhere 23 pixels a
    // terminal column, more than any character measured in those fonts
    // takes (U+2031, the widest, is 22.6 pixels in one column).
    std::uint64_t hundredths = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte < 0x80) {  // ASCII, the most met by far
            hundredths += picture_font::WIDTHS[byte - picture_font::TABLE_FIRST];
            ++i;
            continue;
        }
        const Utf8Character c = decodeUtf8(utf8, i);
        i += c.length;
        if (c.valid && c.code >= picture_font::TABLE_FIRST && c.code <= picture_font::TABLE_LAST)
            hundredths += picture_font::WIDTHS[c.code - picture_font::TABLE_FIRST];
        else
            hundredths += 2300u * static_cast<std::uint64_t>(c.valid ? codePointColumns(c.code) : 1);
    }
    // Five in a hundred and a pixel to spare, for fonts of the same family
    // that differ a little and for rounding in the browser.
    return static_cast<std::int64_t>((hundredths * 105 + 9999) / 10000 + 1);
}

std::int64_t pictureHalfWidth(std::int64_t labelWidth)
{
    // The straight piece a shape is drawn along, each half of it.
    const std::int64_t straight = std::max<std::int64_t>(0, (labelWidth - 2 * LABEL_REACH + 1) / 2);
    return straight + PICTURE_NODE_RADIUS;
}

void appendPictureText(std::string& out, std::string_view bytes, bool ascii, TextEncoding encoding)
{
    // Converted to UTF-8 first (what no code page defines, and what is no
    // UTF-8, becomes \xHH), then every character that XML cannot carry or a
    // reader would not see escaped: controls, C1 controls, U+FFFE, U+FFFF.
    std::string converted;
    if (encoding == TextEncoding::Windows1251 || encoding == TextEncoding::Windows1255) {
        appendAsUtf8(converted, bytes, encoding);
        bytes = converted;
    }
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Character c = decodeUtf8(bytes, i);
        const bool shown = c.valid && c.code >= 0x20 && c.code != 0x7F && (c.code < 0x80 || c.code >= 0xA0) &&
                           c.code != 0xFFFE && c.code != 0xFFFF && !(ascii && c.code >= 0x80);
        if (shown) {
            out.append(bytes.substr(i, c.length));
        } else {
            for (std::size_t k = 0; k < c.length; ++k) appendEscaped(out, bytes.substr(i + k, 1), true);
        }
        i += c.length;
    }
}


namespace {

constexpr std::int64_t LEGEND_LINE = 2 * PICTURE_NODE_RADIUS + 4;

// The picture's size in its own units, and where its legend begins.
struct Extent {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t treeHeight = 0;
};

Extent extentOf(const Layout& layout, const Marks& marks, const PictureMarks* asked)
{
    const std::int64_t notesWidth =
        marks.levelNotes.empty() ? 0 : marks.levelNoteWidth * NOTE_WIDTH_SHARE / 13 + 2 * PICTURE_NODE_GAP;
    const std::size_t legendLines = asked != nullptr ? asked->legend.size() : 0;
    std::int64_t legendWidth = 0;
    for (std::size_t line = 0; line < legendLines; ++line) {
        std::string shown;
        appendPictureText(shown, asked->legend[line].second, false);
        legendWidth = std::max(legendWidth, 2 * PICTURE_NODE_RADIUS + PICTURE_NODE_GAP + pictureTextWidth(shown));
    }
    Extent extent;
    extent.width = 2 * PICTURE_MARGIN + std::max(layout.width + notesWidth, legendWidth);
    extent.treeHeight = 2 * PICTURE_MARGIN + 2 * PICTURE_NODE_RADIUS +
                        static_cast<std::int64_t>(layout.deepest) * PICTURE_LEVEL_HEIGHT;
    extent.height = extent.treeHeight + static_cast<std::int64_t>(legendLines) * LEGEND_LINE;
    return extent;
}

// A side larger than a browser lays out is shown scaled down to it, the
// coordinates unchanged.
double shownScale(std::int64_t width, std::int64_t height)
{
    const auto side = static_cast<std::uint64_t>(std::max(width, height));
    return side > PICTURE_MAX_SIDE ? static_cast<double>(PICTURE_MAX_SIDE) / static_cast<double>(side) : 1.0;
}

std::int64_t shownLength(std::int64_t length, double scale)
{
    return std::max<std::int64_t>(1, std::llround(static_cast<double>(length) * scale));
}

// width="..." height="..." viewBox="0 0 ...".
void writeSize(OutputBuffer& out, std::int64_t width, std::int64_t height)
{
    const double scale = shownScale(width, height);
    out.write("width=\"");
    appendNumber(out, shownLength(width, scale));
    out.write("\" height=\"");
    appendNumber(out, shownLength(height, scale));
    out.write("\" viewBox=\"0 0 ");
    appendNumber(out, width);
    out.put(' ');
    appendNumber(out, height);
    out.put('"');
}

}  // namespace

void writeSvgPicture(OutputBuffer& out, const BinaryNode* root, bool strings, const PictureOptions& options)
{
    Layout layout;
    Marks marks;
    indexNodes(layout, marks, root, strings, options);
    layOut(layout);
    const std::size_t count = layout.count;
    const PictureMarks* asked = options.marks;
    const std::size_t legendLines = asked != nullptr ? asked->legend.size() : 0;
    const auto [width, height, treeHeight] = extentOf(layout, marks, asked);

    // Titles cost a node its label once more and its path: written only
    // where the picture stays within its bytes with them, counting every
    // node's own bytes at their most.
    const std::uint64_t digits = decimalDigits(static_cast<std::uint64_t>(std::max(width, height))) + 1;
    const std::uint64_t mostBytes = 4096 + layout.labelBytes + count * (40 + 5 * digits);
    const std::uint64_t titleBytes = layout.labelBytes + layout.levelSum + count * 20;
    const bool titles = mostBytes + titleBytes <= std::max(PICTURE_SMALL_BYTES, count * PICTURE_BYTES_PER_NODE);

    if (!options.placedAt) out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out.write("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" ");
    if (options.placedAt) Cursor(out) << "x=\"" << options.placedAt->first << "\" y=\"" << options.placedAt->second << "\" ";
    writeSize(out, width, height);
    out.write(">\n<title>");
    std::string text;
    appendPictureText(text, options.title, options.ascii, TextEncoding::Utf8);
    writeXmlText(out, text);
    out.write("</title>\n");
    out.write(STYLE);
    if (asked != nullptr) out.write(asked->style);
    out.write("</style>\n");

    const std::int64_t left = PICTURE_MARGIN;  // where x = 0 is drawn
    const auto& x = layout.x;
    const std::optional<std::uint64_t> cutLevel =
        options.depth ? std::optional<std::uint64_t>(*options.depth + std::uint64_t{1}) : std::nullopt;

    // The lines, centre to centre under the nodes, in preorder: a line goes
    // on from the node before where that is its parent, and starts with a
    // move from the pen otherwise. Lines to cut marks end above the mark
    // and are dashed; marked lines are drawn after the plain ones.
    out.write("<g class=\"e\">\n");
    {
        ChunkedPath lines(out, [](OutputBuffer& to, std::size_t) { to.write("<path d=\""); });
        std::uint32_t pen = NONE;  // the node the pen stands at
        walkPlaces(layout, [&](std::uint32_t at, std::uint32_t level, std::uint32_t parent) {
            if (parent == NONE || level == cutLevel) return;
            if (!marks.lineClass.empty() && marks.lineClass[at] != 0) return;
            if (pen != parent || lines.full()) lines.moveTo(left + x[parent], rowCentre(level - 1));
            lines.lineTo(left + x[at], rowCentre(level));
            pen = at;
        });
        lines.close();
    }
    if (cutLevel) {
        ChunkedPath cuts(out, [](OutputBuffer& to, std::size_t) { to.write("<path class=\"c\" d=\""); });
        walkPlaces(layout, [&](std::uint32_t at, std::uint32_t level, std::uint32_t parent) {
            if (level != cutLevel) return;
            cuts.moveTo(left + x[parent], rowCentre(level - 1));
            cuts.lineTo(left + x[at], rowCentre(level) - 4);
        });
        cuts.close();
    }
    for (std::size_t number = 1; number <= marks.classes.size() && !marks.lineClass.empty(); ++number) {
        const std::string& name = marks.classes[number - 1];
        ChunkedPath marked(out, [&name](OutputBuffer& to, std::size_t) {
            to.write("<path class=\"");
            to.write(name);
            to.write("\" d=\"");
        });
        walkPlaces(layout, [&](std::uint32_t at, std::uint32_t level, std::uint32_t parent) {
            if (marks.lineClass[at] != number || parent == NONE) return;
            marked.moveTo(left + x[parent], rowCentre(level - 1));
            marked.lineTo(left + x[at], rowCentre(level));
        });
        marked.close();
    }
    out.write("</g>\n");

    // Titles need each node's path: made in preorder, where a node's path
    // is its parent's and one step. Notes need their nodes' places, found
    // in the same order as the notes were made.
    std::vector<std::string> titleText;
    if (titles) titleText.resize(count);
    if (titles) {
        std::string path;
        walkPlaces(layout, [&](std::uint32_t at, std::uint32_t level, std::uint32_t parent) {
            if (parent != NONE) {
                path.resize(level - 1);
                path += x[at] < x[parent] ? 'L' : 'R';  // a left child stands left of its parent
            }
            std::string& title = titleText[at];
            title += " (";
            if (path.empty()) {
                title += "root";
            } else if (path.size() <= TITLE_PATH_LIMIT) {
                title += path;
            } else {
                title.append(path, 0, TITLE_PATH_LIMIT / 2);
                title += "\xe2\x80\xa6";  // an ellipsis
                title.append(path, path.size() - TITLE_PATH_LIMIT / 2, TITLE_PATH_LIMIT / 2);
                title += ", ";
                appendDecimal(title, path.size());
                title += " steps";
            }
            title += ')';
        });
    }

    // The nodes, level by level, each level from left to right (the order
    // preorder meets it in, so the places along a level only grow), in
    // pieces of CHUNK: for each piece the outlines as one path, its fill as
    // a <use> of it, the marked shapes, then the labels as one <text> of a
    // <tspan> a node, which moves down to the next row where one begins.
    // What a node's piece needs of it, gathered once per node: by a walk
    // over the levels, or for a number tree without marks from arrays made
    // in level order (see below).
    struct Placed {
        std::uint32_t at;
        std::uint32_t level;
        std::int64_t x, half;
        std::int32_t value;
        const BinaryNode* node;  // null for a cut mark, and where only the number is needed
        bool cut;
    };
    std::vector<Placed> piece;
    piece.reserve(CHUNK);
    std::size_t pieces = 0;
    std::string label;
    auto shapes = [&](std::size_t markNumber, std::string_view open) {
        bool any = false;
        std::int64_t penX = 0, penY = 0;
        for (const Placed& placed : piece) {
            if (placed.cut) continue;
            if ((marks.nodeClass.empty() ? 0 : marks.nodeClass[placed.at]) != markNumber) continue;
            const std::int64_t straight = placed.half - PICTURE_NODE_RADIUS;
            const std::int64_t startX = left + placed.x - straight, y = rowCentre(placed.level);
            if (!any) {
                out.write(open);
                (Cursor(out) << 'M').pair(startX, y) << 'h' << 2 * straight;
            } else {
                (Cursor(out) << 'm').pair(startX - penX, y - penY) << 'h' << 2 * straight;
            }
            penX = startX + 2 * straight;
            penY = y;
            any = true;
        }
        if (any) out.write("\"/>");
        return any;
    };
    auto writePiece = [&] {
        if (piece.empty()) return;
        const auto number = static_cast<std::int64_t>(pieces++);
        std::string open = "<g class=\"o\"><path id=\"";
        open += options.ids;
        appendDecimal(open, number);
        open += "\" d=\"";
        if (shapes(0, open)) {
            out.write("</g><use class=\"f\" href=\"#");
            out.write(options.ids);
            Cursor(out) << number << "\"/>\n";
        }
        for (std::size_t mark = 1; mark <= marks.classes.size() && !marks.nodeClass.empty(); ++mark)
            for (const char* layer : {"o ", "f "})
                if (shapes(mark, std::string("<path class=\"") + layer + marks.classes[mark - 1] + "\" d=\""))
                    out.put('\n');
        std::uint32_t textLevel = piece.front().level;
        Cursor(out) << "<text xml:space=\"preserve\" y=\"" << rowCentre(textLevel) + 4 << ".5\">";
        for (const Placed& placed : piece) {
            const BinaryNode* node = placed.node;
            const bool numeric = !placed.cut && !strings && (asked == nullptr || !asked->annotate);
            if (!numeric) {
                label.clear();
                appendLabel(label, node, strings, options);
                // A browser moves no text down by an empty <tspan>: a row
                // that begins with an empty label begins a <text> of its own.
                if (label.empty() && placed.level != textLevel) {
                    textLevel = placed.level;
                    Cursor(out) << "</text>\n<text xml:space=\"preserve\" y=\"" << rowCentre(textLevel) + 4 << ".5\">";
                }
            }
            {
                const std::size_t mark = marks.nodeClass.empty() ? 0 : marks.nodeClass[placed.at];
                if (mark != 0) {
                    out.write("<tspan class=\"");
                    out.write(marks.classes[mark - 1]);
                    out.write("\" x=\"");
                }
                Cursor cursor(out);
                if (placed.cut)
                    cursor << "<tspan class=\"c\" x=\"";
                else if (mark == 0)
                    cursor << "<tspan x=\"";
                cursor << left + placed.x;
                if (placed.level != textLevel) {
                    cursor << "\" dy=\"" << static_cast<std::int64_t>(placed.level - textLevel) * PICTURE_LEVEL_HEIGHT;
                    textLevel = placed.level;
                }
                cursor << "\">";
                if (numeric) {
                    cursor << static_cast<std::int64_t>(placed.value);
                    if (!titles) {
                        cursor << "</tspan>";  // the common case in one piece
                        continue;
                    }
                }
            }
            if (!numeric) writeXmlText(out, label);
            if (titles && !placed.cut) {
                out.write("<title>");
                if (strings)
                    writeXmlText(out, label);
                else
                    appendNumber(out, placed.value);
                writeXmlText(out, titleText[placed.at]);
                out.write("</title>");
            }
            out.write("</tspan>");
        }
        out.write("</text>\n");
        piece.clear();
    };
    const std::int64_t rootX = x[0];
    if (!strings && asked == nullptr && !options.depth && !titles && layout.deepest < MOST_LEVELS_SORTED &&
        layout.width <= std::numeric_limits<std::int32_t>::max()) {
        // Walked level by level, the nodes would be met all over memory; in
        // preorder, where they lie, each level's nodes come from left to
        // right. So each node's place is counted to its level and then
        // copied there, a few bytes of it, and the pieces read them in order.
        // (Titles and marks, which a large picture has not, go by the walk;
        // so does a tree of very many levels, which has few nodes a level,
        // met by the walk nearly in memory order: a chain exactly so.)
        // A node's half width follows from its number again.
        struct Compact {
            std::int32_t x, value;
        };
        std::vector<std::uint32_t> ends(std::size_t{layout.deepest} + 1, 0);  // of each level, once the nodes are in
        walkPlaces(layout, [&ends](std::uint32_t, std::uint32_t level, std::uint32_t) { ++ends[level]; });
        std::uint32_t before = 0;
        for (std::uint32_t& end : ends) before += std::exchange(end, before);
        Column<Compact> byLevel = layout.threadStep.reusedAs<Compact>(count);
        std::vector<const BinaryNode*> pending{root};  // the tree's nodes in preorder, as the places are
        walkPlaces(layout, [&](std::uint32_t at, std::uint32_t level, std::uint32_t) {
            const BinaryNode* node = pending.back();
            pending.pop_back();
            if (node->rightChild != nullptr) pending.push_back(node->rightChild);
            if (node->leftChild != nullptr) pending.push_back(node->leftChild);
            byLevel[ends[level]++] = {static_cast<std::int32_t>(x[at]), node->value};
        });
        std::uint32_t first = 0;
        for (std::uint32_t level = 0; level <= layout.deepest; ++level) {
            for (std::uint32_t i = first; i < ends[level]; ++i) {
                const Compact& place = byLevel[i];
                const std::int64_t half = pictureHalfWidth(NumberLabel(place.value).width());
                piece.push_back({i, level, place.x, half, place.value, nullptr, false});
                if (piece.size() == CHUNK) writePiece();
            }
            first = ends[level];
        }
    } else {
        layout.threadStep.release();
        struct Step {
            std::uint32_t at;
            Shown shown;
        };
        std::vector<Step> level{{0, {root, 0}}}, below;
        while (!level.empty()) {
            below.clear();
            for (const Step& step : level) {
                const BinaryNode* node = step.shown.node;
                piece.push_back({step.at, step.shown.level, x[step.at], layout.half[step.at],
                                 node != nullptr ? node->value : 0, node, node == nullptr});
                if (piece.size() == CHUNK) writePiece();
                eachChild(step.shown, options, [&](Shown shown, bool isLeft) {
                    below.push_back({isLeft ? layout.left[step.at] : layout.right[step.at], shown});
                });
            }
            std::swap(level, below);
        }
    }
    writePiece();

    // Notes under their nodes, at the ends of the rows, and the legend.
    for (std::size_t row = 0; row < marks.levelNotes.size(); ++row) {
        if (marks.levelNotes[row].empty()) continue;
        Cursor(out) << "<text class=\"note\" x=\"" << left + layout.width + 2 * PICTURE_NODE_GAP << "\" y=\""
                    << rowCentre(row) + 4 << "\">";
        writeXmlText(out, marks.levelNotes[row]);
        out.write("</text>\n");
    }
    if (legendLines != 0) out.write("<g class=\"legend\">\n");
    for (std::size_t line = 0; line < legendLines; ++line) {
        const auto& [name, words] = asked->legend[line];
        const std::int64_t y = treeHeight - PICTURE_MARGIN / 2 + static_cast<std::int64_t>(line) * LEGEND_LINE +
                               PICTURE_NODE_RADIUS;
        for (const char* layer : {"o ", "f "}) {
            if (name.empty()) break;  // a line of words alone
            out.write("<path class=\"");
            out.write(layer);
            out.write(name);
            out.write("\" d=\"M");
            appendPair(out, PICTURE_MARGIN + PICTURE_NODE_RADIUS, y);
            out.write("h0\"/>\n");
        }
        Cursor(out) << "<text class=\"legend\" x=\"" << PICTURE_MARGIN + 2 * PICTURE_NODE_RADIUS + PICTURE_NODE_GAP
                    << "\" y=\"" << y + 4 << ".5\">";
        std::string shown;
        appendPictureText(shown, words, false);
        writeXmlText(out, shown);
        out.write("</text>\n");
    }
    if (legendLines != 0) out.write("</g>\n");

    if (options.placedAt) {
        out.write("</svg>\n");
        return;
    }
    // Opened in a browser: a picture larger than the window is shrunk to
    // fit it while its labels stay legible (two thirds of their size);
    // otherwise it is scrolled so that its root is in the middle of the
    // first screen. The script uses no character that XML would escape.
    out.write("<script>addEventListener('load',function(){var s=document.documentElement,"
              "w=s.width.baseVal.value,h=s.height.baseVal.value,k=Math.min(innerWidth/w,innerHeight/h);"
              "if(1>k){if(k>=2/3){s.setAttribute('width',w*k);s.setAttribute('height',h*k)}"
              "else scrollTo(");
    Cursor(out) << left + rootX << "*w/" << width << "-innerWidth/2,0)}})</script>\n</svg>\n";
}

void writeSvgPictures(OutputBuffer& out, const std::vector<PicturePart>& parts, std::string_view title)
{
    constexpr std::int64_t HEADING = 2 * PICTURE_MARGIN;  // a heading's line above its tree
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;  // each part's, as it is shown
    std::int64_t width = 0;
    std::int64_t height = 0;
    for (const PicturePart& part : parts) {
        Layout layout;
        Marks marks;
        indexNodes(layout, marks, part.root, part.strings, part.options);
        layOut(layout);
        const Extent extent = extentOf(layout, marks, part.options.marks);
        const double scale = shownScale(extent.width, extent.height);
        sizes.emplace_back(shownLength(extent.width, scale), shownLength(extent.height, scale));
        width = std::max(width, sizes.back().first);
        height += HEADING + sizes.back().second;
    }
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" ");
    writeSize(out, width, height);
    out.write(">\n<title>");
    std::string text;
    appendPictureText(text, title, false);
    writeXmlText(out, text);
    out.write("</title>\n");
    std::int64_t top = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Cursor(out) << "<text class=\"heading\" x=\"" << PICTURE_MARGIN << "\" y=\"" << top + HEADING - 8
                    << "\" style=\"font:bold 15px Arial,Helvetica,'Liberation Sans','DejaVu Sans',sans-serif;text-anchor:start\">";
        text.clear();
        appendPictureText(text, parts[i].heading, false);
        writeXmlText(out, text);
        out.write("</text>\n");
        PictureOptions options = parts[i].options;
        options.placedAt = std::make_pair(std::int64_t{0}, top + HEADING);
        std::string ids = "p";  // each part's own: ids are the whole document's
        appendDecimal(ids, i + 1);
        ids += 's';
        options.ids = ids;
        writeSvgPicture(out, parts[i].root, parts[i].strings, options);
        top += HEADING + sizes[i].second;
    }
    out.write("</svg>\n");
}

}  // namespace trees::treeshow
