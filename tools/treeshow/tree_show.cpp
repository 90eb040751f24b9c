#include "tools/treeshow/tree_show.h"

#include <vector>

#include "treelib/digits.h"
#include "treelib/text_encoding.h"
#include "treelib/tree_notation.h"

namespace trees {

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
    // Escaped as in the notation, C1 controls included; the quote and the
    // backslash stay as the notation escapes them, which DOT reads alike, and
    // the backslash of every other escape is doubled, so that DOT shows it.
    std::string escaped;
    appendEscaped(escaped, utf8, false);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            out += escaped[i];
        } else if (i + 1 < escaped.size() && (escaped[i + 1] == '"' || escaped[i + 1] == '\\')) {
            out += escaped[i];
            out += escaped[++i];
        } else {
            out += "\\\\";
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
        appendDecimal(line, parentId);
        line += look;
        line += "  n";
        appendDecimal(line, parentId);
        line += " -> ";
        line += name;
        appendDecimal(line, parentId);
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
        appendDecimal(line, id);
        line += " [label=\"";
        if (style.strings)
            appendDotText(line, step.node->text != nullptr ? std::string_view(step.node->text) : "", style);
        else
            appendPayloadToken(line, *step.node, false, false);
        line += "\"];\n";
        if (step.parent != nullptr) {
            line += "  n";
            appendDecimal(line, step.parentId);
            line += " -> n";
            appendDecimal(line, id);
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
