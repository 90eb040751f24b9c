#include "tools/trees/tree_view.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>
#include <unordered_map>

#include "treelib/text/display_width.h"
#include "treelib/drawing/payload_label.h"
#include "treelib/tree/tree.h"
#include "treelib/drawing/tree_drawing.h"

namespace trees::editor {

namespace {

// Counts divisions by ten: 1234 takes three, giving 4, and 0 still gives 1.
std::size_t decimalWidth(std::uint64_t number)
{
    std::size_t width = 1;
    for (; number >= 10; number /= 10) ++width;
    return width;
}

// Whether a line follows the node's own at its level under the same parent.
bool siblingFollows(const EditorNode& node)
{
    // False for the root, an only child and a right child, so their lines get a closing corner.
    return node.parent != nullptr && node.parent->leftChild == &node && node.parent->rightChild != nullptr;
}

}  // namespace

// The shared fields of a node, as the library's labels and drawings take them.
BinaryNode asBinaryNode(const EditorNode& node)
{
    BinaryNode plain;
    plain.value = node.value;
    plain.text = node.text;
    return plain;
}

ViewStyle viewStyleOf(const EditorNode* root, bool strings)
{
    // Texts are typed on a UTF-8 terminal; only a file's texts that are no
    // UTF-8 make the labels show bytes as they are.
    ViewStyle style;
    style.strings = strings;
    style.encoding = TextEncoding::Utf8;
    if (!strings || root == nullptr) return style;
    std::size_t depth = 0;
    // The walk needs no stack, so a very deep tree is no problem; depth is here only because
    // lineAfter updates it.
    for (const EditorNode* node = root; node != nullptr; node = lineAfter(node, depth)) {
        if (node->text != nullptr && !isValidUtf8(node->text)) {
            style.encoding = TextEncoding::Bytes;
            break;
        }
    }
    return style;
}

std::string nodeLabel(const EditorNode& node, const ViewStyle& style)
{
    return label(asBinaryNode(node), LabelStyle{style.strings, false, style.encoding});
}

SidewaysShape sidewaysShape(std::uint64_t height, std::size_t width)
{
    SidewaysShape shape;
    shape.band = sidewaysBand(width);
    shape.banded = height > shape.band;
    // Taken from the height so that level numbers line up: with height 12, level 7 is padded to
    // two columns.
    shape.levelWidth = decimalWidth(height);
    return shape;
}

// The depth must be the node's true one, since it decides how many parents are followed, and may
// not have more digits than shape.levelWidth, or the unsigned padding would wrap.
DrawnLine sidewaysLine(const EditorNode& node, std::size_t depth, const SidewaysShape& shape, const ViewStyle& style)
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
        // With band 4 and depth 6, bandStart is 5, so just the parent is looked at. Since
        // bandStart is at least 1, the unsigned level cannot wrap below zero.
        for (std::size_t level = depth - 1; level >= bandStart; --level) {
            above = above->parent;
            if (siblingFollows(*above)) text[marksAt + 2 * (level - bandStart)] = '|';
        }
        text += siblingFollows(node) ? "|-" : "`-";
        text += node.parent->leftChild == &node ? 'L' : 'R';
        text += ' ';
    }
    line.labelStart = text.size();
    text += nodeLabel(node, style);
    line.labelEnd = text.size();
    return line;
}

std::optional<TopDownView> topDownDrawing(const EditorNode* root, const ViewStyle& style, std::size_t width,
                                          std::uint64_t nodeCount)
{
    // Every label is at least a column wide: more nodes than columns cannot fit.
    if (root == nullptr || nodeCount > width) return std::nullopt;
    // A copy of the few nodes in the library's record, each known by its source.
    Tree<BinaryNode> copy;
    std::unordered_map<const BinaryNode*, const EditorNode*> sources;
    struct Step {
        const EditorNode* from;
        BinaryNode* to;
    };
    BinaryNode* top = copy.newNode(nullptr);
    copy.setRoot(top);
    std::vector<Step> pending{{root, top}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        *step.to = asBinaryNode(*step.from);
        sources[step.to] = step.from;
        // Links are set after the whole record was assigned above, which would otherwise overwrite
        // them.
        for (const EditorNode* child : {step.from->leftChild, step.from->rightChild}) {
            if (child == nullptr) continue;
            BinaryNode* made = copy.newNode(step.to);
            (child == step.from->leftChild ? step.to->leftChild : step.to->rightChild) = made;
            pending.push_back({child, made});
        }
    }
    DrawingOptions options;
    options.width = width;
    options.encoding = style.encoding;
    TopDownView view;
    const bool fits = drawTopDown(copy.root(), style.strings, options,
                                  [&](std::string_view line, std::span<const LabelPlace> labels) {
                                      // Labels are stored before their line is appended, so
                                      // lines.size() is still this line's row.
                                      for (const LabelPlace& place : labels)
                                          view.labels.push_back({sources.at(place.node), view.lines.size(),
                                                                 place.column, place.column + place.width});
                                      view.lines.emplace_back(line);
                                      return true;
                                  });
    if (!fits) return std::nullopt;
    return view;
}

}  // namespace trees::editor
