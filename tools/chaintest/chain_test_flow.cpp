#include <cstdio>
#include <string>

#include "chain_test.h"
#include "report_text.h"
#include "tool_frame.h"

int runChainTester(const ChainTestEdition& edition)
{
    TreeKind kind = 0;
    if (!loadInputTree<BinaryNode>(kind)) return reportMissingInput(MissingInputStatus::KeyCode);
    BinaryNode* root = treeRoot<BinaryNode>;
    // A string tree is refused before the prompt.
    if (isStringKind(kind)) {
        int status = refuseTree(CHAIN_STRING_TREE_TEXT, PrintStyle::Formatted, 1);
        releaseTree(root);
        return status;
    }
    if (root == nullptr) return 0;

    printText(NUMBER_PROMPT);
    std::fflush(stdout);  // the prompt must show while the number is awaited
    // Through the stdin stream that the key waits read too, so that what the
    // number leaves unread is still there for them.
    std::optional<std::int32_t> x = readNumber(stdin);
    if (!x) {
        int status = refuseTree(NOT_A_NUMBER_TEXT, PrintStyle::Line, 1);
        releaseTree(root);
        return status;
    }

    std::string report;
    appendFormatted(report, testChain(root, *x) == *x ? edition.yesText : edition.noText, {*x});
    writeResultFile(report);
    releaseTree(root);
    return 0;
}
