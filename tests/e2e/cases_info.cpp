// --help and --version, as the only argument, for every program the build
// makes: the usage line and more on standard output, or the version, and
// status 0, with nothing read (the input stays unread) and nothing written
// (the files there stay as they are). Any other arguments are ignored. The
// help's own words are the program's; what is checked here is that it is
// there, and that it is all that happens.

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/suite_programs.h"

namespace {

using trees::testing::isCompanion;

const std::string TREE = "KX-3150-t1277LFRF#000000010000000200000003";
const std::string OLDER_REPORT = "an earlier report";
const std::string OLDER_TREE = "KX-3150-t1277#00000063";

// Input any program would take if it ran: a menu key, a number, a key.
const std::string INPUT = "1\n";

// Every file a program reads or writes, there before and the same after.
const std::vector<DirEntry> FILES = {file("Tree1.tre", TREE), report("Result.txt", OLDER_REPORT), file("Tree2.tre", OLDER_TREE)};

// How the help begins: the name alone for a program the frame runs, which
// takes no arguments; the name and its options for a companion.
std::string usageLineStart(const std::string& program)
{
    return "Usage: " + program + (isCompanion(program) ? " [" : "\n");
}

std::vector<ProgramCase> infoCases()
{
    std::vector<ProgramCase> cases;
    for (const std::string& program : trees::testing::suitePrograms()) {
        cases.push_back(helpBegins({program + "_help", program, FILES, INPUT, usageLineStart(program), 0, FILES, {"--help"}}));
        cases.push_back({program + "_version", program, FILES, INPUT, program + " " TREES_TEST_VERSION "\n", 0, FILES,
                         {"--version"}});
    }
    // Without Tree1.tre: no missing-input text, no key wait.
    cases.push_back(helpBegins({"help_without_input_is_no_missing_input", "TreeSort", {}, INPUT, "Usage: TreeSort\n", 0, {}, {"--help"}}));
    // Anything else is ignored, as before: the program runs (here, on a missing input).
    cases.push_back({"help_with_more_arguments_runs", "TreeSort", {}, "k", MISSING, 1, {}, {"--help", "--version"}});
    cases.push_back({"other_argument_runs", "NodeCountEn", {}, "k", MISSING, 'k', {}, {"-h"}});
    return cases;
}

const std::vector<ProgramCase> INFO_CASES = infoCases();

}  // namespace

CASE_TABLE(Info, INFO_CASES);
