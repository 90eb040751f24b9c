#include "treelib/drawing/tree_drawing.h"

#include <algorithm>

#include "treelib/text/digits.h"
#include "treelib/drawing/payload_label.h"
#include "treelib/text/escaping.h"

namespace trees {

namespace {

// A line being laid out and the column it has reached, which is not its
// size in bytes once a label holds characters of several bytes.
struct Row {
    std::string text;
    std::size_t column = 0;

    void padTo(std::size_t to, char fill = ' ')
    {
        if (column >= to) return;
        text.append(to - column, fill);
        column = to;
    }
    void append(std::string_view bytes, std::size_t columns)
    {
        text += bytes;
        column += columns;
    }
    void clear()
    {
        text.clear();
        column = 0;
    }
};

// A number's digits made in place at the end of `line`, for the lines of
// millions of nodes.
template <class Integer>
void appendDigits(std::string& line, Integer number)
{
    const std::size_t size = line.size();
    line.resize(size + DECIMAL_ROOM);
    line.resize(static_cast<std::size_t>(formatDecimal(line.data() + size, number) - line.data()));
}

LabelStyle styleOf(bool strings, const DrawingOptions& options)
{
    return {strings, options.ascii, strings ? options.encoding : TextEncoding::Bytes};
}

// A node's label as the drawing shows it, with what `annotate` adds.
std::string nodeLabel(const BinaryNode& node, const LabelStyle& style, const DrawingOptions& options)
{
    std::string text = label(node, style);
    if (options.annotate) options.annotate(node, text);
    return text;
}

// One box of the drawing: a node's label above the boxes of its subtrees,
// the left one, a gap the label's width (and a column on each side where a
// branch leaves), the right one. The label itself is made again when its
// row is drawn, so that a box holds only numbers.
struct Box {
    static constexpr std::uint32_t NONE = static_cast<std::uint32_t>(-1);

    std::uint32_t labelWidth = 1;  // in columns, at least one: characters may take several bytes, two columns or none
    std::uint32_t level = 0;
    std::uint32_t left = NONE;
    std::uint32_t right = NONE;
    std::uint64_t width = 0;       // of the whole box
    std::uint64_t labelStart = 0;  // within the box
    std::uint64_t x = 0;           // of the box, in the drawing

