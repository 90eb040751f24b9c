// --help and --version, as the only argument, for every program: the usage
// or the version on standard output and status 0, with nothing read (the
// input stays unread) and nothing written (the files there stay as they
// are). Any other arguments are ignored.

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

const std::string TREE = "KX-3150-t1277LFRF#000000010000000200000003";
const std::string OLDER_REPORT = "an earlier report";
const std::string OLDER_TREE = "KX-3150-t1277#00000063";

// What each program's usage says after its "Usage: <name>" line; the
// editions of a tool share it.
struct Usage {
    std::vector<std::string> programs;
    std::string text;
};

const Usage USAGES[] = {
    {{"NodeCountEn", "NodeCountRu", "NodeCountHe"},
     "Counts the nodes, the leaves and the left and right children of the tree in\n"
     "Tree1.tre, number or string tree alike, and writes them to Result.txt with the\n"
     "tree's verdicts (Efraim, Menashe, flat). Asks nothing.\n"
     "Status: 0 when Result.txt is written; when Tree1.tre is missing, the code of\n"
     "the key pressed after the message (1 at the end of input); 1 when Result.txt\n"
     "cannot be written or memory runs out.\n"},
    {{"TreeGen"},
     "Grows a random number tree of at most five levels (values 0 to 32767, the\n"
     "generator seeded with the time in seconds) and writes it to Tree2.tre under\n"
     "kind 1277. Reads nothing and asks nothing.\n"
     "Status: 0 when Tree2.tre is written; 1 when it cannot be written.\n"},
    {{"TreeCalc"},
     "Evaluates the arithmetic expression held in the string tree in Tree1.tre\n"
     "(inner nodes + - * / ^, leaves decimal numbers) and writes its value to\n"
     "Result.txt as %.6f. A fault in the expression is printed and nothing is\n"
     "written. Asks nothing.\n"
     "Status: 0 when the expression was evaluated, faults or not; 1 when Tree1.tre\n"
     "is missing (after a key), holds a number tree (after a key), or Result.txt\n"
     "cannot be written.\n"},
    {{"TreeSort"},
     "Rearranges the payloads of the tree in Tree1.tre so that an inorder walk meets\n"
     "them in ascending order (numbers signed, texts byte by byte) and writes the\n"
     "tree to Tree2.tre under its sorted kind (1277 becomes 0A77, 2277 becomes\n"
     "1A77). A tree of a sorted kind is left alone. Asks nothing.\n"
     "Status: 0 when Tree2.tre is written or the tree is sorted already; 1 when\n"
     "Tree1.tre is missing (after a key), its kind has no sorted counterpart (after\n"
     "a key), or Tree2.tre cannot be written.\n"},
    {{"LevelSumEn", "LevelSumRu", "LevelSumHe"},
     "Sums the values on each level of the number tree in Tree1.tre and writes every\n"
     "level's sum and the largest of them to Result.txt. Asks nothing.\n"
     "Status: 0 when Result.txt is written; 1 when Tree1.tre is missing (after a\n"
     "key), holds a string tree (after a key), or Result.txt cannot be written.\n"},
    {{"TreeWalk"},
     "Shows a menu and, on the key 1, 2 or 3 (echoed), writes the payloads of the\n"
     "tree in Tree1.tre in preorder, inorder or postorder to Result.txt, one per\n"
     "line; any other key shows the menu again.\n"
     "Status: 0 when Result.txt is written; when Tree1.tre is missing, the code of\n"
     "the key pressed after the message (1 at the end of input); 1 when input ends\n"
     "before a menu key, or when Result.txt cannot be written.\n"},
    {{"PathWeight"},
     "Finds the heaviest and the lightest path from the root to a leaf of the number\n"
     "tree in Tree1.tre and writes each weight with its path, spelled in L and R\n"
     "from the root down, to Result.txt. Asks nothing.\n"
     "Status: 0 when Result.txt is written; when Tree1.tre is missing, the code of\n"
     "the key pressed after the message (1 at the end of input); 1 for a string\n"
     "tree (after a key) or when Result.txt cannot be written.\n"},
    {{"TreeHeight"},
     "Replaces every value of the number tree in Tree1.tre by the height of its\n"
     "subtree (a leaf is 0) and writes the tree to Tree2.tre under kind 1277. Asks\n"
     "nothing.\n"
     "Status: 0 when Tree2.tre is written; when Tree1.tre is missing, the code of\n"
     "the key pressed after the message (1 at the end of input); 1 for a string\n"
     "tree (after a key) or when Tree2.tre cannot be written.\n"},
    {{"ChainTestRu", "ChainTestHe"},
     "Asks for a whole number x and writes to Result.txt whether the number tree in\n"
     "Tree1.tre is an x-chain: a path from the root down to a node that lacks a\n"
     "child, through nodes that all hold x.\n"
     "Status: 0 when Result.txt is written; when Tree1.tre is missing, the code of\n"
     "the key pressed after the message (1 at the end of input); 1 for a string\n"
     "tree or no number (after a key), or when Result.txt cannot be written.\n"},
};

// Input any program would take if it ran: a menu key, a number, a key.
const std::string INPUT = "1\n";

// Every file a program reads or writes, there before and the same after.
const std::vector<DirEntry> FILES = {file("Tree1.tre", TREE), report("Result.txt", OLDER_REPORT), file("Tree2.tre", OLDER_TREE)};

std::string usageOf(const std::string& program)
{
    for (const Usage& usage : USAGES)
        for (const std::string& name : usage.programs)
            if (name == program) return "Usage: " + program + "\n" + usage.text;
    return "(no usage for " + program + ")";
}

std::vector<ProgramCase> infoCases()
{
    std::vector<ProgramCase> cases;
    for (const Usage& usage : USAGES) {
        for (const std::string& program : usage.programs) {
            cases.push_back({program + "_help", program, FILES, INPUT, usageOf(program), 0, FILES, {"--help"}});
            cases.push_back({program + "_version", program, FILES, INPUT, program + " " TREES_TEST_VERSION "\n", 0, FILES,
                             {"--version"}});
        }
    }
    // Without Tree1.tre: no missing-input text, no key wait.
    cases.push_back({"help_without_input_is_no_missing_input", "TreeSort", {}, INPUT, usageOf("TreeSort"), 0, {}, {"--help"}});
    // Anything else is ignored, as before: the program runs (here, on a missing input).
    cases.push_back({"help_with_more_arguments_runs", "TreeSort", {}, "k", MISSING, 1, {}, {"--help", "--version"}});
    cases.push_back({"other_argument_runs", "NodeCountEn", {}, "k", MISSING, 'k', {}, {"-h"}});
    return cases;
}

const std::vector<ProgramCase> INFO_CASES = infoCases();

}  // namespace

CASE_TABLE(Info, INFO_CASES);
