#include "tools/treeshow/tree_picture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "tools/treeshow/label_width_table.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/text/digits.h"
#include "treelib/text/display_width.h"
#include "treelib/text/escaping.h"

namespace trees {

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
void appendLabel(std::string& out, const BinaryNode* node, bool strings, const PictureOptions& options)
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

// The nodes shown, in preorder (a node's place is its index), with what the
// layout and the writing need of each.
struct Layout {
    std::vector<const BinaryNode*> node;  // null for a cut mark
    std::vector<std::uint32_t> left, right, parent, level;
    std::vector<std::int64_t> half;       // half its width
    std::vector<std::int64_t> x;          // first from its parent, then from the picture's left edge
    std::vector<std::uint32_t> thread;    // where a contour goes on below a leaf
    std::vector<std::int64_t> threadStep;  // and how far across
    std::uint32_t deepest = 0;
    std::int64_t width = 0;  // the nodes' extent, margins left out
    std::uint64_t labelBytes = 0;  // of every label, escaped for XML
    std::uint64_t levelSum = 0;    // of every node's level, capped: what its path takes in a title
};

std::uint32_t countShown(const BinaryNode* root, const PictureOptions& options)
{
    struct Step {
        const BinaryNode* node;
        std::uint64_t level;
    };
    std::vector<Step> pending{{root, 0}};
    std::uint64_t count = 0;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        ++count;
        if (step.node == nullptr) continue;  // a cut mark
        const bool cut = options.depth && step.level == *options.depth;
        for (const BinaryNode* child : {step.node->rightChild, step.node->leftChild})
            if (child != nullptr) pending.push_back({cut ? nullptr : child, step.level + 1});
    }
    // Every index, and NONE beside them, must fit in 32 bits.
    if (count >= NONE) throw std::bad_alloc();
    return static_cast<std::uint32_t>(count);
}

// The nodes in preorder, each with its children, parent, level and size.
void indexNodes(Layout& layout, const BinaryNode* root, bool strings, const PictureOptions& options)
{
    const std::uint32_t count = countShown(root, options);
    layout.node.resize(count);
    layout.left.assign(count, NONE);
    layout.right.assign(count, NONE);
    layout.parent.resize(count);
    layout.level.resize(count);
    layout.half.resize(count);
    struct Step {
        const BinaryNode* node;
        std::uint32_t parent;
        std::uint32_t level;
        bool left;
    };
    std::vector<Step> pending{{root, NONE, 0, false}};
    std::uint32_t next = 0;
    std::string label;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const std::uint32_t at = next++;
        layout.node[at] = step.node;
        layout.parent[at] = step.parent;
        layout.level[at] = step.level;
        if (step.parent != NONE) (step.left ? layout.left : layout.right)[step.parent] = at;
        layout.deepest = std::max(layout.deepest, step.level);
        label.clear();
        appendLabel(label, step.node, strings, options);
        layout.labelBytes += xmlTextSize(label);
        layout.levelSum += std::min<std::uint64_t>(step.level, 2 * TITLE_PATH_LIMIT);
        const std::int64_t width = pictureTextWidth(label);
        layout.half[at] = step.node == nullptr ? (width + 1) / 2 + 1 : pictureHalfWidth(width);
        if (step.node == nullptr) continue;
        const bool cut = options.depth && step.level == *options.depth;
        if (step.node->rightChild != nullptr)
            pending.push_back({cut ? nullptr : step.node->rightChild, at, step.level + 1, false});
        if (step.node->leftChild != nullptr)
            pending.push_back({cut ? nullptr : step.node->leftChild, at, step.level + 1, true});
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
    const std::size_t count = layout.node.size();
    layout.x.assign(count, 0);
    layout.thread.assign(count, NONE);
    layout.threadStep.assign(count, 0);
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
    // Every x from the picture's left edge, in preorder (a parent before its
    // children), then shifted so that the leftmost node's left end is at 0.
    std::int64_t lowest = 0, highest = 0;
    for (std::size_t at = 0; at < count; ++at) {
        if (at != 0) x[at] += x[layout.parent[at]];
        lowest = std::min(lowest, x[at] - half[at]);
        highest = std::max(highest, x[at] + half[at]);
    }
    for (std::int64_t& place : x) place -= lowest;
    layout.width = highest - lowest;
    layout.thread = {};
    layout.threadStep = {};
}

