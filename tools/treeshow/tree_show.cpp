#include "tools/treeshow/tree_show.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "treelib/tree_notation.h"

namespace trees {

namespace {

void appendNumber(std::string& out, std::uint64_t number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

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
