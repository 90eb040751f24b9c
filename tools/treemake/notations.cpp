#include "tools/treemake/notations.h"

#include <string>
#include <utility>
#include <vector>

#include "treelib/text/digits.h"
#include "treelib/text/display_width.h"

namespace trees::treemake {

namespace {

constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void fail(std::size_t offset, std::string what) { throw NotationError{offset, std::move(what)}; }

constexpr bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

constexpr int precedence(char op) { return op == '^' ? 3 : op == '*' || op == '/' ? 2 : 1; }

struct PendingOperator {
    char op;  // an operator, or '(' still open
    std::size_t offset;
};

constexpr std::string_view OPERAND_EXPECTED = " where a number or \"(\" is expected";
constexpr std::string_view OPERATOR_EXPECTED = " where an operator or \")\" is expected";

}  // namespace

// Operator precedence with two stacks of its own, so that no nesting depth
// and no length of a chain is a limit.
Tree<BinaryNode> makeExpression(std::string_view text, TreeKind kind)
{
    Tree<BinaryNode> tree(kind);
    std::vector<BinaryNode*> operands;
    std::vector<PendingOperator> operators;
    auto reduce = [&] {
        const char op = operators.back().op;
        operators.pop_back();
        BinaryNode* node = tree.newNode(nullptr);
        node->rightChild = operands.back();
        operands.pop_back();
        node->leftChild = operands.back();
        operands.back() = node;
        node->text = tree.copyText(std::string_view(&op, 1));
        node->value = 1;
    };

    bool operandNext = true;
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && isFormatSpace(static_cast<unsigned char>(text[i]))) ++i;
        if (i == text.size()) break;
        const char c = text[i];
        const std::size_t at = i;
        if (isDigit(static_cast<unsigned char>(c)) || c == '.') {
            std::size_t dots = 0;
            while (i < text.size() && (isDigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) {
                if (text[i] == '.') ++dots;
                ++i;
            }
            const std::string_view number = text.substr(at, i - at);
            if (!operandNext) fail(at, shownToken(number) + std::string(OPERATOR_EXPECTED));
            if (dots > 1) fail(at, shownToken(number) + " is not a number: digits with at most one \".\"");
            BinaryNode* leaf = tree.newNode(nullptr);
            setNodeText(tree, *leaf, number, at);
            operands.push_back(leaf);
            operandNext = false;
            continue;
        }
        ++i;
        if (c == '(') {
            if (!operandNext) fail(at, "\"(\"" + std::string(OPERATOR_EXPECTED));
            operators.push_back({c, at});
        } else if (c == ')') {
            if (operandNext) fail(at, "\")\"" + std::string(OPERAND_EXPECTED));
            while (!operators.empty() && operators.back().op != '(') reduce();
            if (operators.empty()) fail(at, "\")\" has no \"(\" before it");
            operators.pop_back();
        } else if (isOperator(c)) {
            if (operandNext && c == '-')
                fail(at, "a minus sign cannot begin an operand (TreeCalc's numbers have no sign): write (0-x)");
            if (operandNext) fail(at, shownToken(text.substr(at, 1)) + std::string(OPERAND_EXPECTED));
            // Operators of higher precedence wait no longer; of the same, only ^ binds to the right.
            while (!operators.empty() && operators.back().op != '(' &&
                   (precedence(operators.back().op) > precedence(c) ||
                    (precedence(operators.back().op) == precedence(c) && c != '^')))
                reduce();
            operators.push_back({c, at});
            operandNext = true;
        } else {
            fail(at, shownToken(text.substr(at, decodeUtf8(text, at).length)) + " is neither a number nor one of + - * / ^ ( )" +
                         (text.substr(at, 3) == "\xe2\x88\x92" ? " (a typeset minus: TreeCalc's minus is -)" : ""));
        }
    }
    if (operands.empty() && operators.empty()) fail(text.size(), "the expression is empty" + std::string(NO_EMPTY_TREE));
    if (operandNext) fail(text.size(), "the expression ends" + std::string(OPERAND_EXPECTED));
    while (!operators.empty()) {
        if (operators.back().op == '(') fail(operators.back().offset, "this \"(\" is never closed");
        reduce();
    }
    tree.setRoot(operands.back());
    return tree;
}

TreeKind defaultKind(Notation notation) { return notation == Notation::Numbers ? KIND_NUMBERS : KIND_PLAIN_STRINGS; }

bool kindFits(TreeKind kind, Notation notation) { return isStringKind(kind) == (notation != Notation::Numbers); }

Tree<BinaryNode> makeTree(std::string_view notation, Notation style, TreeKind kind)
{
    if (style == Notation::Expression) return makeExpression(notation, kind);
    return makeLevelOrder(notation, style == Notation::Strings, kind);
}

}  // namespace trees::treemake
