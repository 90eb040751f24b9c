#include "tools/treeshow/tree_show.h"

#include <vector>

#include "treelib/text/digits.h"
#include "treelib/text/text_encoding.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/text/escaping.h"

namespace trees::treeshow {

void writePaths(OutputBuffer& out, const BinaryNode* root, const LabelStyle& style)
{
    struct Step {
        const BinaryNode* node;
        std::size_t level;
        char side;
    };
    std::vector<Step> pending{{root, 0, 0}};
    std::string path;
    std::string scratch;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (step.level > 0) {
            path.resize(step.level - 1);
            path += step.side;
            out.write(path);
        } else {
            out.write("(root)");
        }
        out.put(' ');
        writeLabel(out, *step.node, style, scratch);
        out.put('\n');
        if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, step.level + 1, 'R'});
        if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, step.level + 1, 'L'});
    }
}

namespace {

// A text inside a DOT string, which Graphviz reads as UTF-8: converted from
// the texts' encoding, with a byte whose character cannot be known (any
// above 127 when the encoding is not known, or with `ascii`) shown as \xHH;
// the quote and the backslash escaped for DOT, the ampersand as an entity,
// control bytes as escapes.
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
    // U+FFFE and U+FFFF, which no XML may hold (and dot -Tsvg writes the
    // labels into XML), as the escapes of their bytes, as the SVG shows them.
    for (std::size_t at = utf8.find("\xef\xbf"); at != std::string::npos; at = utf8.find("\xef\xbf", at + 1)) {
        if (at + 2 >= utf8.size() || (utf8[at + 2] != '\xbe' && utf8[at + 2] != '\xbf')) continue;
        std::string shown;
        appendEscaped(shown, std::string_view(utf8).substr(at, 1), true);
        appendEscaped(shown, std::string_view(utf8).substr(at + 1, 1), true);
        appendEscaped(shown, std::string_view(utf8).substr(at + 2, 1), true);
        utf8.replace(at, 3, shown);
        at += shown.size() - 1;
    }
    // Escaped as in the notation, C1 controls included; the quote and the
    // backslash stay as the notation escapes them, which DOT reads alike, and
    // the backslash of every other escape is doubled, so that DOT shows it.
    std::string escaped;
    appendEscaped(escaped, utf8, false);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '&') {
            out += "&amp;";  // Graphviz decodes entities in labels: "&lt;" would show as "<"
        } else if (escaped[i] != '\\') {
            out += escaped[i];
        } else if (i + 1 < escaped.size() && (escaped[i + 1] == '"' || escaped[i + 1] == '\\')) {
            out += escaped[i];
            out += escaped[++i];
        } else {
            out += "\\\\";
        }
    }
}

// Whether `text` goes into a DOT string as it is: printable ASCII that
// neither DOT nor its entities read specially, as most labels are.
bool plainDotText(std::string_view text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\' || c == '&') return false;
    }
    return true;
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
    std::string scratch;
    // Every parent's out-edges in order: left child, an invisible middle
    // child held straight below it by a heavy edge, right child. A lone child
    // then has the middle on its other side, and dot cannot set it straight
    // below its parent, whatever its own subtree pulls.
    auto middle = [&out](std::uint64_t parentId) {
        out.write("  m");
        out.writeDecimal(parentId);
        out.write(" [label=\"\", width=0.1, style=invis];\n  n");
        out.writeDecimal(parentId);
        out.write(" -> m");
        out.writeDecimal(parentId);
        out.write(" [style=invis, weight=100];\n");
    };
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const std::uint64_t id = ++lastId;
        out.write("  n");
        out.writeDecimal(id);
        out.write(" [label=\"");
        if (style.strings) {
            const std::string_view text = step.node->text != nullptr ? std::string_view(step.node->text) : "";
            if (plainDotText(text)) {
                out.write(text);
            } else {
                scratch.clear();
                appendDotText(scratch, text, style);
                out.write(scratch);
            }
        } else {
            out.writeDecimal(step.node->value);
        }
        out.write("\"];\n");
        if (step.parent != nullptr) {
            if (step.side == 'R' && step.parent->leftChild != nullptr) middle(step.parentId);
            out.write("  n");
            out.writeDecimal(step.parentId);
            out.write(" -> n");
            out.writeDecimal(id);
            out.write(step.side == 'L' ? std::string_view(" [label=\"L\"];\n") : std::string_view(" [label=\"R\"];\n"));
            if (step.side == 'L' && step.parent->rightChild == nullptr) middle(step.parentId);
        }
        const BinaryNode* node = step.node;
        if (node->leftChild == nullptr && node->rightChild != nullptr) middle(id);
        if (node->rightChild != nullptr) pending.push_back({node->rightChild, node, id, 'R'});
        if (node->leftChild != nullptr) pending.push_back({node->leftChild, node, id, 'L'});
    }
    out.write("}\n");
}

}  // namespace trees::treeshow
