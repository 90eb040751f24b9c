#include "tools/treeshow/tree_show.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "treelib/tree_notation.h"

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

LabelStyle styleOf(bool strings, const DrawingOptions& options)
{
    return {strings, options.ascii, options.encoding};
}

std::size_t decimalWidth(std::uint64_t number)
{
    std::size_t width = 1;
    for (; number >= 10; number /= 10) ++width;
    return width;
}

void appendNumber(std::string& out, std::uint64_t number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

// ---- Top-down ----

// One box of the drawing: a node's label above the boxes of its subtrees,
// the left one, a gap the label's width (and a column on each side where a
// branch leaves), the right one.
struct Box {
    std::string label;
    std::size_t labelWidth = 1;  // in columns, at least one: characters may take several bytes, two columns or none
    std::size_t level = 0;
    std::size_t left = NONE;
    std::size_t right = NONE;
    std::size_t width = 0;       // of the whole box
    std::size_t labelStart = 0;  // within the box
    std::size_t x = 0;           // of the box, in the drawing

    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    std::size_t labelColumn() const { return x + labelStart; }
    std::size_t labelEnd() const { return labelColumn() + labelWidth; }
    std::size_t centre() const { return labelColumn() + (labelWidth - 1) / 2; }
};

}  // namespace

std::string_view kindMeaning(TreeKind kind)
{
    if (kind == KIND_SORTED_NUMBERS) return "sorted numbers";
    if (kind == KIND_SORTED_STRINGS) return "sorted strings";
    return isStringKind(kind) ? "strings" : "numbers";
}

std::string kindDigits(TreeKind kind)
{
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(static_cast<std::uint16_t>(kind)));
    return digits;
}

TreeSize measureTree(const BinaryNode* root)
{
    TreeSize size;
    struct Step {
        const BinaryNode* node;
        std::uint64_t level;
    };
    std::vector<Step> pending{{root, 0}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        ++size.nodes;
        size.height = std::max(size.height, step.level);
        if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, step.level + 1});
        if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, step.level + 1});
    }
    return size;
}

std::string headerLine(std::string_view name, TreeKind kind, TreeSize size)
{
    std::string line(name);
    line += ": kind " + kindDigits(kind) + " (" + std::string(kindMeaning(kind)) + "), ";
    appendNumber(line, size.nodes);
    line += size.nodes == 1 ? " node, height " : " nodes, height ";
    appendNumber(line, size.height);
    line += '\n';
    return line;
}

bool writeTopDownDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options)
{
    // The boxes in level order, children after their parents; a cut child is
    // a box of its own with the cut mark and no source. Every box is at least
    // a column wide, so more boxes than columns cannot fit.
    const LabelStyle style = styleOf(strings, options);
    auto newBox = [&style](std::string text, std::size_t level) {
        const std::size_t width = std::max<std::size_t>(1, labelWidth(text, style));
        return Box{std::move(text), width, level};
    };
    std::vector<Box> boxes;
    std::vector<const BinaryNode*> sources;
    boxes.push_back(newBox(label(*root, style), 0));
    sources.push_back(root);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes.size() > options.width) return false;
        const BinaryNode* node = sources[i];
        if (node == nullptr) continue;
        const std::size_t level = boxes[i].level;
        const bool cut = options.depth && level == *options.depth;
        for (const BinaryNode* child : {node->leftChild, node->rightChild}) {
            if (child == nullptr) continue;
            (child == node->leftChild ? boxes[i].left : boxes[i].right) = boxes.size();
            boxes.push_back(newBox(cut ? std::string(CUT_MARK) : label(*child, style), level + 1));
            sources.push_back(cut ? nullptr : child);
        }
    }
    if (boxes.size() > options.width) return false;

    for (std::size_t i = boxes.size(); i-- > 0;) {  // children first
        Box& box = boxes[i];
        box.labelStart = box.left == Box::NONE ? 0 : boxes[box.left].width + 1;
        box.width = box.labelStart + box.labelWidth + (box.right == Box::NONE ? 0 : 1 + boxes[box.right].width);
    }
    if (boxes[0].width > options.width) return false;
    for (Box& box : boxes) {  // parents first
        if (box.left != Box::NONE) boxes[box.left].x = box.x;
        if (box.right != Box::NONE) boxes[box.right].x = box.labelEnd() + 1;
    }

    // The boxes of one level come together, from left to right. A branch
    // leaves a label's row in a run of underscores and comes down beside the
    // child's label centre: "/" one column right of it, "\" one column left.
    Row labels;
    Row branches;
    for (std::size_t i = 0; i < boxes.size();) {
        const std::size_t level = boxes[i].level;
        labels.clear();
        branches.clear();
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
            labels.append(box.label, labelWidth(box.label, style));
            labels.padTo(box.labelEnd());  // a label of no column still holds one
            if (box.right != Box::NONE) {
                const std::size_t backslash = boxes[box.right].centre() - 1;
                labels.padTo(backslash, '_');
                branches.padTo(backslash);
                branches.append("\\", 1);
            }
        }
        labels.text += '\n';
        out.write(labels.text);
        if (!branches.text.empty()) {
            branches.text += '\n';
            out.write(branches.text);
        }
    }
    return true;
}

void writeSidewaysDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options)
{
    std::uint64_t height = measureTree(root).height;
    if (options.depth && height > *options.depth) height = *options.depth + 1;  // the cut marks' level
    // Two columns a level, and room for a connector and a short label.
    const std::size_t band = std::max<std::size_t>(2, options.width > 20 ? (options.width - 20) / 2 : 0);
    const bool banded = height > band;
    const std::size_t levelWidth = decimalWidth(height);

    struct Line {
        const BinaryNode* node;  // null for a cut mark
        std::size_t level;
        char side;  // 'L' or 'R'; 0 for the root
        bool last;  // no sibling follows it
    };
    std::vector<Line> pending{{root, 0, 0, true}};
    std::vector<bool> siblingFollows;  // by level, along the path to the current node
    std::string line;
    while (!pending.empty()) {
        const Line current = pending.back();
        pending.pop_back();
        line.clear();
        if (banded) {
            const std::size_t digits = decimalWidth(current.level);
            line.append(levelWidth - digits, ' ');
            appendNumber(line, current.level);
            line += ' ';
        }
        if (current.level > 0) {
            const std::size_t bandStart = (current.level - 1) / band * band + 1;
            for (std::size_t level = bandStart; level < current.level; ++level)
                line += siblingFollows[level] ? "| " : "  ";
            line += current.last ? "`-" : "|-";
            line += current.side;
            line += ' ';
            if (siblingFollows.size() <= current.level) siblingFollows.resize(current.level + 1);
            siblingFollows[current.level] = !current.last;
        }
        if (current.node == nullptr) {
            line += CUT_MARK;
        } else {
            appendLabel(line, *current.node, styleOf(strings, options));
        }
        line += '\n';
        out.write(line);
        if (current.node == nullptr) continue;
        const BinaryNode* left = current.node->leftChild;
        const BinaryNode* right = current.node->rightChild;
        const bool cut = options.depth && current.level == *options.depth;
        if (right != nullptr) pending.push_back({cut ? nullptr : right, current.level + 1, 'R', true});
        if (left != nullptr) pending.push_back({cut ? nullptr : left, current.level + 1, 'L', right == nullptr});
    }
}

void writeDrawing(OutputBuffer& out, const BinaryNode* root, bool strings, const DrawingOptions& options)
{
    if (!options.sideways && writeTopDownDrawing(out, root, strings, options)) return;
    writeSidewaysDrawing(out, root, strings, options);
}