// A node as the rows are written: from left to right, level by level.
struct RowNode {
    std::int64_t x;
    std::int64_t half;
    const BinaryNode* node;  // null for a cut mark
    std::uint32_t place;     // in preorder
    std::uint32_t level;
};

std::vector<RowNode> rowsOf(const Layout& layout)
{
    // Preorder meets the nodes of a level from left to right: a stable
    // sort by level puts each row in order.
    std::vector<std::size_t> start(static_cast<std::size_t>(layout.deepest) + 2, 0);
    for (const std::uint32_t level : layout.level) ++start[level + 1];
    for (std::size_t level = 1; level < start.size(); ++level) start[level] += start[level - 1];
    std::vector<RowNode> rows(layout.node.size());
    for (std::size_t at = 0; at < layout.node.size(); ++at) {
        const std::uint32_t level = layout.level[at];
        rows[start[level]++] = {layout.x[at], layout.half[at], layout.node[at], static_cast<std::uint32_t>(at), level};
    }
    return rows;
}

constexpr std::int64_t rowCentre(std::uint64_t level)
{
    return PICTURE_MARGIN + PICTURE_NODE_RADIUS + static_cast<std::int64_t>(level) * PICTURE_LEVEL_HEIGHT;
}

// Marks as asked for, by place: a class number for each shape and line
// (0 for none, n for the n-th class), and the notes.
struct Marks {
    std::vector<std::string> classes;  // the class names, number 1 first
    std::vector<std::uint8_t> nodeClass, lineClass;
    std::vector<std::pair<std::uint32_t, std::string>> notes;  // by place
    std::vector<std::string> levelNotes;
    std::int64_t levelNoteWidth = 0;

    std::uint8_t number(std::string_view name)
    {
        if (name.empty()) return 0;
        for (std::size_t i = 0; i < classes.size(); ++i)
            if (classes[i] == name) return static_cast<std::uint8_t>(i + 1);
        if (classes.size() == 255) throw std::length_error("too many classes of marks in one picture");
        classes.emplace_back(name);
        return static_cast<std::uint8_t>(classes.size());
    }
};

constexpr std::int64_t NOTE_OFFSET = 31;  // a note's baseline below its node's centre

Marks gatherMarks(Layout& layout, const PictureMarks& asked)
{
    Marks marks;
    const std::size_t count = layout.node.size();
    if (asked.mark) {
        marks.nodeClass.assign(count, 0);
        marks.lineClass.assign(count, 0);
        std::uint64_t place = 0;
        for (std::size_t at = 0; at < count; ++at) {
            if (layout.node[at] == nullptr) continue;
            PictureNodeMark mark = asked.mark(*layout.node[at], place++);
            marks.nodeClass[at] = marks.number(mark.nodeClass);
            marks.lineClass[at] = marks.number(mark.lineClass);
            if (!mark.note.empty()) {
                // A note stands under its node, so the node is laid out as
                // wide as its note too.
                std::string shown;
                appendPictureText(shown, mark.note, false);
                const std::int64_t noteWidth = pictureTextWidth(shown) * 11 / 13 + 2;
                layout.half[at] = std::max(layout.half[at], (noteWidth + 1) / 2);
                marks.notes.emplace_back(static_cast<std::uint32_t>(at), std::move(shown));
            }
        }
    }
    if (asked.levelNote) {
        for (std::uint64_t level = 0; level <= layout.deepest; ++level) {
            std::string shown;
            appendPictureText(shown, asked.levelNote(level), false);
            marks.levelNoteWidth = std::max(marks.levelNoteWidth, pictureTextWidth(shown));
            marks.levelNotes.push_back(std::move(shown));
        }
    }
    for (const auto& entry : asked.legend) marks.number(entry.first);
    return marks;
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
    ".n{font-size:11px;fill:#345;paint-order:stroke;stroke:#fff;stroke-width:3px;stroke-linejoin:round}"
    "text.l{text-anchor:start}";

// A path drawn piece by piece in relative steps, cut into elements of at
// most CHUNK pieces. `open` writes the element's start up to the path's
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
            out_.put('M');
            appendPair(out_, x, y);
        } else {
            out_.put('m');
            appendPair(out_, x - penX_, y - penY_);
        }
        penX_ = x;
        penY_ = y;
        ++steps_;
    }
    // A line from the pen to (x, y).
    void lineTo(std::int64_t x, std::int64_t y)
    {
        out_.put('l');
        appendPair(out_, x - penX_, y - penY_);
        penX_ = x;
        penY_ = y;
        ++steps_;
    }
    // A horizontal line `length` long from the pen.
    void across(std::int64_t length)
    {
        out_.put('h');
        appendNumber(out_, length);
        penX_ += length;
        ++steps_;
    }
    // The element holds as many steps as it should: the next piece begins
    // with a move, which opens a new one.
    bool full() const { return steps_ >= CHUNK; }
    bool empty() const { return steps_ == 0; }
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

