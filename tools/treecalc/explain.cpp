/*
 * Evaluates the expression tree again and compares the outcome with the Result.txt at hand, which
 * yields either notes for the tree's nodes or a statement that the file is stale. explainAnswer
 * sizes a CalcAnswer by the node count, lets the evaluation fill it through a callback, and then
 * hands it over inside the explanation. The preorder place of a node is the key they share: values
 * are stored under it, and marks and notes are asked for by it. A fault's place has to be set
 * before the hand-over, and from then on it hides the values.
 */
#include "tools/treecalc/explain.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tools/treecalc/tree_calc.h"
#include "treelib/frame/report_text.h"
#include "treelib/tree/tree_storage.h"

namespace trees::treecalc {

namespace {

constexpr char PROGRAM[] = "TreeCalc";
constexpr std::uint32_t FAULT = 1;

// A value as a note: the report's six decimals, without the zeros that end them.
std::string shownValue(Extended value)
{
    // "2.500000" becomes "2.5" and "3.000000" becomes "3". The point stops the loop, so
    // "100.000000" keeps the zeros of its whole part; inf and nan have no point and pass
    // unchanged.
    std::string text = formatResult(narrowToDouble(value));
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// The first fault's text with its node's text, on one line.
std::string faultText(const EvaluationFault& fault)
{
    std::string text;
    StringOutput out(text);
    formatTo(out, fault.pattern, {fault.nodeText});
    out.flush();
    std::string line;
    // The fault patterns begin with a newline and a tab and end with a newline. Dropping these
    // characters everywhere also removes any that the node's own text holds.
    for (char c : text)
        if (c != '\n' && c != '\t') line += c;
    return line;
}

class CalcAnswer final : public explain::TreeAnswer {
public:
    explicit CalcAnswer(std::size_t nodes) : values_(nodes, 0), operators_(nodes, 0) {}

    void seen(std::uint64_t place, const BinaryNode* node, Extended value)
    {
        // Returning here leaves operators_ at 0, which keeps note silent for leaves and for nodes
        // with one child.
        if (node->leftChild == nullptr || node->rightChild == nullptr) return;  // a number shows its own text
        values_[place] = narrowToDouble(value);
        operators_[place] = 1;
    }
    void setFault(std::uint64_t place, std::string message)
    {
        faultPlace_ = place;
        faultMessage_ = std::move(message);
    }

    std::uint32_t marks(std::uint64_t node) const override { return node == faultPlace_ ? FAULT : 0; }
    void note(std::uint64_t node, std::string& out) const override
    {
        // Once a fault is set, no operator shows a value: those begun after it were recorded as 0,
        // and those above it were computed from the 0 or 1 a fault yields.
        if (node == faultPlace_) {
            out += faultMessage_;
        } else if (operators_[node] != 0 && faultPlace_ == UINT64_MAX) {
            out += shownValue(values_[node]);
        }
    }

private:
    LargeVector<double> values_;  // each operator node's, narrowed as the report narrows its value
    LargeVector<std::uint8_t> operators_;
    // UINT64_MAX stands for no fault; no node's place reaches it, so marks gives 0 throughout
    // until setFault is called.
    std::uint64_t faultPlace_ = UINT64_MAX;
    std::string faultMessage_;
};

bool takes(TreeKind kind) { return isStringKind(kind); }

// What TreeCalc writes: "%.6f" of a double, or inf, -inf, nan.
bool looksLikeResult(std::string_view text)
{
    if (text == "inf" || text == "-inf" || text == "nan") return true;
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t point = text.find('.');
    // Seven is the point and six decimals: "-12.500000" without its sign has 9 characters and its
    // point at 2, and 9 - 2 = 7. A point at 0 is refused because "%.6f" writes a digit before it.
    if (point == 0 || point == std::string_view::npos || text.size() - point != 7) return false;
    // Only the first point is exempt, so a second point, a second sign or a line end fails here.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != point && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

std::optional<explain::Claim> recognise(const explain::AnswerFiles& files)
{
    if (!files.result || !looksLikeResult(*files.result)) return std::nullopt;
    return explain::Claim{PROGRAM, 2};
}

explain::Outcome explainAnswer(const explain::AnswerFiles& files, const std::string& program)
{
    const Tree<BinaryNode>& tree = *files.tree;
    if (!isStringKind(tree.kind()))
        return explain::Stale{program, explain::AnswerFile::Result,
                              "TreeCalc refuses " + files.treeFile + ": it holds numbers, not an expression"};
    const explain::PreorderPlaces<BinaryNode> places(tree);
    // The count comes first because the answer's arrays are indexed by place and never grow. The
    // explicit stack keeps a deep tree off the call stack.
    std::size_t count = 0;
    for (std::vector<const BinaryNode*> pending{tree.root()}; !pending.empty();) {
        const BinaryNode* node = pending.back();
        pending.pop_back();
        ++count;
        if (node->leftChild != nullptr) pending.push_back(node->leftChild);
        if (node->rightChild != nullptr) pending.push_back(node->rightChild);
    }
    auto answer = std::make_unique<CalcAnswer>(count);
    Evaluation evaluation;
    const std::optional<std::string> result = calculateResultSeeing(
        tree, evaluation, [&](const BinaryNode* node, Extended value) { answer->seen(places.of(node), node, value); });

    explain::Explanation explanation;
    explanation.program = program;
    // An empty result means at least one fault was recorded, so taking the front of the list is
    // valid.
    if (!result) {
        // TreeCalc writes nothing for this tree: Result.txt is an older run's.
        // Where it stops is its answer, shown on the tree.
        const EvaluationFault& first = evaluation.faults.front();
        // The first fault is the one to show, as later ones may only follow from it: in 1/(1/0)
        // the inner division faults and yields 0, and the outer one then faults on that 0.
        std::uint64_t faultPlace = 0;
        for (std::vector<const BinaryNode*> pending{tree.root()}; !pending.empty();) {
            const BinaryNode* node = pending.back();
            pending.pop_back();
            // This compares addresses, not characters: the fault keeps the node's own text
            // pointer, so an equal text stored elsewhere does not match.
            if (node->text == first.nodeText) faultPlace = places.of(node);
            if (node->leftChild != nullptr) pending.push_back(node->leftChild);
            if (node->rightChild != nullptr) pending.push_back(node->rightChild);
        }
        answer->setFault(faultPlace, faultText(first));
        explanation.said = {"TreeCalc stops at the node marked !: " + faultText(first) +
                            "; it writes no Result.txt for this tree (and ends with that message)."};
        explanation.legend = {{"!", explain::Colour::Red, "where the evaluation fails, with TreeCalc's message"}};
        explanation.trees.push_back({"", files.tree, std::move(answer)});
        explain::Stale stale{program, explain::AnswerFile::Result,
                             "TreeCalc writes no Result.txt for this tree: it stops with \"" + faultText(first) +
                                 "\"; Result.txt is left from an earlier run"};
        // The marked tree travels inside the stale answer, so the reader still sees where the
        // evaluation stops.
        stale.instead.emplace(std::move(explanation));
        return stale;
    }
    if (auto difference = explain::firstDifference(*result, *files.result, explain::RESULT_NAME, program))
        return explain::Stale{program, explain::AnswerFile::Result, std::move(*difference)};
    explanation.said = {"TreeCalc: the expression's value is " + *result +
                            "; each operator shows the value of the expression below it.",
                        "Values are computed in 80-bit extended precision, the left operand of every operator "
                        "narrowed to double; shown here as the report shows its value, six decimals at most."};
    explanation.trees.push_back({"", files.tree, std::move(answer)});
    return explanation;
}

}  // namespace

explain::Explainer explainer() { return {{PROGRAM}, explain::AnswerFile::Result, takes, recognise, explainAnswer}; }

}  // namespace trees::treecalc