    std::uint64_t labelColumn() const { return x + labelStart; }
    std::uint64_t labelEnd() const { return labelColumn() + labelWidth; }
    std::uint64_t centre() const { return labelColumn() + (labelWidth - 1) / 2; }
};

// A top-down drawing writes at most this many bytes a node besides twice its
// labels' bytes (the label, and the run of underscores that may lead to it);
// one that would need more (a deep or a wide tree under a large width) is
// drawn sideways instead.
constexpr std::uint64_t TOP_DOWN_BYTES_PER_NODE = 128;

// The sideways drawing indents by at most this many levels before it starts
// a new band, whatever the width.
constexpr std::size_t MOST_LEVELS_A_BAND = 50;

// Whether the top-down drawing fits `width` and its bound, found without
// laying it out: in inorder every node takes the columns of its label and a
// gap on each side that has a child, so one walk with a stack as deep as the
// tree tells every label's column, and with it each row's length. `boxes`
// is then how many boxes the layout needs.
bool topDownFits(const BinaryNode* root, const LabelStyle& style, const DrawingOptions& options,
                 std::uint64_t width, std::size_t& boxes)
{
    struct Step {
        const BinaryNode* node;  // null for a cut mark
        std::uint32_t level;
        char side;  // 'L', 'R', or 0 for the root
        bool leftDone;
    };
    // Every node pushed is a box: more of them than columns cannot fit, and
    // the stack stays within the width.
    std::vector<Step> pending{{root, 0, 0, false}};
    boxes = 1;
    if (boxes > width) return false;
    std::vector<std::uint32_t> labelsLength;    // by level, in columns, as far as seen
    std::vector<std::uint32_t> branchesLength;  // the row below each level
    std::uint64_t columns = 0;  // the next free column
    std::uint64_t total = 0;    // every row's columns and line feeds so far
    std::uint64_t labelBytes = 0;
    auto raise = [&total](std::vector<std::uint32_t>& lengths, std::uint32_t level, std::uint64_t to) {
        if (lengths.size() <= level) {
            lengths.resize(level + 1);
            total += 1;  // the row's line feed
        }
        if (to > lengths[level]) {
            total += to - lengths[level];
            lengths[level] = static_cast<std::uint32_t>(to);
        }
    };
    while (!pending.empty()) {
        Step& top = pending.back();
        const BinaryNode* node = top.node;
        const bool cut = node != nullptr && options.depth && top.level == *options.depth;
        const BinaryNode* left = node != nullptr ? node->leftChild : nullptr;
        const BinaryNode* right = node != nullptr ? node->rightChild : nullptr;
        if (!top.leftDone) {
            top.leftDone = true;
            if (left != nullptr) {
                if (++boxes > width) return false;
                pending.push_back({cut ? nullptr : left, top.level + 1, 'L', false});
                continue;
            }
        }
        const Step step = top;
        pending.pop_back();
        std::uint64_t labelWidthHere = CUT_MARK.size();
        if (node != nullptr && !style.strings && !options.annotate) {
            // A number's label is its digits, as many columns as bytes.
            const auto value = static_cast<std::int64_t>(node->value);
            labelWidthHere = decimalDigits(static_cast<std::uint64_t>(value < 0 ? -value : value)) + (value < 0 ? 1u : 0u);
            labelBytes += labelWidthHere;
        } else if (node != nullptr) {
            const std::string text = nodeLabel(*node, style, options);
            labelBytes += text.size();
            labelWidthHere = std::max<std::size_t>(1, labelWidth(text, style));
        } else {
            labelBytes += CUT_MARK.size();
        }
        if (left != nullptr) ++columns;
        const std::uint64_t labelColumn = columns;
        columns += labelWidthHere;
        if (right != nullptr) ++columns;
        if (columns > width) return false;
        raise(labelsLength, step.level, labelColumn + labelWidthHere);
        const std::uint64_t centre = labelColumn + (labelWidthHere - 1) / 2;
        if (step.side == 'L') raise(branchesLength, step.level - 1, centre + 2);
        if (step.side == 'R') {
            raise(labelsLength, step.level - 1, centre - 1);
            raise(branchesLength, step.level - 1, centre);
        }
        if (right != nullptr) {
            if (++boxes > width) return false;
            pending.push_back({cut ? nullptr : right, step.level + 1, 'R', false});
        }
    }
    // The bytes are at most the columns and the labels' bytes once more.
    return total <= TOP_DOWN_BYTES_PER_NODE * boxes + labelBytes;
}

// A sink that writes every line, and its line feed, to `out`.
DrawingSink writer(OutputBuffer& out)
{
    return [&out](std::string_view line, std::span<const LabelPlace>) {
        out.write(line);
        out.write("\n");
        return true;
    };
}

}  // namespace

std::string headerLine(std::string_view name, TreeKind kind, TreeSize size)
{
    std::string line;
    appendTerminalSafe(line, name);
    line += ": kind " + kindDigits(kind) + " (" + std::string(kindMeaning(kind)) + "), ";
    appendDecimal(line, size.nodes);
    line += size.nodes == 1 ? " node, height " : " nodes, height ";
    appendDecimal(line, size.height);
    line += '\n';
    return line;
}

TreeSize measureTree(const BinaryNode* root)
{
    TreeSize size;
    struct Step {
        const BinaryNode* node;
        std::uint64_t level;
    };
    // Down to the left first, and to a lone child straight: only a right
    // child with a left sibling waits on the stack.
    std::vector<Step> pending;
    const BinaryNode* node = root;
    std::uint64_t level = 0;
    for (;;) {
        ++size.nodes;
        size.height = std::max(size.height, level);
        const BinaryNode* left = node->leftChild;
        const BinaryNode* right = node->rightChild;
        if (left != nullptr && right != nullptr) pending.push_back({right, level + 1});
        if (left != nullptr || right != nullptr) {
            node = left != nullptr ? left : right;
            ++level;
            continue;
        }
        if (pending.empty()) break;
        node = pending.back().node;
        level = pending.back().level;
        pending.pop_back();
    }
    return size;
}

bool drawTopDown(const BinaryNode* root, bool strings, const DrawingOptions& options, const DrawingSink& sink)
{
    const LabelStyle style = styleOf(strings, options);
    const std::uint64_t width = std::min<std::uint64_t>(options.width, Box::NONE - 1);
    std::size_t count = 0;
    if (!topDownFits(root, style, options, width, count)) return false;

    // The boxes in level order, children after their parents; a cut child is
    // a box of its own with the cut mark and no source.
    auto newBox = [&style, &options](const BinaryNode* node, std::uint32_t level) {
        const std::size_t columns = node != nullptr ? labelWidth(nodeLabel(*node, style, options), style) : CUT_MARK.size();
        Box box;
        box.labelWidth = static_cast<std::uint32_t>(std::clamp<std::size_t>(columns, 1, Box::NONE));
        box.level = level;
        return box;
    };
    std::vector<Box> boxes;
    std::vector<const BinaryNode*> sources;
    boxes.reserve(count);
    sources.reserve(count);
    boxes.push_back(newBox(root, 0));
    sources.push_back(root);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const BinaryNode* node = sources[i];
        if (node == nullptr) continue;
        const std::uint32_t level = boxes[i].level;
        const bool cut = options.depth && level == *options.depth;
        for (const BinaryNode* child : {node->leftChild, node->rightChild}) {
            if (child == nullptr) continue;
            (child == node->leftChild ? boxes[i].left : boxes[i].right) = static_cast<std::uint32_t>(boxes.size());
            boxes.push_back(newBox(cut ? nullptr : child, level + 1));
            sources.push_back(cut ? nullptr : child);
        }
    }