void writeSvgPicture(OutputBuffer& out, const BinaryNode* root, bool strings, const PictureOptions& options)
{
    Layout layout;
    indexNodes(layout, root, strings, options);
    const PictureMarks none;
    Marks marks = gatherMarks(layout, options.marks != nullptr ? *options.marks : none);
    layOut(layout);
    const std::size_t count = layout.node.size();
    layout.left = {};
    layout.right = {};

    const std::int64_t notesWidth = marks.levelNotes.empty() ? 0 : marks.levelNoteWidth * 11 / 13 + 2 * PICTURE_NODE_GAP;
    const std::size_t legendLines = options.marks != nullptr ? options.marks->legend.size() : 0;
    std::int64_t legendWidth = 0;
    if (options.marks != nullptr)
        for (const auto& entry : options.marks->legend) {
            std::string shown;
            appendPictureText(shown, entry.second, false);
            legendWidth = std::max(legendWidth, 2 * PICTURE_NODE_RADIUS + PICTURE_NODE_GAP + pictureTextWidth(shown));
        }
    const std::int64_t width = 2 * PICTURE_MARGIN + std::max(layout.width + notesWidth, legendWidth);
    const std::int64_t treeHeight = 2 * PICTURE_MARGIN + 2 * PICTURE_NODE_RADIUS +
                                    static_cast<std::int64_t>(layout.deepest) * PICTURE_LEVEL_HEIGHT;
    const std::int64_t height = treeHeight + static_cast<std::int64_t>(legendLines) * (2 * PICTURE_NODE_RADIUS + 4);

    // Titles cost a node its label once more and its path: written only
    // where the picture stays within its bytes with them, counting every
    // node's own bytes at their most.
    const std::uint64_t digits = decimalDigits(static_cast<std::uint64_t>(std::max(width, height))) + 1;
    const std::uint64_t mostBytes = 4096 + layout.labelBytes + count * (40 + 5 * digits);
    const std::uint64_t titleBytes = layout.labelBytes + layout.levelSum + count * 20;
    const bool titles = mostBytes + titleBytes <= std::max(PICTURE_SMALL_BYTES, count * PICTURE_BYTES_PER_NODE);

    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    const auto side = static_cast<std::uint64_t>(std::max(width, height));
    double scale = 1;
    if (side > PICTURE_MAX_SIDE) scale = static_cast<double>(PICTURE_MAX_SIDE) / static_cast<double>(side);
    auto scaled = [scale](std::int64_t length) {
        return std::max<std::int64_t>(1, std::llround(static_cast<double>(length) * scale));
    };
    appendNumber(out, scaled(width));
    out.write("\" height=\"");
    appendNumber(out, scaled(height));
    out.write("\" viewBox=\"0 0 ");
    appendNumber(out, width);
    out.put(' ');
    appendNumber(out, height);
    out.write("\">\n<title>");
    std::string text;
    appendPictureText(text, options.title, options.ascii, TextEncoding::Utf8);
    writeXmlText(out, text);
    out.write("</title>\n");
    out.write(STYLE);
    if (options.marks != nullptr) out.write(options.marks->style);
    out.write("</style>\n");

    const auto& x = layout.x;
    const std::int64_t left = PICTURE_MARGIN;  // where x = 0 is drawn
    auto centreX = [&x, left](std::size_t at) { return left + x[at]; };
    auto centreY = [&layout](std::size_t at) { return rowCentre(layout.level[at]); };

    // The lines, centre to centre under the nodes, in preorder: a line goes
    // on from the node before where that is its parent, and starts with a
    // move from the pen otherwise. Lines to cut marks end above the mark
    // and are dashed; marked lines are drawn after the plain ones.
    {
        out.write("<g class=\"e\">\n");
        ChunkedPath lines(out, [](OutputBuffer& to, std::size_t) { to.write("<path d=\""); });
        std::size_t pen = NONE;  // the node the pen stands at
        for (std::size_t at = 1; at < count; ++at) {
            if (layout.node[at] == nullptr) continue;
            if (!marks.lineClass.empty() && marks.lineClass[at] != 0) continue;
            const std::size_t parent = layout.parent[at];
            if (pen != parent || lines.full()) lines.moveTo(centreX(parent), centreY(parent));
            lines.lineTo(centreX(at), centreY(at));
            pen = at;
        }
        lines.close();
        ChunkedPath cuts(out, [](OutputBuffer& to, std::size_t) { to.write("<path class=\"c\" d=\""); });
        for (std::size_t at = 1; at < count; ++at) {
            if (layout.node[at] != nullptr) continue;
            const std::size_t parent = layout.parent[at];
            cuts.moveTo(centreX(parent), centreY(parent));
            cuts.lineTo(centreX(at), centreY(at) - 4);
        }
        cuts.close();
        for (std::size_t number = 1; number <= marks.classes.size() && !marks.lineClass.empty(); ++number) {
            const std::string& name = marks.classes[number - 1];
            ChunkedPath marked(out, [&name](OutputBuffer& to, std::size_t) {
                to.write("<path class=\"");
                to.write(name);
                to.write("\" d=\"");
            });
            for (std::size_t at = 1; at < count; ++at) {
                if (marks.lineClass[at] != number) continue;
                const std::size_t parent = layout.parent[at];
                marked.moveTo(centreX(parent), centreY(parent));
                marked.lineTo(centreX(at), centreY(at));
            }
            marked.close();
        }
        out.write("</g>\n");
    }

    // Titles need each node's path: made in preorder, where a node's path
    // is its parent's and one step, before the rows need them.
    std::vector<std::string> titleText;
    if (titles) {
        titleText.resize(count);
        std::string path;
        std::string label;
        for (std::size_t at = 0; at < count; ++at) {
            if (at != 0) {
                path.resize(layout.level[at] - 1);
                path += x[at] < x[layout.parent[at]] ? 'L' : 'R';  // a left child stands left of its parent
            }
            if (layout.node[at] == nullptr) continue;
            label.clear();
            appendLabel(label, layout.node[at], strings, options);
            std::string& title = titleText[at];
            title = label;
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
        }
    }
    layout.parent = {};
    const std::vector<RowNode> rows = rowsOf(layout);
    layout.x = {};
    layout.half = {};

    // The shapes, row by row: each along a straight piece (none for a
    // circle) with round ends. The outlines are paths, filled by a <use> of
    // each; marked nodes are drawn after, each class in its own paths.
    auto shapes = [&](ChunkedPath& path, std::size_t number) {
        for (const RowNode& row : rows) {
            if (row.node == nullptr) continue;
            if ((marks.nodeClass.empty() ? 0 : marks.nodeClass[row.place]) != number) continue;
            const std::int64_t straight = row.half - PICTURE_NODE_RADIUS;
            path.moveTo(left + row.x - straight, rowCentre(row.level));
            path.across(2 * straight);
        }
        path.close();
    };
    {
        out.write("<g class=\"o\">\n");
        ChunkedPath outline(out, [](OutputBuffer& to, std::size_t chunk) {
            to.write("<path id=\"s");
            appendNumber(to, static_cast<std::int64_t>(chunk));
            to.write("\" d=\"");
        });
        shapes(outline, 0);
        out.write("</g>\n<g class=\"f\">\n");
        for (std::size_t chunk = 0; chunk < outline.chunks(); ++chunk) {
            out.write("<use href=\"#s");
            appendNumber(out, static_cast<std::int64_t>(chunk));
            out.write("\"/>\n");
        }
        out.write("</g>\n");
        for (std::size_t number = 1; number <= marks.classes.size() && !marks.nodeClass.empty(); ++number) {
            for (const char* layer : {"o ", "f "}) {
                const std::string& name = marks.classes[number - 1];
                ChunkedPath marked(out, [&name, layer](OutputBuffer& to, std::size_t) {
                    to.write("<path class=\"");
                    to.write(layer);
                    to.write(name);
                    to.write("\" d=\"");
                });
                shapes(marked, number);
            }
        }
    }

    // The labels: one <text> a row (or a piece of a row), a <tspan> a node.
    out.write("<g xml:space=\"preserve\">\n");
    std::string label;
    std::size_t inText = 0;
    std::uint32_t textLevel = 0;
    for (const RowNode& row : rows) {
        if (inText != 0 && (inText == CHUNK || row.level != textLevel)) {
            out.write("</text>\n");
            inText = 0;
        }
        if (inText == 0) {
            out.write("<text y=\"");
            appendNumber(out, rowCentre(row.level) + 4);
            out.write(".5\">");
            textLevel = row.level;
        }
        ++inText;
        out.write(row.node == nullptr ? "<tspan class=\"c\" x=\"" : "<tspan x=\"");
        appendNumber(out, left + row.x);
        out.write("\">");
        if (row.node != nullptr && !strings) {
            char* at = out.room(DECIMAL_ROOM_32);
            out.returnRoom(static_cast<std::size_t>(at + DECIMAL_ROOM_32 - formatDecimal(at, row.node->value)));
        } else {
            label.clear();
            appendLabel(label, row.node, strings, options);
            writeXmlText(out, label);
        }
        if (titles && row.node != nullptr) {
            out.write("<title>");
            writeXmlText(out, titleText[row.place]);
            out.write("</title>");
        }
        out.write("</tspan>");
    }
    if (inText != 0) out.write("</text>\n");

    // Notes under their nodes, at the ends of the rows, and the legend.
    if (!marks.notes.empty()) {
        std::vector<std::int64_t> placeX(count, 0);
        std::vector<std::uint32_t> placeLevel(count, 0);
        for (const RowNode& row : rows) {
            placeX[row.place] = row.x;
            placeLevel[row.place] = row.level;
        }
        for (const auto& [place, note] : marks.notes) {
            out.write("<text class=\"n\" x=\"");
            appendNumber(out, left + placeX[place]);
            out.write("\" y=\"");
            appendNumber(out, rowCentre(placeLevel[place]) + NOTE_OFFSET);
            out.write("\">");
            writeXmlText(out, note);
            out.write("</text>\n");
        }
    }
    for (std::size_t level = 0; level < marks.levelNotes.size(); ++level) {
        if (marks.levelNotes[level].empty()) continue;
        out.write("<text class=\"n l\" x=\"");
        appendNumber(out, left + layout.width + 2 * PICTURE_NODE_GAP);
        out.write("\" y=\"");
        appendNumber(out, rowCentre(level) + 4);
        out.write("\">");
        writeXmlText(out, marks.levelNotes[level]);
        out.write("</text>\n");
    }
    if (legendLines != 0) {
        for (std::size_t line = 0; line < legendLines; ++line) {
            const auto& [name, words] = options.marks->legend[line];
            const std::int64_t y = treeHeight + static_cast<std::int64_t>(line) * (2 * PICTURE_NODE_RADIUS + 4) +
                                   PICTURE_NODE_RADIUS - PICTURE_MARGIN / 2;
            for (const char* layer : {"o ", "f "}) {
                out.write("<path class=\"");
                out.write(layer);
                out.write(name);
                out.write("\" d=\"M");
                appendNumber(out, PICTURE_MARGIN + PICTURE_NODE_RADIUS);
                out.put(' ');
                appendNumber(out, y);
                out.write("h0\"/>\n");
            }
            out.write("<text class=\"l\" x=\"");
            appendNumber(out, PICTURE_MARGIN + 2 * PICTURE_NODE_RADIUS + PICTURE_NODE_GAP);
            out.write("\" y=\"");
            appendNumber(out, y + 4);
            out.write(".5\">");
            std::string shown;
            appendPictureText(shown, words, false);
            writeXmlText(out, shown);
            out.write("</text>\n");
        }
    }
    out.write("</g>\n");

    // Opened in a browser: a picture larger than the window is shrunk to
    // fit it while its labels stay legible (two thirds of their size);
    // otherwise it is scrolled so that its root is in the middle of the
    // first screen. The script uses no character that XML would escape.
    out.write("<script>addEventListener('load',function(){var s=document.documentElement,"
              "w=s.width.baseVal.value,h=s.height.baseVal.value,k=Math.min(innerWidth/w,innerHeight/h);"
              "if(1>k){if(k>=2/3){s.setAttribute('width',w*k);s.setAttribute('height',h*k)}"
              "else scrollTo(");
    appendNumber(out, left + rows.front().x);  // the root, alone in the first row
    out.write("*w/");
    appendNumber(out, width);
    out.write("-innerWidth/2,0)}})</script>\n</svg>\n");
}

}  // namespace trees
