#include "tools/treeshow/tree_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <vector>

#include "treelib/text/display_width.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/text/escaping.h"

namespace trees::treeshow {

namespace {

constexpr std::string_view CUT_MARK = "...";

static_assert(PICTURE_NODE_HEIGHT == 30, "the shapes below are written with it");

void appendNumber(OutputBuffer& out, std::uint64_t number)
{
    char* at = out.room(20);
    const auto end = std::to_chars(at, at + 20, number).ptr;
    out.returnRoom(static_cast<std::size_t>(at + 20 - end));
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

// A node of the picture as the walk meets it, in inorder.
struct Placed {
    const BinaryNode* node;  // null for a cut mark
    std::string_view label;  // as shown, not yet escaped for XML
    std::uint64_t level;
    std::uint64_t centre;    // x of the node's centre
    std::uint64_t width;     // of its shape
    bool cut;                // a cut mark, not a node
    bool circle;
    bool rightChild;         // with the line from its parent's foot at parentCentre
    std::uint64_t parentCentre;
    bool leftLine;           // with the line to its left child's head at leftCentre
    bool leftCut;            // that child is a cut mark
    std::uint64_t leftCentre;
};

// Walks the picture's nodes in inorder, giving each its place; returns the
// picture's width and the deepest level shown.
template <class Visit>
std::pair<std::uint64_t, std::uint64_t> walkPicture(const BinaryNode* root, bool strings, const PictureOptions& options,
                                                    Visit&& visit)
{
    // A chain keeps every node on the stack, so a frame is kept to four
    // words: the three marks ride in the level's top bits (no tree has 2^61
    // levels), and a deque grows without copying or doubling its room.
    static constexpr std::uint64_t RIGHT_CHILD = std::uint64_t{1} << 63;
    static constexpr std::uint64_t LEFT_CHILD = std::uint64_t{1} << 62;  // its parent is next on the stack
    static constexpr std::uint64_t LEFT_CUT = std::uint64_t{1} << 61;     // its left child is a cut mark
    static constexpr std::uint64_t LEVEL = LEFT_CUT - 1;
    struct Frame {
        const BinaryNode* node;      // null for a cut mark
        std::uint64_t levelAndMarks;
        std::uint64_t parentCentre;  // for a right child
        std::uint64_t leftCentre;    // set when the left child is met
    };
    static_assert(sizeof(Frame) == 4 * sizeof(std::uint64_t));
    std::deque<Frame> pending;
    auto descend = [&](Frame frame) {
        for (;;) {
            pending.push_back(frame);
            const BinaryNode* node = frame.node;
            if (node == nullptr || node->leftChild == nullptr) return;
            const std::uint64_t level = frame.levelAndMarks & LEVEL;
            const bool cut = options.depth && level == *options.depth;
            frame = Frame{cut ? nullptr : node->leftChild, (level + 1) | LEFT_CHILD, 0, 0};
        }
    };
    descend(Frame{root, 0, 0, 0});

    std::string label;
    std::uint64_t column = PICTURE_MARGIN;
    std::uint64_t deepest = 0;
    while (!pending.empty()) {
        const Frame frame = pending.back();
        pending.pop_back();
        label.clear();
        if (frame.node == nullptr) {
            label = CUT_MARK;
        } else if (strings) {
            appendPictureText(label, frame.node->text != nullptr ? std::string_view(frame.node->text) : "",
                              options.ascii, options.encoding);
        } else {
            appendPayloadToken(label, *frame.node, false, false);
        }
        if (frame.node != nullptr && options.marks != nullptr) options.marks->annotate(*frame.node, label);
        const auto columns = static_cast<std::uint64_t>(displayWidth(label));
        const bool circle = frame.node == nullptr || columns * PICTURE_CHAR_WIDTH <= PICTURE_NODE_HEIGHT - 6;
        const std::uint64_t width = circle ? PICTURE_NODE_HEIGHT : columns * PICTURE_CHAR_WIDTH + PICTURE_BOX_PADDING;
        const std::uint64_t centre = column + (width + PICTURE_COLUMN_GAP) / 2;
        column += width + PICTURE_COLUMN_GAP;
        const std::uint64_t level = frame.levelAndMarks & LEVEL;
        deepest = std::max(deepest, level);
        const bool hasLeft = frame.node != nullptr && frame.node->leftChild != nullptr;
        visit(Placed{frame.node, label, level, centre, width, frame.node == nullptr, circle,
                     (frame.levelAndMarks & RIGHT_CHILD) != 0, frame.parentCentre, hasLeft,
                     (frame.levelAndMarks & LEFT_CUT) != 0, frame.leftCentre});
        if ((frame.levelAndMarks & LEFT_CHILD) != 0) {
            pending.back().leftCentre = centre;
            if (frame.node == nullptr) pending.back().levelAndMarks |= LEFT_CUT;
        }
        if (frame.node != nullptr && frame.node->rightChild != nullptr) {
            const bool cut = options.depth && level == *options.depth;
            descend(Frame{cut ? nullptr : frame.node->rightChild, (level + 1) | RIGHT_CHILD, centre, 0});
        }
    }
    return {column + PICTURE_MARGIN, deepest};
}

constexpr std::uint64_t rowCentre(std::uint64_t level)
{
    return PICTURE_MARGIN + PICTURE_NODE_HEIGHT / 2 + level * PICTURE_LEVEL_HEIGHT;
}

// A line from a parent's foot to a child's head, one level down.
void writeLine(OutputBuffer& out, std::uint64_t fromX, std::uint64_t childLevel, std::uint64_t toX, bool cut,
               std::string_view marked = {})
{
    if (cut) {
        out.write("<path class=\"cut\" d=\"M");
    } else if (!marked.empty()) {
        out.write("<path class=\"");
        out.write(marked);
        out.write("\" d=\"M");
    } else {
        out.write("<path d=\"M");
    }
    appendNumber(out, fromX);
    out.put(' ');
    appendNumber(out, rowCentre(childLevel - 1) + PICTURE_NODE_HEIGHT / 2);
    out.put('L');
    appendNumber(out, toX);
    out.put(' ');
    appendNumber(out, rowCentre(childLevel) - PICTURE_NODE_HEIGHT / 2);
    out.write("\"/>\n");
}

constexpr std::string_view STYLE =
    "<style>"
    "circle,rect{fill:#fff;stroke:#235;stroke-width:1.5}"
    "path{fill:none;stroke:#778;stroke-width:1.5}"
    "path.cut{stroke-dasharray:4 3}"
    "text{font-family:sans-serif;font-size:13px;text-anchor:middle;fill:#000}"
    "text.cut{fill:#778}"
    "</style>\n";

}  // namespace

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
    const auto [treeWidth, deepest] = walkPicture(root, strings, options, [](const Placed&) {});
    const PictureMarks* marks = options.marks;
    // Room for the marks: the levels' notes right of the tree, the legend below it.
    std::vector<std::string> notes;
    std::uint64_t notesWidth = 0;
    if (marks != nullptr && marks->levelNote) {
        for (std::uint64_t level = 0; level <= deepest && level < marks->notedLevels; ++level) {
            std::string note;
            marks->levelNote(level, note);
            std::string shown;
            appendPictureText(shown, note, options.ascii, TextEncoding::Utf8);
            notesWidth = std::max<std::uint64_t>(notesWidth, displayWidth(shown) * PICTURE_CHAR_WIDTH + PICTURE_MARGIN);
            notes.push_back(std::move(shown));
        }
    }
    std::uint64_t legendWidth = 0;
    if (marks != nullptr)
        for (const auto& line : marks->legend)
            legendWidth = std::max<std::uint64_t>(legendWidth, 2 * PICTURE_MARGIN + 30 + displayWidth(line.second) * PICTURE_CHAR_WIDTH);
    const std::uint64_t legendHeight = marks != nullptr ? marks->legend.size() * 24 : 0;
    const std::uint64_t width = std::max(treeWidth + notesWidth, legendWidth);
    const std::uint64_t height = 2 * PICTURE_MARGIN + PICTURE_NODE_HEIGHT + deepest * PICTURE_LEVEL_HEIGHT + legendHeight;

    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    const std::uint64_t side = std::max(width, height);
    if (side <= PICTURE_MAX_SIDE) {
        appendNumber(out, width);
        out.write("\" height=\"");
        appendNumber(out, height);
    } else {
        const double scale = static_cast<double>(PICTURE_MAX_SIDE) / static_cast<double>(side);
        auto scaled = [scale](std::uint64_t length) {
            return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(static_cast<double>(length) * scale)));
        };
        appendNumber(out, scaled(width));
        out.write("\" height=\"");
        appendNumber(out, scaled(height));
    }
    out.write("\" viewBox=\"0 0 ");
    appendNumber(out, width);
    out.put(' ');
    appendNumber(out, height);
    out.write("\">\n<title>");
    std::string title;
    appendPictureText(title, options.title, options.ascii, TextEncoding::Utf8);
    writeXmlText(out, title);
    out.write("</title>\n");
    out.write(STYLE);
    if (marks != nullptr) {
        out.write("<style>");
        out.write(marks->style);
        out.write("</style>\n");
    }
    out.write("<g xml:space=\"preserve\">\n");

    walkPicture(root, strings, options, [&out, marks](const Placed& node) {
        const std::uint64_t y = rowCentre(node.level);
        auto lineInto = [marks](const BinaryNode* child) {
            return marks != nullptr && child != nullptr ? marks->lineClass(*child) : std::string_view();
        };
        const std::string_view marked = marks != nullptr && node.node != nullptr ? marks->nodeClass(*node.node) : "";
        if (node.rightChild) writeLine(out, node.parentCentre, node.level, node.centre, node.cut, lineInto(node.node));
        if (!marked.empty()) {
            out.write("<g class=\"");
            out.write(marked);
            out.write("\">");
        }
        if (node.cut) {
            out.write("<text class=\"cut\" x=\"");
        } else if (node.circle) {
            out.write("<circle cx=\"");
            appendNumber(out, node.centre);
            out.write("\" cy=\"");
            appendNumber(out, y);
            out.write("\" r=\"15\"/><text x=\"");
        } else {
            out.write("<rect x=\"");
            appendNumber(out, node.centre - node.width / 2);
            out.write("\" y=\"");
            appendNumber(out, y - PICTURE_NODE_HEIGHT / 2);
            out.write("\" width=\"");
            appendNumber(out, node.width);
            out.write("\" height=\"30\" rx=\"8\"/><text x=\"");
        }
        appendNumber(out, node.centre);
        out.write("\" y=\"");
        appendNumber(out, y + 5);
        out.write("\">");
        writeXmlText(out, node.label);
        out.write(marked.empty() ? "</text>\n" : "</text></g>\n");
        if (node.leftLine)
            writeLine(out, node.centre, node.level + 1, node.leftCentre, node.leftCut,
                      node.leftCut ? std::string_view() : lineInto(node.node->leftChild));
    });
    out.write("</g>\n");
    if (marks != nullptr) {
        for (std::uint64_t level = 0; level < notes.size(); ++level) {
            out.write("<text class=\"note\" x=\"");
            appendNumber(out, treeWidth);
            out.write("\" y=\"");
            appendNumber(out, rowCentre(level) + 5);
            out.write("\">");
            writeXmlText(out, notes[level]);
            out.write("</text>\n");
        }
        std::uint64_t y = height - PICTURE_MARGIN - legendHeight + 12;
        for (const auto& [markClass, text] : marks->legend) {
            if (!markClass.empty()) {
                out.write("<g class=\"");
                out.write(markClass);
                out.write("\"><circle cx=\"");
                appendNumber(out, PICTURE_MARGIN + 8);
                out.write("\" cy=\"");
                appendNumber(out, y);
                out.write("\" r=\"8\"/></g>");
            }
            out.write("<text class=\"legend\" x=\"");
            appendNumber(out, PICTURE_MARGIN + (markClass.empty() ? 0 : 24));
            out.write("\" y=\"");
            appendNumber(out, y + 5);
            out.write("\">");
            std::string shown;
            appendPictureText(shown, text, options.ascii, TextEncoding::Utf8);
            writeXmlText(out, shown);
            out.write("</text>\n");
            y += 24;
        }
    }
    out.write("</svg>\n");
}

}  // namespace trees::treeshow