    for (std::size_t i = boxes.size(); i-- > 0;) {  // children first
        Box& box = boxes[i];
        box.labelStart = box.left == Box::NONE ? 0 : boxes[box.left].width + 1;
        box.width = box.labelStart + box.labelWidth + (box.right == Box::NONE ? 0 : 1 + boxes[box.right].width);
    }
    for (Box& box : boxes) {  // parents first
        if (box.left != Box::NONE) boxes[box.left].x = box.x;
        if (box.right != Box::NONE) boxes[box.right].x = box.labelEnd() + 1;
    }

    // The boxes of one level come together, from left to right. A branch
    // leaves a label's row in a run of underscores and comes down beside the
    // child's label centre: "/" one column right of it, "\" one column left.
    Row labels;
    Row branches;
    std::string text;
    std::vector<LabelPlace> places;
    std::size_t row = 0;
    for (std::size_t i = 0; i < boxes.size();) {
        const std::size_t level = boxes[i].level;
        labels.clear();
        branches.clear();
        places.clear();
        for (; i < boxes.size() && boxes[i].level == level; ++i) {
            const Box& box = boxes[i];
            if (box.left != Box::NONE) {
                const std::size_t slash = boxes[box.left].centre() + 1;
                branches.padTo(slash);
                branches.append("/", 1);
                labels.padTo(slash + 1);
                labels.padTo(box.labelColumn(), '_');
            }
            labels.padTo(box.labelColumn());
            text = sources[i] != nullptr ? nodeLabel(*sources[i], style, options) : std::string(CUT_MARK);
            places.push_back({sources[i], row, labels.text.size(), text.size(), labels.column, box.labelWidth});
            labels.append(text, labelWidth(text, style));
            labels.padTo(box.labelEnd());  // a label of no column still holds one
            if (box.right != Box::NONE) {
                const std::size_t backslash = boxes[box.right].centre() - 1;
                labels.padTo(backslash, '_');
                branches.padTo(backslash);
                branches.append("\\", 1);
            }
        }
        if (!sink(labels.text, places)) return true;
        ++row;
        if (!branches.text.empty()) {
            if (!sink(branches.text, {})) return true;
            ++row;
        }
    }
    return true;
}

