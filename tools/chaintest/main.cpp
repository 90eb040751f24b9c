// ChainTestEn, ChainTestRu, ChainTestHe: asks for x and writes to
// Result.txt, in the edition the build names, whether the number tree in
// Tree1.tre is an x-chain.
#include <cstdio>

#include "tools/chaintest/chain_test.h"
#include "tools/chaintest/editions.h"
#include "treelib/frame/report_text.h"
#include "treelib/frame/tool_frame.h"

namespace {

using namespace trees;
using namespace trees::chaintest;

constexpr const ChainTestTexts& TEXTS = builtEdition(CHAIN_TEST_EDITIONS);

Product work(Tree<BinaryNode>& tree)
{
    printText(NUMBER_PROMPT);
    flushConsole();  // the prompt must show while the number is awaited
    // Through the stdin stream that the key waits read too, so that what the
    // number leaves unread is still there for them.
    const std::optional<std::int32_t> x = readNumber(stdin);
    if (!x) return Product::refusal({NOT_A_NUMBER_TEXT, LineEnd::Added, 1});
    const std::string_view verdict = testChain(tree.root(), *x) == *x ? TEXTS.yesText : TEXTS.noText;
    return Product::report([verdict, x = *x](OutputBuffer& out) { formatTo(out, verdict, {x}); });
}

// A string tree is refused before the prompt.
constexpr KindGate GATES[] = {{isStringKind, {CHAIN_STRING_TREE_TEXT, LineEnd::None, 1}}};

constexpr ToolProfile<BinaryNode> PROFILE{
    .name = "ChainTest" TREES_EDITION,
    .usage = "Asks for a whole number x and writes to Result.txt whether the number tree in\n"
             "Tree1.tre is an x-chain: a path from the root down to a node that lacks a\n"
             "child, through nodes that all hold x.\n"
             "Status: 0 when Result.txt is written; when Tree1.tre is missing, the code of\n"
             "the key pressed after the message (1 at the end of input); 1 for a string\n"
             "tree or no number (after a key), or when Result.txt cannot be written.\n",
    .missingInput = MissingInputStatus::KeyCode,
    .gates = GATES,
    .work = work,
};

}  // namespace

int main(int argc, char** argv) { return runProgram(PROFILE, argc, argv); }
