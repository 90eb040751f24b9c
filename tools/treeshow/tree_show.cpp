#include "tools/treeshow/tree_show.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "treelib/tree_notation.h"

namespace trees {

namespace {

void padTo(std::string& line, std::size_t column, char fill = ' ')
{
    if (line.size() < column) line.append(column - line.size(), fill);
}

std::string label(const BinaryNode& node, bool strings, bool ascii)
{
    std::string text;
    appendPayloadToken(text, node, strings, ascii);
    return text;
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
    std::size_t level = 0;
    std::size_t left = NONE;
    std::size_t right = NONE;
    std::size_t width = 0;       // of the whole box
    std::size_t labelStart = 0;  // within the box
    std::size_t x = 0;           // of the box, in the drawing

    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    std::size_t labelColumn() const { return x + labelStart; }
    std::size_t labelEnd() const { return labelColumn() + label.size(); }
    std::size_t centre() const { return labelColumn() + (label.size() - 1) / 2; }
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
    // NOLINTNEXTLINE(cert-err33-c): four digits of a 16-bit value always fit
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
    std::vector<Box> boxes;
    std::vector<const BinaryNode*> sources;
    boxes.push_back({label(*root, strings, options.ascii)});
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
            boxes.push_back({cut ? std::string(CUT_MARK) : label(*child, strings, options.ascii), level + 1});
            sources.push_back(cut ? nullptr : child);
        }
    }
    if (boxes.size() > options.width) return false;

    for (std::size_t i = boxes.size(); i-- > 0;) {  // children first
        Box& box = boxes[i];
        box.labelStart = box.left == Box::NONE ? 0 : boxes[box.left].width + 1;
        box.width = box.labelStart + box.label.size() + (box.right == Box::NONE ? 0 : 1 + boxes[box.right].width);
    }
    if (boxes[0].width > options.width) return false;
    for (Box& box : boxes) {  // parents first
        if (box.left != Box::NONE) boxes[box.left].x = box.x;
        if (box.right != Box::NONE) boxes[box.right].x = box.labelEnd() + 1;
    }

    // The boxes of one level come together, from left to right. A branch
    // leaves a label's row in a run of underscores and comes down beside the
    // child's label centre: "/" one column right of it, "\" one column left.
    std::string labels;
    std::string branches;
    for (std::size_t i = 0; i < boxes.size();) {
        const std::size_t level = boxes[i].level;
        labels.clear();
        branches.clear();
        for (; i < boxes.size() && boxes[i].level == level; ++i) {
            const Box& box = boxes[i];
            if (box.left != Box::NONE) {
                const std::size_t slash = boxes[box.left].centre() + 1;
                padTo(branches, slash);
                branches += '/';
                padTo(labels, slash + 1);
                padTo(labels, box.labelColumn(), '_');
            }
            padTo(labels, box.labelColumn());
            labels += box.label;
            if (box.right != Box::NONE) {
                const std::size_t backslash = boxes[box.right].centre() - 1;
                padTo(labels, backslash, '_');
                padTo(branches, backslash);
                branches += '\\';
            }
        }
        labels += '\n';
        out.write(labels);
        if (!branches.empty()) {
            branches += '\n';
            out.write(branches);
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
            appendPayloadToken(line, *current.node, strings, options.ascii);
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

void writePaths(OutputBuffer& out, const BinaryNode* root, bool strings, bool ascii)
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
        appendPayloadToken(line, *step.node, strings, ascii);
        line += '\n';
        out.write(line);
        if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, step.level + 1, 'R'});
        if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, step.level + 1, 'L'});
    }
}

namespace {

// A text inside a DOT string: the quote and the backslash escaped for DOT,
// control bytes (and with `ascii` bytes above 127) shown as visible escapes.
void appendDotText(std::string& out, std::string_view text, bool ascii)
{
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F || (ascii && c >= 0x80)) {
            std::string escaped;
            appendEscaped(escaped, std::string_view(&ch, 1), ascii);
            for (char e : escaped) out += e == '\\' ? std::string_view("\\\\") : std::string_view(&e, 1);
        } else {
            out += ch;
        }
    }
}

}  // namespace

void writeDot(OutputBuffer& out, const BinaryNode* root, bool strings, bool ascii)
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
    auto placeholder = [&line](std::uint64_t parentId) {
        line += "  p";
        appendNumber(line, parentId);
        line += " [label=\"\", style=invis];\n  n";
        appendNumber(line, parentId);
        line += " -> p";
        appendNumber(line, parentId);
        line += " [style=invis];\n";
    };
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const std::uint64_t id = ++lastId;
        line.clear();
        line += "  n";
        appendNumber(line, id);
        line += " [label=\"";
        if (strings)
            appendDotText(line, step.node->text != nullptr ? std::string_view(step.node->text) : "", ascii);
        else
            appendPayloadToken(line, *step.node, false, ascii);
        line += "\"];\n";
        if (step.parent != nullptr) {
            line += "  n";
            appendNumber(line, step.parentId);
            line += " -> n";
            appendNumber(line, id);
            line += step.side == 'L' ? " [label=\"L\"];\n" : " [label=\"R\"];\n";
            if (step.side == 'L' && step.parent->rightChild == nullptr) placeholder(step.parentId);
        }
        const BinaryNode* node = step.node;
        if (node->leftChild == nullptr && node->rightChild != nullptr) placeholder(id);
        out.write(line);
        if (node->rightChild != nullptr) pending.push_back({node->rightChild, node, id, 'R'});
        if (node->leftChild != nullptr) pending.push_back({node->leftChild, node, id, 'L'});
    }
    out.write("}\n");
}

}  // namespace trees