std::size_t sidewaysBand(std::size_t width)
{
    return std::clamp<std::size_t>(width > 20 ? (width - 20) / 2 : 0, 2, MOST_LEVELS_A_BAND);
}

void drawSideways(const BinaryNode* root, bool strings, const DrawingOptions& options, const DrawingSink& sink)
{
    std::uint64_t height = measureTree(root).height;
    if (options.depth && height > *options.depth) height = *options.depth + 1;  // the cut marks' level
    const std::size_t band = sidewaysBand(options.width);
    const bool banded = height > band;
    const std::size_t levelWidth = decimalDigits(height);

    struct Line {
        const BinaryNode* node;  // null for a cut mark
        std::size_t level;
        char side;  // 'L' or 'R'; 0 for the root
        bool last;  // no sibling follows it
    };
    std::vector<Line> pending{{root, 0, 0, true}};
    // Along the path to the current node, two bytes for each level from 1:
    // "| " where a sibling of that level's node is still to come, else "  ".
    // A line's indent is a piece of it, copied at once.
    std::string marks;
    const LabelStyle sideStyle = styleOf(strings, options);
    std::string line;
    for (std::size_t row = 0; !pending.empty(); ++row) {
        const Line current = pending.back();
        pending.pop_back();
        line.clear();
        if (banded) {
            const std::size_t digits = decimalDigits(current.level);
            line.append(levelWidth - digits, ' ');
            appendDigits(line, current.level);
            line += ' ';
        }
        if (current.level > 0) {
            const std::size_t bandStart = (current.level - 1) / band * band + 1;
            line.append(marks, 2 * (bandStart - 1), 2 * (current.level - bandStart));
            line += current.last ? "`-" : "|-";
            line += current.side;
            line += ' ';
            if (marks.size() < 2 * current.level) marks.resize(2 * current.level, ' ');
            marks[2 * (current.level - 1)] = current.last ? ' ' : '|';
        }
        const std::size_t column = line.size();  // the marks before a label are ASCII: bytes and columns agree
        if (current.node == nullptr) {
            line += CUT_MARK;
        } else {
            if (strings) {
                appendLabel(line, *current.node, sideStyle);
            } else {
                appendDigits(line, current.node->value);  // a number's label is its digits
            }
            if (options.annotate) options.annotate(*current.node, line);
        }
        const std::size_t bytes = line.size() - column;
        const LabelPlace place{current.node, row, column, bytes, column,
                               labelWidth(std::string_view(line).substr(column), sideStyle)};
        if (!sink(line, {&place, 1})) return;
        if (current.node == nullptr) continue;
        const BinaryNode* left = current.node->leftChild;
        const BinaryNode* right = current.node->rightChild;
        const bool cut = options.depth && current.level == *options.depth;
        if (right != nullptr) pending.push_back({cut ? nullptr : right, current.level + 1, 'R', true});
        if (left != nullptr) pending.push_back({cut ? nullptr : left, current.level + 1, 'L', right == nullptr});
    }
}

Layout drawTree(const BinaryNode* root, bool strings, const DrawingOptions& options, const DrawingSink& sink)
{
    if (!options.sideways && drawTopDown(root, strings, options, sink)) return Layout::TopDown;
    drawSideways(root, strings, options, sink);
    return Layout::Sideways;
}

Drawing layOutDrawing(const BinaryNode* root, bool strings, const DrawingOptions& options, std::size_t first,
                      std::size_t count)
{
    Drawing drawing;
    std::size_t row = 0;
    drawing.layout = drawTree(root, strings, options, [&](std::string_view line, std::span<const LabelPlace> labels) {
        if (count == 0) return false;
        if (row++ < first) return true;
        drawing.lines.emplace_back(line);
        drawing.labels.insert(drawing.labels.end(), labels.begin(), labels.end());
        return drawing.lines.size() < count;
    });
    return drawing;
}

bool writeTopDownDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options)
{
    return drawTopDown(root, strings, options, writer(out));
}

void writeSidewaysDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options)
{
    drawSideways(root, strings, options, writer(out));
}

void writeDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options)
{
    drawTree(root, strings, options, writer(out));
}

}  // namespace trees
