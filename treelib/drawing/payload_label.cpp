/*
 * Turns a node's payload into display text and measures it. The text is made in appendLabel, which
 * either keeps the notation's token as it is or converts it to UTF-8. labelWidth needs the style
 * the label was made with, since it picks the measure to match.
 */
#include "treelib/drawing/payload_label.h"

#include <vector>

#include "treelib/text/display_width.h"
#include "treelib/notation/tree_notation.h"

namespace trees {

void appendLabel(std::string& out, const BinaryNode& node, const LabelStyle& style)
{
    if (!style.strings || style.ascii || style.encoding == TextEncoding::Bytes) {
        appendPayloadToken(out, node, style.strings, style.ascii);
        return;
    }
    // Escapes are ASCII, so the token converts as its text would.
    std::string token;
    appendPayloadToken(token, node, true, false);
    appendAsUtf8(out, token, style.encoding);
}

std::string label(const BinaryNode& node, const LabelStyle& style)
{
    std::string out;
    appendLabel(out, node, style);
    return out;
}

void writeLabel(OutputBuffer& out, const BinaryNode& node, const LabelStyle& style, std::string& scratch)
{
    if (!style.strings) {
        out.writeDecimal(node.value);
        return;
    }
    // appendLabel only adds to its string, so the label of the node before must go first.
    scratch.clear();
    appendLabel(scratch, node, style);
    out.write(scratch);
}

std::size_t labelWidth(std::string_view label, const LabelStyle& style)
{
    // Numbers are measured as bytes whatever encoding the style names, because appendLabel never
    // converts them.
    return style.ascii ? label.size() : shownWidth(label, style.strings ? style.encoding : TextEncoding::Bytes);
}

TextEncoding guessTextEncoding(const BinaryNode* root, bool strings)
{
    if (!strings || root == nullptr) return TextEncoding::Bytes;
    std::vector<const BinaryNode*> pending{root};
    while (!pending.empty()) {
        const BinaryNode* node = pending.back();
        pending.pop_back();
        // One invalid text decides for the whole tree, since a style holds a single encoding.
        if (node->text != nullptr && !isValidUtf8(node->text)) return TextEncoding::Bytes;
        if (node->rightChild != nullptr) pending.push_back(node->rightChild);
        if (node->leftChild != nullptr) pending.push_back(node->leftChild);
    }
    return TextEncoding::Utf8;
}

}  // namespace trees
