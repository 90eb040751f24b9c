#include "tools/treecalc/tree_calc.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "treelib/frame/report_text.h"
#include "treelib/text/escaping.h"

namespace trees::treecalc {

void reportFault(Evaluation& evaluation, std::string_view pattern, const char* nodeText)
{
    evaluation.faults.push_back({pattern, nodeText});
}

void writeFaults(OutputBuffer& out, const Evaluation& evaluation)
{
    std::string shown;
    for (const EvaluationFault& fault : evaluation.faults) {
        shown.clear();
        appendControlsEscaped(shown, fault.nodeText);
        formatTo(out, fault.pattern, {shown.c_str()});
    }
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

Extended digitValue(char c) { return static_cast<Extended>(c - '0'); }

}  // namespace

namespace {

// The rest of a number from `at` on, the whole part before it having the
// value `whole`.
Extended finishNumber(const char* text, const char* at, std::uint64_t whole, Evaluation& evaluation)
{
    for (; isDigit(*at) && whole <= (UINT64_MAX - 9) / 10; ++at)
        whole = whole * 10 + static_cast<std::uint64_t>(*at - '0');
    auto value = static_cast<Extended>(whole);
    for (; isDigit(*at); ++at) value = value * 10 + digitValue(*at);
    // + d ÷ D after it, D = 10, 100, ... built by repeated multiplication.
    if (*at == '.') {
        Extended divisor = 10;
        for (++at; isDigit(*at); ++at) {
            if (*at != '0') value += digitValue(*at) / divisor;  // adding 0 ÷ D changes nothing
            divisor *= 10;
        }
    }
    if (*at != '\0') {  // a sign, an exponent, a blank, a second point, ...
        reportFault(evaluation, NUMBER_FAULT_TEXT, text);
        return 1;
    }
    return value;
}

}  // namespace

Extended parseNumber(const char* text, Evaluation& evaluation)
{
    // value × 10 + d before the point. While the value stays below 2^64 every
    // such step is exact in the extended format, so an unsigned 64-bit
    // integer gives the very same value faster; beyond, each step rounds.
    return finishNumber(text, text, 0, evaluation);
}

Extended parseNumberReadingAhead(const char* text, Evaluation& evaluation)
{
    // The first eight bytes at once: the digits they begin with, up to the
    // first other byte, give the whole part's first steps, which are exact.
    std::uint64_t word = 0;
    std::memcpy(&word, text, sizeof word);
    if constexpr (std::endian::native != std::endian::little) return parseNumber(text, evaluation);
    const std::uint64_t atLeast0 = word + 0x0101010101010101u * (0x80 - '0');
    const std::uint64_t above9 = word + 0x0101010101010101u * (0x7F - '9');
    const std::uint64_t digits = atLeast0 & ~above9 & ~word & 0x8080808080808080u;
    const std::uint64_t others = ~digits & 0x8080808080808080u;
    const auto count = others == 0 ? 8 : static_cast<unsigned>(std::countr_zero(others)) / 8;
    if (count == 0) return finishNumber(text, text, 0, evaluation);
    // The digits' values, the first the highest byte; bytes below it zero.
    std::uint64_t v = (word - 0x3030303030303030u) << (8 * (8 - count));
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFu) * (100 + (std::uint64_t{1000000} << 32))) +
         (((v >> 16) & 0x000000FF000000FFu) * (1 + (std::uint64_t{10000} << 32)))) >>
        32;
    return finishNumber(text, text + count, v, evaluation);
}

// Both operands are seen as doubles here: the signs, the zero tests and the
// whole-number test of a negative base's exponent included.
double power(double base, double exponent, const char* nodeText, Evaluation& evaluation)
{
    if (base > 0) return std::pow(base, exponent);
    if (base == 0) {
        if (exponent > 0 || std::isnan(exponent)) return 0;
        reportFault(evaluation, ZERO_POWER_FAULT_TEXT, nodeText);
        return 0;
    }
    if (base < 0) {
        const bool whole = std::trunc(exponent) == exponent;  // false for NaN; infinities fail the range
        if (!whole || exponent < INT32_MIN || exponent > INT32_MAX) {
            reportFault(evaluation, NEGATIVE_POWER_FAULT_TEXT, nodeText);
            return 0;
        }
        const auto n = static_cast<std::int32_t>(exponent);
        const double magnitude = std::pow(-base, static_cast<double>(n));
        const bool odd = (static_cast<std::uint32_t>(n) & 1u) != 0;
        return odd ? -magnitude : magnitude;
    }
    return base;  // a base that is not a number gives not a number, without a fault
}

Extended divide(double left, Extended right, const char* nodeText, Evaluation& evaluation)
{
    if (right == 0) {  // either sign; a divisor that is not a number divides like any other
        reportFault(evaluation, DIVISION_FAULT_TEXT, nodeText);
        return 0;
    }
    return static_cast<Extended>(left) / right;
}