void writePaths(OutputBuffer& out, const BinaryNode* root, const LabelStyle& style)
{
    struct Step {
        const BinaryNode* node;
        std::size_t level;
        char side;
    };
    std::vector<Step> pending{{root, 0, 0}};
    std::string path;
    std::string line;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (step.level > 0) {
            path.resize(step.level - 1);
            path += step.side;
        }
        line.clear();
        line += step.level == 0 ? std::string_view("(root)") : std::string_view(path);
        line += ' ';
        appendLabel(line, *step.node, style);
        line += '\n';
        out.write(line);
        if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, step.level + 1, 'R'});
        if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, step.level + 1, 'L'});
    }
}

namespace {

// A text inside a DOT string, which Graphviz reads as UTF-8: converted from
// the texts' encoding, with a byte whose character cannot be known (any
// above 127 when the encoding is not known, or with `ascii`) shown as \xHH;
// the quote and the backslash escaped for DOT, control bytes as escapes.
void appendDotText(std::string& out, std::string_view text, const LabelStyle& style)
{
    std::string utf8;
    if (style.ascii || style.encoding == TextEncoding::Bytes) {
        for (char ch : text) {
            if (static_cast<unsigned char>(ch) >= 0x80)
                appendEscaped(utf8, std::string_view(&ch, 1), true);
            else
                utf8 += ch;
        }
    } else {
        appendAsUtf8(utf8, text, style.encoding);
    }
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            std::string escaped;
            appendEscaped(escaped, std::string_view(&ch, 1), false);
            for (char e : escaped) out += e == '\\' ? std::string_view("\\\\") : std::string_view(&e, 1);
        } else {
            out += ch;
        }
    }
}

}  // namespace

void writeDot(OutputBuffer& out, const BinaryNode* root, const LabelStyle& style)
{
    out.write("digraph tree {\n  graph [ordering=out];\n");
    struct Step {
        const BinaryNode* node;
        const BinaryNode* parent;
        std::uint64_t parentId;
        char side;
    };
    std::vector<Step> pending{{root, nullptr, 0, 0}};
    std::uint64_t lastId = 0;
    std::string line;
    // A lone child's parent gets two invisible children beside it: one in
    // the middle, held under the parent by a heavy edge, and one on the empty
    // side. The real child then lies to its side of the parent, whatever its
    // own subtree pulls (a placeholder on the empty side alone does not hold
    // a child with a subtree of its own).
    auto invisible = [&line](char name, std::uint64_t parentId, std::string_view look, std::string_view edge) {
        line += "  ";
        line += name;
        appendNumber(line, parentId);
        line += look;
        line += "  n";
        appendNumber(line, parentId);
        line += " -> ";
        line += name;
        appendNumber(line, parentId);
        line += edge;
    };
    auto middle = [&](std::uint64_t parentId) {
        invisible('m', parentId, " [label=\"\", width=0.1, style=invis];\n", " [style=invis, weight=10];\n");
    };
    auto placeholder = [&](std::uint64_t parentId) {
        invisible('p', parentId, " [label=\"\", style=invis];\n", " [style=invis];\n");
    };
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const std::uint64_t id = ++lastId;
        line.clear();
        line += "  n";
        appendNumber(line, id);
        line += " [label=\"";
        if (style.strings)
            appendDotText(line, step.node->text != nullptr ? std::string_view(step.node->text) : "", style);
        else
            appendPayloadToken(line, *step.node, false, false);
        line += "\"];\n";
        if (step.parent != nullptr) {
            line += "  n";
            appendNumber(line, step.parentId);
            line += " -> n";
            appendNumber(line, id);
            line += step.side == 'L' ? " [label=\"L\"];\n" : " [label=\"R\"];\n";
            if (step.side == 'L' && step.parent->rightChild == nullptr) {
                middle(step.parentId);
                placeholder(step.parentId);
            }
        }
        const BinaryNode* node = step.node;
        if (node->leftChild == nullptr && node->rightChild != nullptr) {
            placeholder(id);
            middle(id);
        }
        out.write(line);
        if (node->rightChild != nullptr) pending.push_back({node->rightChild, node, id, 'R'});
        if (node->leftChild != nullptr) pending.push_back({node->leftChild, node, id, 'L'});
    }
    out.write("}\n");
}

}  // namespace trees
