#include "tools/trees/tree_view.h"

#include <algorithm>
#include <charconv>

#include "treelib/tree_notation.h"

namespace trees {

namespace {

std::size_t decimalWidth(std::uint64_t number)
{
    std::size_t width = 1;
    for (; number >= 10; number /= 10) ++width;
    return width;
}

void padTo(std::string& line, std::size_t column, char fill = ' ')
{
    if (line.size() < column) line.append(column - line.size(), fill);
}

// Whether a line follows the node's own at its level under the same parent.
bool siblingFollows(const EditorNode& node)
{
    return node.parent != nullptr && node.parent->leftChild == &node && node.parent->rightChild != nullptr;
}

}  // namespace

std::string nodeLabel(const EditorNode& node, bool strings)
{
    std::string label;
    if (strings) {
        appendTextToken(label, node.text != nullptr ? std::string_view(node.text) : std::string_view(), false);
        return label;
    }
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, node.value).ptr;
    return std::string(digits, end);
}

SidewaysShape sidewaysShape(std::uint64_t height, std::size_t width)
{
    SidewaysShape shape;
    shape.band = std::max<std::size_t>(2, width > 20 ? (width - 20) / 2 : 0);
    shape.banded = height > shape.band;
    shape.levelWidth = decimalWidth(height);
    return shape;
}

DrawnLine sidewaysLine(const EditorNode& node, std::size_t depth, const SidewaysShape& shape, bool strings)
{
    DrawnLine line;
    std::string& text = line.text;
    if (shape.banded) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, depth).ptr;
        text.append(shape.levelWidth - static_cast<std::size_t>(end - digits), ' ');
        text.append(digits, end);
        text += ' ';
    }
    if (depth > 0) {
        // The ancestors' marks of this band, read on the way up.
        const std::size_t bandStart = (depth - 1) / shape.band * shape.band + 1;
        const std::size_t marksAt = text.size();
        text.append(2 * (depth - bandStart), ' ');
        const EditorNode* above = &node;
        for (std::size_t level = depth - 1; level >= bandStart; --level) {
            above = above->parent;
            if (siblingFollows(*above)) text[marksAt + 2 * (level - bandStart)] = '|';
        }
        text += siblingFollows(node) ? "|-" : "`-";
        text += node.parent->leftChild == &node ? 'L' : 'R';
        text += ' ';
    }
    line.labelStart = text.size();
    text += nodeLabel(node, strings);
    line.labelEnd = text.size();
    return line;
}

const EditorNode* lineAfter(const EditorNode* node, std::size_t& depth)
{
    if (node->leftChild != nullptr || node->rightChild != nullptr) {
        ++depth;
        return node->leftChild != nullptr ? node->leftChild : node->rightChild;
    }
    std::size_t climbed = 0;
    for (;;) {
        const EditorNode* parent = node->parent;
        if (parent == nullptr) return nullptr;
        if (parent->leftChild == node && parent->rightChild != nullptr) {
            depth -= climbed;
            return parent->rightChild;
        }
        ++climbed;
        node = parent;
    }
}

const EditorNode* lineBefore(const EditorNode* node, std::size_t& depth)
{
    const EditorNode* parent = node->parent;
    if (parent == nullptr) return nullptr;
    if (parent->leftChild == node || parent->leftChild == nullptr) {
        --depth;
        return parent;
    }
    // The last line of the left sibling's subtree.
    const EditorNode* last = parent->leftChild;
    for (;;) {
        const EditorNode* below = last->rightChild != nullptr ? last->rightChild : last->leftChild;
        if (below == nullptr) return last;
        ++depth;
        last = below;
    }
}

namespace {

// One box of the top-down drawing: a node's label above the boxes of its
// subtrees, the left one, a gap the label's width (and a column on each side
// where a branch leaves), the right one.
struct Box {
    std::string label;
    const EditorNode* node = nullptr;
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

std::optional<Drawing> topDownDrawing(const EditorNode* root, bool strings, std::size_t width,
                                     std::uint64_t nodeCount)
{
    // Every box is at least a column wide: more nodes than columns cannot fit.
    if (root == nullptr || nodeCount > width) return std::nullopt;
    std::vector<Box> boxes;
    boxes.push_back({nodeLabel(*root, strings), root});
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const EditorNode* node = boxes[i].node;
        const std::size_t level = boxes[i].level;
        for (const EditorNode* child : {node->leftChild, node->rightChild}) {
            if (child == nullptr) continue;
            (child == node->leftChild ? boxes[i].left : boxes[i].right) = boxes.size();
            boxes.push_back({nodeLabel(*child, strings), child, level + 1});
        }
    }
    for (std::size_t i = boxes.size(); i-- > 0;) {  // children first
        Box& box = boxes[i];
        box.labelStart = box.left == Box::NONE ? 0 : boxes[box.left].width + 1;
        box.width = box.labelStart + box.label.size() + (box.right == Box::NONE ? 0 : 1 + boxes[box.right].width);
    }
    if (boxes[0].width > width) return std::nullopt;
    for (Box& box : boxes) {  // parents first
        if (box.left != Box::NONE) boxes[box.left].x = box.x;
        if (box.right != Box::NONE) boxes[box.right].x = box.labelEnd() + 1;
    }

    // The boxes of one level come together, from left to right. A branch
    // leaves a label's row in a run of underscores and comes down beside the
    // child's label centre: "/" one column right of it, "\" one column left.
    Drawing drawing;
    for (std::size_t i = 0; i < boxes.size();) {
        const std::size_t level = boxes[i].level;
        std::string labels;
        std::string branches;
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
            drawing.labels.push_back({box.node, drawing.lines.size(), labels.size(), labels.size() + box.label.size()});
            labels += box.label;
            if (box.right != Box::NONE) {
                const std::size_t backslash = boxes[box.right].centre() - 1;
                padTo(labels, backslash, '_');
                padTo(branches, backslash);
                branches += '\\';
            }
        }
        drawing.lines.push_back(std::move(labels));
        if (!branches.empty()) drawing.lines.push_back(std::move(branches));
    }
    return drawing;
}

}  // namespace trees