namespace {

// An operator node whose children are being evaluated. Sixteen bytes: a
// comb of millions of nodes keeps one per level.
struct PendingOperator {
    const BinaryNode* node;
    double left;  // its left operand, once the left subtree is done
};

// The start of one node's evaluation. A node that yields its value at once
// (failure already set, a fault, a number) gives it in `value` and returns
// false; an operator node returns true.
template <bool ReadAhead>
bool beginsOperator(const BinaryNode* node, Extended& value, Evaluation& evaluation)
{
    value = 0;
    if (evaluation.failed()) return false;
    const bool hasLeft = node->leftChild != nullptr;
    if (hasLeft != (node->rightChild != nullptr)) {
        reportFault(evaluation, NODE_FAULT_TEXT, node->text);
        return false;
    }
    if (!hasLeft) {
        value = ReadAhead ? parseNumberReadingAhead(node->text, evaluation) : parseNumber(node->text, evaluation);
        return false;
    }
    if (!matchOperator(node->text)) {
        reportFault(evaluation, NODE_FAULT_TEXT, node->text);
        return false;
    }
    return true;
}

}  // namespace

Extended evaluateNode(const BinaryNode* node, Evaluation& evaluation) { return evaluateNodeWithRoom(node, evaluation, 0); }

namespace {

// What the program's own evaluation tells no one.
struct NoOneSees {
    void operator()(const BinaryNode*, Extended) const {}
};

template <bool ReadAhead, class Seen>
Extended evaluateWithRoom(const BinaryNode* node, Evaluation& evaluation, std::size_t pendingAtMost, const Seen& seen)
{
    std::vector<PendingOperator> pending;
    try {
        pending.reserve(std::min(pendingAtMost, pending.max_size()));
    } catch (const std::bad_alloc&) {
        // Only a head start: without it the walk grows its room as it goes.
    }
    Extended value = 0;
    for (;;) {
        // Descend along left children while operator nodes begin.
        while (beginsOperator<ReadAhead>(node, value, evaluation)) {
            pending.push_back({node, 0.0});
            node = node->leftChild;
        }
        seen(node, value);
        // `value` is that of `node`: the left operand of its parent, whose
        // right subtree begins next, or the right one, which completes the
        // parent and hands its value further up. (A node owns its children,
        // so the two are distinct nodes.)
        for (;;) {
            if (pending.empty()) return value;
            PendingOperator& parent = pending.back();
            if (node == parent.node->leftChild) {
                parent.left = narrowToDouble(value);
                node = parent.node->rightChild;
                break;
            }
            value = applyOperator(*matchOperator(parent.node->text), parent.left, value, parent.node->text, evaluation);
            node = parent.node;
            seen(node, value);
            pending.pop_back();
        }
    }
}

}  // namespace

Extended evaluateNodeWithRoom(const BinaryNode* node, Evaluation& evaluation, std::size_t pendingAtMost,
                              bool textsReadAhead)
{
    return textsReadAhead ? evaluateWithRoom<true>(node, evaluation, pendingAtMost, NoOneSees{})
                          : evaluateWithRoom<false>(node, evaluation, pendingAtMost, NoOneSees{});
}

std::string formatResult(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // to_chars with a precision is "%.6f" in the C locale, exactly rounded,
    // without depending on the platform's printf.
    char text[DBL_MAX_10_EXP + 16];  // sign, 309 integer digits, point, 6 decimals
    const std::to_chars_result done = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return {text, done.ptr};
}

namespace {

std::optional<std::string> resultOf(Extended value, const Evaluation& evaluation)
{
    if (evaluation.failed()) return std::nullopt;
    return formatResult(narrowToDouble(value));
}

}  // namespace

std::optional<std::string> calculateResult(const BinaryNode* root, Evaluation& evaluation)
{
    const Extended value = evaluateNode(root, evaluation);
    return resultOf(value, evaluation);
}

namespace {

// Only an operator node waits while its subtrees are evaluated, and each
// has a left and a right child: no more can wait than the fewer of those.
std::size_t mostPending(const Tree<BinaryNode>& tree)
{
    if (const std::optional<ShapeCounts>& counts = tree.shapeCounts())
        return static_cast<std::size_t>(std::min(counts->leftChildren, counts->rightChildren));
    return 0;
}

}  // namespace

std::optional<std::string> calculateResult(const Tree<BinaryNode>& tree, Evaluation& evaluation)
{
    const Extended value = evaluateNodeWithRoom(tree.root(), evaluation, mostPending(tree), tree.textsReadAhead());
    return resultOf(value, evaluation);
}

std::optional<std::string> calculateResultSeeing(const Tree<BinaryNode>& tree, Evaluation& evaluation,
                                                 const ValueSeen& seen)
{
    const Extended value = tree.textsReadAhead()
                               ? evaluateWithRoom<true>(tree.root(), evaluation, mostPending(tree), seen)
                               : evaluateWithRoom<false>(tree.root(), evaluation, mostPending(tree), seen);
    return resultOf(value, evaluation);
}

}  // namespace trees::treecalc
